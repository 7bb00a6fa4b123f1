// Against an Android side without the classes and methods the library calls (the VM's class
// path is bare_java): every query gives its neutral answer, every request is skipped, and the
// next JNI call still works.
#include <thread>

#include <gtest/gtest.h>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CGameKeypad.h"
#include "Classes/App/Reporting/CrashSignals.h"
#include "Classes/App/Platform/LocalPushHelper.h"
#include "Classes/App/Platform/PackageHelper.h"
#include "Classes/App/Startup/NetworkServices.h"
#include "Classes/Ext/ImageExt.h"
#include "Classes/UE/Widget/Image_richlabel.h"
#include "Classes/net/XDevice.h"
#include "Classes/net/XNetwork.h"
#include "TestSupport.h"
#include "engine/files/FileUtils.h"
#include "engine/files/FileUtilsAndroid.h"
#include "engine/input/KeyDispatcher.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

namespace {

// A JNI call that has nothing to do with the missing methods.
int parseWithJava(const char* text) {
  platform::JniMethodInfo m;
  if (!platform::JniHelper::getStaticMethodInfo(m, "java/lang/Integer", "parseInt",
                                                "(Ljava/lang/String;)I")) {
    return -1;
  }
  jstring s = platform::JniHelper::newStringUTF(m.env, text);
  int value = m.env->CallStaticIntMethod(m.classID, m.methodID, s);
  m.env->DeleteLocalRef(s);
  m.env->DeleteLocalRef(m.classID);
  return value;
}

class BareAndroidSide : public ::testing::Test {
 protected:
  void TearDown() override {
    // Whatever ran, the VM is fine and has nothing pending.
    EXPECT_EQ(parseWithJava("12"), 12);
    EXPECT_FALSE(platform::JniHelper::getEnv()->ExceptionCheck());
  }
};

// Runs first: the VM is created by a worker thread, which leaves the VM when it ends; the main
// thread then gets an env of its own.
TEST_F(BareAndroidSide, TheVmRunsWithTheBareClassPath) {
  ASSERT_FALSE(platform::JavaVirtualMachine::isRunning());
  int onWorker = 0;
  std::thread creator([&] { onWorker = parseWithJava("7"); });
  creator.join();
  EXPECT_EQ(onWorker, 7);
  ASSERT_NE(platform::JniHelper::getJavaVMIfRunning(), nullptr);
  // The worker's thread object is gone from the VM; only Java's own threads and this one remain.
  platform::JniMethodInfo m;
  ASSERT_TRUE(platform::JniHelper::getStaticMethodInfo(m, "java/lang/Thread", "activeCount", "()I"));
  jint before = m.env->CallStaticIntMethod(m.classID, m.methodID);
  std::thread visitor([] { parseWithJava("1"); });
  visitor.join();
  EXPECT_EQ(m.env->CallStaticIntMethod(m.classID, m.methodID), before);
  m.env->DeleteLocalRef(m.classID);
  EXPECT_NE(platform::JavaVirtualMachine::classPath().find("bare_java"), std::string::npos);
}

TEST_F(BareAndroidSide, PackageQueriesGiveNeutralAnswers) {
  PackageHelper* helper = PackageHelper::sharedAppHelper();
  LogCapture log;
  EXPECT_EQ(helper->getPackageName(), "");
  EXPECT_EQ(log.countLines("java\xB2\xE3getAppId \xBA\xAF\xCA\xFD\xB4\xE6\xD4\xDA;"), 0);
  EXPECT_EQ(helper->getPackageVersionCode(), "");
  EXPECT_EQ(helper->getPackageVersionName(), "");
  EXPECT_EQ(helper->getDeviceID(), "d41d8cd98f00b204e9800998ecf8427e");  // MD5 of ""
  EXPECT_EQ(log.countLines("java\xB2\xE3getMacID \xBA\xAF\xCA\xFD\xB2\xBB\xB4\xE6\xD4\xDA;"), 1);
  EXPECT_EQ(log.countLines("call java getMacID function"), 0);
  EXPECT_EQ(helper->getCardFreeSize(), 0);
  EXPECT_EQ(helper->getSysFreeSize(), 0);
  EXPECT_EQ(helper->getFreeMemory(), 0);
  NetworkServices::install();  // as the application object does at start-up
  EXPECT_EQ(zef::net::XDevice::deviceId(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(zef::net::XDevice::packageName(), "");
  EXPECT_EQ(AppHelper::sharedAppHelper()->getPackageName(), "");
}

TEST_F(BareAndroidSide, WithoutTheNetworkClassAllQueriesAnswerFalseOrZero) {
  using zef::net::XNetwork;
  EXPECT_FALSE(XNetwork::isLocalWiFiAvailable());
  EXPECT_FALSE(XNetwork::isInternetConnectionAvailable());
  EXPECT_FALSE(XNetwork::isHostNameReachable("localhost"));
  EXPECT_EQ(XNetwork::getInternetConnectionStatus(), 0);
}

TEST_F(BareAndroidSide, RequestsAreSkipped) {
  AppHelper::sharedAppHelper()->openDownloadUrl("https://dl.example/a.apk", false);
  AppHelper::sharedAppHelper()->openDownloadUrl("https://dl.example/a.apk", true);
  CrashReportBridge bridge = getCrashReportBridge();
  ASSERT_NE(bridge.setLogUploadUrl, nullptr);
  bridge.setLogUploadUrl("http://127.0.0.1/log");
  bridge.onNativeCrashed();
}

// Without the engine's Java helper class, clearing the application's data does nothing.
TEST_F(BareAndroidSide, CleanApplicationDataWithoutTheHelperDoesNothing) {
  auto* files = static_cast<engine::FileUtilsAndroid*>(engine::FileUtils::getInstance());
  files->cleanApplicationData();
  files->cleanApplicationData();
}

TEST_F(BareAndroidSide, TextBitmapsWithoutTheirClassesFailWithTheLookupLog) {
  LogCapture log;
  Kestro::Ext::ImageExt image;
  EXPECT_FALSE(image.initWithString("text", 0, 0, 0x33, "DejaVu Sans", 20));
  EXPECT_TRUE(log.contains("ImageExt_android "));
  EXPECT_TRUE(log.contains(": error to get methodInfo"));
  Image_richlabel rich;
  EXPECT_FALSE(rich.initWithRichStringShadowStroke("text", 0, 0, 0x33, "", 20, 1, 1, 1, false, 0,
                                                   0, 0, 0, false, 0, 0, 0, 0));
  EXPECT_TRUE(log.contains("Image_richlabel.cpp "));
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_EQ(rich.getData(), nullptr);
}

TEST_F(BareAndroidSide, BackKeyWithoutExitGameKeepsTheGame) {
  CGameKeypad* keypad = CGameKeypad::getInstance();
  keypad->registerWithKeypadDispatcher();
  keypad->setKeyBackScriptHandler(luaHandler("function() return 1 end"));
  LogCapture log;
  engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Back);
  keypad->setKeyBackScriptHandler(0);
  engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Back);
  EXPECT_EQ(log.countLines("key back clicked"), 2);
  keypad->unregisterWithKeypadDispatcher();
}

TEST_F(BareAndroidSide, NotificationsWithoutTheAlarmServiceAreSkippedItemByItem) {
  Kestro::LocalPushHelper::destroyInstance();
  Kestro::LocalPushHelper* helper = Kestro::LocalPushHelper::getInstance();
  helper->setIsEnterForeground(true);
  helper->setIsEnterForeground(false);
  // The script adds three items while the rebuild runs; none finds the alarm service.
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_pushcfunction(L, [](lua_State* S) -> int {
    Kestro::LocalPushHelper::getInstance()->addItem(static_cast<int>(lua_tointeger(S, 1)), "t",
                                                     "x", 40000);
    return 0;
  });
  lua_setglobal(L, "addBareItem");
  runLua(
      "__CPPCALL__addAllLocalPushNotifications = function()\n"
      "  added = true; addBareItem(3); addBareItem(1); addBareItem(2)\n"
      "end\n"
      "added = false");
  LogCapture log;
  helper->start();
  lua_getglobal(L, "added");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_EQ(helper->getItems().size(), 3u);
  EXPECT_FALSE(log.contains("m_triggerTime="));
  EXPECT_FALSE(platform::JniHelper::getEnv()->ExceptionCheck());
  // A second rebuild goes the same way.
  helper->start();
  EXPECT_EQ(helper->getItems().size(), 3u);
  runLua("__CPPCALL__addAllLocalPushNotifications = nil; addBareItem = nil");
  Kestro::LocalPushHelper::destroyInstance();
}

}  // namespace

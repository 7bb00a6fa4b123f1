// PackageHelper, XNetwork, XDevice, the keypad, the local notifications and the package download
// against the Java stand-in of the Android side in the embedded VM.
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidSide.h"
#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CGameKeypad.h"
#include "Classes/App/Platform/LocalPushHelper.h"
#include "Classes/App/Platform/PackageHelper.h"
#include "Classes/App/Startup/NetworkServices.h"
#include "Classes/net/XDevice.h"
#include "Classes/net/XNetwork.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "TestSupport.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/files/FileUtils.h"
#include "engine/files/FileUtilsAndroid.h"
#include "engine/lua/LuaEngine.h"
#include "engine/input/KeyDispatcher.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class AndroidBridges : public ::testing::Test {
 protected:
  void SetUp() override { android_side::reset(); }
  void TearDown() override { android_side::reset(); }
};

const char kMd5OfEmpty[] = "d41d8cd98f00b204e9800998ecf8427e";

TEST_F(AndroidBridges, PackageHelperAnswersFromTheHostSettings) {
  android_side::setSetting("packageName", "com.example.game");
  android_side::setSetting("versionCode", "42");
  android_side::setSetting("versionName", "3.1.4");
  android_side::setSetting("macAddress", "00:11:22:33:44:55");
  android_side::setSetting("cardFreeSize", "1234");
  android_side::setSetting("sysFreeSize", "567");
  android_side::setSetting("freeMemory", "89");
  PackageHelper* helper = PackageHelper::sharedAppHelper();
  EXPECT_EQ(helper, PackageHelper::sharedAppHelper());
  LogCapture log;
  EXPECT_EQ(helper->getPackageName(), "com.example.game");
  // The line is kept GBK-encoded.
  EXPECT_EQ(log.countLines("java\xB2\xE3getAppId \xBA\xAF\xCA\xFD\xB4\xE6\xD4\xDA;"), 1);
  EXPECT_EQ(helper->getPackageVersionCode(), "42");
  EXPECT_EQ(helper->getPackageVersionName(), "3.1.4");
  // md5("00:11:22:33:44:55"), as the md5sum tool gives it.
  EXPECT_EQ(helper->getDeviceID(), "4a7074688ea4a32cd257f7c672d56365");
  EXPECT_EQ(log.countLines("call java getMacID function"), 1);
  EXPECT_EQ(helper->getCardFreeSize(), 1234);
  EXPECT_EQ(helper->getSysFreeSize(), 567);
  EXPECT_EQ(helper->getFreeMemory(), 89);

  NetworkServices::install();  // as the application object does at start-up
  EXPECT_EQ(zef::net::XDevice::deviceId(), helper->getDeviceID());
  EXPECT_EQ(zef::net::XDevice::packageName(), "com.example.game");
  EXPECT_EQ(AppHelper::sharedAppHelper()->getPackageName(), "com.example.game");
}

TEST_F(AndroidBridges, FreeSizesComeFromTheOperatingSystemByDefault) {
  PackageHelper* helper = PackageHelper::sharedAppHelper();
  EXPECT_GT(helper->getSysFreeSize(), 0);
  EXPECT_GT(helper->getCardFreeSize(), 0);
  EXPECT_GT(helper->getFreeMemory(), 0);
  EXPECT_FALSE(helper->getPackageName().empty());
  EXPECT_EQ(helper->getDeviceID().size(), 32u);
  EXPECT_NE(helper->getDeviceID(), kMd5OfEmpty);
}

TEST_F(AndroidBridges, PackageResPathIsTheApplicationPackage) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::string before = files->getApplicationPackagePath();
  files->setApplicationPackagePath("/data/app/velmor.apk");
  EXPECT_EQ(PackageHelper::sharedAppHelper()->getPackageResPath(), "/data/app/velmor.apk");
  files->setApplicationPackagePath(before);
}

TEST_F(AndroidBridges, NetworkStatusPassesThroughWhatTheAndroidSideSays) {
  using zef::net::XNetwork;
  android_side::setSetting("network.wifi", "true");
  android_side::setSetting("network.internet", "false");
  EXPECT_TRUE(XNetwork::isLocalWiFiAvailable());
  EXPECT_FALSE(XNetwork::isInternetConnectionAvailable());
  for (int status : {0, 1, 2, 7, -3}) {
    android_side::setSetting("network.status", std::to_string(status).c_str());
    EXPECT_EQ(XNetwork::getInternetConnectionStatus(), status);
  }
  android_side::setSetting("network.reachable.game.example", "true");
  EXPECT_TRUE(XNetwork::isHostNameReachable("game.example"));
  android_side::setSetting("network.reachable.game.example", "false");
  EXPECT_FALSE(XNetwork::isHostNameReachable("game.example"));
  // The Java side resolves names it has no setting for; the loopback name needs no network.
  EXPECT_TRUE(XNetwork::isHostNameReachable("localhost"));
  EXPECT_FALSE(XNetwork::isHostNameReachable(""));
  // The host name arrives whole, in a Java string made from the text.
  android_side::setSetting("network.reachable.主机.example", "true");
  EXPECT_TRUE(XNetwork::isHostNameReachable("主机.example"));
  EXPECT_THAT(android_side::calls(),
              ElementsAre("isHostNameReachable game.example", "isHostNameReachable game.example",
                          "isHostNameReachable localhost", "isHostNameReachable ",
                          "isHostNameReachable 主机.example"));
}

TEST_F(AndroidBridges, OpenDownloadUrlPicksTheAndroidMethodByTheFlag) {
  AppHelper::sharedAppHelper()->openDownloadUrl("https://dl.example/v2.apk", false);
  AppHelper::sharedAppHelper()->openDownloadUrl("https://dl.example/v3.apk?x=1&y=中", true);
  EXPECT_THAT(android_side::calls(),
              ElementsAre("downloadApk https://dl.example/v2.apk",
                          "downloadAndUninstall https://dl.example/v3.apk?x=1&y=中"));
}

// The engine's Android file utilities, as a script reaches them: the Java helper's
// cleanApplicationData runs once per call.
TEST_F(AndroidBridges, CleanApplicationDataReachesTheJavaHelper) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  lua_settop(L, 0);
  runLua("tolua.cast(engine.FileUtils:getInstance(), 'FileUtilsAndroid'):cleanApplicationData()");
  EXPECT_THAT(android_side::calls(), ElementsAre("cleanApplicationData"));
  static_cast<engine::FileUtilsAndroid*>(engine::FileUtils::getInstance())->cleanApplicationData();
  EXPECT_THAT(android_side::calls(), ElementsAre("cleanApplicationData", "cleanApplicationData"));
}

class Keypad : public AndroidBridges {
 protected:
  void TearDown() override {
    CGameKeypad::getInstance()->setKeyBackScriptHandler(0);
    CGameKeypad::getInstance()->setKeyMenuScriptHandler(0);
    CGameKeypad::getInstance()->unregisterWithKeypadDispatcher();
    AndroidBridges::TearDown();
  }
};

TEST_F(Keypad, BackKeyHandlerAnswerDecidesWhetherTheGameEnds) {
  CGameKeypad* keypad = CGameKeypad::getInstance();
  keypad->registerWithKeypadDispatcher();
  struct Case {
    const char* handler;  // null: no handler
    bool exits;
  } cases[] = {
      {"function() backCalls = backCalls + 1; return 0 end", false},
      {"function() backCalls = backCalls + 1; return 1 end", true},
      {"function() backCalls = backCalls + 1; return -1 end", true},
      {"function() backCalls = backCalls + 1; return true end", true},  // true counts as 1
      {"function() backCalls = backCalls + 1 end", false},                // nothing counts as 0
      {nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler ? c.handler : "no handler");
    android_side::reset();
    runLua("backCalls = 0");
    keypad->setKeyBackScriptHandler(c.handler ? luaHandler(c.handler) : 0);
    LogCapture log;
    ASSERT_TRUE(engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Back));
    std::vector<std::string> expected;
    if (c.exits) expected.push_back("exitGame");
    EXPECT_EQ(android_side::calls(), expected);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "key back clicked");
    EXPECT_EQ(log.countLines("key back clicked"), 1);
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    lua_getglobal(L, "backCalls");
    EXPECT_EQ(lua_tointeger(L, -1), c.handler ? 1 : 0);
    lua_pop(L, 1);
  }
}

TEST_F(Keypad, MenuKeyCallsItsHandlerAndNeverEndsTheGame) {
  CGameKeypad* keypad = CGameKeypad::getInstance();
  keypad->registerWithKeypadDispatcher();
  runLua("menuCalls = 0");
  keypad->setKeyMenuScriptHandler(luaHandler("function() menuCalls = menuCalls + 1; return 1 end"));
  LogCapture log;
  engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Menu);
  keypad->setKeyMenuScriptHandler(0);
  engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Menu);
  EXPECT_EQ(log.countLines("key menu clicked"), 2);
  EXPECT_THAT(android_side::calls(), IsEmpty());
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_getglobal(L, "menuCalls");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
  // Unregistered, the keypad hears nothing.
  keypad->unregisterWithKeypadDispatcher();
  EXPECT_FALSE(engine::KeyDispatcher::getInstance()->hasDelegate(keypad));
}

// A key handler that replaces itself and unregisters the keypad while it runs: the running
// function finishes, the replaced one is gone, the next key reaches the new one once it is
// registered again.
TEST_F(Keypad, AHandlerThatReplacesItselfAndUnregistersTheKeypad) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  lua_settop(L, 0);
  CGameKeypad* keypad = CGameKeypad::getInstance();
  keypad->registerWithKeypadDispatcher();
  runLua(R"lua(
    calls = {}
    local pad = CGameKeypad:getInstance()
    pad:setKeyBackScriptHandler(function()
      pad:setKeyBackScriptHandler(function() calls[#calls + 1] = "second" return 0 end)
      pad:unregisterWithKeypadDispatcher()
      collectgarbage() collectgarbage()
      calls[#calls + 1] = "first"
      return 0
    end)
  )lua");
  engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Back);
  EXPECT_FALSE(engine::KeyDispatcher::getInstance()->hasDelegate(keypad));
  keypad->registerWithKeypadDispatcher();
  engine::KeyDispatcher::getInstance()->dispatchKey(engine::KeyCode::Back);
  lua_getglobal(L, "calls");
  ASSERT_EQ(lua_objlen(L, -1), 2u);
  lua_rawgeti(L, -1, 1);
  lua_rawgeti(L, -2, 2);
  EXPECT_STREQ(lua_tostring(L, -2), "first");
  EXPECT_STREQ(lua_tostring(L, -1), "second");
  lua_settop(L, 0);
  EXPECT_THAT(android_side::calls(), IsEmpty());
  keypad->setKeyBackScriptHandler(0);
  keypad->unregisterWithKeypadDispatcher();
}

// ---- local notifications ----------------------------------------------------------------

class LocalPush : public AndroidBridges {
 protected:
  void SetUp() override {
    AndroidBridges::SetUp();
    Kestro::LocalPushHelper::destroyInstance();
    runLua("__CPPCALL__addAllLocalPushNotifications = nil");
  }
  void TearDown() override {
    Kestro::LocalPushHelper::destroyInstance();
    runLua("__CPPCALL__addAllLocalPushNotifications = nil");
    AndroidBridges::TearDown();
  }
  // 2026-12-26 00:00:00 in the time zone CST-8 (UTC+8), as seconds since 1970.
  static constexpr unsigned int kMidnight = 1798243200u - 8 * 3600u;
};

TEST_F(LocalPush, FreshHelperStartsOpenInForegroundWithTheDayWindow) {
  Kestro::LocalPushHelper helper;
  EXPECT_TRUE(helper.getIsOpenLocalPush());
  EXPECT_TRUE(helper.getIsEnterForeground());
  EXPECT_TRUE(helper.getItems().empty());
  FixedTimeZone tz("UTC0");
  EXPECT_FALSE(helper.checkTime(36000 - 1));
  EXPECT_TRUE(helper.checkTime(36000));
  EXPECT_TRUE(helper.checkTime(79200));
  EXPECT_FALSE(helper.checkTime(79200 + 1));
}

TEST_F(LocalPush, DayWindowEdgesInTheLocalTimeZone) {
  FixedTimeZone tz("CST-8");
  Kestro::LocalPushHelper* helper = Kestro::LocalPushHelper::getInstance();
  struct Case {
    unsigned int secondsAfterMidnight;
    bool daytime;
  } cases[] = {
      {9 * 3600 + 59 * 60 + 59, false},  // 09:59:59
      {10 * 3600, true},                 // 10:00:00
      {22 * 3600, true},                 // 22:00:00
      {22 * 3600 + 1, false},            // 22:00:01
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helper->checkTime(kMidnight + c.secondsAfterMidnight), c.daytime)
        << c.secondsAfterMidnight;
  }
  // The same moments, scheduled: the daytime flag of each alarm.
  runLua(
      "__CPPCALL__addAllLocalPushNotifications = function()\n"
      "  local base = " + std::to_string(kMidnight) + "\n"
      "  local h = LocalPushTest\n"
      "  h.add(1, 'a', 'A', base + 35999)\n"
      "  h.add(2, 'b', 'B', base + 36000)\n"
      "  h.add(3, 'c', 'C', base + 79200)\n"
      "  h.add(4, 'd', 'D', base + 79201)\n"
      "end");
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_newtable(L);
  lua_pushcfunction(L, [](lua_State* S) -> int {
    Kestro::LocalPushHelper::getInstance()->addItem(
        static_cast<int>(lua_tointeger(S, 1)), lua_tostring(S, 2), lua_tostring(S, 3),
        static_cast<unsigned int>(lua_tonumber(S, 4)));
    return 0;
  });
  lua_setfield(L, -2, "add");
  lua_setglobal(L, "LocalPushTest");
  LogCapture log;
  helper->start();
  const std::string d = std::to_string(kMidnight);
  EXPECT_THAT(android_side::calls(),
              ElementsAre("cancleAllAlarmServices",
                          "addAlarmService 1|a|A|" + std::to_string(kMidnight + 35999) + "|false|0|false",
                          "addAlarmService 2|b|B|" + std::to_string(kMidnight + 36000) + "|false|0|true",
                          "addAlarmService 3|c|C|" + std::to_string(kMidnight + 79200) + "|false|0|true",
                          "addAlarmService 4|d|D|" + std::to_string(kMidnight + 79201) + "|false|0|false"));
  EXPECT_EQ(log.countLines("m_triggerTime=" + std::to_string(kMidnight + 36000) + ",repeatInterval=0"), 1);
}

TEST_F(LocalPush, AnItemAddedTwiceUnderOneIdIsReplaced) {
  Kestro::LocalPushHelper* helper = Kestro::LocalPushHelper::getInstance();
  helper->addItem(7, "first", "one", 100, false, Kestro::PushItem::REPEAT_NONE);
  helper->addItem(3, "other", "three", 300, true, Kestro::PushItem::REPEAT_DAY);
  helper->addItem(7, "second", "two", 200, true, Kestro::PushItem::REPEAT_HOUR);
  ASSERT_EQ(helper->getItems().size(), 2u);
  const Kestro::PushItem* item = helper->getItems().at(7);
  EXPECT_EQ(item->m_firstText, "second");
  EXPECT_EQ(item->m_secondText, "two");
  EXPECT_EQ(item->m_triggerTime, 200u);
  EXPECT_TRUE(item->m_flag);
  EXPECT_EQ(item->m_repeat, Kestro::PushItem::REPEAT_HOUR);
  // Closed, the helper takes no items.
  helper->setIsOpenLocalPush(false);
  helper->addItem(9, "x", "y", 1);
  EXPECT_EQ(helper->getItems().size(), 2u);
}

TEST_F(LocalPush, RebuildSchedulesItemsInIdOrderWithTheirRepeatIntervals) {
  FixedTimeZone tz("UTC0");
  runLua(
      "__CPPCALL__addAllLocalPushNotifications = function()\n"
      "  rebuilds = (rebuilds or 0) + 1\n"
      "end");
  Kestro::LocalPushHelper* helper = Kestro::LocalPushHelper::getInstance();
  // Items added before the rebuild are dropped by it: the scripts add what they want.
  helper->addItem(1, "dropped", "", 50000);
  helper->start();
  EXPECT_THAT(android_side::calls(), ElementsAre("cancleAllAlarmServices"));
  EXPECT_TRUE(helper->getItems().empty());

  // Items the script adds while the rebuild runs are scheduled, ascending by id.
  runLua(
      "__CPPCALL__addAllLocalPushNotifications = function()\n"
      "  for _, it in ipairs(pending) do LocalPushTest.add(it[1], it[2], it[3], it[4], it[5], it[6]) end\n"
      "end\n"
      "pending = { {30, '周末', '来战', 40000, 1, 4}, {10, 't', 'x', 40000, 0, 1},\n"
      "            {20, 't', 'x', 40000, 0, 2}, {40, 't', 'x', 40000, 0, 3}, {50, 't', 'x', 40000, 0, 5} }");
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_newtable(L);
  lua_pushcfunction(L, [](lua_State* S) -> int {
    Kestro::LocalPushHelper::getInstance()->addItem(
        static_cast<int>(lua_tointeger(S, 1)), lua_tostring(S, 2), lua_tostring(S, 3),
        static_cast<unsigned int>(lua_tonumber(S, 4)), lua_tointeger(S, 5) != 0,
        static_cast<int>(lua_tointeger(S, 6)));
    return 0;
  });
  lua_setfield(L, -2, "add");
  lua_setglobal(L, "LocalPushTest");
  android_side::reset();
  helper->start();
  EXPECT_THAT(android_side::calls(),
              ElementsAre("cancleAllAlarmServices", "addAlarmService 10|t|x|40000|false|60|true",
                          "addAlarmService 20|t|x|40000|false|3600|true",
                          "addAlarmService 30|周末|来战|40000|true|604800|true",
                          "addAlarmService 40|t|x|40000|false|86400|true",
                          "addAlarmService 50|t|x|40000|false|0|true"));
  // Closed, the helper does not rebuild at all.
  android_side::reset();
  helper->setIsOpenLocalPush(false);
  helper->start();
  EXPECT_THAT(android_side::calls(), IsEmpty());
  EXPECT_EQ(helper->getItems().size(), 5u);
}

TEST_F(LocalPush, ASingletonDestroyedByItsOwnRebuildSchedulesNothing) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_pushcfunction(L, [](lua_State*) -> int {
    Kestro::LocalPushHelper::destroyInstance();
    return 0;
  });
  lua_setglobal(L, "destroyPushHelper");
  runLua("__CPPCALL__addAllLocalPushNotifications = function() destroyPushHelper() end");
  Kestro::LocalPushHelper::getInstance()->start();
  EXPECT_THAT(android_side::calls(), IsEmpty());
  // The next use gets a fresh helper that rebuilds as usual.
  runLua("__CPPCALL__addAllLocalPushNotifications = nil; destroyPushHelper = nil");
  Kestro::LocalPushHelper::getInstance()->start();
  EXPECT_THAT(android_side::calls(), ElementsAre("cancleAllAlarmServices"));
}

// The rebuild's script deletes the helper that runs it: the shared one through delete, a
// script's own one, and either inside a nested rebuild of the same helper.
TEST_F(LocalPush, AHelperDeletedByItsOwnRebuildSchedulesNothing) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  lua_settop(L, 0);
  struct Case {
    const char* helper;
    const char* rebuild;
  } cases[] = {
      {"Kestro.LocalPushHelper:getInstance()", "function() helper:delete() end"},
      {"Kestro.LocalPushHelper:new()", "function() helper:delete() end"},
      {"Kestro.LocalPushHelper:new()",
       "function() depth = depth + 1 if depth == 1 then helper:start() else helper:delete() end end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.helper) + " " + c.rebuild);
    android_side::reset();
    runLua(std::string("depth = 0 helper = ") + c.helper +
           " helper:addItem(1, 'a', 'b', 40000)"
           " __CPPCALL__addAllLocalPushNotifications = " + c.rebuild +
           " helper:start()");
    EXPECT_THAT(android_side::calls(), IsEmpty());
  }
  runLua("__CPPCALL__addAllLocalPushNotifications = nil helper = nil");
  Kestro::LocalPushHelper::getInstance()->start();
  EXPECT_THAT(android_side::calls(), ElementsAre("cancleAllAlarmServices"));
}

TEST_F(LocalPush, ScriptItemsTakeTheDefaultsAndTruncatedNumbers) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  lua_settop(L, 0);
  runLua(
      "local h = Kestro.LocalPushHelper:getInstance()\n"
      "h:addItem(5, 'a', 'b', 100)\n"
      "h:addItem(6.9, 'c', 'd', 4000000000.7, true, 3.8)\n"
      "h:setPushTime(3600.9, 7200.2)");
  Kestro::LocalPushHelper* helper = Kestro::LocalPushHelper::getInstance();
  ASSERT_EQ(helper->getItems().size(), 2u);
  const Kestro::PushItem* plain = helper->getItems().at(5);
  EXPECT_EQ(plain->m_triggerTime, 100u);
  EXPECT_FALSE(plain->m_flag);
  EXPECT_EQ(plain->m_repeat, Kestro::PushItem::REPEAT_NONE);
  const Kestro::PushItem* full = helper->getItems().at(6);
  EXPECT_EQ(full->m_firstText, "c");
  EXPECT_EQ(full->m_triggerTime, 4000000000u);
  EXPECT_TRUE(full->m_flag);
  EXPECT_EQ(full->m_repeat, Kestro::PushItem::REPEAT_DAY);
  FixedTimeZone tz("UTC0");
  EXPECT_FALSE(helper->checkTime(3599));
  EXPECT_TRUE(helper->checkTime(3600));
  EXPECT_TRUE(helper->checkTime(7200));
  EXPECT_FALSE(helper->checkTime(7201));
}

TEST_F(LocalPush, ForegroundCancelsAlarmsBeforeTellingTheAndroidSide) {
  Kestro::LocalPushHelper* helper = Kestro::LocalPushHelper::getInstance();
  helper->setIsEnterForeground(false);
  EXPECT_FALSE(helper->getIsEnterForeground());
  helper->setIsEnterForeground(true);
  EXPECT_TRUE(helper->getIsEnterForeground());
  EXPECT_THAT(android_side::calls(),
              ElementsAre("setIsEnterForeground false", "cancleAllAlarmServices",
                          "setIsEnterForeground true"));
}

TEST_F(LocalPush, JavaCallbackOnTheMainThreadRebuildsAtOnce) {
  runLua("__CPPCALL__addAllLocalPushNotifications = function() rebuiltOn = 'now' end");
  LogCapture log;
  ASSERT_TRUE(android_side::callStaticVoid(
      "com/kestro/velmor/localNotification/LocalNotificationHelper",
      "requestLocalPushNotifications"));
  EXPECT_EQ(log.countLines("Java_com_kestro_velmor_localNotification_LocalNotificationHelper_"
                      "nativeLocalPushNotifications callback"),
            1);
  EXPECT_THAT(android_side::calls(), ElementsAre("cancleAllAlarmServices"));
}

TEST_F(LocalPush, JavaCallbackFromAnotherThreadRebuildsOnTheMainThreadNextFrame) {
  engine::Director::getInstance()->purge();
  Kestro::LocalPushHelper::getInstance();  // created on the main thread, as start-up does
  runLua(
      "__CPPCALL__addAllLocalPushNotifications = function()\n"
      "  rebuildThread = LocalPushTest.onMain() and 'main' or 'other'\n"
      "end\n"
      "rebuildThread = nil");
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_newtable(L);
  lua_pushcfunction(L, [](lua_State* S) -> int {
    lua_pushboolean(S, engine::MainThreadQueue::isMainThread());
    return 1;
  });
  lua_setfield(L, -2, "onMain");
  lua_setglobal(L, "LocalPushTest");

  // The Java side's own thread calls the library and is joined before this returns.
  ASSERT_TRUE(android_side::callStaticVoid(
      "com/kestro/velmor/localNotification/LocalNotificationHelper",
      "requestLocalPushNotificationsOnThread"));
  EXPECT_THAT(android_side::calls(), IsEmpty());
  lua_getglobal(L, "rebuildThread");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);

  ASSERT_TRUE(engine::Director::getInstance()->tick(1.0f / 60));
  lua_getglobal(L, "rebuildThread");
  EXPECT_STREQ(lua_tostring(L, -1), "main");
  lua_pop(L, 1);
  EXPECT_THAT(android_side::calls(), ElementsAre("cancleAllAlarmServices"));
  EXPECT_EQ(engine::MainThreadQueue::getInstance()->pendingCount(), 0u);
}

TEST_F(LocalPush, RepeatIntervals) {
  const std::pair<int, unsigned int> table[] = {{0, 0},     {1, 60},     {2, 3600}, {3, 86400},
                                                {4, 604800}, {5, 0},     {-1, 0}};
  for (const auto& row : table) {
    EXPECT_EQ(Kestro::PushItem::repeatInterval(row.first), row.second) << row.first;
  }
}

}  // namespace

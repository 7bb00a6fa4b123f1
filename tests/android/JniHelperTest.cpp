#include <signal.h>

#include <atomic>
#include <cstring>
#include <thread>

#include <gtest/gtest.h>

#include "AndroidSide.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

using platform::JniHelper;
using platform::JniMethodInfo;

namespace {

TEST(JavaVirtualMachine, OneVmPerProcessWithTheCompiledClasses) {
  JavaVM* vm = JniHelper::getJavaVM();
  ASSERT_NE(vm, nullptr);
  EXPECT_EQ(JniHelper::getJavaVM(), vm);
  EXPECT_TRUE(platform::JavaVirtualMachine::isRunning());
  EXPECT_FALSE(platform::JavaVirtualMachine::setProperty("velmor.late", "1"));
  JniMethodInfo m;
  EXPECT_TRUE(JniHelper::getStaticMethodInfo(m, "utils/common/AppJniHelper", "getPackageName",
                                             "()Ljava/lang/String;"));
  m.env->DeleteLocalRef(m.classID);
}

TEST(JniHelper, MissingClassOrMethodGivesFalseAndTheNextCallWorks) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  struct Case {
    const char* cls;
    const char* method;
    const char* signature;
  } missing[] = {
      {"utils/common/NoSuchClass", "exitGame", "()V"},
      {"utils/common/AppJniHelper", "noSuchMethod", "()V"},
      {"utils/common/AppJniHelper", "exitGame", "(I)V"},             // wrong signature
      {"utils/common/AppJniHelper", "getCardFreeSize", "()J"},       // wrong result type
      {"utils.common.AppJniHelper", "exitGame", "()V"},              // dotted name
  };
  for (const Case& c : missing) {
    JniMethodInfo m;
    EXPECT_FALSE(JniHelper::getStaticMethodInfo(m, c.cls, c.method, c.signature)) << c.cls;
    EXPECT_EQ(m.classID, nullptr);
    EXPECT_EQ(m.methodID, nullptr);
    EXPECT_FALSE(env->ExceptionCheck()) << c.cls << "." << c.method;
    // The next lookup and call work.
    JniMethodInfo ok;
    ASSERT_TRUE(JniHelper::getStaticMethodInfo(ok, "utils/common/AppJniHelper", "getFreeMemory",
                                               "()I"));
    EXPECT_GE(ok.env->CallStaticIntMethod(ok.classID, ok.methodID), 0);
    EXPECT_FALSE(env->ExceptionCheck());
    ok.env->DeleteLocalRef(ok.classID);
  }
}

TEST(JniHelper, LookupsLeaveNoLocalReferencesBehind) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  // A frame with room for 16 references: a lookup that leaked its class would overflow it.
  ASSERT_EQ(env->PushLocalFrame(16), 0);
  for (int i = 0; i < 5000; ++i) {
    JniMethodInfo m;
    JniHelper::getStaticMethodInfo(m, "utils/common/AppJniHelper", "noSuchMethod", "()V");
    JniHelper::getStaticMethodInfo(m, "utils/NoSuchClass", "x", "()V");
    if (JniHelper::getStaticMethodInfo(m, "utils/common/AppJniHelper", "getVersionName",
                                       "()Ljava/lang/String;")) {
      jstring s = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classID, m.methodID));
      JniHelper::jstring2string(m.env, s);
      m.env->DeleteLocalRef(s);
      m.env->DeleteLocalRef(m.classID);
    }
  }
  EXPECT_FALSE(env->ExceptionCheck());
  env->PopLocalFrame(nullptr);
}

TEST(JniHelper, ThreadsThatAreNotAttachedGetAnEnvOfTheirOwn) {
  JNIEnv* mainEnv = JniHelper::getEnv();
  ASSERT_NE(mainEnv, nullptr);
  std::atomic<int> answers{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      JNIEnv* env = JniHelper::getEnv();
      if (!env || env == mainEnv || JniHelper::getEnv() != env) return;
      JniMethodInfo m;
      if (!JniHelper::getStaticMethodInfo(m, "utils/common/AppJniHelper", "getVersionCode",
                                          "()Ljava/lang/String;")) {
        return;
      }
      jstring s = static_cast<jstring>(m.env->CallStaticObjectMethod(m.classID, m.methodID));
      if (!JniHelper::jstring2string(s).empty()) ++answers;
      m.env->DeleteLocalRef(s);
      m.env->DeleteLocalRef(m.classID);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(answers.load(), 4);
}

TEST(JniHelper, TextRoundTripsThroughJavaStrings) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  const std::string texts[] = {"", "plain", "中文的文本", "emoji \xF0\x9F\x98\x80 end",
                               std::string("zero\0byte", 9)};
  for (const std::string& text : texts) {
    jstring j = JniHelper::newStringUTF(env, text);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(JniHelper::jstring2string(env, j), text);
    env->DeleteLocalRef(j);
  }
  // Invalid UTF-8 becomes U+FFFD instead of breaking the VM.
  jstring bad = JniHelper::newStringUTF(env, "a\xC3(b\xF0");
  EXPECT_EQ(JniHelper::jstring2string(env, bad), "a\xEF\xBF\xBD(b\xEF\xBF\xBD");
  env->DeleteLocalRef(bad);
  EXPECT_EQ(JniHelper::jstring2string(env, nullptr), "");
  // The supplementary character is one code point (two UTF-16 units) on the Java side.
  jstring emoji = JniHelper::newStringUTF(env, "\xF0\x9F\x98\x80");
  EXPECT_EQ(env->GetStringLength(emoji), 2);
  env->DeleteLocalRef(emoji);
}

TEST(JniHelper, AnExceptionOfAJavaCallIsClearedForTheNextCall) {
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  JniMethodInfo m;
  ASSERT_TRUE(JniHelper::getStaticMethodInfo(m, "java/lang/Integer", "parseInt",
                                             "(Ljava/lang/String;)I"));
  jstring text = JniHelper::newStringUTF(env, "not a number");
  m.env->CallStaticIntMethod(m.classID, m.methodID, text);
  EXPECT_TRUE(JniHelper::clearPendingException(env));
  EXPECT_FALSE(JniHelper::clearPendingException(env));
  env->DeleteLocalRef(text);
  env->DeleteLocalRef(m.classID);
  JniMethodInfo next;
  EXPECT_TRUE(JniHelper::getStaticMethodInfo(next, "utils/common/AppJniHelper", "exitGame", "()V"));
  env->DeleteLocalRef(next.classID);
}

std::atomic<int> g_crashHookCalls{0};
void crashHook(int) { ++g_crashHookCalls; }

TEST(JavaVirtualMachine, CrashHooksInstalledAfterTheVmChainBehindIt) {
#ifdef __SANITIZE_THREAD__
  // The VM's null checks fault on purpose; under ThreadSanitizer's signal handling a faulting
  // compiled method never gets past its fault.
  GTEST_SKIP() << "not under ThreadSanitizer";
#endif
  ASSERT_TRUE(platform::JavaVirtualMachine::isSignalChainingLoaded());
  JNIEnv* env = JniHelper::getEnv();
  ASSERT_NE(env, nullptr);
  struct sigaction hook, previous;
  std::memset(&hook, 0, sizeof hook);
  hook.sa_handler = crashHook;
  sigemptyset(&hook.sa_mask);
  hook.sa_flags = SA_RESETHAND;
  ASSERT_EQ(sigaction(SIGSEGV, &hook, &previous), 0);
  // The VM still turns null accesses into exceptions through its own handler: the hook is not
  // reached and the process lives.
  JniMethodInfo m;
  ASSERT_TRUE(JniHelper::getStaticMethodInfo(m, "utils/host/HostSide", "nullAccessProbe", "(I)I"));
  const jint rounds = 200000;
  EXPECT_EQ(m.env->CallStaticIntMethod(m.classID, m.methodID, rounds), rounds);
  EXPECT_FALSE(JniHelper::clearPendingException(env));
  env->DeleteLocalRef(m.classID);
  EXPECT_EQ(g_crashHookCalls.load(), 0);
  sigaction(SIGSEGV, &previous, nullptr);
}

}  // namespace

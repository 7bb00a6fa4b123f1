// The crash hooks tell the Android side over JNI ("onNativeCrashed", "setLogUploadUrl").
#include <glob.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <set>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AndroidSide.h"
#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Reporting/CrashSignals.h"
#include "platform/JniHelper.h"

using ::testing::ElementsAre;

namespace {

TEST(CrashNotice, AppHelperPlugsTheJniCallsIntoTheCrashHooks) {
  AppHelper::sharedAppHelper();
  CrashReportBridge bridge = getCrashReportBridge();
  ASSERT_NE(bridge.onNativeCrashed, nullptr);
  ASSERT_NE(bridge.setLogUploadUrl, nullptr);
  android_side::reset();
  bridge.setLogUploadUrl("http://127.0.0.1:8080/log?id=7");
  bridge.setLogUploadUrl(nullptr);  // a null reference on the Java side
  bridge.onNativeCrashed();
  EXPECT_THAT(android_side::calls(), ElementsAre("setLogUploadUrl http://127.0.0.1:8080/log?id=7",
                                                 "setLogUploadUrl null", "onNativeCrashed"));
}

void crashAfterHooks(bool realFault) {
  AppHelper::sharedAppHelper();
  platform::JniHelper::getEnv();  // the VM runs before the hooks are installed
  InitCrashReport(nullptr);
  if (realFault) {
    // A page that may not be touched: a real fault, not one the sanitizers would catch first.
    void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    *static_cast<volatile int*>(page) = 1;
  } else {
    raise(SIGABRT);
  }
}

TEST(CrashNoticeDeathTest, AbortReachesTheAndroidSideBeforeTheProcessEnds) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(crashAfterHooks(false), "AppJniHelper: native crash reported");
}

std::set<std::string> vmErrorReports() {
  std::set<std::string> files;
  glob_t found;
  if (glob("/tmp/velmor-java-error-*.log", 0, nullptr, &found) == 0) {
    for (size_t i = 0; i < found.gl_pathc; ++i) files.insert(found.gl_pathv[i]);
  }
  globfree(&found);
  return files;
}

TEST(CrashNoticeDeathTest, SegmentationFaultChainsFromTheVmToTheHook) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::set<std::string> before = vmErrorReports();
  EXPECT_DEATH(crashAfterHooks(true), "AppJniHelper: native crash reported");
  // The VM reports the fault that the hook passed on; the report of this run is not kept.
  for (const std::string& file : vmErrorReports()) {
    if (!before.count(file)) unlink(file.c_str());
  }
}

}  // namespace

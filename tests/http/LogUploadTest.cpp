#include "Classes/App/Reporting/LogUpload.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Classes/App/Reporting/CrashSignals.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"
#include "Classes/App/Reporting/LogHandler.h"
#include "engine/log/Log.h"
#include "engine/network/HttpClient.h"
#include "tests/http/support/FramePump.h"
#include "tests/http/support/HttpPeers.h"

using namespace velmortest;

namespace {

std::vector<std::string>* g_urls = nullptr;

// Every upload nginx received, as "uri|body" with the body JSON-escaped ("\n" as backslash-n).
class LogUploadTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_nginx = new Nginx();
    g_urls = new std::vector<std::string>();
    LogUpload::getInstance();  // the log upload plugs the Android side in: replaced below
    CrashReportBridge bridge;
    bridge.setLogUploadUrl = [](const char* url) { g_urls->push_back(url ? url : "<null>"); };
    setCrashReportBridge(bridge);
    engine::setLogToStderr(false);
  }
  static void TearDownTestSuite() {
    SetLogHandler(nullptr, LogLevelUploadInfo);
    SetLogHandler(nullptr, LogLevelUploadError);
    SetLogHandler(nullptr, LogLevelUploadCash);
    engine::HttpClient::destroyInstance();
    engine::setLogToStderr(true);
    delete s_nginx;
  }
  void SetUp() override { ASSERT_TRUE(s_nginx->ok()); }
  void TearDown() override { SetLogHandler(nullptr, LogLevelUploadInfo); }

  // Waits until the upload is idle and nginx has logged `count` uploads in all.
  std::vector<std::string> uploadsAfter(size_t count) {
    pumpFrames([&] { return !LogUpload::getInstance()->isUploadInFlight() && s_nginx->uploads().size() >= count; }, 20);
    return s_nginx->uploads();
  }

  std::string base() { return s_nginx->url("/upload?id=7"); }
  static Nginx* s_nginx;
};

Nginx* LogUploadTest::s_nginx = nullptr;

}  // namespace

TEST_F(LogUploadTest, LineThenLineEndAsNextRequest) {
  LogUpload* upload = LogUpload::getInstance();
  upload->openLogUpload(base().c_str(), 3);
  EXPECT_EQ(upload->getUploadUrl(), base());
  engine::log("first line");
  EXPECT_TRUE(upload->isUploadInFlight());
  EXPECT_EQ(upload->bufferedLength(), 1u);  // the line end waits for the next request
  std::vector<std::string> got = uploadsAfter(2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], "/upload?id=7&type=info|first line");
  EXPECT_EQ(got[1], "/upload?id=7&type=info|\\n");
}

TEST_F(LogUploadTest, LongLinesAreCutForTheHandler) {
  static std::string* seen = new std::string();
  SetLogHandler([](const char* text) -> int {
    if (std::strcmp(text, "\n") != 0) *seen = text;
    return 2;
  }, LogLevelUploadInfo);
  engine::log("%s", std::string(20000, 'x').c_str());
  SetLogHandler(nullptr, LogLevelUploadInfo);
  EXPECT_EQ(seen->size(), kLogHandlerTextMax);
}

TEST_F(LogUploadTest, LevelsDecideWhatIsUploaded) {
  size_t before = s_nginx->uploads().size();
  LogUpload* upload = LogUpload::getInstance();
  upload->setLogLevel(1);  // only the error slot, which the log never calls
  EXPECT_EQ(GetLogHandler(1), &LogUpload::LogUploadError);
  SetLogHandler(nullptr, LogLevelUploadInfo);
  engine::log("not uploaded");
  EXPECT_EQ(LogUpload::LogUploadError("by script"), 1);
  std::vector<std::string> got = uploadsAfter(before + 1);
  ASSERT_EQ(got.size(), before + 1);
  EXPECT_EQ(got.back(), "/upload?id=7&type=error|by script");

  upload->setLogLevel(0);
  EXPECT_EQ(LogUpload::LogUploadInfo("needs level 2"), 2);
  EXPECT_EQ(LogUpload::LogUploadCash("crash text"), 0);
  got = uploadsAfter(before + 2);
  ASSERT_EQ(got.size(), before + 2);
  EXPECT_EQ(got.back(), "/upload?id=7&type=cash|crash text");

  upload->setLogLevel(-1);
  EXPECT_EQ(LogUpload::LogUploadCash("nothing"), 0);
  pumpFrames([] { return false; }, 0.3);
  EXPECT_EQ(s_nginx->uploads().size(), before + 2);
}

TEST_F(LogUploadTest, LinesWhileInFlightGoInOneNextRequest) {
  size_t before = s_nginx->uploads().size();
  LogUpload* upload = LogUpload::getInstance();
  upload->setLogLevel(2);
  // lines from another thread while the main thread delivers responses: no deadlock, nothing lost
  std::thread writer([] {
    for (int i = 0; i < 300; ++i) engine::log("line %03d", i);
  });
  pumpFrames([&] { return false; }, 0.5);
  writer.join();
  std::vector<std::string> got = uploadsAfter(before + 2);
  std::string all;
  for (size_t i = before; i < got.size(); ++i) all += got[i].substr(got[i].find('|') + 1);
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    char line[32];
    std::snprintf(line, sizeof line, "line %03d\\n", i);
    expected += line;
  }
  EXPECT_EQ(all, expected);
  EXPECT_LT(got.size() - before, 300u);  // buffered lines travel together
}

TEST_F(LogUploadTest, FullBufferDropsTheRest) {
  LogUpload* upload = LogUpload::getInstance();
  upload->setLogLevel(2);
  SetLogHandler(nullptr, LogLevelUploadInfo);
  upload->doLogUpload("opening");  // in flight from now on
  std::string chunk(1024 * 1024, 'x');
  for (int i = 0; i < 6; ++i) upload->doLogUpload(chunk.c_str());
  EXPECT_EQ(upload->bufferedLength(), LogUpload::kBufferSize - 1);
  // the response to the first request sends the buffer; the one to the second ends the upload
  EXPECT_TRUE(pumpFrames([&] { return !upload->isUploadInFlight(); }, 20));
  EXPECT_EQ(upload->bufferedLength(), 0u);
}

TEST_F(LogUploadTest, ScriptsReachTheUploadThroughAppHelper) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  size_t before = s_nginx->uploads().size();
  std::string code = "AppHelper:sharedAppHelper():openLogUpload('" + base() + "', 1)\n"
                     "r = AppHelper:LogUploadError('from lua') + AppHelper:LogUploadInfo('not at level 1')\n"
                     "AppHelper:sharedAppHelper():setLogColor(3)";
  engine::LuaEngine::getInstance()->executeString(code.c_str());
  EXPECT_EQ(engine::LuaEngine::getInstance()->executeString("return r"), 3);
  std::vector<std::string> got = uploadsAfter(before + 1);
  int fromLua = 0;
  for (const std::string& line : got) {
    fromLua += line == "/upload?id=7&type=error|from lua";
    EXPECT_EQ(line.find("not at level 1"), std::string::npos);
  }
  EXPECT_EQ(fromLua, 1);
}

TEST_F(LogUploadTest, SecondOpenPassesUrlOnlyAndNoneClearsCash) {
  LogUpload* upload = LogUpload::getInstance();
  size_t calls = g_urls->size();
  upload->openLogUpload(base().c_str(), 0);
  EXPECT_EQ(GetLogHandler(0), &LogUpload::LogUploadCash);
  upload->openLogUpload(nullptr, 2);
  ASSERT_EQ(g_urls->size(), calls + 2);
  EXPECT_EQ((*g_urls)[calls], base());
  EXPECT_EQ((*g_urls)[calls + 1], "<null>");
  EXPECT_EQ(GetLogHandler(0), nullptr);
}

// A fresh process (the upload's state lives for the process): the level is kept and its handler
// installed before any URL is given, and nothing is sent until there is one.
TEST(LogUploadWithoutUrlDeathTest, LevelIsKeptAndNothingIsSent) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine::setLogToStderr(false);
        LogUpload* upload = LogUpload::getInstance();
        upload->setLogLevel(2);
        bool ok = upload->getLogLevel() == 2 && GetLogHandler(2) == &LogUpload::LogUploadInfo;
        engine::log("no url yet");
        ok = ok && !upload->isUploadInFlight() && upload->bufferedLength() == 0 && upload->getUploadUrl().empty();
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

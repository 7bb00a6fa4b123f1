// The unzip worker on real archives made by independent tools (../shared/fixtures/zip and the
// zip command), delivered through the director's frames.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <lua.hpp>
#include <zlib.h>

#include "Classes/App/Startup/ZipUncompress.h"
#include "StartupTestUtil.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/lua/LuaEngine.h"

namespace {

using startup::TempDir;

const std::string kFixtures = std::string(VELMOR_SHARED_DIR) + "/fixtures/zip/";

// Records every progress call of a Lua handler, with the frame it arrived in.
class ZipRun : public testing::Test {
 protected:
  void SetUp() override {
    engine::Director::getInstance()->purge();
    m_dest = m_dir.path() + "/upd/";
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua->executeString(
        "zipLog = {}\n"
        "function zipRecorder(tag)\n"
        "  return function(...)\n"
        "    local parts = {tag}\n"
        "    for i = 1, select('#', ...) do parts[#parts + 1] = tostring(select(i, ...)) end\n"
        "    zipLog[#zipLog + 1] = table.concat(parts, ' ')\n"
        "  end\n"
        "end\n");
  }

  int handler(const std::string& tag) {
    engine::LuaEngine* lua = engine::LuaEngine::getInstance();
    lua_State* L = lua->getLuaState();
    lua_getglobal(L, "zipRecorder");
    lua_pushstring(L, tag.c_str());
    lua_call(L, 1, 1);
    const int id = lua->registerHandler(-1);
    lua_pop(L, 1);
    m_lastHandler = id;
    return id;
  }

  // Runs frames until nothing is pending (at most ~20 s of waiting for the worker).
  void runUntilDone() {
    for (int i = 0; i < 20000 && ZipUncompress::getInstance()->getPendingCount() > 0; ++i) {
      engine::Director::getInstance()->tick(1.0f / 60);
      if (ZipUncompress::getInstance()->getPendingCount() > 0) usleep(1000);
    }
    ASSERT_EQ(ZipUncompress::getInstance()->getPendingCount(), 0);
  }

  std::vector<std::string> calls() {
    lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
    std::vector<std::string> out;
    lua_getglobal(L, "zipLog");
    for (int i = 1;; ++i) {
      lua_rawgeti(L, -1, i);
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        break;
      }
      out.push_back(lua_tostring(L, -1));
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return out;
  }

  engine::Array* filters(std::initializer_list<const char*> names) {
    engine::Array* a = engine::Array::create();
    for (const char* n : names) a->addObject(engine::String::create(n));
    return a;
  }

  TempDir m_dir;
  std::string m_dest;
  int m_lastHandler = 0;
};

uLong crcOf(const std::string& data) {
  return crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
}

TEST_F(ZipRun, ApplicationPackageAssetsLandWithoutPrefixAndMusicStaysPacked) {
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (kFixtures + "package.apk").c_str(),
                                             handler("p"), "assets/", filters({"assets/bgm/"}));
  runUntilDone();
  const std::vector<std::string> expected = {
      "p begin 11",
      "p update 1 AndroidManifest.xml",
      "p update 2 lib/arm64-v8a/libvelmor.so",
      "p update 3 " + m_dest,
      "p update 4 " + m_dest + "data/",
      "p update 5 " + m_dest + "data/version.txt",
      "p update 6 " + m_dest + "scripts/start.lua",
      "p update 7 assets/bgm/901.mp3",
      "p update 8 assets/bgm/battle.mp3",
      "p update 9 " + m_dest + "images/big.bin",
      "p update 10 " + m_dest + "images/empty.txt",
      "p update 11 " + m_dest + "text/中文.txt",
      "p end",
  };
  EXPECT_EQ(calls(), expected);
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, m_lastHandler))
      << "the progress function's handler goes with the request";
  EXPECT_EQ(startup::readFile(m_dest + "data/version.txt").substr(0, 6), "1.10.0");
  EXPECT_EQ(crcOf(startup::readFile(m_dest + "images/big.bin")), 0x7493c791u);
  EXPECT_EQ(startup::readFile(m_dest + "images/big.bin").size(), 50000u);
  EXPECT_TRUE(startup::fileExists(m_dest + "images/empty.txt"));
  EXPECT_EQ(crcOf(startup::readFile(m_dest + "text/中文.txt")), 0x50a2b841u);
  EXPECT_FALSE(startup::fileExists(m_dest + "bgm"));
  EXPECT_FALSE(startup::fileExists(m_dest + "AndroidManifest.xml"));
  EXPECT_FALSE(startup::fileExists(m_dest + "data/version.txt.unpacking"));
}

TEST_F(ZipRun, NamesThatClimbOutOrAreAbsoluteAreSkipped) {
  for (const char* prefix : {"assets/", ""}) {
    SCOPED_TRACE(prefix);
    const std::string dest = m_dir.path() + "/a/b/upd/";
    ZipUncompress::getInstance()->uncompressTo(dest.c_str(), (kFixtures + "traversal.zip").c_str(),
                                               handler("t"), prefix, nullptr);
    runUntilDone();
    const std::string ok = std::string(prefix).empty() ? "assets/ok.txt" : "ok.txt";
    EXPECT_EQ(startup::readFile(dest + ok).size(), 2u);
  }
  const std::vector<std::string> got = calls();
  ASSERT_EQ(got.size(), 12u);
  EXPECT_EQ(got[2], "t update 2 assets/../../evil.txt");
  EXPECT_EQ(got[3], "t update 3 /tmp/abs-evil.txt");
  EXPECT_EQ(got[4], "t update 4 assets/sub/../../../evil2.txt");
  EXPECT_EQ(got[9], "t update 3 /tmp/abs-evil.txt");
  EXPECT_EQ(got[11], "t end");
  // Nothing anywhere above the destinations.
  const std::string listing = m_dir.path();
  EXPECT_EQ(std::system(("test -z \"$(find '" + listing +
                         "' -name 'evil*' -o -name 'abs-evil*')\"").c_str()),
            0);
}

TEST_F(ZipRun, EmptyStoredMissingTruncatedAndBadCrcArchives) {
  ZipUncompress* zip = ZipUncompress::getInstance();
  LogCapture log;
  zip->uncompressTo(m_dest.c_str(), (kFixtures + "empty.zip").c_str(), handler("empty"), "", nullptr);
  zip->uncompressTo(m_dest.c_str(), (kFixtures + "missing.zip").c_str(), handler("missing"), "",
                    nullptr);
  zip->uncompressTo(m_dest.c_str(), (kFixtures + "truncated.zip").c_str(), handler("truncated"),
                    "assets/", nullptr);
  zip->uncompressTo((m_dest + "s/").c_str(), (kFixtures + "stored.zip").c_str(), handler("stored"),
                    "", filters({"a.txt"}));  // filters have no effect without a root prefix
  zip->uncompressTo((m_dest + "c/").c_str(), (kFixtures + "badcrc.zip").c_str(), handler("crc"),
                    "", nullptr);
  runUntilDone();
  const std::vector<std::string> expected = {
      "empty begin 0",
      "empty end",
      "missing error",
      "truncated error",
      "stored begin 3",
      "stored update 1 " + m_dest + "s/a.txt",
      "stored update 2 " + m_dest + "s/dir/",
      "stored update 3 " + m_dest + "s/dir/b.txt",
      "stored end",
      "crc begin 2",
      "crc update 1 " + m_dest + "c/good.txt",
      "crc error",
  };
  EXPECT_EQ(calls(), expected);
  EXPECT_TRUE(log.contains("can not open downloaded zip file " + kFixtures + "missing.zip"));
  EXPECT_TRUE(log.contains("can not read zip file bad.txt, error code is "));
  EXPECT_EQ(startup::readFile(m_dest + "s/a.txt").size(), 10000u);
  EXPECT_EQ(startup::readFile(m_dest + "c/good.txt").size(), 9u);
  EXPECT_FALSE(startup::fileExists(m_dest + "c/bad.txt")) << "a corrupt entry is not left behind";
}

TEST_F(ZipRun, RootPrefixWithoutSlashIsAnError) {
  LogCapture log;
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (kFixtures + "package.apk").c_str(),
                                             handler("p"), "assets", nullptr);
  runUntilDone();
  EXPECT_EQ(calls(), (std::vector<std::string>{"p begin 11", "p error"}));
  EXPECT_TRUE(log.contains("filter error"));
}

// Native callback target: counts the messages and the frame of each end.
class Receiver : public engine::Ref {
 public:
  void onMessage(engine::Ref* message) {
    const std::string name = static_cast<engine::String*>(message)->getString();
    names.push_back(name);
    if (name == "end" || name == "error")
      endFrames.push_back(engine::Director::getInstance()->getTotalFrames());
  }
  std::vector<std::string> names;
  std::vector<unsigned long> endFrames;
};

TEST_F(ZipRun, TwoRequestsFinishInTwoDifferentFrames) {
  Receiver* receiver = new Receiver();
  ZipUncompress* zip = ZipUncompress::getInstance();
  // Let the worker finish both before the first frame delivers anything.
  zip->uncompressTo((m_dest + "1/").c_str(), (kFixtures + "stored.zip").c_str(), receiver,
                    callfuncO_selector(Receiver::onMessage), "", nullptr);
  zip->uncompressTo((m_dest + "2/").c_str(), (kFixtures + "empty.zip").c_str(), receiver,
                    callfuncO_selector(Receiver::onMessage), "", nullptr);
  for (int i = 0; i < 2000 && !startup::fileExists(m_dest + "1/dir/b.txt"); ++i) usleep(1000);
  usleep(50000);
  runUntilDone();
  EXPECT_EQ(receiver->names, (std::vector<std::string>{"begin", "update", "update", "update",
                                                       "end", "begin", "end"}));
  ASSERT_EQ(receiver->endFrames.size(), 2u);
  EXPECT_LT(receiver->endFrames[0], receiver->endFrames[1]);
  EXPECT_EQ(receiver->retainCount(), 1u) << "requests release their callback target";
  receiver->release();
}

// A progress function that queues another unpack from inside its own "end" call: the running
// delivery finishes its request, the new one runs on later frames with its own function.
TEST_F(ZipRun, AProgressFunctionThatQueuesTheNextUnpack) {
  static decltype(this) s_test = nullptr;
  s_test = this;
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_pushcfunction(L, [](lua_State*) -> int {
    ZipUncompress::getInstance()->uncompressTo((s_test->m_dest + "2/").c_str(),
                                               (kFixtures + "stored.zip").c_str(),
                                               s_test->handler("second"), "", nullptr);
    return 0;
  });
  lua_setglobal(L, "queueNext");
  engine::LuaEngine::getInstance()->executeString(
      "local record = zipRecorder('first')\n"
      "firstProgress = function(name, ...) record(name, ...) if name == 'end' then queueNext() end end");
  lua_getglobal(L, "firstProgress");
  const int first = engine::LuaEngine::getInstance()->registerHandler(-1);
  lua_pop(L, 1);
  ZipUncompress::getInstance()->uncompressTo((m_dest + "1/").c_str(), (kFixtures + "empty.zip").c_str(),
                                             first, "", nullptr);
  runUntilDone();
  EXPECT_EQ(calls(), (std::vector<std::string>{"first begin 0", "first end", "second begin 3",
                                               "second update 1 " + m_dest + "2/a.txt",
                                               "second update 2 " + m_dest + "2/dir/",
                                               "second update 3 " + m_dest + "2/dir/b.txt",
                                               "second end"}));
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, first)) << "the first function is released";
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, m_lastHandler)) << "and the second";
  engine::LuaEngine::getInstance()->executeString("queueNext = nil firstProgress = nil");
}

// An archive made with the zip command whose version stamp comes first, then a damaged entry:
// the old stamp of the update folder stays, so the next start unpacks again.
TEST_F(ZipRun, AFailedUnpackNeverWritesTheVersionStamp) {
  const std::string src = m_dir.path() + "/src/";
  ASSERT_EQ(std::system(("mkdir -p '" + src + "assets/data' && printf 2.0.0 > '" + src +
                         "assets/data/version.txt' && head -c 4000 /dev/zero | tr '\\0' 'q' > '" +
                         src + "assets/payload.txt' && cd '" + src +
                         "' && zip -q -0 -X ../made.zip assets/data/version.txt assets/payload.txt")
                            .c_str()),
            0);
  // Damage the payload's data (stored, so the bytes are in the clear).
  std::string archive = startup::readFile(m_dir.path() + "/made.zip");
  const size_t at = archive.find("qqqq");
  ASSERT_NE(at, std::string::npos);
  archive[at + 100] = 'X';
  startup::writeFile(m_dir.path() + "/made.zip", archive);

  ASSERT_TRUE(ZipUncompress::createDir((m_dest + "data").c_str()));
  startup::writeFile(m_dest + "data/version.txt", "1.9.9");
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (m_dir.path() + "/made.zip").c_str(),
                                             handler("v"), "assets/", nullptr);
  runUntilDone();
  const std::vector<std::string> got = calls();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), "v error");
  EXPECT_EQ(startup::readFile(m_dest + "data/version.txt"), "1.9.9");
  EXPECT_FALSE(startup::fileExists(m_dest + "data/version.txt.unpacking"));
}

// A write that fails (here: over the file-size limit) ends the request with error.
TEST_F(ZipRun, AWriteErrorEndsTheRequestWithError) {
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 20000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (kFixtures + "package.apk").c_str(),
                                             handler("w"), "assets/", nullptr);
  runUntilDone();
  setrlimit(RLIMIT_FSIZE, &old);
  const std::vector<std::string> got = calls();
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got[got.size() - 2], "w update 8 " + m_dest + "bgm/battle.mp3");
  EXPECT_EQ(got.back(), "w error");
  EXPECT_FALSE(startup::fileExists(m_dest + "images/big.bin"));
  EXPECT_FALSE(startup::fileExists(m_dest + "data/version.txt"));
}

// Entry names longer than 511 bytes are read whole, never cut to another name.
TEST_F(ZipRun, LongEntryNamesAreReadWhole) {
  const std::string part(200, 'n');
  const std::string rel = "assets/" + part + "/" + part + "/" + part + "/file.txt";
  const std::string src = m_dir.path() + "/long/";
  ASSERT_EQ(std::system(("mkdir -p '" + src + rel.substr(0, rel.rfind('/')) + "' && printf deep > '" +
                         src + rel + "' && cd '" + src + "' && zip -q -r -X ../long.zip assets")
                            .c_str()),
            0);
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (m_dir.path() + "/long.zip").c_str(),
                                             handler("l"), "assets/", nullptr);
  runUntilDone();
  EXPECT_EQ(calls().back(), "l end");
  EXPECT_EQ(startup::readFile(m_dest + rel.substr(7)), "deep");
}

// A folder entry with nothing in it still makes its folder (the zip command stores one for
// every folder it walks).
TEST_F(ZipRun, AFolderEntryMakesAFolder) {
  const std::string src = m_dir.path() + "/folders/";
  ASSERT_EQ(std::system(("mkdir -p '" + src + "assets/empty/inner' && cd '" + src +
                         "' && zip -q -r -X ../folders.zip assets")
                            .c_str()),
            0);
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(),
                                             (m_dir.path() + "/folders.zip").c_str(),
                                             handler("f"), "assets/", nullptr);
  runUntilDone();
  EXPECT_EQ(calls(), (std::vector<std::string>{"f begin 3", "f update 1 " + m_dest,
                                               "f update 2 " + m_dest + "empty/",
                                               "f update 3 " + m_dest + "empty/inner/", "f end"}));
  struct stat st;
  ASSERT_EQ(stat((m_dest + "empty/inner").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A name with a zero byte in it would be written under the shorter name before that byte (for
// "data/version.txt" followed by more, past the version stamp's last write): it is skipped.
TEST_F(ZipRun, NamesWithAZeroByteAreSkipped) {
  const std::string src = m_dir.path() + "/zero/";
  ASSERT_EQ(std::system(("mkdir -p '" + src + "assets/data' && printf ok > '" + src +
                         "assets/ok.txt' && printf 9.9.9 > '" + src +
                         "assets/data/version.txtQtail' && cd '" + src +
                         "' && zip -q -0 -X ../zero.zip assets/ok.txt 'assets/data/version.txtQtail'")
                            .c_str()),
            0);
  // The name stands in the local and the central header: put a zero byte in both.
  std::string archive = startup::readFile(m_dir.path() + "/zero.zip");
  int patched = 0;
  for (size_t at = archive.find("version.txtQ"); at != std::string::npos;
       at = archive.find("version.txtQ", at + 1)) {
    archive[at + 11] = '\0';
    ++patched;
  }
  ASSERT_EQ(patched, 2);
  startup::writeFile(m_dir.path() + "/zero.zip", archive);
  ASSERT_TRUE(ZipUncompress::createDir((m_dest + "data").c_str()));
  startup::writeFile(m_dest + "data/version.txt", "1.0.0");

  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (m_dir.path() + "/zero.zip").c_str(),
                                             handler("z"), "assets/", nullptr);
  runUntilDone();
  const std::vector<std::string> got = calls();
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[2], "z update 2 assets/data/version.txt") << "the raw name, up to its zero byte";
  EXPECT_EQ(got.back(), "z end");
  EXPECT_EQ(startup::readFile(m_dest + "ok.txt"), "ok");
  EXPECT_EQ(startup::readFile(m_dest + "data/version.txt"), "1.0.0");
}

// When no worker thread can be started (here: no address space left for its stack), the request
// ends with error instead of waiting for ever; the next request starts a worker again.
TEST_F(ZipRun, ARequestWhoseWorkerCannotStartEndsWithError) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator needs address space of its own";
#endif
  handler("warm");  // every allocation of the call below is made once before
  auto vmSizeBytes = []() {
    const std::string status = startup::readFile("/proc/self/status");
    return std::stoul(status.substr(status.find("VmSize:") + 7)) * 1024ul;
  };
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
  // A worker of an earlier test that has not retired yet would take the request: try again then.
  for (int attempt = 0; attempt < 20; ++attempt) {
    engine::LuaEngine::getInstance()->executeString("zipLog = {}");
    usleep(20000);
    const int id = handler("n");
    // Threads get a stack larger than any that the C library keeps from ended threads, and
    // there is no room to map it.
    pthread_attr_t saved;
    pthread_attr_t big;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    ASSERT_EQ(pthread_getattr_default_np(&big), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&big, 512u * 1024 * 1024), 0);
    ASSERT_EQ(pthread_setattr_default_np(&big), 0);
    struct rlimit tight = old;
    tight.rlim_cur = vmSizeBytes() + 64 * 1024 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (kFixtures + "empty.zip").c_str(),
                                               id, "", nullptr);
    setrlimit(RLIMIT_AS, &old);
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&big);
    pthread_attr_destroy(&saved);
    ASSERT_NO_FATAL_FAILURE(runUntilDone()) << "the request is never answered";
    if (calls().front() == "n error") break;
  }
  ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (kFixtures + "empty.zip").c_str(),
                                             handler("again"), "", nullptr);
  runUntilDone();
  EXPECT_EQ(calls(), (std::vector<std::string>{"n error", "again begin 0", "again end"}));
}

// Every idle period ends its worker; a worker that ended leaves nothing behind (it is never
// left joinable), so many start-stop cycles do not pile up thread stacks.
TEST_F(ZipRun, WorkersThatEndedLeaveNoThreadBehind) {
  auto vmSizeKb = []() {
    const std::string status = startup::readFile("/proc/self/status");
    const size_t at = status.find("VmSize:");
    return std::stol(status.substr(at + 7));
  };
  auto cycle = [&]() {
    ZipUncompress::getInstance()->uncompressTo(m_dest.c_str(), (kFixtures + "empty.zip").c_str(),
                                               static_cast<engine::Ref*>(nullptr), nullptr, "",
                                               nullptr);
    runUntilDone();
    usleep(2000);  // the worker retires after its last message
  };
  for (int i = 0; i < 5; ++i) cycle();
  const long before = vmSizeKb();
  for (int i = 0; i < 40; ++i) cycle();
  // A joinable thread that ended keeps its stack (8 MiB) until joined: 40 of them would add
  // over 300 MiB.
  EXPECT_LT(vmSizeKb() - before, 64 * 1024);
}

TEST(ZipUncompressDirs, CreatesEveryLevelWithoutWorldWriteAndKeepsTheMask) {
  TempDir dir;
  const mode_t previous = umask(0);
  EXPECT_TRUE(ZipUncompress::createDir((dir.path() + "/x/y/z").c_str()));
  EXPECT_TRUE(ZipUncompress::createDir((dir.path() + "/x/y/z/").c_str()));
  const mode_t now = umask(previous);
  EXPECT_EQ(now, 0u) << "the process-wide mask is not touched";
  struct stat st;
  ASSERT_EQ(stat((dir.path() + "/x/y/z").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0755u);
  startup::writeFile(dir.path() + "/file", "x");
  EXPECT_FALSE(ZipUncompress::createDir((dir.path() + "/file/sub").c_str()));
}

}  // namespace

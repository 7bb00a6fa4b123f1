// The application object in-process: launch sequence, version check and unpack road, the first
// script, and the life-cycle hooks, on the real engine, Lua engine and zip archives made by the
// zip command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <lua.hpp>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Startup/GameApplication.h"
#include "Classes/App/Platform/LocalPushHelper.h"
#include "Classes/App/Cipher/RC4Encrypt.h"
#include "Classes/App/Startup/ZipUncompress.h"
#include "Classes/App/Startup/uiResUtils.h"
#include "Classes/Bindings/GameModules.h"
#include "StartupTestUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/files/FileUtils.h"
#include "engine/lua/LuaEngine.h"
#include "velmor/BuildSettings.h"

namespace {

using startup::TempDir;

// Enciphers under a key given by the caller, independent of the key setting, so a test can pair a
// start.bin with whichever key it configures. RC4 keeps the length, which is why out is sized to
// the plain text beforehand.
std::string rc4(const std::string& plain, const std::string& key) {
  std::string out(plain.size(), '\0');
  unsigned long n = 0;
  RC4Encrypt::RC4(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                  reinterpret_cast<const unsigned char*>(key.data()), key.size(),
                  reinterpret_cast<unsigned char*>(&out[0]), n);
  return out;
}

// A package root, a writable path, and an application package; a fresh engine for each test.
class Launch : public testing::Test {
 protected:
  // The engine objects are process-wide singletons, so what an earlier test left in them is
  // cleared before the new folders are set. Destroying the Lua engine makes the next getInstance
  // start with a fresh state, and globals such as started read as nil again.
  void SetUp() override {
    bindings::installGameModules();  // as the program does
    engine::Director::getInstance()->purge();
    engine::LuaEngine::destroyInstance();
    engine::FileUtils::getInstance()->purge();
    uiResUtils::purgeResUtils();
    engine::AudioEngine::getInstance()->reset();
    // A fresh set of folders for every round (some tests run several).
    m_base = m_dir.path() + "/" + std::to_string(++m_round);
    // The folder names end in a slash because the tests join paths by plain concatenation, as in
    // m_root + "scripts/start.lua".
    m_root = m_base + "/root/";
    m_writable = m_base + "/writable/";
    m_update = m_writable + "update/";
    // The update folder is left out on purpose of this command: launching has to make it, and a
    // test that needs an installed version creates update/data itself.
    ASSERT_EQ(std::system(("mkdir -p '" + m_root + "data' '" + m_root + "scripts' '" + m_writable +
                           "'").c_str()),
              0);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setPackageRoot(m_root);
    // The package root is the sole search path at first; launching puts the update folder in front
    // of it, which the version tests check.
    files->setSearchPaths({m_root});
    files->setWritablePath(m_writable);
  }
  void TearDown() override {
    // The application object is a local of the test body and is gone by now, so the handler that
    // launching left on the shared helper is dropped before the rest is taken down.
    AppHelper::sharedAppHelper()->setUncompressHandler(nullptr);
    engine::LuaEngine::destroyInstance();
    engine::FileUtils::getInstance()->purge();
    uiResUtils::purgeResUtils();
    engine::Director::getInstance()->purge();
  }

  // The state is asked for on each call and not kept, because a test that runs several rounds
  // destroys the engine between them and an old pointer would dangle.
  lua_State* L() { return engine::LuaEngine::getInstance()->getLuaState(); }
  // Reads a global as text: strings and numbers as they are, so runs = 1 gives "1", a missing one
  // as "nil", and other values as their type name, so true gives "boolean". The pop leaves the
  // stack as it was, which the lua_gettop checks rely on.
  std::string global(const char* name) {
    lua_getglobal(L(), name);
    const char* s = lua_tostring(L(), -1);
    std::string out = s ? s : (lua_isnil(L(), -1) ? "nil" : luaL_typename(L(), -1));
    lua_pop(L(), 1);
    return out;
  }

  // An application package whose assets say the given version and hold a start script.
  std::string makePackage(const std::string& version) {
    const std::string src = m_base + "/pkgsrc/";
    const std::string apk = m_base + "/app.apk";
    // Zipping from inside src makes the entry names start with "assets/". printf adds no newline,
    // so version.txt holds exactly the version text that the tests compare with later. The version
    // serves as the printf format inside single quotes, so it must contain neither a percent sign
    // nor a quote.
    const std::string cmd =
        "rm -rf '" + src + "' '" + apk + "' && mkdir -p '" + src + "assets/data' '" + src +
        "assets/scripts' '" + src + "assets/bgm' && printf '" + version + "' > '" + src +
        "assets/data/version.txt' && printf 'started = \"from update\"; runs = (runs or 0) + 1' > '" + src +
        "assets/scripts/start.lua' && printf music > '" + src + "assets/bgm/a.mp3' && cd '" +
        src + "' && zip -q -r -X '" + apk + "' assets";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    return apk;
  }

  // The tick advances the game clock by 1/60 second, while the 2 ms sleep gives real time to work
  // that goes on between frames.
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::Director::getInstance()->tick(1.0f / 60);
      usleep(2000);
    }
  }

  TempDir m_dir;
  // Counts the SetUp calls of one fixture object. A test with five cases that calls SetUp itself
  // uses folders 2 to 6, since the framework's own call has taken 1.
  int m_round = 0;
  std::string m_base, m_root, m_writable, m_update;
};

TEST(Versions, ComparedFieldByFieldAsNumbers) {
  struct Case {
    const char* packaged;
    const char* installed;
    bool newer;
  };
  // Comparing as text would get some of these wrong: "1.10.0" sorts before "1.9.9" although 10 is
  // greater than 9. In 10.0.0 against 9.99.99 the first field settles it, equal versions are not
  // newer, and a trailing newline, as a version file may have, must not disturb the last field.
  const Case cases[] = {
      {"1.10.0", "1.9.9", true},  {"2.0.0", "1.9.9", true},   {"1.2.3", "1.3.0", false},
      {"1.2.3", "1.2.3", false},  {"1.2.4", "1.2.3", true},   {"0.9.9", "1.0.0", false},
      {"1.2.3\n", "1.2.2", true}, {"10.0.0", "9.99.99", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameApplication::isNewer(GameApplication::parseVersion(c.packaged),
                                       GameApplication::parseVersion(c.installed)),
              c.newer)
        << c.packaged << " vs " << c.installed;
  }
}

// Unpacking needs both an installed copy in the update folder and a newer version in the package.
// Without an installed copy the scripts run straight from the package.
TEST_F(Launch, VersionCheckDecidesTheUnpackRoad) {
  struct Case {
    const char* packaged;
    const char* installed;  // null: no update copy
    bool unpacks;
  };
  const Case cases[] = {
      {"1.10.0", "1.9.9", true}, {"2.0.0", "1.9.9", true}, {"1.2.3", "1.3.0", false},
      {"1.2.3", "1.2.3", false}, {"1.2.3", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.packaged) + " vs " + (c.installed ? c.installed : "none"));
    // The framework has already run SetUp once and will run TearDown after the last case, so
    // calling them in this order keeps the pairs balanced.
    TearDown();
    SetUp();
    startup::writeFile(m_root + "data/version.txt", c.packaged);
    startup::writeFile(m_root + "scripts/start.lua", "started = 'from package'");
    if (c.installed) {
      ASSERT_TRUE(ZipUncompress::createDir((m_update + "data").c_str()));
      startup::writeFile(m_update + "data/version.txt", c.installed);
    }
    // The folder under the package root and the archive carry the same version, but their start
    // scripts set different texts, so started tells which of the two ran. The archive is made
    // after SetUp because its path depends on the round's m_base.
    engine::FileUtils::getInstance()->setApplicationPackagePath(makePackage(c.packaged));

    GameApplication app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    if (!c.unpacks) {
      EXPECT_EQ(global("started"), "from package");
      EXPECT_EQ(ZipUncompress::getInstance()->getPendingCount(), 0);
      // With no installed copy the expected text is empty, which shows that launching did not
      // write a version file of its own.
      EXPECT_EQ(startup::readFile(m_update + "data/version.txt"), c.installed ? c.installed : "");
      continue;
    }
    EXPECT_EQ(global("started"), "nil") << "the scripts wait for the end of the unpack";
    // The bound keeps an unpack that never ends from hanging the test: 2000 frames of at least 2
    // ms give it about four seconds or more, after which the checks below fail.
    for (int i = 0; i < 2000 && ZipUncompress::getInstance()->getPendingCount() > 0; ++i)
      runFrames(1);
    EXPECT_EQ(global("started"), "from update");
    EXPECT_EQ(global("runs"), "1") << "the scripts start once, on \"end\" only";
    EXPECT_EQ(startup::readFile(m_update + "data/version.txt"), c.packaged);
    EXPECT_FALSE(startup::fileExists(m_update + "bgm")) << "music stays in the package";
    // The order matters because the update folder has to win: both folders hold scripts/start.lua,
    // and the earlier path is the one used.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{m_update, m_root}));
  }
}

TEST_F(Launch, AFailedUnpackStillStartsTheScripts) {
  startup::writeFile(m_root + "data/version.txt", "2.0.0");
  startup::writeFile(m_root + "scripts/start.lua", "started = 'from package'");
  ASSERT_TRUE(ZipUncompress::createDir((m_update + "data").c_str()));
  startup::writeFile(m_update + "data/version.txt", "1.0.0");
  // 2.0.0 against 1.0.0 chooses the unpack, and the missing archive then makes it fail. The update
  // folder has no start script, so the search goes on to the package root and finds one there.
  engine::FileUtils::getInstance()->setApplicationPackagePath(m_dir.path() + "/missing.apk");
  LogCapture log;
  GameApplication app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  for (int i = 0; i < 2000 && ZipUncompress::getInstance()->getPendingCount() > 0; ++i)
    runFrames(1);
  EXPECT_EQ(global("started"), "from package");
  EXPECT_TRUE(log.contains("can not open downloaded zip file"));
  EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), m_update);
  // The installed version must stay at 1.0.0 after the failure, so that the next comparison with
  // 2.0.0 still chooses to unpack.
  EXPECT_EQ(startup::readFile(m_update + "data/version.txt"), "1.0.0");
}

TEST_F(Launch, ModulesOpenInOrderThenTheCommandLineRuns) {
  // Static, so the lambda below can write to it without a capture.
  static std::string seen;
  GameApplication app;
  app.setOpenLibFunc([](lua_State* L) {
    // The callback runs between two groups of modules: the first three are already open, while
    // encrypt is still missing. The command line runs later and finds encrypt as a table, which
    // fixes the order from both sides.
    const char* globals[] = {"SQLiteDB", "engine", "JavaBridge", "encrypt"};
    seen.clear();
    for (const char* name : globals) {
      lua_getglobal(L, name);
      seen += std::string(name) + (lua_isnil(L, -1) ? "=no " : "=yes ");
      lua_pop(L, 1);
    }
    return 0;
  });
  // tostring turns the result into text, because global() would show a bare boolean as "boolean".
  // There is no start script in this test, and launching still succeeds.
  app.setCommandLine(
      "cmd = tostring(type(encrypt) == 'table' and require('cjson').encode({1}) == '[1]' and "
      "type(engine.widgets) == 'table' and type(engine.skeleton) == 'table' and "
      "type(engine.Director) == 'table' and type(SQLiteDB.sharedSQLiteDB) == 'function' and "
      "type(__G__TRACKBACK__) == 'function' and ostype == 'android')");
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(seen, "SQLiteDB=yes engine=yes JavaBridge=yes encrypt=no ");
  EXPECT_EQ(global("cmd"), "true");
  EXPECT_EQ(engine::Director::getInstance()->getWinSize().width, 960);
  EXPECT_EQ(engine::Director::getInstance()->getWinSize().height, 640);
  EXPECT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.0f);
  EXPECT_TRUE(AppHelper::sharedAppHelper()->hasUncompressHandler());
  EXPECT_TRUE(startup::fileExists(m_update)) << "the update folder is made at start-up";
}

TEST_F(Launch, EncipheredStartScriptRunsUnderTheConfiguredKey) {
  const std::string key(57, 'Z');
  startup::ScopedEnv env("VELMOR_SCRIPT_KEY", key.c_str());
  // The doubled backslash puts the Lua escape \0 into the script, two characters and not a raw
  // zero byte.
  const std::string script = "started = 'from bin'; local z = '\\0'";
  startup::writeFile(m_root + "scripts/start.bin", rc4(script, key));
  // Both scripts are present, so luaRan staying nil shows that start.bin takes precedence.
  startup::writeFile(m_root + "scripts/start.lua", "luaRan = true");
  LogCapture log;
  GameApplication app;
  EXPECT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(global("started"), "from bin");
  EXPECT_EQ(global("luaRan"), "nil");
  const int size = log.indexOfPrefix("[LUA LOG] start.bin size=" + std::to_string(script.size()));
  ASSERT_GE(size, 0);
  // The line with 3 is logged after the compile step even when it succeeds; it must directly
  // follow the size line.
  EXPECT_EQ(log.lines()[size + 1], "[LUA ERROR]3 ") << "a compiled chunk has no text";
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(Launch, AStartScriptThatDoesNotCompileStopsThere) {
  startup::writeFile(m_root + "scripts/start.bin", rc4("this is ( not lua", VELMOR_DEFAULT_SCRIPT_KEY));
  startup::writeFile(m_root + "scripts/start.lua", "luaRan = true");
  startup::ScopedEnv env("VELMOR_SCRIPT_KEY", nullptr);
  LogCapture log;
  GameApplication app;
  EXPECT_FALSE(app.applicationDidFinishLaunching());
  // loadstring answers a bad script with nil and a message, and the message is then called as if
  // it were the chunk. That gives two lines: 3 with the compile message, followed by 2 with
  // "attempt to call a string value".
  const int compile = log.indexOfPrefix("[LUA ERROR]3 ");
  const int call = log.indexOfPrefix("[LUA ERROR]2 ");
  ASSERT_GE(compile, 0);
  ASSERT_GT(call, compile);
  // The chunk is loaded without a name of its own, so Lua quotes the source text in the message.
  EXPECT_NE(log.lines()[compile].find("[string \"this is ( not lua\"]:1:"), std::string::npos)
      << log.lines()[compile];
  EXPECT_NE(log.lines()[call].find("attempt to call a string value"), std::string::npos);
  // A start.bin that exists but fails does not fall back to start.lua.
  EXPECT_EQ(global("luaRan"), "nil");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(Launch, AStartScriptThatFailsWhileRunning) {
  startup::ScopedEnv env("VELMOR_SCRIPT_KEY", nullptr);
  startup::writeFile(m_root + "scripts/start.bin", rc4("error('no luck')", VELMOR_DEFAULT_SCRIPT_KEY));
  LogCapture log;
  GameApplication app;
  EXPECT_FALSE(app.applicationDidFinishLaunching());
  const int call = log.indexOfPrefix("[LUA ERROR]2 ");
  ASSERT_GE(call, 0);
  EXPECT_NE(log.lines()[call].find("no luck"), std::string::npos);
}

TEST_F(Launch, AMissingLoadstringIsTheFirstKindOfFailure) {
  startup::ScopedEnv env("VELMOR_SCRIPT_KEY", nullptr);
  startup::writeFile(m_root + "scripts/start.bin", rc4("started = true", VELMOR_DEFAULT_SCRIPT_KEY));
  startup::writeFile(m_root + "scripts/start.lua", "luaRan = true");
  LogCapture log;
  GameApplication app;
  // The command line runs before the start script, so it can take loadstring away in time. The
  // failure is then logged as 1, and no line with 3 follows because nothing was compiled.
  app.setCommandLine("loadstring = nil");
  EXPECT_FALSE(app.applicationDidFinishLaunching());
  EXPECT_GE(log.indexOfPrefix("[LUA ERROR]1 "), 0);
  EXPECT_EQ(log.indexOfPrefix("[LUA ERROR]3 "), -1);
  EXPECT_EQ(global("luaRan"), "nil");
  EXPECT_EQ(lua_gettop(L()), 0);
}

TEST_F(Launch, WithoutStartBinStartLuaRunsAndWithoutEitherNothingRuns) {
  startup::writeFile(m_root + "scripts/start.lua", "luaRan = 'yes'");
  {
    GameApplication app;
    EXPECT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(global("luaRan"), "yes");
  }
  TearDown();
  SetUp();
  GameApplication app;
  EXPECT_TRUE(app.applicationDidFinishLaunching());
  EXPECT_EQ(global("luaRan"), "nil");
}

TEST_F(Launch, BackgroundAndForegroundHooks) {
  GameApplication app;
  // With no start script in the folders, the command line is what defines the three functions that
  // the hooks call.
  app.setCommandLine(
      "hooks = ''\n"
      "function applicationDidEnterBackground() hooks = hooks .. 'bg;' end\n"
      "function applicationWillEnterForeground() hooks = hooks .. 'fg;' end\n"
      "function __CPPCALL__addAllLocalPushNotifications() hooks = hooks .. 'push;' end\n");
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  engine::AudioEngine* audio = engine::AudioEngine::getInstance();
  // Launching may have used the audio engine too, so the list is emptied here and the exact
  // comparison at the end sees just the calls of the two hooks.
  audio->clearCalls();
  app.applicationDidEnterBackground();
  EXPECT_EQ(global("hooks"), "bg;push;") << "the notifications are rescheduled after the script hook";
  EXPECT_FALSE(engine::Director::getInstance()->isAnimationRunning());
  EXPECT_FALSE(Kestro::LocalPushHelper::getInstance()->getIsEnterForeground());
  app.applicationWillEnterForeground();
  EXPECT_EQ(global("hooks"), "bg;push;fg;") << "coming back schedules nothing";
  EXPECT_TRUE(engine::Director::getInstance()->isAnimationRunning());
  EXPECT_TRUE(Kestro::LocalPushHelper::getInstance()->getIsEnterForeground());
  std::vector<std::string> calls;
  for (const engine::AudioCall& c : audio->calls()) calls.push_back(c.call);
  EXPECT_EQ(calls, (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects",
                                             "resumeBackgroundMusic", "resumeAllEffects"}));
}

TEST_F(Launch, WorkFromOtherThreadsRunsFromTheFirstFrame) {
  // The Android side may ask for the notifications from its own thread before anything else
  // touched the main-thread queue: after the launch the next frame runs it.
  GameApplication app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  bool ranOnMain = false;
  // Posting only queues the function, and join returns before any frame has run, so the flag must
  // still be false afterwards. The closure holds a reference to the local flag and therefore has
  // to run before the test returns.
  std::thread([&] {
    engine::MainThreadQueue::getInstance()->post(
        [&] { ranOnMain = engine::MainThreadQueue::isMainThread(); });
  }).join();
  EXPECT_FALSE(ranOnMain);
  engine::Director::getInstance()->tick(1.0f / 60);
  EXPECT_TRUE(ranOnMain);
  EXPECT_EQ(engine::MainThreadQueue::getInstance()->pendingCount(), 0u);
  engine::MainThreadQueue::getInstance()->runPending();  // nothing left that refers to this frame
}

}  // namespace

#include <sqlite3.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../engine_files/TempDir.h"
#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/App/Storage/SQLiteDB.h"
#include "TestSupport.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"

using ::testing::ElementsAre;

namespace {

TEST(AppHelper, FreshSingletonHoldsTheStartingSwitches) {
  AppHelper* app = AppHelper::sharedAppHelper();
  EXPECT_EQ(app, AppHelper::sharedAppHelper());
  EXPECT_EQ(app->m_selectMapID, -1);
  EXPECT_EQ(app->m_RoundTime, 20);
  EXPECT_EQ(app->m_gameType, 20);
  EXPECT_FALSE(app->m_isOnlineGame);
  EXPECT_EQ(app->targetDevice, 1);
  EXPECT_EQ(app->m_subGameType, 0);
  EXPECT_FALSE(app->isMainLand);
  EXPECT_EQ(app->m_curScene, -1);
  EXPECT_FALSE(app->isStandAloneVersion());
  EXPECT_FALSE(app->isUploadInFlight());
  EXPECT_EQ(app->getBufferedLength(), 0);
  EXPECT_FALSE(app->hasUncompressHandler());
  app->setAccount("player");
  app->setServerId(12);
  app->setManVsMachineHardLevel(kManVsMachineHardLevelHard);
  EXPECT_EQ(app->getAccount(), "player");
  EXPECT_EQ(app->getServerId(), 12);
  EXPECT_EQ(app->getManVsMachineHardLevel(), kManVsMachineHardLevelHard);
}

class AccountData : public ::testing::Test {
 protected:
  void SetUp() override {
    runLua(
        "accountData = { ['pub_info.hide_config'] = 2.9, neg = -2.9, name = '玩家一', num = 17,"
        "  yes = true, no = false, zero = 0, tbl = {}, big = 1e12, text5 = '5' }\n"
        "function getAccountData(key) return accountData[key] end");
  }
  void TearDown() override { runLua("getAccountData = nil; accountData = nil"); }
  int top() { return lua_gettop(engine::LuaEngine::getInstance()->getLuaState()); }
};

TEST_F(AccountData, ReadersConvertTheScriptsAnswer) {
  AppHelper* app = AppHelper::sharedAppHelper();
  const int before = top();
  EXPECT_EQ(app->getIntLocalDataFromLua("pub_info.hide_config"), 2);
  EXPECT_EQ(app->getIntLocalDataFromLua("neg"), -2);
  EXPECT_EQ(app->getIntLocalDataFromLua("missing"), 0);
  EXPECT_EQ(app->getIntLocalDataFromLua("text5"), 5);
  EXPECT_EQ(app->getIntLocalDataFromLua("big"), 2147483647);
  EXPECT_EQ(app->getStringLocalDataFromLua("name"), "玩家一");
  EXPECT_EQ(app->getStringLocalDataFromLua("num"), "17");
  EXPECT_EQ(app->getStringLocalDataFromLua("tbl"), "");
  EXPECT_EQ(app->getStringLocalDataFromLua("yes"), "");
  EXPECT_EQ(app->getStringLocalDataFromLua("missing"), "");
  EXPECT_TRUE(app->getBoolLocalDataFormLua("yes"));
  EXPECT_FALSE(app->getBoolLocalDataFormLua("no"));
  EXPECT_FALSE(app->getBoolLocalDataFormLua("missing"));
  EXPECT_TRUE(app->getBoolLocalDataFormLua("zero"));  // Lua truth: 0 is true
  EXPECT_EQ(top(), before);
}

TEST_F(AccountData, AnErrorOutsideAnyScriptCallIsLoggedAndGivesTheNeutralValue) {
  runLua("function getAccountData(key) error('no account for ' .. key) end");
  AppHelper* app = AppHelper::sharedAppHelper();
  const int before = top();
  LogCapture log;
  EXPECT_EQ(app->getIntLocalDataFromLua("level"), 0);
  EXPECT_EQ(app->getStringLocalDataFromLua("name"), "");
  EXPECT_FALSE(app->getBoolLocalDataFormLua("vip"));
  EXPECT_EQ(top(), before);
  EXPECT_TRUE(log.contains("no account for level"));
  EXPECT_TRUE(log.contains("no account for vip"));
  // No getAccountData at all: the same.
  runLua("getAccountData = nil");
  EXPECT_EQ(app->getIntLocalDataFromLua("level"), 0);
  EXPECT_EQ(top(), before);
}

TEST_F(AccountData, AnErrorInsideAScriptCallGoesOnToThatScript) {
  runLua("function getAccountData(key) error('no account for ' .. key) end");
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_pushcfunction(L, [](lua_State* S) -> int {
    lua_pushinteger(S, AppHelper::sharedAppHelper()->getIntLocalDataFromLua(lua_tostring(S, 1)));
    return 1;
  });
  lua_setglobal(L, "readInt");
  runLua(
      "local ok, err = pcall(readInt, 'gold')\n"
      "caught = (not ok) and err or 'nothing'");
  lua_getglobal(L, "caught");
  EXPECT_THAT(lua_tostring(L, -1), ::testing::HasSubstr("no account for gold"));
  lua_pop(L, 1);
  // Without error the value comes back to the script.
  runLua("function getAccountData(key) return 41.5 end\nviaScript = readInt('gold')");
  lua_getglobal(L, "viaScript");
  EXPECT_EQ(lua_tointeger(L, -1), 41);
  lua_pop(L, 1);
}

TEST(ScaleToMax, CoversTheScreen) {
  struct Case {
    float width, height, scale;
  } cases[] = {
      {960, 640, 1.0f},  {2048, 1536, 1.125f}, {1920, 1080, 1920.0f / 960 / (1080.0f / 640)},
      {480, 320, 1.0f},  {1080, 1920, (960.0f / 1080) * 1920 / 640},
  };
  engine::Director* director = engine::Director::getInstance();
  for (const Case& c : cases) {
    director->setFrameSize(c.width, c.height);
    engine::Node* node = engine::Node::create();
    scaleToMax(node);
    EXPECT_NEAR(node->getScaleX(), c.scale, 1e-5) << c.width << "x" << c.height;
    EXPECT_NEAR(node->getScaleY(), c.scale, 1e-5);
    scaleToMin(node);
    EXPECT_NEAR(node->getScaleX(), c.scale, 1e-5);
  }
  EXPECT_NEAR(cases[2].scale, 1.185f, 1e-3);
  scaleToMax(nullptr);
  director->purge();
}

// ---- random map ----------------------------------------------------------------------------

std::vector<int> g_draws;
size_t g_nextDraw = 0;
std::vector<unsigned int> g_seeds;
std::time_t fixedClock() { return 1700000123; }
void recordSeed(unsigned int seed) { g_seeds.push_back(seed); }
int scriptedDraw() { return g_nextDraw < g_draws.size() ? g_draws[g_nextDraw++] : 0; }

class RandomMap : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previous = setRandomSource({fixedClock, recordSeed, scriptedDraw});
    g_seeds.clear();
    m_path = m_dir / "maps.db";
  }
  void TearDown() override {
    SQLiteDB::sharedSQLiteDB()->Close();
    setRandomSource(m_previous);
  }
  void makeMaps(const std::string& rows) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(m_path.c_str(), &db), SQLITE_OK);
    std::string sql =
        "create table MapData (map_id integer, map_type integer, activate integer, name text);" +
        rows;
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << error;
    sqlite3_close(db);
    ASSERT_TRUE(SQLiteDB::sharedSQLiteDB()->Open(m_path.c_str(), SQLITE_OPEN_READONLY));
  }
  int drawWith(int r) {
    g_draws = {r};
    g_nextDraw = 0;
    return AppHelper::sharedAppHelper()->getRandomMap();
  }
  TempDir m_dir;
  std::string m_path;
  RandomSource m_previous;
};

TEST_F(RandomMap, OneActiveMapOfType3IsAlwaysDrawn) {
  makeMaps(
      "insert into MapData values (5, 3, 1, 'desert');"
      "insert into MapData values (6, 3, 0, 'closed');"
      "insert into MapData values (7, 2, 1, 'other type');");
  for (int r : {0, 1, 12345, 1073741824, 2147483647}) EXPECT_EQ(drawWith(r), 5) << r;
  // Every draw reseeds from the clock.
  EXPECT_THAT(g_seeds, ElementsAre(321000u, 321000u, 321000u, 321000u, 321000u));
}

TEST_F(RandomMap, TheDrawPicksTheIndexInRowOrder) {
  makeMaps(
      "insert into MapData values (11, 3, 1, 'a');"
      "insert into MapData values (NULL, 3, 1, 'no id');"
      "insert into MapData values (33, 3, 1, 'c');");
  struct Case {
    int r;
    int id;
  } cases[] = {
      {0, 11}, {715827882, 11}, {715827883, 0}, {1431655765, 0}, {1431655766, 33}, {2147483647, 33},
  };
  for (const Case& c : cases) EXPECT_EQ(drawWith(c.r), c.id) << c.r;
}

TEST_F(RandomMap, NoActiveMapGivesMinusOneWithoutReadingOutsideTheList) {
  makeMaps("insert into MapData values (5, 3, 0, 'closed');");
  LogCapture log;
  EXPECT_EQ(drawWith(2147483647), -1);
  EXPECT_EQ(drawWith(0), -1);
  EXPECT_TRUE(log.contains("no active map"));
  // No database open at all: the same.
  SQLiteDB::sharedSQLiteDB()->Close();
  EXPECT_EQ(drawWith(7), -1);
}

}  // namespace

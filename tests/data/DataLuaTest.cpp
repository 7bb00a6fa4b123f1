// The scripts' side of the game data: the Lua library "SQLiteDB" (a Lua test file), the query
// facade UtilityDB with the shipped test module "common.UtilityDB", and the goods cache.
#include <gtest/gtest.h>
#include <lua.hpp>

#include "Classes/App/Storage/CGameLocalDataManager.h"
#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "DataTestSupport.h"
#include "engine/lua/LuaEngine.h"
#include "tests/support/LuaCheckHelpers.h"

using namespace datatest;

namespace {

lua_State* prepared() {
  static bool done = false;
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  if (!done) {
    done = true;
    SQLiteDB::RegisterLib(L);
    lua_pop(L, 1);
    SQLiteDB::ToLua(L, nullptr);
    lua_setglobal(L, "NULLHANDLE");
    lua->addSearchPath(VELMOR_TEST_DIR "/lua");
    EXPECT_EQ(luaL_dostring(L, kLuaCheckHelpers), 0);
  }
  return L;
}

// Runs a chunk in the engine's state; the error text or "".
std::string runLua(const std::string& chunk) {
  lua_State* L = prepared();
  int top = lua_gettop(L);
  std::string error;
  if (luaL_dostring(L, chunk.c_str()) != 0) error = lua_tostring(L, -1);
  lua_settop(L, top);
  return error;
}

void setGlobalString(const char* name, const std::string& value) {
  lua_State* L = prepared();
  lua_pushstring(L, value.c_str());
  lua_setglobal(L, name);
}

}  // namespace

TEST(SQLiteDBLua, LibraryAsScriptsUseIt) {
  ScopedDbKey key(fixtureKey());
  TempDir dir;
  setGlobalString("FIXTURES", fixture(""));
  setGlobalString("TMP", dir.path());
  lua_State* L = prepared();
  int top = lua_gettop(L);
  int status = luaL_dofile(L, VELMOR_TEST_DIR "/lua/sqlitedb_library.lua");
  EXPECT_EQ(status, 0) << lua_tostring(L, -1);
  lua_settop(L, top);
}

TEST(SQLiteDBLua, RegisterLibReusesTheGlobalTable) {
  lua_State* L = prepared();
  EXPECT_EQ(runLua("SQLiteDB.extra = 1"), "");
  int top = lua_gettop(L);
  EXPECT_EQ(SQLiteDB::RegisterLib(L), 1);
  EXPECT_TRUE(lua_istable(L, -1));
  lua_settop(L, top);
  EXPECT_EQ(runLua("checkEquals(SQLiteDB.extra, 1); check(type(SQLiteDB.sharedSQLiteDB) == 'function')"), "");
  EXPECT_EQ(runLua("SQLiteDB.extra = nil"), "");
}

class UtilityDBTest : public testing::Test {
 protected:
  void SetUp() override {
    prepared();
    UtilityDB::purgeUtilityDB();
    ASSERT_EQ(runLua("package.loaded['common.UtilityDB'] = nil; common = nil"), "");
    m_util = UtilityDB::sharedUtilityDB();
  }
  void TearDown() override { UtilityDB::purgeUtilityDB(); }
  void answerOne(const std::string& body) {
    ASSERT_EQ(runLua("common.UtilityDB.FetchOne = function(sql) " + body + " end"), "");
  }
  void answerRows(const std::string& body) {
    ASSERT_EQ(runLua("common.UtilityDB.FetchRows = function(sql) " + body + " end"), "");
  }
  UtilityDB* m_util = nullptr;
};

TEST_F(UtilityDBTest, ConvertsRowTables) {
  answerOne(
      "return {n = 7, f = 7.5, yes = true, no = false, s = 'str\\0cut', three = 3.0, half = 0.5, big = 1e20, "
      "inf = math.huge, ninf = -math.huge, nan = 0/0, t = {}, fn = print, [1] = 'one', [2.5] = 'two', [true] = 'b'}");
  SQLiteRow* row = m_util->FetchOne("anything");
  ASSERT_NE(row, nullptr);
  auto field = [&](const char* name) { return row->count(name) ? row->at(name) : nullptr; };
  EXPECT_EQ(field("n")->type, SQLITE_INTEGER);
  EXPECT_EQ(field("n")->value.intValue, 7);
  EXPECT_EQ(field("f")->type, SQLITE_FLOAT);
  EXPECT_DOUBLE_EQ(field("f")->value.floatValue, 7.5);
  EXPECT_EQ(field("yes")->value.intValue, 1);
  EXPECT_EQ(field("no")->value.intValue, 0);
  EXPECT_EQ(field("no")->type, SQLITE_INTEGER);
  EXPECT_STREQ(field("s")->value.textValue, "str");
  EXPECT_EQ(field("three")->type, SQLITE_INTEGER);
  EXPECT_EQ(field("half")->type, SQLITE_FLOAT);
  // Numbers whose text has no "." become integers, clamped where they do not fit.
  EXPECT_EQ(field("big")->value.intValue, INT64_MAX);
  EXPECT_EQ(field("inf")->value.intValue, INT64_MAX);
  EXPECT_EQ(field("ninf")->value.intValue, INT64_MIN);
  EXPECT_EQ(field("nan")->type, SQLITE_INTEGER);
  EXPECT_EQ(field("nan")->value.intValue, 0);
  ASSERT_EQ(row->count("t"), 1u);
  EXPECT_EQ(field("t"), nullptr);
  EXPECT_EQ(field("fn"), nullptr);
  EXPECT_STREQ(field("1")->value.textValue, "one");
  EXPECT_STREQ(field("2.5")->value.textValue, "two");
  EXPECT_STREQ(field("")->value.textValue, "b");
  SQLiteDB::FreeResult(row);

  EXPECT_EQ(UtilityDB::toInt64(-1e300), INT64_MIN);
  EXPECT_EQ(UtilityDB::toInt64(9223372036854775807.0), INT64_MAX);
  EXPECT_EQ(UtilityDB::toInt64(-9223372036854775808.0), INT64_MIN);
  EXPECT_EQ(UtilityDB::toInt64(-2.9), -2);
}

TEST_F(UtilityDBTest, NonTablesAndErrorsGiveNullAndKeepTheStack) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  int top = lua_gettop(L);
  answerOne("return nil");
  EXPECT_EQ(m_util->FetchOne("x"), nullptr);
  answerOne("error('broken')");
  EXPECT_EQ(m_util->FetchOne("x"), nullptr);
  answerRows("return 'no'");
  EXPECT_EQ(m_util->FetchRows("x"), nullptr);
  answerRows("return {{a = 1}, 'skip me', {a = 2}, 17}");
  SQLiteRowList* list = m_util->FetchRows("x");
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0]->at("a")->value.intValue, 1);
  EXPECT_EQ((*list)[1]->at("a")->value.intValue, 2);
  SQLiteDB::FreeResult(list);
  answerRows("return {}");
  list = m_util->FetchRows("x");
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->empty());
  SQLiteDB::FreeResult(list);
  answerOne("return {sql = sql}");
  for (int i = 0; i < 5000; ++i) {
    SQLiteRow* row = m_util->FetchOne("q");
    ASSERT_NE(row, nullptr);
    SQLiteDB::FreeResult(row);
    SQLiteDB::FreeResult(m_util->FetchRows("q"));
  }
  EXPECT_EQ(lua_gettop(L), top);
}

TEST_F(UtilityDBTest, MissingModuleIsLoggedAndQueriesGiveNull) {
  UtilityDB::purgeUtilityDB();
  ASSERT_EQ(runLua("package.loaded['common.UtilityDB'] = nil; common = nil; savedPath = package.path; "
                   "package.path = '/nonexistent/?.lua'"),
            "");
  LogCapture log;
  UtilityDB* util = UtilityDB::sharedUtilityDB();
  EXPECT_TRUE(log.contains("[LUA ERROR] common.UtilityDB"));
  EXPECT_EQ(util->FetchOne("SELECT 1"), nullptr);
  EXPECT_EQ(util->FetchRows("SELECT 1"), nullptr);
  ASSERT_EQ(runLua("package.path = savedPath"), "");
}

TEST_F(UtilityDBTest, ReadsThroughTheScriptModule) {
  TempDir dir;
  SQLiteDB* db = SQLiteDB::sharedSQLiteDB();
  ASSERT_TRUE(db->Open(dir.file("u.db").c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  ASSERT_TRUE(db->ExcuteNonQuery("CREATE TABLE BulletData(id INTEGER, speed REAL, name TEXT)"));
  ASSERT_TRUE(db->ExcuteNonQuery("INSERT INTO BulletData VALUES(3, 12.5, 'fire')"));
  SQLiteRow* row = m_util->FetchOne("select * from BulletData where id=3");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->at("id")->value.intValue, 3);
  EXPECT_DOUBLE_EQ(row->at("speed")->value.floatValue, 12.5);
  EXPECT_STREQ(row->at("name")->value.textValue, "fire");
  SQLiteDB::FreeResult(row);
  EXPECT_EQ(m_util->FetchOne("select * from BulletData where id=4"), nullptr);
  db->Close();
}

TEST_F(UtilityDBTest, GoodsCache) {
  TempDir dir;
  SQLiteDB* db = SQLiteDB::sharedSQLiteDB();
  // As the game does: the goods table lives in an attached file, remembered under its alias.
  ASSERT_TRUE(db->Open(dir.file("main.db").c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  ASSERT_TRUE(db->Attach(dir.file("goods.db").c_str(), "gd", "GoodsData", true));
  ASSERT_TRUE(db->ExcuteNonQuery(
      "CREATE TABLE gd.GoodsData(id, name, type, description, quality, bind_type, max_count, sex_need, can_plus, "
      "can_compose, can_equip, can_use, damage, armor, atk, def, agi, luk, gold_value, fusion_value, property1, "
      "property2, property3, property4, property5, property6, property7, property8, packing, pic_path, script)"));
  ASSERT_TRUE(db->ExcuteNonQuery(
      "INSERT INTO gd.GoodsData(id, name, type, description, damage, gold_value, fusion_value, property1, property4, "
      "property5, property6, packing, pic_path, script) VALUES "
      "(1, NULL, 10, '2.5 stars', NULL, 300, 77, -4, '12abc', 'x9', 6, 3, 'pic/1.png', 'on_use()'),"
      "(2, 'Shield', 10, 'plain', 8, 1, 0, 0, '', '', 0, 1, '', ''),"
      "(1, 'Duplicate', 22, '', 1, 1, 0, 0, '', '', 0, 0, '', ''),"
      "(5000000001, 'Wide id', 22, '', 1, 1, 0, 0, '', '', 0, 9, '', '')"));
  CGameLocalDataManager::DestoryIntance();
  LogCapture log;
  CGameLocalDataManager* m = CGameLocalDataManager::SharedIntance();
  EXPECT_TRUE(log.contains("SELECT * FROM GoodsData"));
  db->Close();  // the cache keeps its copy

  EXPECT_EQ(m->getIntProperty(LOCAL_DATA_GOODS, "type", 1), 10);
  EXPECT_EQ(m->getStringProperty(LOCAL_DATA_GOODS, "type", 1), "10");
  EXPECT_EQ(m->getStringProperty(LOCAL_DATA_GOODS, "name", 1), "");  // null name, and the first row wins
  EXPECT_EQ(m->getStringProperty(LOCAL_DATA_GOODS, "damage", 1), "0");
  EXPECT_EQ(m->getIntProperty(LOCAL_DATA_GOODS, "property4", 1), 12);
  EXPECT_EQ(m->getIntProperty(LOCAL_DATA_GOODS, "property5", 1), 0);
  EXPECT_EQ(m->getIntProperty(LOCAL_DATA_GOODS, "property1", 1), -4);
  EXPECT_FLOAT_EQ(m->getFloatProperty(LOCAL_DATA_GOODS, "description", 1), 2.5f);
  EXPECT_EQ(m->getStringProperty(LOCAL_DATA_GOODS, "name", 2), "Shield");
  EXPECT_EQ(m->getStringProperty(LOCAL_DATA_GOODS, "name", 705032705), "Wide id");  // id cut to 32 bits
  EXPECT_EQ(m->getStringProperty(LOCAL_DATA_GOODS, "nonexistent", 2), "");
  EXPECT_EQ(m->getIntProperty(LOCAL_DATA_GOODS, "type", 99), 0);
  EXPECT_EQ(m->getStringProperty(static_cast<LocalDataTable>(2), "type", 1), "");
  EXPECT_EQ(m->getIntProperty(static_cast<LocalDataTable>(0), "type", 1), 0);
  EXPECT_FLOAT_EQ(m->getFloatProperty(static_cast<LocalDataTable>(2), "description", 1), 0.0f);

  const CGoodLocalData* goods = m->getGoodsLocalData();
  std::vector<int> ids = {42};
  goods->getGoodsIdByGoodsType(LOCAL_DATA_GOODS, 10, ids, 3);
  EXPECT_EQ(ids, (std::vector<int>{42, 1, 2}));
  ids.clear();
  goods->getGoodsIdByGoodsType(LOCAL_DATA_GOODS, 10, ids, 2);
  EXPECT_EQ(ids, (std::vector<int>{2}));
  ids.clear();
  goods->getGoodsIdByGoodsType(LOCAL_DATA_GOODS, 22, ids, 100);
  EXPECT_EQ(ids, (std::vector<int>{1, 705032705}));  // the duplicate id is listed under its type too

  GoodsLocalData record;
  record.reserved = -1;
  record.damage = 123;
  goods->getGoodsLocalDataVO(99, record);
  EXPECT_EQ(record.damage, 123);
  goods->getGoodsLocalDataVO(1, record);
  EXPECT_EQ(record.type, 10);
  EXPECT_EQ(record.damage, 0);
  EXPECT_EQ(record.gold_value, 300);
  EXPECT_EQ(record.property1, -4);
  EXPECT_EQ(record.property4, 12);
  EXPECT_EQ(record.property6, 6);
  EXPECT_EQ(record.reserved, -1);
  EXPECT_EQ(record.description, "2.5 stars");
  EXPECT_EQ(record.pic_path, "pic/1.png");
  EXPECT_EQ(record.script, "on_use()");
  CGameLocalDataManager::DestoryIntance();
}

#pragma once

// Shell kinds from a real game-data file: the file is built from SQL by the sqlite3 command,
// opened on the shared access object and read through the scripts' module "common.UtilityDB"
// (the test module of tests/data/lua) on the engine's LuaJIT state. Crater pictures are PNG files
// the test writes under a folder on the engine's search path.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <string>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "TerrainPictures.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace shelltest {

// The columns of BulletData in the order of the shipped table.
constexpr const char* kBulletColumns =
    "id, threw, explode, crater, granule, hurt, hurt_radius, bomb_quantity, wind_factor, air_factor, "
    "gravity_factor, launch_voice, explode_voice, delay, motion_type, is_crater, is_rotate, gravity, "
    "offsetLeft, offsetRight";

// Runs a shell command; its exit status (-1 when it could not run).
inline int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Prepares the engine's Lua state (once per state): the SQLiteDB library and the test module's
// folder.
inline void prepareScriptDatabase() {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  lua_getglobal(L, "SQLiteDB");
  const bool done = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (done) return;
  SQLiteDB::RegisterLib(L);
  lua_pop(L, 1);
  lua->addSearchPath(VELMOR_SOURCE_DIR "/tests/data/lua");
}

class GameDataTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = terrain_test::makeTempFolder();
    engine::setLogToStderr(false);
    prepareScriptDatabase();
    engine::LuaEngine::getInstance();
    UtilityDB::purgeUtilityDB();
    UtilityDB::sharedUtilityDB();
    m_savedPaths = engine::FileUtils::getInstance()->getSearchPaths();
    engine::FileUtils::getInstance()->addSearchPath(m_folder);
  }
  void TearDown() override {
    SQLiteDB::sharedSQLiteDB()->Close();
    UtilityDB::purgeUtilityDB();
    engine::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
    terrain_test::removeTree(m_folder);
    engine::setLogToStderr(true);
  }

  // A plain database file made by the sqlite3 command from the SQL text.
  std::string makeDatabase(const std::string& name, const std::string& sql) {
    const std::string sqlFile = m_folder + "/" + name + ".sql";
    const std::string path = m_folder + "/" + name;
    FILE* out = std::fopen(sqlFile.c_str(), "w");
    EXPECT_NE(out, nullptr);
    if (out == nullptr) return path;
    std::fputs(sql.c_str(), out);
    std::fclose(out);
    EXPECT_EQ(shell("sqlite3 '" + path + "' < '" + sqlFile + "'"), 0);
    return path;
  }
  // A BulletData table with the shipped columns (no declared types, so every value keeps the
  // kind it is written with) and the given rows, each "(id, threw, ...)".
  std::string bulletDatabase(const std::string& name, const std::string& rows) {
    return makeDatabase(name, std::string("CREATE TABLE BulletData(") + kBulletColumns + ");\n" +
                                  "INSERT INTO BulletData VALUES " + rows + ";\n");
  }
  // An enciphered copy (".bin", the page codec with the database key) of a plain file.
  std::string encipheredCopy(const std::string& plain, const std::string& name) {
    const std::string path = m_folder + "/" + name;
    SQLiteDB* db = SQLiteDB::sharedSQLiteDB();
    EXPECT_TRUE(db->Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    EXPECT_TRUE(db->ExcuteNonQuery(("ATTACH DATABASE '" + plain + "' AS plain").c_str()));
    EXPECT_TRUE(db->ExcuteNonQuery("CREATE TABLE BulletData AS SELECT * FROM plain.BulletData"));
    EXPECT_TRUE(db->ExcuteNonQuery("DETACH DATABASE plain"));
    db->Close();
    return path;
  }
  void open(const std::string& path) {
    ASSERT_TRUE(SQLiteDB::sharedSQLiteDB()->Open(path.c_str(), SQLITE_OPEN_READONLY));
  }
  // Writes "bomb/crater/<id>/crater.png" under the search folder.
  void writeCrater(int craterId, const terrain_test::Picture& picture) {
    const std::string folder = m_folder + "/bomb/crater/" + std::to_string(craterId);
    ASSERT_EQ(shell("mkdir -p '" + folder + "'"), 0);
    terrain_test::writeFile(folder + "/crater.png", terrain_test::encodePng(picture));
  }
  std::string write(const std::string& name, const terrain_test::Picture& picture) {
    const std::string path = m_folder + "/" + name;
    terrain_test::writeFile(path, terrain_test::encodePng(picture));
    return path;
  }

  std::string m_folder;
  std::vector<std::string> m_savedPaths;
};

// A picture whose every pixel is solid (opaque).
inline terrain_test::Picture solidPicture(int width, int height) {
  terrain_test::Picture p(width, height, true);
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) p.set(c, r, 80, 60, 40, 255);
  }
  return p;
}

}  // namespace shelltest

// The battle bindings driven from Lua test files (one per class group), on the real battle pieces:
// the terrain pictures (PNG) and the game-data file (built from SQL) are written here, everything
// else is made and run by the scripts. The files' tables of cases run with the helpers of
// cases.lua. Timelines the scripts are handed, or that a monster's turn returns to them, are kept
// (keepLine, keepTree) and freed with every message they list at the end; lineTypes reads a
// line's record types and lineEntry one of its records; drainPool ends a frame's autoreleases; startLogs and stopLogs capture the
// engine log.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "tests/support/LuaCheckHelpers.h"

namespace {

using monstertest::MonsterTest;
using playertest::keptLines;
using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;

std::set<TimeLineMessage*>& trees() {
  static std::set<TimeLineMessage*> lines;
  return lines;
}

// keepTree(line): the line and everything it lists are freed at the end of the test.
int luaKeepTree(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  if (auto* line = dynamic_cast<TimeLineMessage*>(ref)) trees().insert(line);
  return 0;
}

// lineTypes(line) -> the message types of the line's records, in list order (the list itself
// is not readable from the scripts).
int luaLineTypes(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  lua_newtable(L);
  auto* line = dynamic_cast<TimeLineMessage*>(ref);
  if (line == nullptr) return 1;
  int i = 0;
  for (BaseMessage* m : line->m_MessageList) {
    lua_pushnumber(L, static_cast<double>(m->m_MessageType));
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

// lineEntry(line, type) -> the line's first record of that type (a line as "TimeLineMessage"),
// or nil.
int luaLineEntry(lua_State* L) {
  auto* line = dynamic_cast<TimeLineMessage*>(static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr)));
  const auto type = static_cast<unsigned int>(luaL_checknumber(L, 2));
  if (line != nullptr) {
    for (BaseMessage* m : line->m_MessageList) {
      if (static_cast<unsigned int>(m->m_MessageType) != type) continue;
      engine::LuaEngine::pushObject(L, m, dynamic_cast<TimeLineMessage*>(m) != nullptr ? "TimeLineMessage" : "BaseMessage");
      return 1;
    }
  }
  lua_pushnil(L);
  return 1;
}

int luaDrainPool(lua_State*) {
  engine::AutoreleasePool::getInstance()->clear();
  return 0;
}

// startLogs() keeps the engine's log lines from now on; stopLogs() returns them as an array.
std::vector<std::string> g_logs;
int g_logListener = 0;
int luaStartLogs(lua_State*) {
  g_logs.clear();
  if (g_logListener == 0) g_logListener = engine::addLogListener([](const std::string& l) { g_logs.push_back(l); });
  return 0;
}
int luaStopLogs(lua_State* L) {
  if (g_logListener != 0) engine::removeLogListener(g_logListener);
  g_logListener = 0;
  lua_newtable(L);
  for (size_t i = 0; i < g_logs.size(); ++i) {
    lua_pushlstring(L, g_logs[i].data(), g_logs[i].size());
    lua_rawseti(L, -2, static_cast<int>(i + 1));
  }
  return 1;
}

// Shell kinds of the scripts' battles: 80 digs craters (crater 5) and hurts 0.1, 81 makes no
// craters; the goods item 800 is a weapon firing kind 80.
constexpr const char* kBattleData =
    "INSERT INTO BulletData VALUES (80, 1, 2, 5, 4, 0.1, 20, 1, 240, 1, 70, 'l', 'e', 0, 0, 1, 0, 10, '', ''), "
    "(81, 1, 2, 0, 4, 10, 20, 1, 240, 1, 70, 'l', 'e', 0, 0, 0, 0, 10, '', '');"
    "INSERT INTO GoodsData VALUES (800, 'cannon', 1, 0, '80', 10, 80);";

class BattleScriptTest : public MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    trees().clear();
    useGameData(kBattleData);
    // a crater brush: a solid 9 x 9 square
    terrain_test::Picture crater(9, 9, true);
    for (int row = 0; row < 9; ++row) {
      for (int column = 0; column < 9; ++column) crater.set(column, row, 255, 255, 255, 255);
    }
    writeCrater(5, crater);
    // the battle terrain: ground up to y = 100 over 1000 x 600, a dead layer of the same size
    write("fore.png", shelltest::terrainPicture(1000, 600, [](int, int y) { return y <= 100; }));
    write("dead.png", shelltest::terrainPicture(1000, 600, [](int, int) { return false; }));
    run(kLuaCheckHelpers);
    lua_register(L, "keepTree", luaKeepTree);
    lua_register(L, "lineTypes", luaLineTypes);
    lua_register(L, "lineEntry", luaLineEntry);
    lua_register(L, "drainPool", luaDrainPool);
    lua_register(L, "startLogs", luaStartLogs);
    lua_register(L, "stopLogs", luaStopLogs);
    m_lua->addSearchPath(VELMOR_SOURCE_DIR "/tests/bindings");
    run("folder = '" + m_folder + "'");
  }
  void TearDown() override {
    std::set<BaseMessage*> doomed;
    for (TimeLineMessage* line : trees()) collect(line, doomed);
    for (TimeLineMessage* line : keptLines()) collect(line, doomed);
    keptLines().clear();
    trees().clear();
    for (BaseMessage* message : doomed) message->release();
    MonsterTest::TearDown();
    if (g_logListener != 0) engine::removeLogListener(g_logListener);
    g_logListener = 0;
  }
  // Runs a Lua test file of this folder; its error fails the test.
  void runFile(const char* name) {
    const std::string path = std::string(VELMOR_SOURCE_DIR "/tests/bindings/") + name;
    if (luaL_dofile(L, path.c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
};

TEST_F(BattleScriptTest, Props) { runFile("props.lua"); }
TEST_F(BattleScriptTest, Players) { runFile("players.lua"); }
TEST_F(BattleScriptTest, Shells) { runFile("shells.lua"); }
TEST_F(BattleScriptTest, AimSolver) { runFile("aim.lua"); }
TEST_F(BattleScriptTest, Monsters) { runFile("monsters.lua"); }
TEST_F(BattleScriptTest, WholeBattle) { runFile("battle.lua"); }
TEST_F(BattleScriptTest, NilArguments) { runFile("nil_arguments.lua"); }

}  // namespace

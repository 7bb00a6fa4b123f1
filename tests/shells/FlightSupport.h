#pragma once

// Flights on the real battle pieces: a terrain map from PNG pictures the test writes, a PVP game
// whose timeline recorder records the flight, the script channel answered by LuaJIT, and shell
// kinds from a game-data file. Until the shell and fighter bindings exist, the test registers
// the type names it pushes ("zef::SimpleBomb", "zef::Living", "zef::BombInfo") as plain engine
// objects, so that handlers can hand them around.

#include <gtest/gtest.h>

#include <lua.hpp>
#include <tolua++.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "Classes/net/XClient.h"
#include "GameDataSupport.h"
#include "ShellFixtures.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"

namespace shelltest {

using zef::logic::message::BaseMessage;

// Every channel event is kept in `events` as {name = .., type = tolua.type(value)}; a function
// in answers[name] is called with the value.
constexpr const char* kChannelChunk = R"lua(
events = {}
answers = {}
function channel(name, value)
  events[#events + 1] = {name = name, type = tolua.type(value)}
  local answer = answers[name]
  if answer then return answer(value) end
  return 0
end
)lua";

// Whether tolua++ knows the type as a class derived from Ref.
inline bool derivesFromRef(lua_State* L, const char* name) {
  lua_pushstring(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  bool found = false;
  if (lua_istable(L, -1)) {
    luaL_getmetatable(L, name);
    lua_rawget(L, -2);
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "Ref");
      found = lua_toboolean(L, -1) != 0;
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return found;
}

// The type names the tests push, as engine objects, where the bindings do not have them as such
// (the battle message bindings name some of them only as argument types).
inline void registerTestTypes(lua_State* L) {
  struct Type {
    const char* name;
    const char* table;
  } types[] = {{"zef::SimpleBomb", "TestSimpleBomb"}, {"zef::Living", "TestLiving"}, {"zef::BombInfo", "TestBombInfo"}};
  tolua_open(L);
  tolua_module(L, nullptr, 0);
  tolua_beginmodule(L, nullptr);
  for (const Type& type : types) {
    if (derivesFromRef(L, type.name)) continue;
    tolua_usertype(L, type.name);
    tolua_cclass(L, type.table, type.name, "Ref", nullptr);
  }
  tolua_endmodule(L);
}

// shellPoint(shell) -> x, y of the native shell behind the value.
inline int luaShellPoint(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  auto* shell = dynamic_cast<zef::BombObject*>(ref);
  if (shell == nullptr) return 0;
  lua_pushnumber(L, shell->x);
  lua_pushnumber(L, shell->y);
  return 2;
}

// One recorded message, the fields the comparisons use.
struct Record {
  unsigned int type;
  int sender;
  int stamp;
  int bombId;
  float x;
  float y;
  bool operator==(const Record& o) const {
    return type == o.type && sender == o.sender && stamp == o.stamp && bombId == o.bombId && x == o.x && y == o.y;
  }
};

inline Record recordOf(const BaseMessage* message) {
  Record r{static_cast<unsigned int>(message->m_MessageType), message->m_MessageSenderID, message->m_TimesTamp,
           message->m_BombId, 0.0f, 0.0f};
  if (auto* point = dynamic_cast<const zef::logic::message::BombPointMessage*>(message)) {
    r.x = point->m_Track.x;
    r.y = point->m_Track.y;
  } else if (auto* info = dynamic_cast<const zef::logic::message::BombInfoMessage*>(message)) {
    r.x = info->m_pos.x;
    r.y = info->m_pos.y;
  } else if (auto* move = dynamic_cast<const zef::logic::message::MoveMessage*>(message)) {
    r.x = move->m_NewPoint.x;
    r.y = move->m_NewPoint.y;
  }
  return r;
}

// Frees a line with each of its messages (and their fall reports) once.
inline void freeLine(zef::logic::message::TimeLineMessage* line) {
  if (line == nullptr) return;
  std::set<BaseMessage*> doomed;
  for (BaseMessage* entry : line->m_MessageList) {
    if (entry == nullptr || entry == line) continue;
    doomed.insert(entry);
    if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(entry)) {
      if (fall->m_msg != nullptr) doomed.insert(fall->m_msg);
    }
  }
  line->release();
  for (BaseMessage* message : doomed) message->release();
}

class FlightTest : public GameDataTest {
 protected:
  void SetUp() override {
    engine::LuaEngine::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
    GameDataTest::SetUp();
    engine::setLogToStderr(false);
    m_lua = engine::LuaEngine::getInstance();
    L = m_lua->getLuaState();
    engine::openEngineBindings(L);
    tolua_Velmor_open(L);
    registerTestTypes(L);
    lua_register(L, "shellPoint", luaShellPoint);
    run(kChannelChunk);
    lua_getglobal(L, "channel");
    m_handler = m_lua->registerHandler(-1);
    lua_pop(L, 1);
    zef::net::XClient::sharedClient()->registerScriptHandler(m_handler);

    AppHelper* app = AppHelper::sharedAppHelper();
    m_savedOnline = app->m_isOnlineGame;
    m_savedGameType = app->m_gameType;
    app->m_isOnlineGame = false;
    app->m_gameType = 20;

    m_center = zef::logic::MessageCenter::create();
    m_game = new zef::PVPGame();
    m_game->setMessageCenter(m_center);
    m_game->initGame(nullptr);
    m_game->timeActionStart();
    m_recorder = m_game->getTimeAction();
    m_recorder->createMessage();
  }

  void TearDown() override {
    for (zef::logic::message::TimeLineMessage* line : m_lines) freeLine(line);
    for (engine::Ref* object : m_owned) object->release();
    ENGINE_SAFE_RELEASE_NULL(m_game);
    ENGINE_SAFE_RELEASE_NULL(m_center);
    for (zef::logic::Map* map : m_maps) map->release();
    AppHelper* app = AppHelper::sharedAppHelper();
    app->m_isOnlineGame = m_savedOnline;
    app->m_gameType = m_savedGameType;
    zef::net::XClient::sharedClient()->registerScriptHandler(0);
    lua_settop(L, 0);
    engine::AutoreleasePool::getInstance()->clear();
    GameDataTest::TearDown();
    engine::LuaEngine::destroyInstance();
    engine::AutoreleasePool::getInstance()->clear();
    engine::setLogToStderr(true);
  }

  void run(const std::string& chunk) { ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1); }
  double evalNumber(const std::string& expression) {
    if (luaL_dostring(L, ("return " + expression).c_str()) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
      return -12345;
    }
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }
  std::string evalString(const std::string& expression) {
    if (luaL_dostring(L, ("return tostring(" + expression + ")").c_str()) != 0) {
      std::string error = lua_tostring(L, -1);
      lua_pop(L, 1);
      return "error: " + error;
    }
    std::string value = lua_tostring(L, -1);
    lua_pop(L, 1);
    return value;
  }
  // Whether the Lua global holds `object` itself with the metatable of `typeName` (the type name
  // the native side handed to the channel), read from the Lua state without the scripts.
  bool holdsAs(const char* global, const void* object, const char* typeName) {
    lua_getglobal(L, global);
    bool same = false;
    if (lua_type(L, -1) == LUA_TUSERDATA && *static_cast<void**>(lua_touserdata(L, -1)) == object &&
        lua_getmetatable(L, -1)) {
      luaL_getmetatable(L, typeName);
      same = lua_istable(L, -1) && lua_rawequal(L, -1, -2);
      lua_pop(L, 2);
    }
    lua_pop(L, 1);
    return same;
  }
  // The names of the channel events so far, in order.
  std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    const int count = static_cast<int>(evalNumber("#events"));
    for (int i = 1; i <= count; ++i) names.push_back(evalString("events[" + std::to_string(i) + "].name"));
    return names;
  }
  int countEvents(const std::string& name) {
    int n = 0;
    for (const std::string& e : eventNames()) n += e == name ? 1 : 0;
    return n;
  }
  // Publishes a native object as a Lua global under a script type name.
  void publish(const char* global, engine::Ref* object, const char* typeName) {
    m_lua->pushObject(object, typeName);
    lua_setglobal(L, global);
  }

  // A fighter kept until the end of the test, published as `name`.
  Fighter* fighter(const char* name, int id, float px, float py) {
    auto* f = new Fighter(id, px, py);
    m_owned.push_back(f);
    publish(name, f, "zef::Living");
    return f;
  }
  // The scripts answer "game.getLivingList" with the named fighters.
  void answerFighters(const std::string& names) {
    run("answers['game.getLivingList'] = function(list) for _, f in ipairs({" + names +
        "}) do list:addObject(f) end end");
  }

  // A map made here; released at the end.
  zef::logic::Map* loadMap(int width, int height, const std::function<bool(int, int)>& solid) {
    const std::string path = write("map" + std::to_string(m_maps.size()) + ".png", terrainPicture(width, height, solid));
    zef::logic::Map* map = zef::logic::Map::create();
    m_maps.push_back(map);
    EXPECT_TRUE(map->init(path, "", true));
    return map;
  }
  zef::logic::Map* flatMap(int width, int height, int groundY) {
    return loadMap(width, height, [groundY](int, int y) { return y <= groundY; });
  }

  // A kind made in code with the shell defaults' factors (mass 10, factors 70, 240, 1).
  zef::BombInfo* defaultKind() {
    class Kind : public zef::BombInfo {
     public:
      Kind() {
        m_bombResourceId = 1;
        m_mass = 10.0f;
        m_gravityFactor = 70.0f;
        m_windFactor = 240.0f;
        m_airFactor = 1.0f;
      }
    };
    auto* kind = new Kind();
    m_owned.push_back(kind);
    return kind;
  }

  // The creator's set-up of a shell: kind, owner, game, id, map, position, forces, launch, prepare.
  template <class Shell>
  void setUpShell(Shell* shell, zef::BombInfo* kind, zef::Living* owner, zef::logic::Map* map, double px, double py,
                  double power, double angle) {
    shell->setBombInfo(kind);
    shell->setOwner(owner);
    shell->setGame(m_game);
    shell->setId(0);
    shell->setMap(map);
    shell->setXY(px, py);
    shell->updateForceFactor();
    shell->setForceAngle(power * 20.0, angle);
    shell->prepare();
  }
  template <class Shell>
  Shell* newShell() {
    auto* shell = new Shell();
    m_owned.push_back(shell);
    return shell;
  }

  // The records of the current line (taken over: freed at the end of the test).
  std::vector<Record> records() {
    std::vector<Record> out;
    zef::logic::message::TimeLineMessage* line = m_recorder->getMessage();
    if (line == nullptr) return out;
    if (std::find(m_lines.begin(), m_lines.end(), line) == m_lines.end()) m_lines.push_back(line);
    for (BaseMessage* message : line->m_MessageList) out.push_back(recordOf(message));
    return out;
  }
  static int countType(const std::vector<Record>& list, unsigned int type) {
    int n = 0;
    for (const Record& r : list) n += r.type == type ? 1 : 0;
    return n;
  }

  engine::LuaEngine* m_lua = nullptr;
  lua_State* L = nullptr;
  int m_handler = 0;
  bool m_savedOnline = false;
  int m_savedGameType = 20;
  zef::logic::MessageCenter* m_center = nullptr;
  zef::PVPGame* m_game = nullptr;
  zef::logic::TimeActionMessage* m_recorder = nullptr;
  std::vector<zef::logic::Map*> m_maps;
  std::vector<engine::Ref*> m_owned;
  std::vector<zef::logic::message::TimeLineMessage*> m_lines;
};

}  // namespace shelltest

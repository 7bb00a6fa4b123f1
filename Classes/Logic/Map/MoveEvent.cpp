#include "Classes/Logic/Map/MoveEvent.h"

#include <lua.hpp>

#include "Classes/Logic/Map/GameTileMap.h"
#include "engine/lua/LuaEngine.h"

namespace zef {
namespace logic {
namespace event {

namespace {

void setIntField(lua_State* L, const char* key, int value) {
  lua_pushinteger(L, value);
  lua_setfield(L, -2, key);
}

// Leaves {event = name, x = .., y = .., angle = ..} on the stack.
void pushEventTable(lua_State* L, const char* name, int x, int y, float angle) {
  lua_newtable(L);
  lua_pushstring(L, name);
  lua_setfield(L, -2, "event");
  setIntField(L, "x", x);
  setIntField(L, "y", y);
  lua_pushnumber(L, static_cast<lua_Number>(angle));
  lua_setfield(L, -2, "angle");
}

// A new handler id for the function of handler (0 for none).
int copyHandler(int handler) {
  if (handler == 0) return 0;
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  if (!engine::LuaEngine::pushFunctionByHandler(L, handler)) return 0;
  int copy = engine::LuaEngine::registerHandler(L, -1);
  lua_pop(L, 1);
  return copy;
}

}  // namespace

MoveEvent::MoveEvent(const MoveEvent& other) : m_scriptHandler(copyHandler(other.m_scriptHandler)) {}

MoveEvent& MoveEvent::operator=(const MoveEvent& other) {
  if (this != &other) setScriptHander(copyHandler(other.m_scriptHandler));
  return *this;
}

MoveEvent::~MoveEvent() {
  for (Map* map : m_maps) map->m_moveEvent = nullptr;
  if (m_scriptHandler != 0) engine::LuaEngine::releaseHandler(m_scriptHandler);
}

void MoveEvent::setScriptHander(int handler) {
  if (handler == m_scriptHandler) return;
  if (m_scriptHandler != 0) engine::LuaEngine::releaseHandler(m_scriptHandler);
  m_scriptHandler = handler;
}

void MoveEvent::livingMove(int x, int y, float angle, int moveStep) {
  engine::LuaEngine* engine = engine::LuaEngine::getInstance();
  lua_State* L = engine->getLuaState();
  pushEventTable(L, "move", x, y, angle);
  setIntField(L, "moveStep", moveStep);
  engine->executeFunctionByHandler(m_scriptHandler, 1);
}

void MoveEvent::fallDown(int x, int y, float angle, int fallCount) {
  (void)fallCount;
  if (m_scriptHandler == 0) return;
  engine::LuaEngine* engine = engine::LuaEngine::getInstance();
  lua_State* L = engine->getLuaState();
  pushEventTable(L, "fallDown", x, y, angle);
  engine->executeFunctionByHandler(m_scriptHandler, 1);
}

}  // namespace event
}  // namespace logic
}  // namespace zef

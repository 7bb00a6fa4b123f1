/*
 * Lets the scene call a Lua function by method name and turns its one result into an integer or a
 * height. The call forms go through begin, push their arguments and end in finish; execute and
 * getHotHeight start from arguments already on the stack and go through run, which slides the
 * function under them. Both paths first ask liveState whether the engine that issued the handler
 * is still there, and both set the stack back to its base. In the other direction,
 * onNpcActionComplete passes a script's report to the stored listener.
 */
#include "Classes/Scene/NPC.h"

#include <lua.hpp>
#include <tolua++.h>

#include <cstring>

#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {
constexpr const char* kTracebackName = "__G__TRACKBACK__";
}

NPC::NPC(int id, int handler) : m_Id(id), m_handler(handler) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  // A handler id has meaning just in the engine that issued it; the serial lets later calls notice
  // that the engine was replaced.
  m_luaSerial = lua->getSerial();
}

NPC* NPC::create(int id, int handler) {
  NPC* npc = new NPC(id, handler);
  npc->init();
  npc->autorelease();
  return npc;
}

NPC::~NPC() {
  // Only into the state that gave the handler, while it is open.
  engine::LuaEngine* lua = engine::LuaEngine::existingInstance();
  if (lua != nullptr && lua->getSerial() == m_luaSerial && !lua->isClosing()) {
    // Turns the hold around the call off: a retain and release inside the destructor would bring
    // the count to zero again and delete the node twice.
    m_destroying = true;
    call("onRemove");
    // Removed after "onRemove", which is still called through this handler.
    lua->removeHandler(m_handler);
  }
}

void NPC::setActionCompleteListener(engine::Ref* target, SEL_NpcActionComplete method) {
  m_listenerTarget = target;
  m_listenerFunc = method;
}

void NPC::onNpcActionComplete(const char* action) {
  if (m_listenerTarget == nullptr || m_listenerFunc == nullptr) return;
  (m_listenerTarget->*m_listenerFunc)(action, m_NPCMessage);
}

lua_State* NPC::liveState() const {
  engine::LuaEngine* lua = engine::LuaEngine::existingInstance();
  if (lua == nullptr || lua->getSerial() != m_luaSerial || lua->isClosing()) {
    engine::log("NPC %d: the Lua engine of its handler is gone", m_Id);
    return nullptr;
  }
  return lua->getLuaState();
}

// The call forms push the error handler and the function first and the arguments after them,
// so that nothing has to be moved under the arguments.
bool NPC::begin(lua_State*& L, int& base, int& handlerIndex) {
  L = liveState();
  if (L == nullptr) return false;
  // With 4 values on the stack the error handler goes to 5, the function to 6 and the arguments
  // from 7 on. Without an error handler the function is at 5 and handlerIndex stays 0, which tells
  // lua_pcall to use none.
  base = lua_gettop(L);
  handlerIndex = 0;
  pushTraceback(L);
  if (lua_isfunction(L, -1)) {
    handlerIndex = base + 1;
  } else {
    lua_pop(L, 1);
  }
  if (!engine::LuaEngine::pushFunctionByHandler(L, m_handler)) {
    engine::log("NPC %d: handler %d names no function", m_Id, m_handler);
    // Drops the error handler as well, so callers can return at once without cleaning the stack.
    lua_settop(L, base);
    return false;
  }
  return true;
}

// Paired with endHoldForCall. Both test the same flag, which changes only in the destructor, so a
// retain made here gets its release.
void NPC::holdForCall() {
  if (!m_destroying) retain();
}

void NPC::endHoldForCall() {
  if (!m_destroying) release();
}

intptr_t NPC::finish(lua_State* L, int base, int handlerIndex, int numArgs) {
  intptr_t result = 0;
  holdForCall();  // the result is converted into the node's own text
  if (lua_pcall(L, numArgs, 1, handlerIndex) == 0) {
    result = convertResult(L, -1);
  } else if (handlerIndex == 0) {
    // Logged here just when no error handler ran; otherwise the handler has already been given the
    // error.
    const char* text = lua_tostring(L, -1);
    engine::log("[LUA ERROR] %s", text != nullptr ? text : "(error object is not a string)");
  }
  lua_settop(L, base);
  // May delete the node, so the result is in a local and no member is read after this.
  endHoldForCall();
  return result;
}

intptr_t NPC::call(const char* method) {
  lua_State* L;
  int base, handlerIndex;
  if (!begin(L, base, handlerIndex)) return 0;
  lua_pushstring(L, method);
  return finish(L, base, handlerIndex, 1);
}

intptr_t NPC::call(const char* method, bool flag) {
  lua_State* L;
  int base, handlerIndex;
  if (!begin(L, base, handlerIndex)) return 0;
  lua_pushstring(L, method);
  lua_pushboolean(L, flag ? 1 : 0);
  return finish(L, base, handlerIndex, 2);
}

intptr_t NPC::call(const char* method, float value) {
  lua_State* L;
  int base, handlerIndex;
  if (!begin(L, base, handlerIndex)) return 0;
  lua_pushstring(L, method);
  lua_pushnumber(L, value);
  return finish(L, base, handlerIndex, 2);
}

// A null text arrives in the script as nil, because lua_pushstring pushes nil for it; the count of
// five values stays right.
intptr_t NPC::call(const char* method, const char* text, bool flag, float a, float b) {
  lua_State* L;
  int base, handlerIndex;
  if (!begin(L, base, handlerIndex)) return 0;
  lua_pushstring(L, method);
  lua_pushstring(L, text);
  lua_pushboolean(L, flag ? 1 : 0);
  lua_pushnumber(L, a);
  lua_pushnumber(L, b);
  return finish(L, base, handlerIndex, 5);
}

intptr_t NPC::call_(const char* method, const std::vector<std::string>& texts) {
  lua_State* L;
  int base, handlerIndex;
  if (!begin(L, base, handlerIndex)) return 0;
  // Lua guarantees only a small number of free slots, and this list can have any length, unlike
  // the fixed call forms.
  if (!lua_checkstack(L, static_cast<int>(texts.size()) + 2)) {
    engine::log("NPC %d: too many arguments for \"%s\"", m_Id, method);
    lua_settop(L, base);
    return 0;
  }
  lua_pushstring(L, method);
  // Pushed with its length, so zero bytes inside a text survive.
  for (const std::string& text : texts) lua_pushlstring(L, text.data(), text.size());
  return finish(L, base, handlerIndex, 1 + static_cast<int>(texts.size()));
}

void NPC::pushTraceback(lua_State* L) {
  // the name is interned once per state and kept in the registry
  static unsigned long serial = 0;
  static int nameRef = LUA_NOREF;
  const unsigned long current = engine::LuaEngine::existingInstance()->getSerial();
  // The reference is shared by all nodes and belongs to one state's registry, so a new engine
  // serial requires a new one.
  if (serial != current || nameRef == LUA_NOREF) {
    lua_pushstring(L, kTracebackName);
    nameRef = luaL_ref(L, LUA_REGISTRYINDEX);
    serial = current;
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, nameRef);
  // Replaces the name by the global's value. The raw read skips metamethods, so a guarded global
  // table cannot raise an error here, outside the protected call.
  lua_rawget(L, LUA_GLOBALSINDEX);
}

bool NPC::run(lua_State* L, int base, int numArgs) {
  if (!engine::LuaEngine::pushFunctionByHandler(L, m_handler)) {
    engine::log("NPC %d: handler %d names no function", m_Id, m_handler);
    return false;
  }
  // With base 4 and one argument, the name is at 5 and the function at 6; the insert swaps them.
  // The error handler then goes to 5 in the same way, moving the function to 6 and the name to 7.
  lua_insert(L, base + 1);
  if (!lua_isfunction(L, base + 1)) {
    engine::log("value at stack [%d] is not function", -(numArgs + 1));
    return false;
  }
  int handlerIndex = 0;
  pushTraceback(L);
  if (lua_isfunction(L, -1)) {
    lua_insert(L, base + 1);
    handlerIndex = base + 1;
  } else {
    lua_pop(L, 1);
  }
  if (lua_pcall(L, numArgs, 1, handlerIndex) != 0) {
    if (handlerIndex == 0) {
      const char* text = lua_tostring(L, -1);
      engine::log("[LUA ERROR] %s", text != nullptr ? text : "(error object is not a string)");
    }
    // The error value and the error handler are still on the stack; the caller's lua_settop
    // removes them.
    return false;
  }
  return true;
}

intptr_t NPC::convertResult(lua_State* L, int index) {
  // Chosen by the actual type, so the string "12" gives the address of its text and not the number
  // 12.
  switch (lua_type(L, index)) {
    case LUA_TNUMBER:
      return engine::LuaEngine::resultOf(L, index);
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? 1 : 0;
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      // Copied because Lua may collect the string once it is popped. The next string result
      // overwrites the copy.
      m_textResult.assign(text, length);
      return reinterpret_cast<intptr_t>(m_textResult.c_str());
    }
    case LUA_TLIGHTUSERDATA:
      return reinterpret_cast<intptr_t>(lua_touserdata(L, index));
    case LUA_TUSERDATA: {
      void* block = lua_touserdata(L, index);
      // A block too small to hold a pointer gives 0 and is not read past its end.
      if (block == nullptr || lua_objlen(L, index) < sizeof(void*)) return 0;
      void* word = nullptr;
      std::memcpy(&word, block, sizeof(word));
      return reinterpret_cast<intptr_t>(word);
    }
    default:
      return 0;
  }
}

intptr_t NPC::execute(int numArgs) {
  lua_State* L = liveState();
  if (L == nullptr) return 0;
  // With 7 values on the stack and numArgs 3 the base is 4. Fewer values than numArgs give a
  // negative base, and nothing is called.
  const int base = lua_gettop(L) - numArgs;
  if (base < 0) return 0;
  intptr_t result = 0;
  holdForCall();
  if (run(L, base, numArgs)) result = convertResult(L, -1);
  lua_settop(L, base);
  endHoldForCall();
  return result;
}

// Uses run and not execute, which would reduce the answer to an integer and pop it before the
// height could be read.
float NPC::getHotHeight() {
  lua_State* L = liveState();
  if (L == nullptr) return 0;
  const int base = lua_gettop(L);
  lua_pushstring(L, "getHotSize");
  float height = 0;
  holdForCall();  // read after the call: the answer's log names the node
  if (run(L, base, 1)) {
    tolua_Error error;
    const int answer = lua_gettop(L);  // tolua++ wants an absolute index
    if (lua_isuserdata(L, answer) && tolua_isusertype(L, answer, "Size", 0, &error)) {
      const auto* size = static_cast<const engine::Size*>(tolua_tousertype(L, answer, nullptr));
      if (size != nullptr) {
        height = size->height;
      } else {
        engine::log("NPC %d: \"getHotSize\" answered an empty size, height 0", m_Id);
      }
    } else {
      engine::log("NPC %d: \"getHotSize\" answered no size, height 0", m_Id);
    }
  }
  // The height has been copied by now; the size belongs to the script's object and must not be
  // used after the pop.
  lua_settop(L, base);
  endHoldForCall();
  return height;
}

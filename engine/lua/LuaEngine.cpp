#include "engine/lua/LuaEngine.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Ref.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/ProtobufStub.h"
#include "engine/lua/ToluaObjectMaps.h"

namespace engine {
namespace {

LuaEngine* g_instance = nullptr;
unsigned long g_lastSerial = 0;

// Registry keys (addresses are unique per process).
char g_objectTableKey;   // script id -> userdata of the object (weak values)

int g_nextScriptID = 1;  // never reused, also across states

// Handler functions live in the registry itself, under the negated handler id, so that a call
// reaches its function in one read. luaL_ref only hands out positive keys (and LUA_NOREF and
// LUA_REFNIL are never stored), so the two never meet. The next id is the state's: set when the
// state is prepared.
int g_nextHandler = 1;
inline int handlerKey(int handler) { return -handler; }

// Registry reference of the interned name "__G__TRACKBACK__", looked up on every call.
int g_tracebackNameRef = LUA_NOREF;

void pushRegistryTable(lua_State* L, const char* key) {
  lua_pushlightuserdata(L, const_cast<char*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void createRegistryTable(lua_State* L, const char* key, const char* mode) {
  lua_pushlightuserdata(L, const_cast<char*>(key));
  lua_newtable(L);
  if (mode) {
    lua_newtable(L);
    lua_pushstring(L, mode);
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
  }
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void rawGetGlobal(lua_State* L, const char* name) {
  lua_pushstring(L, name);
  lua_rawget(L, LUA_GLOBALSINDEX);
}

// The error value at the top as text.
std::string errorText(lua_State* L) {
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);  // strings and numbers
  if (s) return std::string(s, len);
  return std::string("(error object is a ") + luaL_typename(L, -1) + " value)";
}

// print: arguments through tostring, tab separated, one log line.
int luaPrint(lua_State* L) {
  int n = lua_gettop(L);
  std::string line;
  rawGetGlobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    if (!s) return luaL_error(L, "'tostring' must return a string to 'print'");
    if (i > 1) line += '\t';
    line.append(s, len);
    lua_pop(L, 1);
  }
  logText(line);
  return 0;
}

bool isRegisteredType(lua_State* L, const char* typeName) {
  luaL_getmetatable(L, typeName);
  bool found = lua_istable(L, -1);
  lua_pop(L, 1);
  return found;
}

}  // namespace

LuaEngine* LuaEngine::getInstance() {
  if (!g_instance) {
    g_instance = new LuaEngine();
    g_instance->prepareState();
  }
  return g_instance;
}

void LuaEngine::destroyInstance() {
  delete g_instance;
  g_instance = nullptr;
}

LuaEngine* LuaEngine::existingInstance() { return g_instance; }

LuaEngine::LuaEngine() : m_serial(++g_lastSerial) {
  Ref::setDestroyHook(&LuaEngine::onObjectDestroyed);
}

LuaEngine::~LuaEngine() {
  if (m_state) {
    // objects collected while closing are being dropped with the state: nothing to empty
    m_closing = true;
    lua_close(m_state);
    m_state = nullptr;
  }
}

void LuaEngine::prepareState() {
  lua_State* L = luaL_newstate();
  m_state = L;
  luaL_openlibs(L);
  lua_pushcfunction(L, luaPrint);
  lua_setglobal(L, "print");

  tolua_open(L);
  g_nextHandler = 1;
  lua_pushstring(L, "__G__TRACKBACK__");
  g_tracebackNameRef = luaL_ref(L, LUA_REGISTRYINDEX);
  createRegistryTable(L, &g_objectTableKey, "v");

  lua_pushcfunction(L, luaopen_protobuf_c);
  lua_pushstring(L, "protobuf_c");
  lua_call(L, 1, 0);

  lua_pushstring(L, "android");
  lua_setglobal(L, "ostype");
  lua_settop(L, 0);
}

// ---- running code -------------------------------------------------------------------------

bool LuaEngine::protectedCall(int numArgs, int numResults) {
  lua_State* L = m_state;
  int functionIndex = lua_gettop(L) - numArgs;
  int handlerIndex = 0;
  lua_rawgeti(L, LUA_REGISTRYINDEX, g_tracebackNameRef);
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (lua_isfunction(L, -1)) {
    lua_insert(L, functionIndex);
    handlerIndex = functionIndex;
  } else {
    lua_pop(L, 1);
  }
  int status = lua_pcall(L, numArgs, numResults, handlerIndex);
  if (status != 0) {
    if (handlerIndex == 0) log("[LUA ERROR] %s", errorText(L).c_str());
    lua_pop(L, 1);
    if (handlerIndex) lua_remove(L, handlerIndex);
    return false;
  }
  if (handlerIndex) lua_remove(L, handlerIndex);
  return true;
}

int LuaEngine::callAndConvert(int base, int numArgs) {
  lua_State* L = m_state;
  int result = 0;
  if (protectedCall(numArgs, 1)) result = resultOf(L, -1);
  lua_settop(L, base);
  return result;
}

int LuaEngine::toInteger(double d) {
  if (d > -2147483649.0 && d < 2147483648.0) return static_cast<int>(d);  // truncates
  if (!std::isfinite(d)) return 0;  // NaN and infinities
  // truncate, then keep the low 32 bits (two's complement)
  double r = std::fmod(std::trunc(d), 4294967296.0);
  if (r < 0) r += 4294967296.0;
  return static_cast<int32_t>(static_cast<uint32_t>(r));
}

int LuaEngine::resultOf(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER:
      return toInteger(lua_tonumber(L, index));
    case LUA_TBOOLEAN:
      return lua_toboolean(L, index) ? 1 : 0;
    default:
      return 0;
  }
}

int LuaEngine::executeString(const char* codes) {
  lua_State* L = m_state;
  int base = lua_gettop(L);
  if (!codes) codes = "";
  if (luaL_loadbuffer(L, codes, std::strlen(codes), codes) != 0) {
    log("[LUA ERROR] %s", errorText(L).c_str());
    lua_settop(L, base);
    return 0;
  }
  return callAndConvert(base, 0);
}

int LuaEngine::executeScriptFile(const char* filename) {
  lua_State* L = m_state;
  int base = lua_gettop(L);
  FileUtils* files = FileUtils::getInstance();
  std::string path = files->fullPathForFilename(filename ? filename : "");
  unsigned long size = 0;
  unsigned char* data = files->getFileData(path, "rb", &size);
  if (!data) {
    log("[LUA ERROR] cannot open script file '%s'", path.c_str());
    return 0;
  }
  std::string chunkName = "@" + path;
  int status = luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, chunkName.c_str());
  delete[] data;
  if (status != 0) {
    log("[LUA ERROR] %s", errorText(L).c_str());
    lua_settop(L, base);
    return 0;
  }
  return callAndConvert(base, 0);
}

int LuaEngine::executeGlobalFunction(const char* functionName) {
  lua_State* L = m_state;
  int base = lua_gettop(L);
  rawGetGlobal(L, functionName ? functionName : "");
  if (!lua_isfunction(L, -1)) {
    log("[LUA ERROR] name '%s' does not represent a Lua function", functionName ? functionName : "");
    lua_settop(L, base);
    return 0;
  }
  return callAndConvert(base, 0);
}

void LuaEngine::addSearchPath(const char* path) {
  lua_State* L = m_state;
  int top = lua_gettop(L);
  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "path");
    const char* old = lua_tostring(L, -1);
    lua_pushfstring(L, "%s;%s/?.lua", old ? old : "", path ? path : "");
    lua_setfield(L, -3, "path");
  }
  lua_settop(L, top);
}

// ---- handler ids -----------------------------------------------------------------------------

int LuaEngine::registerHandler(int index) { return registerHandler(m_state, index); }

int LuaEngine::registerHandler(lua_State* L, int index) {
  if (!lua_isfunction(L, index)) return 0;
  if (g_nextHandler == INT32_MAX) {
    log("[LUA ERROR] no handler id left");
    return 0;
  }
  const int handler = g_nextHandler++;
  lua_pushvalue(L, index);
  lua_rawseti(L, LUA_REGISTRYINDEX, handlerKey(handler));
  return handler;
}

void LuaEngine::removeHandler(int handler) {
  if (handler <= 0) return;
  lua_State* L = m_state;
  lua_pushnil(L);
  lua_rawseti(L, LUA_REGISTRYINDEX, handlerKey(handler));
}

void LuaEngine::releaseHandler(int handler) {
  if (g_instance && g_instance->m_state && !g_instance->m_closing) g_instance->removeHandler(handler);
}

bool LuaEngine::pushFunctionByHandler(lua_State* L, int handler) {
  if (handler <= 0) return false;
  lua_rawgeti(L, LUA_REGISTRYINDEX, handlerKey(handler));
  if (lua_type(L, -1) != LUA_TFUNCTION) {
    lua_pop(L, 1);
    return false;
  }
  return true;
}

// The road of every event, delegate and channel call, kept to few calls into the Lua library:
// the function in one registry read, the message handler looked up by name, one protected call,
// and one stack reset that drops the result and the handler together.
int LuaEngine::executeFunctionByHandler(int handler, int numArgs) {
  lua_State* L = m_state;
  const int base = lua_gettop(L) - numArgs;
  if (handler > 0) lua_rawgeti(L, LUA_REGISTRYINDEX, handlerKey(handler));
  if (handler <= 0 || lua_type(L, -1) != LUA_TFUNCTION) {
    log("[LUA ERROR] function refid '%d' does not reference a Lua function", handler);
    lua_settop(L, base);
    return 0;
  }
  lua_insert(L, base + 1);
  lua_rawgeti(L, LUA_REGISTRYINDEX, g_tracebackNameRef);
  lua_rawget(L, LUA_GLOBALSINDEX);
  int handlerIndex = 0;
  if (lua_type(L, -1) == LUA_TFUNCTION) {
    lua_insert(L, base + 1);
    handlerIndex = base + 1;
  } else {
    lua_settop(L, -2);
  }
  int result = 0;
  if (lua_pcall(L, numArgs, 1, handlerIndex) == 0) {
    result = resultOf(L, -1);
  } else if (handlerIndex == 0) {
    log("[LUA ERROR] %s", errorText(L).c_str());
  }
  lua_settop(L, base);
  return result;
}

bool LuaEngine::callFunctionByHandler(int handler, int numArgs, int numResults) {
  lua_State* L = m_state;
  int base = lua_gettop(L) - numArgs;
  if (!pushFunctionByHandler(L, handler)) {
    log("[LUA ERROR] function refid '%d' does not reference a Lua function", handler);
    lua_settop(L, base);
    return false;
  }
  lua_insert(L, base + 1);
  if (!protectedCall(numArgs, numResults)) {
    lua_settop(L, base);
    return false;
  }
  return true;
}

// ---- pushes --------------------------------------------------------------------------------

void LuaEngine::pushInt(int value) { lua_pushinteger(m_state, value); }
void LuaEngine::pushFloat(double value) { lua_pushnumber(m_state, value); }
void LuaEngine::pushBoolean(bool value) { lua_pushboolean(m_state, value ? 1 : 0); }

void LuaEngine::pushString(const char* text) {
  if (text)
    lua_pushstring(m_state, text);
  else
    lua_pushnil(m_state);
}

void LuaEngine::pushString(const char* data, size_t length) {
  if (!data) {
    data = "";
    length = 0;
  }
  lua_pushlstring(m_state, data, length);
}

void LuaEngine::pushNil() { lua_pushnil(m_state); }

void LuaEngine::pushObject(Ref* object, const char* typeName) { pushObject(m_state, object, typeName); }

void LuaEngine::pushObject(lua_State* L, Ref* object, const char* typeName) {
  if (!object) {
    lua_pushnil(L);
    return;
  }
  const char* type = (typeName && *typeName) ? typeName : "Ref";
  if (!isRegisteredType(L, type)) {
    if (std::strcmp(type, "Ref") != 0) log("[LUA ERROR] unknown script type '%s', pushed as 'Ref'", type);
    type = "Ref";
    if (!isRegisteredType(L, type)) {
      log("[LUA ERROR] engine bindings are not open: object pushed as nil");
      lua_pushnil(L);
      return;
    }
  }
  if (object->getScriptID() == 0) object->setScriptID(g_nextScriptID++);
  tolua_pushusertype(L, object, type);
  // remember the value, so that it can be emptied when the object goes
  pushRegistryTable(L, &g_objectTableKey);
  if (lua_istable(L, -1)) {
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, object->getScriptID());
  }
  lua_pop(L, 1);
}

void LuaEngine::pushLuaValue(const LuaValue& value) { pushLuaValue(m_state, value); }

void LuaEngine::pushLuaValue(lua_State* L, const LuaValue& value) {
  switch (value.getType()) {
    case LuaValueType::Integer:
    case LuaValueType::Float:
      lua_pushnumber(L, value.asNumber());
      break;
    case LuaValueType::Boolean:
      lua_pushboolean(L, value.asBoolean() ? 1 : 0);
      break;
    case LuaValueType::String:
      lua_pushlstring(L, value.asString().data(), value.asString().size());
      break;
    case LuaValueType::Dict:
      lua_createtable(L, 0, static_cast<int>(value.asDict().size()));
      for (const auto& kv : value.asDict()) {
        lua_pushlstring(L, kv.first.data(), kv.first.size());
        pushLuaValue(L, kv.second);
        lua_rawset(L, -3);
      }
      break;
    case LuaValueType::Array: {
      lua_createtable(L, static_cast<int>(value.asArray().size()), 0);
      int i = 1;
      for (const auto& item : value.asArray()) {
        pushLuaValue(L, item);
        lua_rawseti(L, -2, i++);
      }
      break;
    }
    case LuaValueType::Object:
      pushObject(L, value.asObject(), value.objectTypeName().c_str());
      break;
  }
}

void LuaEngine::pushLuaValueDict(const LuaValueDict& dict) { pushLuaValue(m_state, LuaValue::dictValue(dict)); }

void LuaEngine::pushLuaValueArray(const LuaValueArray& array) {
  pushLuaValue(m_state, LuaValue::arrayValue(array));
}

void LuaEngine::clean() { lua_settop(m_state, 0); }

// ---- object life ---------------------------------------------------------------------------

// Empties the Lua value of a destroyed object: later uses see a null pointer (tolua++ raises
// "invalid 'self'"), the address leaves tolua++'s object map (a new object at the same address
// gets a fresh value) and the collector's claim is dropped (no second delete).
void LuaEngine::onObjectDestroyed(Ref* object) {
  LuaEngine* engine = g_instance;
  if (!engine || !engine->m_state || engine->m_closing) return;
  lua_State* L = engine->m_state;
  int top = lua_gettop(L);
  pushRegistryTable(L, &g_objectTableKey);
  if (!lua_istable(L, -1)) {
    lua_settop(L, top);
    return;
  }
  int objects = lua_gettop(L);
  lua_rawgeti(L, objects, object->getScriptID());
  int value = lua_gettop(L);
  if (lua_type(L, value) == LUA_TUSERDATA) {
    void** slot = static_cast<void**>(lua_touserdata(L, value));
    if (*slot == object) {
      *slot = nullptr;
      toluaForgetMappedValue(L, object, value);
      toluaDropCollectorClaim(L, object);
    }
  }
  lua_pushnil(L);
  lua_rawseti(L, objects, object->getScriptID());
  lua_settop(L, top);
  // values that point into the object go with it
  toluaEmptyDependents(L, object->getScriptID());
}

}  // namespace engine

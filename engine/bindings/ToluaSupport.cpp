#include "engine/bindings/ToluaSupport.h"

#include <cstring>

#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/ToluaObjectMaps.h"

// This file calls tolua++'s own number readers.
#undef tolua_tonumber
#undef tolua_tofieldnumber

namespace engine {
namespace {

// True when the registered type is Ref or derives from it (tolua++ records every base of a
// class in registry.tolua_super[mt]).
bool isEngineObjectType(lua_State* L, const char* type) {
  if (std::strcmp(type, "Ref") == 0 || std::strcmp(type, "const Ref") == 0) return true;
  int top = lua_gettop(L);
  bool result = false;
  luaL_getmetatable(L, type);
  if (lua_istable(L, -1)) {
    lua_pushstring(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
      lua_pushvalue(L, -2);
      lua_rawget(L, -2);
      if (lua_istable(L, -1)) {
        lua_getfield(L, -1, "Ref");
        result = lua_toboolean(L, -1) != 0;
        if (!result) {
          lua_getfield(L, -2, "const Ref");
          result = lua_toboolean(L, -1) != 0;
        }
      }
    }
  }
  lua_settop(L, top);
  return result;
}

bool isRegisteredType(lua_State* L, const char* type) {
  luaL_getmetatable(L, type);
  const bool known = lua_istable(L, -1);
  lua_pop(L, 1);
  return known;
}

// True when the registered type derived has base among its bases (registry.tolua_super).
bool derivesFrom(lua_State* L, const char* derived, const char* base) {
  const int top = lua_gettop(L);
  bool result = false;
  luaL_getmetatable(L, derived);
  if (lua_istable(L, -1)) {
    lua_pushliteral(L, "tolua_super");
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) {
      lua_pushvalue(L, -2);
      lua_rawget(L, -2);
      if (lua_istable(L, -1)) {
        lua_getfield(L, -1, base);
        result = lua_toboolean(L, -1) != 0;
      }
    }
  }
  lua_settop(L, top);
  return result;
}

// Adds Ref and const Ref to the bases of type in registry.tolua_super.
void markEngineObjectType(lua_State* L, const char* type) {
  const int top = lua_gettop(L);
  lua_pushliteral(L, "tolua_super");
  lua_rawget(L, LUA_REGISTRYINDEX);
  luaL_getmetatable(L, type);
  if (lua_istable(L, -2) && lua_istable(L, -1)) {
    lua_pushvalue(L, -1);
    lua_rawget(L, -3);  // tolua_super[mt]
    if (!lua_istable(L, -1)) {
      lua_pop(L, 1);
      lua_newtable(L);
      lua_pushvalue(L, -2);
      lua_pushvalue(L, -2);
      lua_rawset(L, -5);
    }
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "Ref");
    lua_pushboolean(L, 1);
    lua_setfield(L, -2, "const Ref");
  }
  lua_settop(L, top);
}

std::vector<ToluaClassRecord>& classRecords() {
  static std::vector<ToluaClassRecord> records;
  return records;
}

}  // namespace

void toluaRecordClassInfo(lua_State* L, const ToluaClassRecord& record) {
  std::vector<ToluaClassRecord>& records = classRecords();
  bool known = false;
  for (const ToluaClassRecord& r : records) known = known || r.type == record.type;
  if (!known) records.push_back(record);
  if (record.engineObject && record.refAtStart && !isEngineObjectType(L, record.type.c_str())) {
    markEngineObjectType(L, record.type.c_str());
    markEngineObjectType(L, ("const " + record.type).c_str());
  }
}

const std::vector<ToluaClassRecord>& toluaClassRecords() { return classRecords(); }

void toluaPushMostDerived(lua_State* L, void* value, const char* type) {
  if (!value || !isEngineObjectType(L, type)) {
    toluaPushUsertype(L, value, type);
    return;
  }
  Ref* object = static_cast<Ref*>(value);
  std::string best = type;
  for (const ToluaClassRecord& record : classRecords()) {
    if (record.isInstance == nullptr || record.type == best) continue;
    if (!isRegisteredType(L, record.type.c_str())) continue;
    if (!derivesFrom(L, record.type.c_str(), best.c_str())) continue;
    if (record.isInstance(object)) best = record.type;
  }
  LuaEngine::pushObject(L, object, best.c_str());
}

void toluaPushUsertype(lua_State* L, void* value, const char* type) {
  if (!value) {
    lua_pushnil(L);
    return;
  }
  if (isEngineObjectType(L, type)) {
    LuaEngine::pushObject(L, static_cast<Ref*>(value), type);
    return;
  }
  luaL_getmetatable(L, type);
  bool known = lua_istable(L, -1);
  lua_pop(L, 1);
  if (!known) {
    log("[LUA ERROR] unknown script type '%s': pushed as nil", type);
    lua_pushnil(L);
    return;
  }
  tolua_pushusertype(L, value, type);
}

void* toluaToUsertype(lua_State* L, int narg, void* def) {
  if (lua_gettop(L) < (narg < 0 ? -narg : narg)) return def;
  void* value = tolua_tousertype(L, narg, def);
  if (!value && narg != 1 && lua_type(L, narg) == LUA_TUSERDATA) {
    luaL_error(L, "argument #%d is a destroyed object", narg);
  }
  return value;
}

void toluaForget(lua_State* L, void* object) {
  if (!object) return;
  int top = lua_gettop(L);
  // the value being deleted is self (delete) or the collected value (collectors)
  if (top >= 1 && lua_type(L, 1) == LUA_TUSERDATA) {
    void** slot = static_cast<void**>(lua_touserdata(L, 1));
    if (*slot == object) {
      *slot = nullptr;
      toluaForgetMappedValue(L, object, 1);
    }
  }
  toluaDropCollectorClaim(L, object);
}

void toluaReleaseScriptClaim(Ref* object) {
  if (!object || AutoreleasePool::getInstance()->contains(object)) return;
  object->release();
}

void toluaForgetObject(lua_State* L, void* object, const char* type) {
  if (!object) return;
  int top = lua_gettop(L);
  luaL_getmetatable(L, type);
  toluaPushValueMap(L);
  if (lua_istable(L, -1)) {
    lua_pushlightuserdata(L, object);
    lua_rawget(L, -2);
    if (lua_type(L, -1) == LUA_TUSERDATA) {
      void** slot = static_cast<void**>(lua_touserdata(L, -1));
      if (*slot == object) *slot = nullptr;
      lua_pop(L, 1);
      lua_pushlightuserdata(L, object);
      lua_pushnil(L);
      lua_rawset(L, -3);
    }
  }
  lua_settop(L, top);
  toluaDropCollectorClaim(L, object);
}

int32_t toluaInteger(lua_Number value) { return LuaEngine::toInteger(value); }

ToluaNumber toluaToNumber(lua_State* L, int narg, lua_Number def) {
  return ToluaNumber(::tolua_tonumber(L, narg, def));
}

ToluaNumber toluaToFieldNumber(lua_State* L, int lo, int index, lua_Number def) {
  return ToluaNumber(::tolua_tofieldnumber(L, lo, index, def));
}

std::string toluaToCppString(lua_State* L, int narg, const char* def) {
  if (lua_gettop(L) < (narg < 0 ? -narg : narg)) return def ? std::string(def) : std::string();
  size_t len = 0;
  const char* s = lua_tolstring(L, narg, &len);
  if (!s) return def ? std::string(def) : std::string();
  return std::string(s, len);
}

void toluaPushCppString(lua_State* L, const std::string& value) {
  lua_pushlstring(L, value.data(), value.size());
}

void toluaPushFieldCppString(lua_State* L, int lo, int index, const std::string& value) {
  lua_pushnumber(L, index);
  lua_pushlstring(L, value.data(), value.size());
  lua_settable(L, lo);
}

}  // namespace engine

int tolua_isscripthandler(lua_State* L, int lo, int def, tolua_Error* err) {
  const bool absent = lua_gettop(L) < (lo < 0 ? -lo : lo);
  if (def && absent) return 1;
  if (lua_isfunction(L, lo)) return 1;
  err->index = lo;
  err->array = 0;
  // nil given is refused as a missing value; anything else (or nothing) is not a function
  err->type = !absent && lua_isnil(L, lo) ? "value" : "[not function]";
  return 0;
}

namespace {

// True when the glue will refuse the call after its conversions: a member function's self that
// is nil or a destroyed object's emptied value (the glue's null-self error), or a destroyed
// object given as another argument (toluaToUsertype's error). Argument 1 of a static function
// is its class table and passes.
bool callWillFail(lua_State* L, int handlerIndex) {
  const int top = lua_gettop(L);
  if (handlerIndex > 1 && lua_isnil(L, 1)) return true;
  for (int i = 1; i <= top; ++i) {
    if (i == handlerIndex || lua_type(L, i) != LUA_TUSERDATA || !lua_getmetatable(L, i)) continue;
    lua_pop(L, 1);
    if (*static_cast<void**>(lua_touserdata(L, i)) == nullptr) return true;
  }
  return false;
}

}  // namespace

// The glue converts every argument before its null-self check, so a handler id made here for a
// call that then fails would have no keeper: such a call registers nothing.
int tolua_toscripthandler(lua_State* L, int lo, int def) {
  if (lua_gettop(L) < (lo < 0 ? -lo : lo) || !lua_isfunction(L, lo)) return def;
  const int index = lo < 0 ? lua_gettop(L) + lo + 1 : lo;
  if (callWillFail(L, index)) return def;
  return engine::LuaEngine::registerHandler(L, index);
}

void tolua_pushscripthandler(lua_State* L, int handler) {
  if (!engine::LuaEngine::pushFunctionByHandler(L, handler)) lua_pushnil(L);
}

int tolua_isscripttext(lua_State* L, int lo, int def, tolua_Error* err) { return tolua_isstring(L, lo, def, err); }

const char* tolua_toscripttext(lua_State* L, int lo, const char* def) {
  const char* text = lua_gettop(L) < (lo < 0 ? -lo : lo) ? def : lua_tostring(L, lo);
  return text != nullptr ? text : "";
}

int tolua_isscriptbytes(lua_State* L, int lo, int def, tolua_Error* err) { return tolua_isstring(L, lo, def, err); }

ScriptBytes tolua_toscriptbytes(lua_State* L, int lo, int /*def*/) {
  ScriptBytes bytes;
  bytes.index = lua_gettop(L) < (lo < 0 ? -lo : lo) ? 0 : (lo < 0 ? lua_gettop(L) + lo + 1 : lo);
  size_t size = 0;
  const char* data = bytes.index != 0 ? lua_tolstring(L, bytes.index, &size) : nullptr;
  if (data) {
    bytes.data = data;
    bytes.size = size;
  }
  return bytes;
}

void tolua_pushscriptbytes(lua_State* L, const ScriptBytes& bytes) {
  if (bytes.index != 0 && lua_type(L, bytes.index) == LUA_TSTRING) {
    lua_pushvalue(L, bytes.index);
  } else {
    lua_pushlstring(L, bytes.data, bytes.size);
  }
}

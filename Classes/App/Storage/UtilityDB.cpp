/*
 * Runs queries through functions of a Lua module and turns the tables they return into native
 * rows. The shared object loads the module once in init, which also sets the Lua state that the
 * other methods use. Both fetches take the same path: push the module function, call it protected,
 * push a nil key and let a converter walk the result. Each notes the stack top first and returns
 * to it, so the scripts' stack is left as it was found.
 */
#include "Classes/App/Storage/UtilityDB.h"

#include <lua.hpp>

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

UtilityDB* g_instance = nullptr;

// Lua's own text of the number at index (the form tostring gives), without touching the slot.
std::string luaNumberText(lua_State* L, int index) {
  // lua_tolstring turns a number slot into a string in place, so it gets a copy; the text is taken
  // into out before the pop, after which Lua may free it.
  lua_pushvalue(L, index);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  std::string out(text != nullptr ? text : "", text != nullptr ? length : 0);
  lua_pop(L, 1);
  return out;
}

std::string columnName(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return std::string(text, length);
    }
    case LUA_TNUMBER: {
      // The key is formatted here instead of with lua_tolstring, which would change it in place
      // and upset the lua_next walk that still needs it.
      std::ostringstream out;
      out << lua_tonumber(L, index);
      return out.str();
    }
    default:
      return "";
  }
}

SQLiteField* fieldOf(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TNUMBER: {
      double number = lua_tonumber(L, index);
      // The text decides the kind: 2.5 contains a point and becomes a float field, while 1e+20 has
      // none and goes through toInt64, which clamps it to INT64_MAX.
      if (luaNumberText(L, index).find('.') != std::string::npos) return SQLiteField::newFloat(number);
      return SQLiteField::newInt(UtilityDB::toInt64(number));
    }
    case LUA_TBOOLEAN:
      return SQLiteField::newInt(lua_toboolean(L, index) ? 1 : 0);
    case LUA_TSTRING: {
      const char* text = lua_tostring(L, index);
      return SQLiteField::newText(text, std::strlen(text));
    }
    case LUA_TNIL:
      return SQLiteField::newNull();
    default:
      return nullptr;
  }
}

}  // namespace

sqlite3_int64 UtilityDB::toInt64(double number) {
  // NaN fails both range checks below, and casting it or an out-of-range double to an integer is
  // undefined, so all three tests must precede the cast.
  if (std::isnan(number)) return 0;
  // 2^63 is the first double outside the range.
  if (number >= 9223372036854775808.0) return INT64_MAX;
  if (number < -9223372036854775808.0) return INT64_MIN;
  return static_cast<sqlite3_int64>(number);
}

UtilityDB* UtilityDB::sharedUtilityDB() {
  if (g_instance == nullptr) {
    // The pointer is set before init runs the module, so a call back into this function from there
    // gets the same object.
    g_instance = new UtilityDB();
    g_instance->init();
  }
  return g_instance;
}

void UtilityDB::purgeUtilityDB() {
  // Pointers obtained earlier become invalid; the next sharedUtilityDB call makes a new object and
  // runs init again.
  delete g_instance;
  g_instance = nullptr;
}

void UtilityDB::init() {
  m_state = engine::LuaEngine::getInstance()->getLuaState();
  lua_State* L = m_state;
  int top = lua_gettop(L);
  lua_getglobal(L, "require");
  lua_pushstring(L, "common.UtilityDB");
  if (lua_pcall(L, 1, 1, 0) != 0) engine::log("[LUA ERROR] common.UtilityDB");
  lua_settop(L, top);
}

bool UtilityDB::pushModuleFunction(const char* name) {
  lua_State* L = m_state;
  int top = lua_gettop(L);
  lua_getglobal(L, "common");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "UtilityDB");
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, name);
      if (lua_isfunction(L, -1)) {
        // With top at 3, the function at slot 6 is moved over "common" at slot 4 and the rest is
        // cut off, so just the function is added.
        lua_replace(L, top + 1);
        lua_settop(L, top + 1);
        return true;
      }
    }
  }
  lua_settop(L, top);
  engine::log("[LUA ERROR] common.UtilityDB.%s is not a function", name);
  return false;
}

SQLiteRow* UtilityDB::FetchOne(const char* sql) {
  if (m_state == nullptr || sql == nullptr) return nullptr;
  lua_State* L = m_state;
  int top = lua_gettop(L);
  if (!pushModuleFunction("FetchOne")) return nullptr;
  lua_pushstring(L, sql);
  // A failed call leaves an error message and a query without a row may leave nil; both are
  // dropped and give null.
  if (lua_pcall(L, 1, 1, 0) != 0 || !lua_istable(L, -1)) {
    lua_settop(L, top);
    return nullptr;
  }
  // lua_next takes a nil key as the start of the walk.
  lua_pushnil(L);
  SQLiteRow* row = dealWithOneLuaTable();
  lua_settop(L, top);
  return row;
}

SQLiteRowList* UtilityDB::FetchRows(const char* sql) {
  if (m_state == nullptr || sql == nullptr) return nullptr;
  lua_State* L = m_state;
  int top = lua_gettop(L);
  if (!pushModuleFunction("FetchRows")) return nullptr;
  lua_pushstring(L, sql);
  if (lua_pcall(L, 1, 1, 0) != 0 || !lua_istable(L, -1)) {
    lua_settop(L, top);
    return nullptr;
  }
  lua_pushnil(L);
  SQLiteRowList* list = dealWithManyLuaTable();
  lua_settop(L, top);
  return list;
}

SQLiteRow* UtilityDB::dealWithOneLuaTable() {
  lua_State* L = m_state;
  SQLiteRow* row = new SQLiteRow();
  // Each round swaps the key for the next key and value; the last one pops the key and pushes
  // nothing, leaving the table on top.
  while (lua_next(L, -2) != 0) {
    std::string name = columnName(L, -2);
    SQLiteField* field = fieldOf(L, -1);
    // The number 1 and the string "1" give the same name; the first one met stays and the other
    // field is freed here, as nothing else would own it.
    if (row->count(name) == 0) {
      (*row)[name] = field;
    } else {
      SQLiteField::release(field);
    }
    // Drops the value only; the key must remain for the next lua_next.
    lua_pop(L, 1);
  }
  return row;
}

SQLiteRowList* UtilityDB::dealWithManyLuaTable() {
  lua_State* L = m_state;
  SQLiteRowList* list = new SQLiteRowList();
  while (lua_next(L, -2) != 0) {
    if (lua_istable(L, -1)) {
      // Starts an inner walk over the row table, which is on top again afterwards, so the pop
      // below uncovers the outer key. Elements that are not tables are skipped.
      lua_pushnil(L);
      list->push_back(dealWithOneLuaTable());
    }
    lua_pop(L, 1);
  }
  return list;
}

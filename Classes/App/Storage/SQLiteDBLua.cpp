// The scripts' library "SQLiteDB": handles are full userdata holding the shared object's pointer.
#include <lua.hpp>

#include "Classes/App/Storage/SQLiteDB.h"

namespace {

// RegisterLib, ToLua and FromLua find the handle metatable in the Lua registry by this one name; a
// different text in one of them would make luaL_checkudata refuse every handle.
const char kMetatable[] = "SQLiteDB_metatable";

// Row table: one key per column; integers whole (as Lua numbers), floats, texts; null and blob
// columns are left out. The first column of a name wins.
void pushRow(lua_State* L, sqlite3_stmt* stmt) {
  // The new table stays at the top of the stack for the whole loop, so both fetch functions find
  // exactly one more value there afterwards.
  lua_newtable(L);
  int columns = sqlite3_column_count(stmt);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    if (name == nullptr) continue;
    int type = sqlite3_column_type(stmt, i);
    // This skip comes before the duplicate check, so a null column does not claim its name:
    // columns id = NULL and id = 7 give id = 7.
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT && type != SQLITE_TEXT) continue;
    lua_getfield(L, -1, name);
    bool taken = !lua_isnil(L, -1);
    lua_pop(L, 1);
    if (taken) continue;
    switch (type) {
      case SQLITE_INTEGER:
        // Where lua_Number is a double, integers are exact only up to 2^53; 9007199254740993
        // arrives as 9007199254740992.
        lua_pushnumber(L, static_cast<lua_Number>(sqlite3_column_int64(stmt, i)));
        break;
      case SQLITE_FLOAT:
        lua_pushnumber(L, sqlite3_column_double(stmt, i));
        break;
      default:
        // The byte count carries zero bytes inside the text through, while lFetchOneText ends at
        // the first one.
        lua_pushlstring(L, reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                        static_cast<size_t>(sqlite3_column_bytes(stmt, i)));
        break;
    }
    lua_setfield(L, -2, name);
  }
}

int lOpen(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  const char* path = luaL_checkstring(L, 2);
  // Flags left out or nil reach Open as 0.
  int flags = static_cast<int>(luaL_optinteger(L, 3, 0));
  lua_pushboolean(L, db->Open(path, flags));
  return 1;
}

int lClose(lua_State* L) {
  SQLiteDB::FromLua(L, 1)->Close();
  return 0;
}

int lAttach(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  const char* path = luaL_checkstring(L, 2);
  const char* alias = luaL_checkstring(L, 3);
  const char* table = luaL_checkstring(L, 4);
  // Lua truth applies: a missing argument, nil and false mean no, but the number 0 means yes.
  bool remember = lua_toboolean(L, 5) != 0;
  lua_pushboolean(L, db->Attach(path, alias, table, remember));
  return 1;
}

int lFetchOne(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  const char* sql = luaL_checkstring(L, 2);
  sqlite3_stmt* stmt = db->ExcuteQuery(sql);
  // A query that did not prepare returns no value at all, which a script's assignment sees as nil;
  // there is no statement to finalize.
  if (stmt == nullptr) return 0;
  int results = 0;
  if (sqlite3_step(stmt) == SQLITE_ROW) {
    pushRow(L, stmt);
    results = 1;
  }
  // Finalizing comes after pushRow because the column names and texts belong to the statement; by
  // now Lua holds its own copies.
  sqlite3_finalize(stmt);
  return results;
}

int lFetchRows(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  const char* sql = luaL_checkstring(L, 2);
  sqlite3_stmt* stmt = db->ExcuteQuery(sql);
  if (stmt == nullptr) return 0;
  // The list is made before the first step, so a query without rows gives an empty table and only
  // a failed prepare gives nothing.
  lua_newtable(L);
  int n = 0;
  // Any step result other than a row ends the loop, and the rows gathered until then are returned.
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    pushRow(L, stmt);
    // Stores the row and pops it, leaving the list on top again; three rows land at keys 1, 2 and
    // 3, so the script's # and ipairs work.
    lua_rawseti(L, -2, ++n);
  }
  sqlite3_finalize(stmt);
  return 1;
}

int lFetchOneInt(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  lua_pushinteger(L, db->FetchOneInt(luaL_checkstring(L, 2)));
  return 1;
}

int lFetchOneInt64(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  lua_pushnumber(L, static_cast<lua_Number>(db->FetchOneInt64(luaL_checkstring(L, 2))));
  return 1;
}

int lFetchOneFloat(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  lua_pushnumber(L, db->FetchOneFloat(luaL_checkstring(L, 2)));
  return 1;
}

int lFetchOneText(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  char* text = db->FetchOneText(luaL_checkstring(L, 2));
  if (text == nullptr) {
    lua_pushnil(L);
  } else {
    lua_pushstring(L, text);
    // Lua has made its own copy by now, so the buffer, which belongs to the caller of
    // FetchOneText, can go.
    delete[] text;
  }
  return 1;
}

int lExcuteNonQuery(lua_State* L) {
  SQLiteDB* db = SQLiteDB::FromLua(L, 1);
  lua_pushboolean(L, db->ExcuteNonQuery(luaL_checkstring(L, 2)));
  return 1;
}

int lBeginTransaction(lua_State* L) {
  lua_pushboolean(L, SQLiteDB::FromLua(L, 1)->BeginTransaction());
  return 1;
}

int lCommitTransaction(lua_State* L) {
  lua_pushboolean(L, SQLiteDB::FromLua(L, 1)->CommitTransaction());
  return 1;
}

int lRollbackTransaction(lua_State* L) {
  lua_pushboolean(L, SQLiteDB::FromLua(L, 1)->RollbackTransaction());
  return 1;
}

int lGetLastErrorMsg(lua_State* L) {
  std::string message = SQLiteDB::FromLua(L, 1)->GetLastErrorMsg();
  lua_pushlstring(L, message.data(), message.size());
  return 1;
}

int lSharedSQLiteDB(lua_State* L) { return SQLiteDB::ToLua(L, SQLiteDB::sharedSQLiteDB()); }

// Scripts call these as db:Name(...), which puts the handle at index 1 and the first real argument
// at index 2. The null entry ends the loop in RegisterLib and must stay last.
const luaL_Reg kMethods[] = {{"Open", lOpen},
                             {"Close", lClose},
                             {"Attach", lAttach},
                             {"FetchOne", lFetchOne},
                             {"FetchRows", lFetchRows},
                             {"FetchOneInt", lFetchOneInt},
                             {"FetchOneInt64", lFetchOneInt64},
                             {"FetchOneFloat", lFetchOneFloat},
                             {"FetchOneText", lFetchOneText},
                             {"ExcuteNonQuery", lExcuteNonQuery},
                             {"BeginTransaction", lBeginTransaction},
                             {"CommitTransaction", lCommitTransaction},
                             {"RollbackTransaction", lRollbackTransaction},
                             {"GetLastErrorMsg", lGetLastErrorMsg},
                             {nullptr, nullptr}};

}  // namespace

int SQLiteDB::RegisterLib(lua_State* L) {
  // Pushes the metatable already registered under the name if there is one, so a second
  // registration just rewrites the same entries.
  luaL_newmetatable(L, kMetatable);
  lua_pushvalue(L, -1);
  // The metatable is its own __index, which is how db:Open finds the functions set on it below.
  lua_setfield(L, -2, "__index");
  for (const luaL_Reg* m = kMethods; m->name != nullptr; ++m) {
    lua_pushcfunction(L, m->func);
    lua_setfield(L, -2, m->name);
  }
  lua_pop(L, 1);

  // An existing global table is extended rather than replaced, so entries already in it survive.
  lua_getglobal(L, "SQLiteDB");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "SQLiteDB");
  }
  lua_pushcfunction(L, lSharedSQLiteDB);
  lua_setfield(L, -2, "sharedSQLiteDB");
  return 1;
}

int SQLiteDB::ToLua(lua_State* L, SQLiteDB* db) {
  // The userdata holds just the pointer and its metatable gets no __gc here, so collecting a
  // handle neither closes nor deletes the database. Each call makes a new userdata, so two handles
  // to the same object are not equal in Lua.
  SQLiteDB** slot = static_cast<SQLiteDB**>(lua_newuserdata(L, sizeof(SQLiteDB*)));
  *slot = db;
  luaL_getmetatable(L, kMetatable);
  lua_setmetatable(L, -2);
  return 1;
}

SQLiteDB* SQLiteDB::FromLua(lua_State* L, int index) {
  // Raises a Lua error for any value without this metatable, so slot is not null on the next line.
  // luaL_argerror does not return either, so callers can use the result unchecked.
  SQLiteDB** slot = static_cast<SQLiteDB**>(luaL_checkudata(L, index, kMetatable));
  if (*slot == nullptr) luaL_argerror(L, index, "SQLiteDB_metatable except");
  return *slot;
}

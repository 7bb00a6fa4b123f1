#pragma once

#include "Classes/App/Storage/SQLiteDB.h"

struct lua_State;

// Native read facade over the scripts' query module "common.UtilityDB": the query text goes to
// the module's FetchOne / FetchRows, the Lua tables that come back become rows (freed by the
// caller with SQLiteDB::FreeResult). Main thread only.
class UtilityDB {
 public:
  static UtilityDB* sharedUtilityDB();
  static void purgeUtilityDB();

  void init();
  // The first row, or null (no row, a failed call, or the module is missing).
  SQLiteRow* FetchOne(const char* sql);
  // All rows, or null on failure.
  SQLiteRowList* FetchRows(const char* sql);

  // Converters for the table just below a nil key at the top of the stack; the table is again
  // at the top when they return.
  SQLiteRow* dealWithOneLuaTable();
  SQLiteRowList* dealWithManyLuaTable();

  // Lua number to 64-bit integer: truncated toward zero, clamped to the 64-bit range, NaN 0.
  static sqlite3_int64 toInt64(double number);

 private:
  UtilityDB() = default;
  // Pushes common.UtilityDB[name]; false (stack unchanged, logged) when it is not a function.
  bool pushModuleFunction(const char* name);

  lua_State* m_state = nullptr;
};

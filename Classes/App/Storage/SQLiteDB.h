#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

struct lua_State;

// One column value of a fetched row. Made with the new* factories, freed with release.
struct SQLiteField {
  int type;  // SQLITE_INTEGER 1, SQLITE_FLOAT 2, SQLITE_TEXT 3, SQLITE_NULL 5 (blobs are never stored)
  union {
    sqlite3_int64 intValue;  // type 1
    double floatValue;       // type 2
    char* textValue;         // type 3: owned, NUL-terminated
  } value;

  static SQLiteField* newInt(sqlite3_int64 number);
  static SQLiteField* newFloat(double number);
  // A copy of the length bytes at text, NUL-terminated.
  static SQLiteField* newText(const char* text, size_t length);
  static SQLiteField* newNull();
  // Frees the field and its text; null is allowed.
  static void release(SQLiteField* field);
};

// A fetched row: column name to owned field; an entry may hold null (a value of no supported
// type). A list holds owned rows in fetch order. Both are freed with SQLiteDB::FreeResult.
typedef std::map<std::string, SQLiteField*> SQLiteRow;
typedef std::vector<SQLiteRow*> SQLiteRowList;

// The process-wide access object to the game-data database: one connection, further files
// attached under aliases. Files whose path contains ".bin" are kept enciphered page by page;
// their key is the setting VELMOR_DB_KEY.
class SQLiteDB {
 public:
  static SQLiteDB* sharedSQLiteDB();

  bool Open(const char* path, int flags);
  void Close();
  // Attaches the file at path under alias (an SQL name); when remember is set, queries naming
  // table are then rewritten to alias.table.
  bool Attach(const char* path, const char* alias, const char* table, bool remember);

  bool ExcuteNonQuery(const char* sql);
  // A prepared statement of the rewritten query (the caller finalizes it), or null.
  sqlite3_stmt* ExcuteQuery(const char* sql);
  std::string addAttachDb(const std::string& query) const;

  bool BeginTransaction();
  bool CommitTransaction();
  bool RollbackTransaction();
  std::string GetLastErrorMsg() const;

  SQLiteRow* FetchOne(const char* sql);
  SQLiteRow* FetchOne(sqlite3_stmt* statement);
  SQLiteRowList* FetchRows(const char* sql);
  int FetchOneInt(const char* sql);
  sqlite3_int64 FetchOneInt64(const char* sql);
  double FetchOneFloat(const char* sql);
  // A new[] copy of the text that the caller frees with delete[], or null.
  char* FetchOneText(const char* sql);

  static void FreeResult(SQLiteRow* row);
  static void FreeResult(SQLiteRowList* list);

  // Registers the Lua library "SQLiteDB" and its handle metatable; like a library opener it
  // leaves the library table on the stack and returns 1.
  static int RegisterLib(lua_State* L);
  static int ToLua(lua_State* L, SQLiteDB* db);
  static SQLiteDB* FromLua(lua_State* L, int index);

  sqlite3* handle() const { return m_db; }
  const std::map<std::string, std::string>& attachedTables() const { return m_attachedTables; }

  ~SQLiteDB();

 private:
  SQLiteDB() = default;
  SQLiteDB(const SQLiteDB&) = delete;
  SQLiteDB& operator=(const SQLiteDB&) = delete;

  sqlite3* m_db = nullptr;
  std::map<std::string, std::string> m_attachedTables;
  std::vector<std::string> m_secrets;  // keys of the last statement, kept out of error texts
};

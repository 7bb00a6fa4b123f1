#include "Classes/App/Storage/SQLiteDB.h"

#include <cctype>
#include <cstring>

#include "Classes/App/Storage/PageCodecVfs.h"
#include "engine/base/Settings.h"
#include "engine/log/Log.h"

using velmor::storage::PageCodecVfs;

namespace {

bool isEnciphered(const std::string& path) { return path.find(".bin") != std::string::npos; }

bool isSqlName(const std::string& name) {
  if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) return false;
  for (unsigned char c : name) {
    if (!(std::isalnum(c) || c == '_')) return false;
  }
  return true;
}

std::string quoteLiteral(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// ---- ATTACH ... KEY --------------------------------------------------------------------
// SQLite itself ignores the KEY clause, so the key is taken out of the statement and handed to
// the page codec for the file; the statement that SQLite sees never holds it.

struct Scanner {
  const std::string& s;
  size_t i = 0;
  void blanks() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool word(const char* w) {
    blanks();
    size_t n = std::strlen(w);
    if (s.size() - i < n) return false;
    for (size_t k = 0; k < n; ++k) {
      if (std::tolower(static_cast<unsigned char>(s[i + k])) != w[k]) return false;
    }
    if (i + n < s.size() && (std::isalnum(static_cast<unsigned char>(s[i + n])) || s[i + n] == '_')) return false;
    i += n;
    return true;
  }
  bool literal(std::string* out) {
    blanks();
    if (i >= s.size() || s[i] != '\'') return false;
    out->clear();
    for (++i; i < s.size(); ++i) {
      if (s[i] == '\'') {
        if (i + 1 < s.size() && s[i + 1] == '\'') {
          *out += '\'';
          ++i;
        } else {
          ++i;
          return true;
        }
      } else {
        *out += s[i];
      }
    }
    return false;
  }
  bool name(std::string* out) {
    blanks();
    size_t start = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    *out = s.substr(start, i - start);
    return isSqlName(*out);
  }
  bool end() {
    blanks();
    while (i < s.size() && s[i] == ';') {
      ++i;
      blanks();
    }
    return i == s.size();
  }
};

// "ATTACH [DATABASE] 'path' AS name KEY 'key'" in any letter case.
bool parseAttachWithKey(const std::string& sql, std::string* path, std::string* alias, std::string* key) {
  Scanner sc{sql};
  if (!sc.word("attach")) return false;
  size_t save = sc.i;
  if (!sc.word("database")) sc.i = save;
  return sc.literal(path) && sc.word("as") && sc.name(alias) && sc.word("key") && sc.literal(key) && sc.end();
}

// Texts of the string literals that follow the word KEY anywhere in a statement.
std::vector<std::string> keyLiterals(const std::string& sql) {
  std::vector<std::string> keys;
  Scanner sc{sql};
  while (sc.i < sql.size()) {
    size_t save = sc.i;
    std::string literal;
    if (sc.word("key") && sc.literal(&literal)) {
      if (!literal.empty()) keys.push_back(literal);
      continue;
    }
    sc.i = save + 1;
  }
  return keys;
}

std::string redact(std::string message, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    for (size_t at; (at = message.find(secret)) != std::string::npos;) message.replace(at, secret.size(), "***");
  }
  return message;
}

// A new[] copy of the length bytes at text with a NUL after them.
char* copyChars(const char* text, size_t length) {
  char* copy = new char[length + 1];
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  return copy;
}

// A column's text as a C string ("" for none).
const char* columnText(const unsigned char* text) {
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

char* copyText(const unsigned char* text) {
  const char* t = columnText(text);
  return copyChars(t, std::strlen(t));
}

}  // namespace

SQLiteField* SQLiteField::newInt(sqlite3_int64 number) {
  auto* field = new SQLiteField();
  field->type = SQLITE_INTEGER;
  field->value.intValue = number;
  return field;
}

SQLiteField* SQLiteField::newFloat(double number) {
  auto* field = new SQLiteField();
  field->type = SQLITE_FLOAT;
  field->value.floatValue = number;
  return field;
}

SQLiteField* SQLiteField::newText(const char* text, size_t length) {
  auto* field = new SQLiteField();
  field->type = SQLITE_TEXT;
  field->value.textValue = copyChars(text, length);
  return field;
}

SQLiteField* SQLiteField::newNull() {
  auto* field = new SQLiteField();
  field->type = SQLITE_NULL;
  field->value.intValue = 0;
  return field;
}

void SQLiteField::release(SQLiteField* field) {
  if (field == nullptr) return;
  if (field->type == SQLITE_TEXT) delete[] field->value.textValue;
  delete field;
}

SQLiteDB* SQLiteDB::sharedSQLiteDB() {
  static SQLiteDB* instance = new SQLiteDB();
  return instance;
}

SQLiteDB::~SQLiteDB() { Close(); }

bool SQLiteDB::Open(const char* path, int flags) {
  if (path == nullptr) return false;
  Close();
  // This SQLite refuses flags without a read or write bit; such callers want to read.
  if ((flags & (SQLITE_OPEN_READONLY | SQLITE_OPEN_READWRITE)) == 0) flags |= SQLITE_OPEN_READONLY;
  int rc = sqlite3_open_v2(path, &m_db, flags, PageCodecVfs::name());
  if (rc != SQLITE_OK) {
    engine::log("open error:%s", GetLastErrorMsg().c_str());
    if (m_db != nullptr) sqlite3_close(m_db);
    m_db = nullptr;
    return false;
  }
  engine::log("open db success");
  if (isEnciphered(path)) {
    std::string key = engine::settings::dbKey();
    PageCodecVfs::setKey(m_db, "main", key.data(), 40);
  }
  return true;
}

void SQLiteDB::Close() {
  if (m_db == nullptr) return;
  sqlite3_close_v2(m_db);
  m_db = nullptr;
}

bool SQLiteDB::Attach(const char* path, const char* alias, const char* table, bool remember) {
  if (path == nullptr || alias == nullptr || table == nullptr) return false;
  // The path goes in as an SQL string and the alias must be a plain name, so that neither can
  // change the statement.
  if (!isSqlName(alias)) {
    engine::log("Attach: the alias is not an SQL name");
    return false;
  }
  std::string sql = "ATTACH DATABASE " + quoteLiteral(path) + " AS " + alias;
  if (isEnciphered(path)) sql += " KEY " + quoteLiteral(engine::settings::dbKey());
  bool ok = ExcuteNonQuery(sql.c_str());
  if (ok && remember) m_attachedTables[table] = alias;
  return ok;
}

bool SQLiteDB::ExcuteNonQuery(const char* sql) {
  if (sql == nullptr) return false;
  std::string statement = sql;
  // A key in the statement must not come back in an error text (log line or GetLastErrorMsg).
  m_secrets = keyLiterals(statement);
  std::string path, alias, key;
  bool keyed = parseAttachWithKey(statement, &path, &alias, &key);
  if (keyed) {
    statement = "ATTACH DATABASE " + quoteLiteral(path) + " AS " + alias;
    if (!key.empty()) PageCodecVfs::addPendingKey(path, key.data(), static_cast<int>(key.size()));
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(m_db, statement.c_str(), -1, &stmt, nullptr);
  bool ok = false;
  Scanner attach{statement};
  if (rc != SQLITE_OK) {
    engine::log("ExcuteNonQuery:%s", GetLastErrorMsg().c_str());
  } else if (!keyed && !m_secrets.empty() && attach.word("attach")) {
    // SQLite would attach the file and drop the key: the file would be read, or created, in the
    // clear. Only the plain form "ATTACH [DATABASE] 'path' AS name KEY 'key'" can hand it over.
    sqlite3_finalize(stmt);
    engine::log("ExcuteNonQuery:the key of this ATTACH statement cannot be applied");
  } else {
    sqlite3_step(stmt);
    ok = sqlite3_finalize(stmt) == SQLITE_OK;
  }
  if (keyed && !key.empty()) PageCodecVfs::removePendingKey(path);
  return ok;
}

std::string SQLiteDB::addAttachDb(const std::string& query) const {
  std::string lower = query;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  if (lower.find("select") == std::string::npos) return query;
  for (const auto& entry : m_attachedTables) {
    size_t at = query.find(entry.first);
    if (at != std::string::npos) {
      std::string out = query;
      out.replace(at, entry.first.size(), entry.second + "." + entry.first);
      return out;
    }
  }
  return query;
}

sqlite3_stmt* SQLiteDB::ExcuteQuery(const char* sql) {
  if (sql == nullptr) return nullptr;
  std::string query = addAttachDb(sql);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(m_db, query.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    engine::log("ExcuteQuery:%s", GetLastErrorMsg().c_str());
    sqlite3_finalize(stmt);
    return nullptr;
  }
  return stmt;
}

bool SQLiteDB::BeginTransaction() { return sqlite3_exec(m_db, "BEGIN TRANSACTION;", nullptr, nullptr, nullptr) == SQLITE_OK; }
bool SQLiteDB::CommitTransaction() { return sqlite3_exec(m_db, "COMMIT TRANSACTION;;", nullptr, nullptr, nullptr) == SQLITE_OK; }
bool SQLiteDB::RollbackTransaction() {
  return sqlite3_exec(m_db, "ROLLBACK  TRANSACTION;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string SQLiteDB::GetLastErrorMsg() const {
  if (m_db == nullptr) return "no database is open";
  return redact(sqlite3_errmsg(m_db), m_secrets);
}

SQLiteRow* SQLiteDB::FetchOne(sqlite3_stmt* statement) {
  if (statement == nullptr) return nullptr;
  SQLiteRow* row = new SQLiteRow();
  int columns = sqlite3_column_count(statement);
  for (int i = 0; i < columns; ++i) {
    const char* name = sqlite3_column_name(statement, i);
    std::string column = name != nullptr ? name : "";
    SQLiteField* field = nullptr;
    switch (sqlite3_column_type(statement, i)) {
      case SQLITE_INTEGER:
        // The whole 64-bit value: game data holds integers beyond 32 bits.
        field = SQLiteField::newInt(sqlite3_column_int64(statement, i));
        break;
      case SQLITE_FLOAT:
        field = SQLiteField::newFloat(sqlite3_column_double(statement, i));
        break;
      case SQLITE_TEXT: {
        const char* text = columnText(sqlite3_column_text(statement, i));
        field = SQLiteField::newText(text, std::strlen(text));
        break;
      }
      case SQLITE_NULL:
        field = SQLiteField::newNull();
        break;
      default:
        break;
    }
    if (row->count(column) != 0) {
      // The first column of a name keeps the entry.
      SQLiteField::release(field);
      continue;
    }
    (*row)[column] = field;
  }
  return row;
}

SQLiteRow* SQLiteDB::FetchOne(const char* sql) {
  sqlite3_stmt* stmt = ExcuteQuery(sql);
  if (stmt == nullptr) return nullptr;
  SQLiteRow* row = nullptr;
  if (sqlite3_step(stmt) == SQLITE_ROW) row = FetchOne(stmt);
  sqlite3_finalize(stmt);
  return row;
}

SQLiteRowList* SQLiteDB::FetchRows(const char* sql) {
  SQLiteRowList* list = new SQLiteRowList();
  sqlite3_stmt* stmt = ExcuteQuery(sql);
  if (stmt == nullptr) return list;
  while (sqlite3_step(stmt) == SQLITE_ROW) list->push_back(FetchOne(stmt));
  sqlite3_finalize(stmt);
  return list;
}

sqlite3_int64 SQLiteDB::FetchOneInt64(const char* sql) {
  sqlite3_stmt* stmt = ExcuteQuery(sql);
  if (stmt == nullptr) return 0;
  sqlite3_int64 value = 0;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_INTEGER) {
    value = sqlite3_column_int64(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return value;
}

int SQLiteDB::FetchOneInt(const char* sql) {
  return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(FetchOneInt64(sql))));
}

double SQLiteDB::FetchOneFloat(const char* sql) {
  sqlite3_stmt* stmt = ExcuteQuery(sql);
  if (stmt == nullptr) return 0.0;
  double value = 0.0;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_FLOAT) {
    value = sqlite3_column_double(stmt, 0);
  }
  sqlite3_finalize(stmt);
  return value;
}

char* SQLiteDB::FetchOneText(const char* sql) {
  sqlite3_stmt* stmt = ExcuteQuery(sql);
  if (stmt == nullptr) return nullptr;
  char* value = nullptr;
  if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) == SQLITE_TEXT) {
    value = copyText(sqlite3_column_text(stmt, 0));
  }
  sqlite3_finalize(stmt);
  return value;
}

void SQLiteDB::FreeResult(SQLiteRow* row) {
  if (row == nullptr) return;
  for (auto& entry : *row) SQLiteField::release(entry.second);
  delete row;
}

void SQLiteDB::FreeResult(SQLiteRowList* list) {
  if (list == nullptr) return;
  for (SQLiteRow* row : *list) FreeResult(row);
  delete list;
}

// SQLiteDB: the fixtures through the access object, query rewriting, row types, the fetch
// family, transactions, ATTACH and keys.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "Classes/App/Storage/SQLiteDB.h"
#include "engine/base/Settings.h"
#include "DataTestSupport.h"

using namespace datatest;

namespace {

// Runs the one shared SQLiteDB object against real files: the enciphered fixtures and databases
// made in temporary directories. Calls go through Open, then statements, queries and Attach, then
// Close, and results are checked both through the object and by reading the files' raw bytes.
// Because the object is shared, a test must leave it closed, either directly or through ScratchDb.
// The map from table name to alias that Attach fills is not emptied by Close, so names remembered
// in one test can still rewrite queries in a later one.
SQLiteDB* db() { return SQLiteDB::sharedSQLiteDB(); }

sqlite3_int64 intOf(SQLiteRow* row, const char* column) {
  SQLiteField* f = row->at(column);
  EXPECT_NE(f, nullptr);
  EXPECT_EQ(f->type, SQLITE_INTEGER);
  return f ? f->value.intValue : 0;
}

std::string textOf(SQLiteRow* row, const char* column) {
  SQLiteField* f = row->at(column);
  EXPECT_NE(f, nullptr);
  // EXPECT_NE lets the test run on after a failure, so a null field has to leave here, before its
  // type and value are read.
  if (f == nullptr) return "";
  EXPECT_EQ(f->type, SQLITE_TEXT);
  return f->value.textValue;
}

// A plain scratch database open on the shared object.
struct ScratchDb {
  // As a member it is destroyed after the destructor body, so the connection is closed before the
  // directory object goes.
  TempDir dir;
  ScratchDb() {
    // GoogleTest's fatal ASSERT macros cannot be used in a constructor, so a failed open is only
    // recorded and the test body still runs.
    EXPECT_TRUE(db()->Open(dir.file("scratch.db").c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  }
  ~ScratchDb() { db()->Close(); }
};

}  // namespace

TEST(SQLiteDB, FixturesOpenAttachAndAnswer) {
  // The key has to be in place before Open and Attach; under another key the same file cannot be
  // read, as WrongKeyFailsCleanly shows.
  ScopedDbKey key(fixtureKey());
  ASSERT_TRUE(db()->Open(fixture("sqlite-aes128/gamedata.bin").c_str(), SQLITE_OPEN_READONLY));
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM Fixture"), 600);
  // The sum is far above 2^32, so it needs the 64-bit fetch; FetchOneInt would keep only the low
  // 32 bits.
  EXPECT_EQ(db()->FetchOneInt64("SELECT sum(big) FROM Fixture"), 1030816233782LL);

  SQLiteRowList* rows = db()->FetchRows("SELECT * FROM Fixture WHERE id IN (1, 7, 300, 600) ORDER BY id");
  // Fatal on purpose: the loop below indexes four rows and must not run on a shorter list.
  ASSERT_EQ(rows->size(), 4u);
  // The chosen rows cover ASCII and Chinese text, a NULL note and integers beyond 32 bits:
  // 4294968024 is 2^32 + 728 and 4294967512 is 2^32 + 216, so a value cut to 32 bits would come
  // back as 728 or 216.
  struct Expected {
    sqlite3_int64 id;
    const char* name;
    double ratio;
    sqlite3_int64 big;
    const char* note;
  } expected[] = {{1, "row-1-27", 60.27, 96027, "n60"},
                  {7, "弹道-7-384", 83.84, 88384, "n63"},
                  {300, "row-300-728", 97.28, 4294968024LL, nullptr},
                  {600, "row-600-216", 52.16, 4294967512LL, nullptr}};
  for (size_t i = 0; i < 4; ++i) {
    SQLiteRow* row = (*rows)[i];
    EXPECT_EQ(intOf(row, "id"), expected[i].id);
    EXPECT_EQ(textOf(row, "name"), expected[i].name);
    EXPECT_DOUBLE_EQ(row->at("ratio")->value.floatValue, expected[i].ratio);
    EXPECT_EQ(intOf(row, "big"), expected[i].big);
    // A null pointer in the table stands for SQL NULL. Such a column still has a field object in
    // the row, marked by its type, unlike a blob column, whose field pointer is null.
    if (expected[i].note != nullptr) {
      EXPECT_EQ(textOf(row, "note"), expected[i].note);
    } else {
      EXPECT_EQ(row->at("note")->type, SQLITE_NULL);
    }
  }
  // The caller gives the list back once, after the last use of its rows; the rows are not released
  // one by one.
  SQLiteDB::FreeResult(rows);

  // The last argument makes Attach remember GoodsData under this alias, which is why the two
  // queries below can name the table without "goods.".
  ASSERT_TRUE(db()->Attach(fixture("sqlite-aes128/goods.bin").c_str(), "goods", "GoodsData", true));
  EXPECT_EQ(db()->FetchOneInt("SELECT sum(price) FROM GoodsData"), 13046);
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM GoodsData"), 50);
  db()->Close();
}

TEST(SQLiteDB, WrongKeyFailsCleanly) {
  ScopedDbKey key("Xm7#pL2vX9!rT4zK8wN1cF6hJ3bD0sA5gE2uY7oI");
  TempDir dir;
  std::string copy = dir.file("gamedata.bin");
  // The file is opened for writing below, so the test works on a copy and the fixture stays as it
  // is.
  copyFile(fixture("sqlite-aes128/gamedata.bin"), copy);
  // Open succeeds even under the wrong key, because SQLite does not read the database file until a
  // statement needs it. The failure first shows at the query.
  ASSERT_TRUE(db()->Open(copy.c_str(), SQLITE_OPEN_READWRITE));
  EXPECT_EQ(db()->FetchOne("SELECT * FROM Fixture"), nullptr);
  EXPECT_EQ(db()->GetLastErrorMsg(), "file is not a database");
  EXPECT_FALSE(db()->ExcuteNonQuery("CREATE TABLE t(x)"));
  db()->Close();
  // The refused CREATE TABLE must not have changed a byte. Comparing inside EXPECT_TRUE keeps a
  // mismatch from printing both binary files.
  EXPECT_TRUE(readFile(copy) == readFile(fixture("sqlite-aes128/gamedata.bin")));
}

TEST(SQLiteDB, WrittenBinFileUsesTheDbKeyAndReadsBackIndependently) {
  TempDir dir;
  std::string path = dir.file("made.bin");
  ASSERT_TRUE(db()->Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE m(id INTEGER PRIMARY KEY, v TEXT)"));
  // One transaction round the loop saves a separate commit for each of the 100 inserts.
  ASSERT_TRUE(db()->BeginTransaction());
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO m(v) VALUES('secret-row')"));
  ASSERT_TRUE(db()->CommitTransaction());
  // The raw file is read next, here and by other programs, so the connection is closed first.
  db()->Close();
  EXPECT_EQ(readFile(path).find("secret-row"), std::string::npos);

  std::string out;
  std::string key = engine::settings::dbKey();
  // The file is checked without SQLiteDB: a Python script turns it into a plain database, and only
  // if that succeeds does the sqlite3 shell query the result. The variable set in front of python3
  // reaches that command alone.
  ASSERT_EQ(run("PAGE_PASSPHRASE='" + key + "' python3 " VELMOR_TEST_DIR "/tools/decode_pages.py '" + path + "' '" +
                    dir.file("plain.db") + "' && sqlite3 '" + dir.file("plain.db") + "' 'SELECT count(*), min(v) FROM m'",
                &out),
            0);
  // The first line is printed by the script, the second by the shell, which puts "|" between
  // columns: 100 rows, and the smallest v.
  EXPECT_EQ(out, "4096\n100|secret-row\n");
}

TEST(SQLiteDB, BinInThePathDecidesEnciphering) {
  TempDir dir;
  // The cases fix the rule as a case-sensitive search for ".bin", not a test of the extension:
  // "a.bin.bak" matches and "a.BIN" does not.
  struct Case {
    const char* name;
    bool enciphered;
  } cases[] = {{"a.bin", true}, {"a.bin.bak", true}, {"a.BIN", false}, {"a.db", false}};
  for (const Case& c : cases) {
    std::string path = dir.file(c.name);
    ASSERT_TRUE(db()->Open(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
    // Something must be written, since SQLite leaves a new database file empty until then, and an
    // empty file would fail the header comparison below and count as enciphered.
    ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE t(x)"));
    db()->Close();
    // A plain SQLite file begins with this 15-character text and a NUL; the NUL is left out of the
    // comparison.
    EXPECT_EQ(readFile(path).compare(0, 15, "SQLite format 3") != 0, c.enciphered) << c.name;
  }
}

TEST(SQLiteDB, RewritesTheFirstRememberedTableFound) {
  ScratchDb scratch;
  TempDir other;
  // If an earlier test has remembered GoodsData under another alias, this call replaces it, so the
  // cases can rely on "data".
  ASSERT_TRUE(db()->Attach(other.file("g.db").c_str(), "data", "GoodsData", true));
  ASSERT_TRUE(db()->Attach(other.file("a.db").c_str(), "a1", "Alpha", true));
  ASSERT_TRUE(db()->Attach(other.file("n.db").c_str(), "n1", "NotRemembered", false));
  EXPECT_EQ(db()->attachedTables().count("NotRemembered"), 0u);
  // Only text beginning with "select", in either case, is changed, and only one place in it. With
  // GoodsData and Alpha both present Alpha is qualified, though GoodsData was attached first and
  // stands first in the text. The search is case-sensitive and ignores word boundaries, so it also
  // matches inside MyGoodsDataView.
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"select * from GoodsData", "select * from data.GoodsData"},
      {"SeLeCt * FROM GoodsData where id=1", "SeLeCt * FROM data.GoodsData where id=1"},
      {"UPDATE GoodsData SET x=1", "UPDATE GoodsData SET x=1"},
      {"select * from GoodsData, Alpha", "select * from GoodsData, a1.Alpha"},
      {"select * from GoodsData g where g.x in (select x from GoodsData)",
       "select * from data.GoodsData g where g.x in (select x from GoodsData)"},
      {"select * from MyGoodsDataView", "select * from Mydata.GoodsDataView"},
      {"select * from goodsdata", "select * from goodsdata"},
  };
  // addAttachDb only returns the new text and runs nothing, so the tables named in the cases need
  // not exist.
  for (const Case& c : cases) EXPECT_EQ(db()->addAttachDb(c.in), c.out) << c.in;

  // The map outlives the connection and is overwritten by a new Attach of the same table.
  db()->Close();
  EXPECT_EQ(db()->addAttachDb("select 1 from Alpha"), "select 1 from a1.Alpha");
  // Attached databases belong to a connection and went with Close, so the main file is reopened
  // before a2 can be attached.
  ASSERT_TRUE(db()->Open(scratch.dir.file("scratch.db").c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  ASSERT_TRUE(db()->Attach(other.file("a2.db").c_str(), "a2", "Alpha", true));
  EXPECT_EQ(db()->addAttachDb("select 1 from Alpha"), "select 1 from a2.Alpha");
  // Queries run rewritten; statements do not.
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE a2.Alpha(v)"));
  ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO a2.Alpha VALUES(41)"));
  // Runs as "SELECT v + 1 FROM a2.Alpha", so the 41 just inserted gives 42.
  EXPECT_EQ(db()->FetchOneInt("SELECT v + 1 FROM Alpha"), 42);
  // Statements are not rewritten: this one creates main.Alpha, which the query does not see.
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE Alpha(v)"));
  // SQLite would resolve a bare Alpha to main.Alpha, which is empty, so 42 can only come from the
  // rewritten name.
  EXPECT_EQ(db()->FetchOneInt("SELECT v + 1 FROM Alpha"), 42);
}

TEST(SQLiteDB, RowTypesAndTheFetchFamily) {
  ScratchDb scratch;
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE r(i INTEGER, f REAL, t TEXT, b BLOB, n)"));
  ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO r VALUES(5000000000, 2.5, 'txt', x'0102', NULL)"));
  ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO r VALUES(-7, 0.25, '中文', x'', 1)"));

  // Seven columns under five names: the later t and i have other types than the first ones, so a
  // row that kept the last of a name would fail the type checks as well as the values.
  SQLiteRow* row = db()->FetchOne("SELECT i, f, t, b, n, 99 AS t, 'later' AS i FROM r");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->size(), 5u);
  EXPECT_EQ(intOf(row, "i"), 5000000000LL);  // first column of a name wins, whole 64 bits
  EXPECT_EQ(row->at("f")->type, SQLITE_FLOAT);
  EXPECT_DOUBLE_EQ(row->at("f")->value.floatValue, 2.5);
  EXPECT_EQ(textOf(row, "t"), "txt");
  // Checking that the name is present first shows that the null below means a blob and not a
  // missing column.
  ASSERT_EQ(row->count("b"), 1u);
  EXPECT_EQ(row->at("b"), nullptr);  // blob: the name without a field
  EXPECT_EQ(row->at("n")->type, SQLITE_NULL);
  SQLiteDB::FreeResult(row);

  EXPECT_EQ(db()->FetchOneInt64("SELECT i FROM r WHERE n IS NULL"), 5000000000LL);
  // The low 32 bits of 5000000000 are 5000000000 - 4294967296 = 705032704.
  EXPECT_EQ(db()->FetchOneInt("SELECT i FROM r WHERE n IS NULL"), static_cast<int>(5000000000LL & 0xffffffff));
  EXPECT_EQ(db()->FetchOneInt("SELECT i FROM r WHERE n = 1"), -7);
  EXPECT_EQ(db()->FetchOneInt64("SELECT i FROM r WHERE n = 1"), -7);
  // The fetchers do not convert between types: text read as an integer gives 0, and so does the
  // 2.5 below, which is not cut to 2. An integer read as a float gives 0.0.
  EXPECT_EQ(db()->FetchOneInt("SELECT t FROM r"), 0);
  EXPECT_EQ(db()->FetchOneInt64("SELECT f FROM r"), 0);
  EXPECT_DOUBLE_EQ(db()->FetchOneFloat("SELECT f FROM r WHERE n = 1"), 0.25);
  EXPECT_DOUBLE_EQ(db()->FetchOneFloat("SELECT i FROM r"), 0.0);
  char* text = db()->FetchOneText("SELECT t FROM r WHERE n = 1");
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "中文");
  // The text is an array the caller owns, so it needs delete[] and not FreeResult.
  delete[] text;
  // A column of another type and a query without rows both give null, so a caller cannot tell the
  // two apart from the result.
  EXPECT_EQ(db()->FetchOneText("SELECT f FROM r"), nullptr);
  EXPECT_EQ(db()->FetchOneText("SELECT t FROM r WHERE 0"), nullptr);
  EXPECT_EQ(db()->FetchOne("SELECT * FROM r WHERE 0"), nullptr);

  // Unlike FetchOne, FetchRows gives a list even when there are no rows, and that list still has
  // to be freed.
  SQLiteRowList* none = db()->FetchRows("SELECT * FROM r WHERE 0");
  EXPECT_TRUE(none->empty());
  SQLiteDB::FreeResult(none);
  LogCapture log;
  // A query that does not compile gives an empty list too; only the log tells it from a query that
  // found nothing.
  SQLiteRowList* broken = db()->FetchRows("SELEC nonsense");
  EXPECT_TRUE(broken->empty());
  SQLiteDB::FreeResult(broken);
  EXPECT_TRUE(log.contains("ExcuteQuery:near \"SELEC\": syntax error"));
  EXPECT_FALSE(db()->ExcuteNonQuery("INSERT INTO nowhere VALUES(1)"));
  EXPECT_TRUE(log.contains("ExcuteNonQuery:no such table: nowhere"));
  // A statement that fails while running.
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE u(x UNIQUE)"));
  ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO u VALUES(1)"));
  // This text compiles; the UNIQUE check rejects the second 1 when the statement is stepped.
  EXPECT_FALSE(db()->ExcuteNonQuery("INSERT INTO u VALUES(1)"));
  // The cast picks the overload that takes a prepared statement, as a bare nullptr would also fit
  // the one that takes text.
  EXPECT_EQ(db()->FetchOne(static_cast<sqlite3_stmt*>(nullptr)), nullptr);
}

TEST(SQLiteDB, TransactionsRunTheirTexts) {
  ScratchDb scratch;
  std::vector<std::string> texts;
  // SQLite calls the lambda when a prepared statement starts to run, with the statement as the
  // third argument. Recording its SQL shows the exact texts that the transaction methods send.
  sqlite3_trace_v2(
      db()->handle(), SQLITE_TRACE_STMT,
      [](unsigned, void* context, void* p, void*) {
        static_cast<std::vector<std::string>*>(context)->push_back(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
        return 0;
      },
      &texts);
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE t(x)"));
  EXPECT_TRUE(db()->BeginTransaction());
  ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO t VALUES(1)"));
  EXPECT_TRUE(db()->RollbackTransaction());
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM t"), 0);
  EXPECT_TRUE(db()->BeginTransaction());
  ASSERT_TRUE(db()->ExcuteNonQuery("INSERT INTO t VALUES(1)"));
  EXPECT_TRUE(db()->CommitTransaction());
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM t"), 1);
  EXPECT_FALSE(db()->CommitTransaction());  // none open
  // The comparison is exact, down to the two spaces in the ROLLBACK text. The final COMMIT is
  // listed although it failed, because it had started to run.
  std::vector<std::string> wanted = {"CREATE TABLE t(x)",        "BEGIN TRANSACTION;",
                                     "INSERT INTO t VALUES(1)",  "ROLLBACK  TRANSACTION;",
                                     "SELECT count(*) FROM t",   "BEGIN TRANSACTION;",
                                     "INSERT INTO t VALUES(1)",  "COMMIT TRANSACTION;",
                                     "SELECT count(*) FROM t",   "COMMIT TRANSACTION;"};
  EXPECT_EQ(texts, wanted);
  // texts is declared after scratch and so is destroyed before the connection closes; the trace
  // must go while its vector still exists.
  sqlite3_trace_v2(db()->handle(), 0, nullptr, nullptr);
}

TEST(SQLiteDB, AttachTakesThePathAsTextAndTheAliasAsAName) {
  ScratchDb scratch;
  TempDir dir;
  // A quote in the path is part of the file name, not of the statement.
  std::string quoted = dir.file("it's.db");
  ASSERT_TRUE(db()->Attach(quoted.c_str(), "q", "QuotedTable", false));
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE q.k(x)"));
  // Reading the file under its exact name shows that the apostrophe became part of the name.
  EXPECT_FALSE(readFile(quoted).empty());
  // Pasted between quotes in the statement, this path would end the string early, attach x.db as
  // "evil" and turn the rest into a comment.
  std::string sneaky = dir.file("x.db' AS evil; --");
  ASSERT_TRUE(db()->Attach(sneaky.c_str(), "s", "S", false));
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM pragma_database_list WHERE name = 'evil'"), 0);

  // None of these is a plain name: they hold a semicolon, spaces or a hyphen, start with a digit,
  // or are empty.
  for (const char* alias : {"x; DROP TABLE k", "", "1abc", "a-b", "a b"}) {
    EXPECT_FALSE(db()->Attach(dir.file("alias.db").c_str(), alias, "T", true)) << alias;
  }
  // The last argument asked for T to be remembered, but a failed Attach must leave no entry, or
  // later queries on T would get an alias that does not exist.
  EXPECT_EQ(db()->attachedTables().count("T"), 0u);
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM pragma_database_list"), 3);  // main, q, s
}

TEST(SQLiteDB, KeysNeverReachTheLog) {
  ScopedDbKey key(fixtureKey());
  // Created before Open so that the messages of opening are captured too.
  LogCapture log;
  ASSERT_TRUE(db()->Open(fixture("sqlite-aes128/gamedata.bin").c_str(), SQLITE_OPEN_READONLY));
  EXPECT_TRUE(db()->Attach(fixture("sqlite-aes128/goods.bin").c_str(), "g2", "GoodsData2", false));
  EXPECT_FALSE(db()->Attach("/nonexistent-dir/missing.bin", "m", "M", false));
  EXPECT_FALSE(db()->Attach(fixture("sqlite-aes128/goods.bin").c_str(), "g2", "GoodsData2", false));  // alias in use
  EXPECT_FALSE(db()->ExcuteNonQuery("ATTACH DATABASE '/nonexistent-dir/x.bin' AS y KEY 'a-key-given-by-a-script'"));
  // Shows that the capture works; with no lines captured, the loop below would pass without
  // checking anything.
  EXPECT_TRUE(log.contains("open db success"));
  // SQLite's syntax error quotes the token it stopped at, which here is the key literal itself, so
  // the text has to be masked before it is logged.
  EXPECT_FALSE(db()->ExcuteNonQuery("ATTACH DATABASE 'x.bin' AS KEY 'a-key-given-by-a-script'"));
  EXPECT_TRUE(log.contains("ExcuteNonQuery:near \"'***'\": syntax error"));
  for (const std::string& line : log.lines()) {
    EXPECT_EQ(line.find(fixtureKey()), std::string::npos) << line;
    EXPECT_EQ(line.find("a-key-given-by-a-script"), std::string::npos) << line;
  }
  // The stored error message is a second way out for the key text, apart from the log.
  EXPECT_EQ(db()->GetLastErrorMsg().find("a-key-given-by-a-script"), std::string::npos);
  db()->Close();
}

TEST(SQLiteDB, ScriptsAttachWithKeyThroughAStatement) {
  ScopedDbKey key(fixtureKey());
  ScratchDb scratch;
  std::string sql = std::string("attach '") + fixture("sqlite-aes128/goods.bin") + "' as gs key '" + fixtureKey() + "';";
  ASSERT_TRUE(db()->ExcuteNonQuery(sql.c_str()));
  // (lower case: not rewritten to a remembered alias)
  EXPECT_EQ(db()->FetchOneInt("SELECT sum(price) FROM gs.goodsdata"), 13046);
  // A keyed form the key cannot be taken from is refused, never attached (or created) in the clear.
  LogCapture log;
  // A trailing SQL comment and a quoted alias are both forms that SQLite's grammar accepts, so the
  // refusal has to come before SQLite runs the statement.
  for (std::string tail : {" AS n KEY 'k' -- new file", " AS \"n\" KEY 'k'"}) {
    std::string created = scratch.dir.file("created.bin");
    EXPECT_FALSE(db()->ExcuteNonQuery(("ATTACH '" + created + "'" + tail).c_str())) << tail;
    // A non-zero result means that no file of that name exists.
    EXPECT_NE(access(created.c_str(), F_OK), 0) << tail;
  }
  EXPECT_TRUE(log.contains("ExcuteNonQuery:the key of this ATTACH statement cannot be applied"));
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM pragma_database_list"), 2);  // main, gs
}

TEST(SQLiteDB, OpenFlagsAndFailures) {
  TempDir dir;
  LogCapture log;
  EXPECT_FALSE(db()->Open(nullptr, SQLITE_OPEN_READONLY));
  EXPECT_FALSE(db()->Open(dir.file("missing.db").c_str(), SQLITE_OPEN_READONLY));
  EXPECT_TRUE(log.contains("open error:unable to open database file"));
  EXPECT_EQ(db()->handle(), nullptr);

  ASSERT_TRUE(db()->Open(dir.file("w.db").c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
  ASSERT_TRUE(db()->ExcuteNonQuery("CREATE TABLE t(x)"));
  // No read or write bit: opened for reading.
  ASSERT_TRUE(db()->Open(dir.file("w.db").c_str(), 0));
  EXPECT_EQ(db()->FetchOneInt("SELECT count(*) FROM sqlite_master"), 1);
  EXPECT_FALSE(db()->ExcuteNonQuery("INSERT INTO t VALUES(1)"));
  EXPECT_EQ(db()->GetLastErrorMsg(), "attempt to write a readonly database");
  db()->Close();
  // A second Close must do no harm, and the calls after it answer null, 0 and false without a
  // connection.
  db()->Close();
  EXPECT_EQ(db()->FetchOne("SELECT 1"), nullptr);
  EXPECT_EQ(db()->FetchOneInt("SELECT 1"), 0);
  EXPECT_FALSE(db()->BeginTransaction());
}

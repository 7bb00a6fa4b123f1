// The AES-128 page format: fixtures made by an independent implementation, files written by us
// read back by an independent decoder (tools/decode_pages.py), wrong keys, journals.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Classes/App/Storage/PageCipher.h"
#include "Classes/App/Storage/PageCodecVfs.h"
#include "DataTestSupport.h"

using velmor::storage::PageCodecVfs;
using namespace datatest;

namespace {

sqlite3* openWithKey(const std::string& path, const char* key, int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, flags, PageCodecVfs::name()), SQLITE_OK);
  if (key != nullptr) {
    EXPECT_EQ(PageCodecVfs::setKey(db, "main", key, static_cast<int>(std::strlen(key))), SQLITE_OK);
  }
  return db;
}

std::string queryText(sqlite3* db, const std::string& sql, int* rc = nullptr) {
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
  if (code == SQLITE_OK) {
    while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i > 0) out += "|";
        const unsigned char* t = sqlite3_column_text(stmt, i);
        out += t ? reinterpret_cast<const char*>(t) : "NULL";
      }
      out += "\n";
    }
    if (code == SQLITE_DONE) code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc) *rc = code;
  return out;
}

void exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
  sqlite3_free(error);
}

// Deciphers path with the independent decoder into a plain file; returns the page size it found.
int decodeIndependently(const std::string& path, const std::string& plain, const char* key) {
  std::string out;
  std::string cmd = std::string("PAGE_PASSPHRASE='") + key + "' python3 " VELMOR_TEST_DIR "/tools/decode_pages.py '" +
                    path + "' '" + plain + "' 2>&1";
  int status = run(cmd, &out);
  EXPECT_EQ(status, 0) << out;
  return std::atoi(out.c_str());
}

std::string plainQuery(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::string out = queryText(db, sql);
  sqlite3_close(db);
  return out;
}

const char* kKey = "Vm7#kQ2pX9!rT4wZ8@nL3cB6^hF1jD5sG0aY7eU";

}  // namespace

TEST(PageCodec, ReadsFixturesOfTheIndependentImplementation) {
  sqlite3* db = openWithKey(fixture("sqlite-aes128/gamedata.bin"), fixtureKey(), SQLITE_OPEN_READONLY);
  EXPECT_EQ(queryText(db, "SELECT count(*), sum(big) FROM Fixture"), "600|1030816233782\n");
  EXPECT_EQ(queryText(db, "SELECT id, name, ratio, big, note FROM Fixture WHERE id IN (1, 7, 300, 600) ORDER BY id"),
            "1|row-1-27|60.27|96027|n60\n"
            "7|弹道-7-384|83.84|88384|n63\n"
            "300|row-300-728|97.28|4294968024|NULL\n"
            "600|row-600-216|52.16|4294967512|NULL\n");
  EXPECT_EQ(queryText(db, "PRAGMA page_size"), "1024\n");
  EXPECT_EQ(queryText(db, "PRAGMA integrity_check"), "ok\n");
  // The index is used and consistent.
  EXPECT_EQ(queryText(db, "SELECT id FROM Fixture INDEXED BY FixtureName WHERE name = 'row-300-728'"), "300\n");
  sqlite3_close(db);
}

TEST(PageCodec, AttachesWithAKeyBeforeOpening) {
  sqlite3* db = openWithKey(fixture("sqlite-aes128/gamedata.bin"), fixtureKey(), SQLITE_OPEN_READONLY);
  std::string goods = fixture("sqlite-aes128/goods.bin");
  PageCodecVfs::addPendingKey(goods, fixtureKey(), 40);
  exec(db, "ATTACH DATABASE '" + goods + "' AS g");
  PageCodecVfs::removePendingKey(goods);
  EXPECT_EQ(queryText(db, "SELECT count(*), sum(price) FROM g.GoodsData"), "50|13046\n");
  EXPECT_EQ(queryText(db, "SELECT count(*) FROM Fixture"), "600\n");
  sqlite3_close(db);
}

TEST(PageCodec, WrongOrMissingKeyIsNotADatabase) {
  // Only the first 32 characters of a passphrase count in this format.
  for (const char* key : {"Qm7#pL2vX9!rT4zK8wN1cF6hJ3bD0sA6gE2uY7oI", static_cast<const char*>(nullptr)}) {
    TempDir dir;
    std::string copy = dir.file("gamedata.bin");
    copyFile(fixture("sqlite-aes128/gamedata.bin"), copy);
    std::string before = readFile(copy);
    sqlite3* db = openWithKey(copy, key);
    int rc = 0;
    queryText(db, "SELECT count(*) FROM Fixture", &rc);
    EXPECT_EQ(rc, SQLITE_NOTADB);
    EXPECT_STREQ(sqlite3_errmsg(db), "file is not a database");
    sqlite3_exec(db, "CREATE TABLE t(x)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_TRUE(readFile(copy) == before);
  }
}

TEST(PageCodec, WrittenFileIsReadByTheIndependentDecoder) {
  TempDir dir;
  std::string path = dir.file("new.bin");
  sqlite3* db = openWithKey(path, kKey);
  exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, big INTEGER)");
  exec(db, "CREATE INDEX tn ON t(name)");
  exec(db, "BEGIN");
  for (int i = 1; i <= 3000; ++i) {
    exec(db, "INSERT INTO t VALUES(" + std::to_string(i) + ", 'marker-plaintext-" + std::to_string(i) + "', " +
                 std::to_string(4294967296LL + i) + ")");
  }
  exec(db, "COMMIT");
  exec(db, "DELETE FROM t WHERE id % 3 = 0");
  sqlite3_close(db);

  std::string bytes = readFile(path);
  EXPECT_EQ(bytes.find("marker-plaintext"), std::string::npos);
  EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos);
  EXPECT_EQ(bytes.size() % 4096, 0u);

  std::string plain = dir.file("plain.db");
  EXPECT_EQ(decodeIndependently(path, plain, kKey), 4096);  // SQLite's default for a new file
  EXPECT_EQ(plainQuery(plain, "SELECT count(*), sum(big) FROM t"), "2000|" + std::to_string(4294967296LL * 2000 + 3000 * 3001 / 2 - 3 * (1000 * 1001 / 2)) + "\n");
  EXPECT_EQ(plainQuery(plain, "PRAGMA integrity_check"), "ok\n");

  db = openWithKey(path, kKey);
  EXPECT_EQ(queryText(db, "SELECT name FROM t WHERE id = 2999"), "marker-plaintext-2999\n");
  sqlite3_close(db);
}

TEST(PageCodec, ChangedFixtureKeepsItsFormat) {
  TempDir dir;
  std::string copy = dir.file("gamedata.bin");
  copyFile(fixture("sqlite-aes128/gamedata.bin"), copy);
  sqlite3* db = openWithKey(copy, fixtureKey());
  exec(db, "INSERT INTO Fixture(id, name, big) VALUES(601, 'added-by-us', 4294967296)");
  exec(db, "UPDATE Fixture SET name = 'changed-by-us' WHERE id = 7");
  exec(db, "DELETE FROM Fixture WHERE id = 600");
  sqlite3_close(db);
  EXPECT_EQ(readFile(copy).find("-by-us"), std::string::npos);

  std::string plain = dir.file("plain.db");
  EXPECT_EQ(decodeIndependently(copy, plain, fixtureKey()), 1024);
  EXPECT_EQ(plainQuery(plain, "SELECT count(*), sum(big) FROM Fixture"),
            "600|" + std::to_string(1030816233782LL - 4294967512LL + 4294967296LL) + "\n");
  EXPECT_EQ(plainQuery(plain, "SELECT name FROM Fixture WHERE id IN (7, 601) ORDER BY id"),
            "changed-by-us\nadded-by-us\n");
  EXPECT_EQ(plainQuery(plain, "PRAGMA integrity_check"), "ok\n");
}

TEST(PageCodec, FindsEveryPageSizeByItself) {
  for (int size : {512, 1024, 8192, 65536}) {
    TempDir dir;
    std::string path = dir.file("sized.bin");
    sqlite3* db = openWithKey(path, kKey);
    exec(db, "PRAGMA page_size=" + std::to_string(size));
    exec(db, "CREATE TABLE t(x TEXT)");
    exec(db, "INSERT INTO t VALUES('" + std::string(3000, 'q') + "')");
    sqlite3_close(db);

    db = openWithKey(path, kKey);
    EXPECT_EQ(queryText(db, "SELECT length(x) FROM t"), "3000\n");
    EXPECT_EQ(queryText(db, "PRAGMA page_size"), std::to_string(size) + "\n");
    sqlite3_close(db);
    std::string plain = dir.file("plain.db");
    EXPECT_EQ(decodeIndependently(path, plain, kKey), size);
    EXPECT_EQ(plainQuery(plain, "SELECT length(x) FROM t"), "3000\n");
  }
}

TEST(PageCodec, JournalIsEncipheredAndAHotJournalRollsBack) {
  TempDir dir;
  std::string path = dir.file("j.bin");
  sqlite3* db = openWithKey(path, kKey);
  exec(db, "PRAGMA cache_size=2");
  exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
  exec(db, "BEGIN");
  for (int i = 0; i < 400; ++i) exec(db, "INSERT INTO t(v) VALUES('original-value-" + std::to_string(i) + "')");
  exec(db, "COMMIT");

  exec(db, "BEGIN");
  exec(db, "UPDATE t SET v = 'changed-value'");
  // Mid-transaction: pages of the database have been spilled, their originals are in the journal.
  std::string journal = readFile(path + "-journal");
  ASSERT_GT(journal.size(), 4096u);
  EXPECT_EQ(journal.find("original-value"), std::string::npos);
  EXPECT_EQ(readFile(path).find("changed-value"), std::string::npos);
  // A crash now: copy the database and its hot journal.
  copyFile(path, dir.file("crash.bin"));
  copyFile(path + "-journal", dir.file("crash.bin-journal"));
  copyFile(path, dir.file("crash2.bin"));
  copyFile(path + "-journal", dir.file("crash2.bin-journal"));
  exec(db, "ROLLBACK");
  EXPECT_EQ(queryText(db, "SELECT count(*) FROM t WHERE v LIKE 'original-value-%'"), "400\n");
  sqlite3_close(db);

  sqlite3* crashed = openWithKey(dir.file("crash.bin"), kKey);
  EXPECT_EQ(queryText(crashed, "SELECT count(*) FROM t WHERE v LIKE 'original-value-%'"), "400\n");
  EXPECT_EQ(queryText(crashed, "PRAGMA integrity_check"), "ok\n");
  sqlite3_close(crashed);

  // The same crash opened under a wrong key first: the hot journal is neither played back with
  // garbage nor thrown away, so the right key still rolls it back.
  std::string journalBefore = readFile(dir.file("crash2.bin-journal"));
  std::string fileBefore = readFile(dir.file("crash2.bin"));
  sqlite3* wrong = openWithKey(dir.file("crash2.bin"), "Xm7#kQ2pX9!rT4wZ8@nL3cB6^hF1jD5sG0aY7eU");
  int rc = SQLITE_OK;
  queryText(wrong, "SELECT count(*) FROM t", &rc);
  EXPECT_EQ(rc, SQLITE_NOTADB);
  EXPECT_STREQ(sqlite3_errmsg(wrong), "file is not a database");
  sqlite3_close(wrong);
  EXPECT_TRUE(readFile(dir.file("crash2.bin-journal")) == journalBefore);
  EXPECT_TRUE(readFile(dir.file("crash2.bin")) == fileBefore);
  crashed = openWithKey(dir.file("crash2.bin"), kKey);
  EXPECT_EQ(queryText(crashed, "SELECT count(*) FROM t WHERE v LIKE 'original-value-%'"), "400\n");
  EXPECT_EQ(queryText(crashed, "PRAGMA integrity_check"), "ok\n");
  sqlite3_close(crashed);
}

TEST(PageCodec, VacuumKeepsThePageSize) {
  TempDir dir;
  std::string path = dir.file("v.bin");
  sqlite3* db = openWithKey(path, kKey);
  exec(db, "CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)");
  exec(db, "BEGIN");
  for (int i = 0; i < 500; ++i) exec(db, "INSERT INTO t(v) VALUES('vacuumed-" + std::to_string(i) + "')");
  exec(db, "COMMIT");
  exec(db, "DELETE FROM t WHERE id % 2 = 0");
  // Regrouping pages into another size is refused; the database stays as it was.
  char* error = nullptr;
  EXPECT_NE(sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, &error), SQLITE_OK);
  EXPECT_STREQ(error, "the page size of an enciphered database cannot be changed");
  sqlite3_free(error);
  exec(db, "PRAGMA page_size=4096");
  exec(db, "VACUUM");
  EXPECT_EQ(queryText(db, "SELECT count(*) FROM t"), "250\n");
  sqlite3_close(db);
  EXPECT_EQ(readFile(path).find("vacuumed-"), std::string::npos);
  std::string plain = dir.file("plain.db");
  EXPECT_EQ(decodeIndependently(path, plain, kKey), 4096);
  EXPECT_EQ(plainQuery(plain, "SELECT count(*) FROM t"), "250\n");
  EXPECT_EQ(plainQuery(plain, "PRAGMA integrity_check"), "ok\n");
}

TEST(PageCodec, RefusesWalAndKeepsTemporaryFilesEnciphered) {
  TempDir dir;
  std::string path = dir.file("w.bin");
  sqlite3* db = openWithKey(path, kKey);
  exec(db, "CREATE TABLE t(x)");
  EXPECT_NE(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_EQ(queryText(db, "PRAGMA journal_mode"), "delete\n");
  // Statement journals and sorts may spill to temporary files; they still work.
  exec(db, "PRAGMA temp_store=FILE");
  exec(db, "PRAGMA cache_size=2");
  exec(db, "BEGIN");
  for (int i = 0; i < 2000; ++i) exec(db, "INSERT INTO t VALUES(" + std::to_string(i) + ")");
  exec(db, "CREATE TEMP TABLE s AS SELECT x, randomblob(200) AS b FROM t");
  exec(db, "UPDATE t SET x = x + 1");
  exec(db, "COMMIT");
  EXPECT_EQ(queryText(db, "SELECT count(*), sum(x) FROM (SELECT x FROM t ORDER BY x DESC)"), "2000|2001000\n");
  EXPECT_EQ(queryText(db, "SELECT count(*) FROM s"), "2000\n");
  sqlite3_close(db);
}

TEST(PageCodec, PlainFilesStayPlain) {
  TempDir dir;
  std::string path = dir.file("plain.db");
  sqlite3* db = openWithKey(path, nullptr);
  exec(db, "CREATE TABLE t(x TEXT)");
  exec(db, "INSERT INTO t VALUES('visible')");
  sqlite3_close(db);
  EXPECT_EQ(plainQuery(path, "SELECT x FROM t"), "visible\n");
}

TEST(PageCodec, KeyDerivationIsTheFixtureFormat) {
  unsigned char key[16];
  velmor::storage::PageCipher::deriveFileKey(fixtureKey(), 40, key);
  std::string raw = readFile(fixture("sqlite-aes128/goods.bin"));
  velmor::storage::PageCipher cipher(key);
  unsigned char plain[1024];
  ASSERT_TRUE(cipher.decryptPage(1, reinterpret_cast<const unsigned char*>(raw.data()), plain, 1024));
  EXPECT_EQ(std::memcmp(plain, "SQLite format 3", 16), 0);
  // Any run of blocks deciphers on its own.
  unsigned char part[32];
  ASSERT_TRUE(cipher.decryptBlocks(1, 1, reinterpret_cast<const unsigned char*>(raw.data()),
                                   reinterpret_cast<const unsigned char*>(raw.data()) + 16, part, 2));
  EXPECT_EQ(std::memcmp(part, plain + 16, 32), 0);
  // Round trip of page 2 under its own key.
  unsigned char again[1024], back[1024];
  ASSERT_TRUE(cipher.decryptPage(2, reinterpret_cast<const unsigned char*>(raw.data()) + 1024, plain, 1024));
  ASSERT_TRUE(cipher.encryptPage(2, plain, again, 1024));
  EXPECT_EQ(std::memcmp(again, raw.data() + 1024, 1024), 0);
  ASSERT_TRUE(cipher.decryptPage(2, again, back, 1024));
  EXPECT_EQ(std::memcmp(back, plain, 1024), 0);
}

// The layer's own file methods, as SQLite calls them, on an enciphered database of 1024-byte
// pages.
class PageCodecFile : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = m_dir.file("pages.db");
    m_db = openWithKey(m_path, kKey);
    exec(m_db, "PRAGMA page_size = 1024");
    exec(m_db, "CREATE TABLE t(x)");
    exec(m_db, "INSERT INTO t VALUES(randomblob(3000))");
    ASSERT_EQ(sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &m_file), SQLITE_OK);
    ASSERT_NE(m_file, nullptr);
    sqlite3_int64 size = 0;
    ASSERT_EQ(m_file->pMethods->xFileSize(m_file, &size), SQLITE_OK);
    m_pages = static_cast<int>(size / 1024);
    ASSERT_GE(m_pages, 4);
  }
  void TearDown() override { sqlite3_close(m_db); }

  TempDir m_dir;
  std::string m_path;
  sqlite3* m_db = nullptr;
  sqlite3_file* m_file = nullptr;
  int m_pages = 0;
};

TEST_F(PageCodecFile, PageOneOfAnotherSizeThanItsHeaderIsRefused) {
  std::vector<unsigned char> page(1024);
  ASSERT_EQ(m_file->pMethods->xRead(m_file, page.data(), 1024, 0), SQLITE_OK);
  ASSERT_EQ(std::memcmp(page.data(), "SQLite format 3", 16), 0);
  const std::string before = readFile(m_path);
  std::vector<unsigned char> larger(2048, 0);
  std::memcpy(larger.data(), page.data(), 1024);  // its header still says 1024
  EXPECT_EQ(m_file->pMethods->xWrite(m_file, larger.data(), 2048, 0), SQLITE_IOERR_WRITE);
  std::vector<unsigned char> smaller(page.begin(), page.begin() + 512);
  EXPECT_EQ(m_file->pMethods->xWrite(m_file, smaller.data(), 512, 0), SQLITE_IOERR_WRITE) << "header says 1024";
  EXPECT_EQ(readFile(m_path), before) << "nothing written";
  EXPECT_EQ(m_file->pMethods->xWrite(m_file, page.data(), 1024, 0), SQLITE_OK) << "the header's size is taken";
}

// A main file that ends inside a page (and inside a cipher block) reads as zeros past its end,
// whatever the buffer held before.
TEST_F(PageCodecFile, ShortReadAtTheEndGivesZerosNeverStaleBytes) {
  for (int partial : {0, 16, 40}) {
    SCOPED_TRACE(partial);
    ASSERT_EQ(m_file->pMethods->xTruncate(m_file, static_cast<sqlite3_int64>(m_pages) * 1024), SQLITE_OK);
    if (partial > 0) {
      std::string tail(static_cast<size_t>(partial), '\x5a');
      std::FILE* out = std::fopen(m_path.c_str(), "ab");
      ASSERT_NE(out, nullptr);
      std::fwrite(tail.data(), 1, tail.size(), out);
      std::fclose(out);
    }
    std::vector<unsigned char> buffer(1024, 0xAA);
    const sqlite3_int64 offset = static_cast<sqlite3_int64>(m_pages) * 1024;
    EXPECT_EQ(m_file->pMethods->xRead(m_file, buffer.data(), 1024, offset), SQLITE_IOERR_SHORT_READ);
    const size_t whole = static_cast<size_t>(partial) / 16 * 16;  // deciphered blocks
    for (size_t i = whole; i < buffer.size(); ++i) {
      ASSERT_EQ(buffer[i], 0) << "byte " << i;
    }
    std::vector<unsigned char> range(100, 0xAA);  // a read of less than a page
    EXPECT_EQ(m_file->pMethods->xRead(m_file, range.data(), 100, offset + 924), SQLITE_IOERR_SHORT_READ);
    for (size_t i = 0; i < range.size(); ++i) ASSERT_EQ(range[i], 0) << "range byte " << i;
  }
}

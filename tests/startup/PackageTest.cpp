// The Lua module "encrypt", the script data package (getPbData) and script packages
// (loadpackage), on real LuaJIT with crafted packages, damaged ones included.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "Classes/App/Cipher/CEncrypt.h"
#include "Classes/App/Cipher/LuaEncrypt.h"
#include "Classes/App/Cipher/RC4Encrypt.h"
#include "Classes/App/Startup/ScriptPackage.h"
#include "StartupTestUtil.h"

namespace {

using startup::TempDir;

// Writes the low byte first whatever the byte order of the machine: 1000, which is 0x3e8, becomes
// e8 03 00 00.
std::string le32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>((v >> (8 * i)) & 0xff);
  return s;
}

// A record has no terminator and no padding, so the length field alone tells where the data ends
// and the next record starts. For "hero" and "abc" the bytes after _END_ are 03 00 00 00 and then
// abc.
std::string pbRecord(const std::string& name, const std::string& data) {
  return "_KESTRO_VELMOR_PB_START_" + name + "_END_" + le32(static_cast<uint32_t>(data.size())) +
         data;
}

// Encrypt uses the current key setting, the same one the reading side takes, so packages made here
// can be read back. The length is passed on to the string because the cipher text may contain zero
// bytes.
std::string encipher(const std::string& plain) {
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> c(RC4Encrypt::Encrypt(
      reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), length));
  return std::string(reinterpret_cast<char*>(c.get()), length);
}

class LuaState {
 public:
  LuaState() : m_L(luaL_newstate()) {
    luaL_openlibs(m_L);
    // The module is opened by a direct call, and whatever that leaves on the stack is dropped so
    // that a test begins with an empty one.
    luaopen_encrypt(m_L);
    lua_settop(m_L, 0);
  }
  ~LuaState() { lua_close(m_L); }
  lua_State* get() const { return m_L; }
  // Runs the chunk and returns its results as text ("nil", numbers, strings as <...>).
  std::string run(const std::string& chunk) {
    // Starting from an empty stack makes the results exactly the entries 1 to top. A chunk that
    // returns nothing therefore gives "", which the tests tell apart from an explicit "nil".
    lua_settop(m_L, 0);
    if (luaL_loadstring(m_L, chunk.c_str()) != 0 || lua_pcall(m_L, 0, LUA_MULTRET, 0) != 0) {
      // The message is copied before the stack is cleared, because Lua owns the text and may free
      // it once it is popped.
      std::string e = lua_tostring(m_L, -1);
      lua_settop(m_L, 0);
      return "error: " + e;
    }
    std::string out;
    for (int i = 1; i <= lua_gettop(m_L); ++i) {
      if (i > 1) out += ",";
      // lua_type is compared here because lua_isnumber also accepts text that looks like a number.
      // With the brackets, the string "3" shows as <3> and the number as 3.
      if (lua_isnil(m_L, i))
        out += "nil";
      else if (lua_type(m_L, i) == LUA_TNUMBER)
        out += std::to_string(static_cast<long long>(lua_tonumber(m_L, i)));
      else if (lua_type(m_L, i) == LUA_TSTRING) {
        size_t n = 0;
        // Taking the length from Lua keeps zero bytes that a plain C string would cut off.
        const char* s = lua_tolstring(m_L, i, &n);
        out += "<" + std::string(s, n) + ">";
      } else
        out += luaL_typename(m_L, i);
    }
    lua_settop(m_L, 0);
    return out;
  }

 private:
  lua_State* m_L;
};

class ScriptDataPackage : public testing::Test {
 protected:
  // The parsed package is kept outside the fixture and would answer for the next test as well, so
  // it is purged on both sides.
  void SetUp() override { CEncrypt::purgePbData(); }
  void TearDown() override { CEncrypt::purgePbData(); }
  std::string writePackage(const std::string& name, const std::string& plain) {
    const std::string path = m_dir.path() + "/" + name;
    startup::writeFile(path, encipher(plain));
    return path;
  }
  TempDir m_dir;
  LuaState m_lua;
};

TEST_F(ScriptDataPackage, AnswersEntriesWithTheirBytesAndLength) {
  // 256 bytes is the smallest size that needs the second byte of the length field, and the loop
  // puts each byte value in once, zero included.
  std::string big(256, '\0');
  for (int i = 0; i < 256; ++i) big[i] = static_cast<char>(i);
  const std::string path = writePackage(
      "data.pb", pbRecord("hero", "abc") + pbRecord("big", big) + pbRecord("hero", "second") +
                     pbRecord("empty", ""));
  LuaState& lua = m_lua;
  const std::string call = "return encrypt.getPbData('" + path + "', ";
  EXPECT_EQ(lua.run(call + "'hero')"), "<abc>,3") << "a second record of the same name is ignored";
  // A present but empty entry and an unknown one both report length 0; the empty string against
  // nil is what tells them apart.
  EXPECT_EQ(lua.run(call + "'empty')"), "<>,0");
  EXPECT_EQ(lua.run(call + "'nobody')"), "nil,0");
  // 256 data bytes (length bytes 00 01 00 00), zero bytes included.
  lua_settop(lua.get(), 0);
  // The results go into the globals d and n, which outlive this chunk, so the next one can inspect
  // them. Lua counts from 1, so byte(1) is 0 and byte(256) is 255.
  lua.run("d, n = encrypt.getPbData('" + path + "', 'big')");
  EXPECT_EQ(lua.run("return n, #d, d:byte(1), d:byte(2), d:byte(256)"), "256,256,0,1,255");
}

// Once a package has been parsed, the path argument no longer matters until purgePbData is called,
// so the second file is not consulted.
TEST_F(ScriptDataPackage, TheFirstParsedPackageAnswersForEveryPath) {
  const std::string first = writePackage("first.pb", pbRecord("a", "from first"));
  const std::string second = writePackage("second.pb", pbRecord("a", "from second"));
  EXPECT_EQ(m_lua.run("return encrypt.getPbData('" + first + "', 'a')"), "<from first>,10");
  EXPECT_EQ(m_lua.run("return encrypt.getPbData('" + second + "', 'a')"), "<from first>,10");
}

TEST_F(ScriptDataPackage, AnUnreadablePackageGivesNoValueAndIsRetried) {
  const std::string path = m_dir.path() + "/later.pb";
  LogCapture log;
  testing::internal::CaptureStdout();
  // The failure returns no value at all, not nil. It must not count as a parsed package either, or
  // the same path could not succeed below once the file exists.
  EXPECT_EQ(m_lua.run("return encrypt.getPbData('" + path + "', 'a')"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "解密失败!\n");
  EXPECT_TRUE(log.contains("打开失败,解密失败"));
  startup::writeFile(path, encipher(pbRecord("a", "now")));
  EXPECT_EQ(m_lua.run("return encrypt.getPbData('" + path + "', 'a')"), "<now>,3");
}

TEST_F(ScriptDataPackage, DamagedRecordsAreRefusedWithoutReadingPastTheText) {
  const std::string good = pbRecord("good", "fine");
  struct Case {
    const char* what;
    std::string tail;
  };
  // Each tail breaks off or lies at a later point of the record. The stated lengths exceed what
  // follows them: 1000 with 3 bytes left, 0xffffffff, which is -1 if read as signed, with 2 left,
  // and in the last case 5 with 4 left.
  const Case cases[] = {
      {"start marker cut", std::string("_KESTRO_VELMOR_PB_ST")},
      {"marker only", std::string("_KESTRO_VELMOR_PB_START_")},
      {"name without end marker", std::string("_KESTRO_VELMOR_PB_START_broken-name")},
      {"length cut", std::string("_KESTRO_VELMOR_PB_START_x_END_") + std::string(2, '\x01')},
      {"length past the end", std::string("_KESTRO_VELMOR_PB_START_x_END_") + le32(1000) + "abc"},
      {"huge length", std::string("_KESTRO_VELMOR_PB_START_x_END_") + le32(0xffffffffu) + "ab"},
      {"data cut by one", pbRecord("x", "12345").substr(0, pbRecord("x", "12345").size() - 1)},
  };
  for (const Case& c : cases) {
    // Without this the first case's package would go on answering, and the later tails would never
    // be parsed.
    CEncrypt::purgePbData();
    const std::string path = writePackage("damaged.pb", good + c.tail);
    LogCapture log;
    // The sound record stands before the damage and must survive it, while the damaged one is
    // dropped whole and not returned shortened.
    EXPECT_EQ(m_lua.run("return encrypt.getPbData('" + path + "', 'good')"), "<fine>,4") << c.what;
    EXPECT_EQ(m_lua.run("return encrypt.getPbData('" + path + "', 'x')"), "nil,0") << c.what;
  }
}

TEST_F(ScriptDataPackage, ModuleFunctionsAndArgumentChecks) {
  // With arguments the function returns the last of them, without any it returns nil.
  EXPECT_EQ(m_lua.run("return encrypt.deleteMemory()"), "nil");
  EXPECT_EQ(m_lua.run("return encrypt.deleteMemory(1, 'last')"), "<last>");
  EXPECT_EQ(m_lua.run("return type(encrypt.encrypt), type(encrypt.decrypt)"),
            "<function>,<function>");
  EXPECT_NE(m_lua.run("return encrypt.getPbData({}, 'a')").find("bad argument #1"),
            std::string::npos);
  EXPECT_NE(m_lua.run("return encrypt.decrypt()").find("bad argument #1"), std::string::npos);

  // encrypt/decrypt through Lua; a number is accepted as a text argument.
  const std::string src = m_dir.path() + "/12";
  // The explicit length 3 keeps the zero byte, at which a plain C string would end.
  startup::writeFile(src, std::string("a\0b", 3));
  const std::string target = m_dir.path() + "/out.bin";
  // On success encrypt returns the target path; decrypt takes a path and returns the file's text.
  // When either fails it returns no value and prints its message to standard output.
  EXPECT_EQ(m_lua.run("return encrypt.encrypt(" + std::string("'") + m_dir.path() +
                      "/' .. 12, '" + target + "')"),
            "<" + target + ">");
  EXPECT_EQ(m_lua.run("return encrypt.decrypt('" + target + "')"), std::string("<a\0b>", 5));
  testing::internal::CaptureStdout();
  EXPECT_EQ(m_lua.run("return encrypt.decrypt('" + m_dir.path() + "/none')"), "");
  EXPECT_EQ(m_lua.run("return encrypt.encrypt('" + m_dir.path() + "/none', '" + target + "')"),
            "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "解密失败!\n加密失败!\n");
}

// Script packages.
std::string scriptRecord(const std::string& entry, const std::string& chunkName,
                         const std::string& chunk) {
  // The size covers the chunk alone, not the two names, which end in a zero byte each. For the
  // chunk "other = true" the record starts with 0c 00 00 00.
  return le32(static_cast<uint32_t>(chunk.size())) + entry + '\0' + chunkName + '\0' + chunk;
}

class ScriptPackageTest : public testing::Test {
 protected:
  // The index of entries is shared by the whole process, so entries of one test would otherwise be
  // found by the next.
  void SetUp() override { ScriptPackage::purge(); }
  void TearDown() override { ScriptPackage::purge(); }
  std::string writePackage(const std::string& plain, const std::string& name = "scripts.pkg") {
    const std::string path = m_dir.path() + "/" + name;
    startup::writeFile(path, encipher(plain));
    return path;
  }
  TempDir m_dir;
  LuaState m_lua;
};

TEST_F(ScriptPackageTest, LoadsIndexesAndRunsAnEntry) {
  const std::string path =
      writePackage("PKG1" + scriptRecord("main", "scripts/main.lua", "ran = (ran or 0) + 1") +
                   scriptRecord("other", "scripts/other.lua", "other = true") +
                   scriptRecord("fails", "scripts/fails.lua", "error('boom')"));
  LogCapture log;
  // Indexing covers the three records but runs just the named one: ran becomes 1 while other stays
  // nil.
  ScriptPackage::loadpackage(m_lua.get(), path.c_str(), "main");
  EXPECT_EQ(m_lua.run("return ran, other"), "1,nil");
  ASSERT_NE(ScriptPackage::findEntry("other"), nullptr);
  EXPECT_STREQ(ScriptPackage::findEntry("other")->chunkName, "scripts/other.lua");

  // Loading without an entry only indexes; an unknown entry runs nothing.
  ScriptPackage::loadpackage(m_lua.get(), path.c_str(), "nobody");
  EXPECT_EQ(m_lua.run("return ran"), "1");

  // A failing chunk is reported under its chunk name.
  ScriptPackage::loadpackage(m_lua.get(), path.c_str(), "fails");
  const int at = log.indexOfPrefix("[LUA ERROR]2 ");
  ASSERT_GE(at, 0);
  EXPECT_NE(log.lines()[at].find("scripts/fails.lua:1: boom"), std::string::npos);
  EXPECT_EQ(lua_gettop(m_lua.get()), 0);
}

// Loading a new path adds to the index, so both entries are there after the second call. Loading a
// path that was loaded before empties the index first and then reads that one file, so fromB is
// gone although its own package was not reloaded.
TEST_F(ScriptPackageTest, ReloadingAPathEmptiesTheWholeIndex) {
  const std::string a = writePackage("PKG1" + scriptRecord("fromA", "a", "x = 'a'"), "a.pkg");
  const std::string b = writePackage("PKG1" + scriptRecord("fromB", "b", "x = 'b'"), "b.pkg");
  ScriptPackage::loadpackage(m_lua.get(), a.c_str(), nullptr);
  ScriptPackage::loadpackage(m_lua.get(), b.c_str(), nullptr);
  EXPECT_NE(ScriptPackage::findEntry("fromA"), nullptr);
  EXPECT_NE(ScriptPackage::findEntry("fromB"), nullptr);
  ScriptPackage::loadpackage(m_lua.get(), a.c_str(), "fromA");
  EXPECT_NE(ScriptPackage::findEntry("fromA"), nullptr);
  EXPECT_EQ(ScriptPackage::findEntry("fromB"), nullptr);
  EXPECT_EQ(m_lua.run("return x"), "<a>");
}

TEST_F(ScriptPackageTest, DamagedRecordsAreNotIndexed) {
  const std::string good = scriptRecord("good", "good.lua", "good = true");
  const std::string longName(1023, 'n');
  struct Case {
    const char* what;
    std::string tail;
  };
  // The explicit lengths 11 and 8 keep the inner zero bytes of the literals. 0xfffffff0 is -16 as
  // a signed number, and 100 is more than the 5 bytes of "x = 1". In the last case the size 5 is
  // right, so the name of 1023 characters is the one reason to refuse.
  const Case cases[] = {
      {"size cut", std::string("\x05\x00", 2)},
      {"entry name without end", le32(3) + "entry"},
      {"chunk name without end", le32(3) + std::string("entry\0chunk", 11)},
      {"negative size", le32(0xfffffff0u) + std::string("bad\0bad\0", 8) + "x = 1"},
      {"size past the end", le32(100) + std::string("bad\0bad\0", 8) + "x = 1"},
      {"chunk name over 1022", le32(5) + "bad" + '\0' + longName + '\0' + "x = 1"},
  };
  for (const Case& c : cases) {
    ScriptPackage::purge();
    const std::string path = writePackage("PKG1" + good + c.tail);
    LogCapture log;
    ScriptPackage::loadpackage(m_lua.get(), path.c_str(), "bad");
    // Indexing keeps the records before the damage. The damaged one is asked for by name, so x
    // staying nil shows that it did not run either.
    EXPECT_NE(ScriptPackage::findEntry("good"), nullptr) << c.what;
    EXPECT_EQ(ScriptPackage::findEntry("bad"), nullptr) << c.what;
    EXPECT_EQ(m_lua.run("return x"), "nil") << c.what;
  }
  // A chunk name of exactly 1022 characters is fine and names the chunk.
  ScriptPackage::purge();
  const std::string path = writePackage(
      "PKG1" + scriptRecord("edge", std::string(1022, 'c'), "error('edge')"));
  LogCapture log;
  ScriptPackage::loadpackage(m_lua.get(), path.c_str(), "edge");
  const int at = log.indexOfPrefix("[LUA ERROR]2 ");
  ASSERT_GE(at, 0);
  // Matching just the end of the long name lets the test hold even if the message shortens it at
  // the front.
  EXPECT_NE(log.lines()[at].find("cccc:1: edge"), std::string::npos) << log.lines()[at];
  // A package shorter than its preamble, and a missing one, index nothing.
  ScriptPackage::purge();
  // "PK" is 2 bytes, shorter than the 4 of "PKG1", so there is no room for a record.
  ScriptPackage::loadpackage(m_lua.get(), writePackage("PK").c_str(), "edge");
  ScriptPackage::loadpackage(m_lua.get(), (m_dir.path() + "/missing").c_str(), "edge");
  EXPECT_EQ(ScriptPackage::findEntry("edge"), nullptr);
}

TEST_F(ScriptPackageTest, AChunkThatDoesNotCompileRunsNothing) {
  const std::string path =
      writePackage("PKG1" + scriptRecord("broken", "broken.lua", "this is not lua"));
  LogCapture log;
  ScriptPackage::loadpackage(m_lua.get(), path.c_str(), "broken");
  // Unlike start.bin, a package entry that does not compile logs no error line; -1 means that no
  // line has the prefix. The stack must still end up empty, so the compile message may not be left
  // on it.
  EXPECT_EQ(log.indexOfPrefix("[LUA ERROR]"), -1);
  EXPECT_EQ(lua_gettop(m_lua.get()), 0);
}

}  // namespace

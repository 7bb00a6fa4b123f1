#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/mman.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Probe.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/files/XmlText.h"
#include "engine/log/Log.h"

namespace {

using engine::Dictionary;

class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::AutoreleasePool::getInstance()->clear(); }
  void TearDown() override { engine::AutoreleasePool::getInstance()->clear(); }
  Probe* probe(int value) {
    auto* p = new Probe(&deaths, value);
    p->autorelease();
    return p;
  }
  int valueAt(Dictionary* d, const std::string& key) {
    return static_cast<Probe*>(d->objectForKey(key))->value;
  }
  int deaths = 0;
};

TEST_F(DictionaryTest, StringKeysIterateInInsertionOrderAndReplaceInPlace) {
  Dictionary* d = Dictionary::create();
  for (const char* key : {"zeta", "alpha", "mid", "beta"}) d->setObject(probe(0), key);
  Probe* first = static_cast<Probe*>(d->objectForKey("alpha"));
  first->retain();
  d->setObject(probe(7), "alpha");  // replaces: the old value is released, the place kept
  EXPECT_EQ(first->retainCount(), 2u);  // our hold plus the pool's
  first->release();
  EXPECT_EQ(d->count(), 4u);
  EXPECT_EQ(valueAt(d, "alpha"), 7);
  EXPECT_EQ(d->stringKeys(), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
  d->removeObjectForKey("zeta");
  d->setObject(probe(0), "zeta");  // removed and added again: now last
  EXPECT_EQ(d->stringKeys(), (std::vector<std::string>{"alpha", "mid", "beta", "zeta"}));

  engine::Array* keys = d->allKeys();
  ASSERT_EQ(keys->count(), 4u);
  EXPECT_EQ(static_cast<engine::String*>(keys->objectAtIndex(0))->getString(), "alpha");
  EXPECT_EQ(static_cast<engine::String*>(keys->lastObject())->getString(), "zeta");
  EXPECT_EQ(d->keyType(), Dictionary::KeyType::String);
}

TEST_F(DictionaryTest, IntegerKeysIterateAscending) {
  Dictionary* d = Dictionary::create();
  for (int key : {30, -4, 1000, 0, 7}) d->setObject(probe(key), key);
  d->setObject(probe(8), 7);
  EXPECT_EQ(d->intKeys(), (std::vector<int>{-4, 0, 7, 30, 1000}));
  EXPECT_EQ(static_cast<Probe*>(d->objectForKey(7))->value, 8);
  EXPECT_EQ(d->objectForKey(8), nullptr);
  EXPECT_EQ(d->objectForKey("7"), nullptr);
  engine::Array* keys = d->allKeys();
  ASSERT_EQ(keys->count(), 5u);
  EXPECT_EQ(static_cast<engine::Integer*>(keys->objectAtIndex(0))->getValue(), -4);
  d->removeObjectForKey(-4);
  EXPECT_EQ(d->count(), 4u);
  EXPECT_EQ(d->keyType(), Dictionary::KeyType::Int);
}

TEST_F(DictionaryTest, ValuesAreRetainedAndReleasedOnceEach) {
  Dictionary* d = Dictionary::create();
  d->retain();
  d->setObject(probe(1), "a");
  d->setObject(probe(2), "b");
  d->setObject(probe(3), "c");
  Probe* same = probe(4);
  d->setObject(same, "d");
  d->setObject(same, "d");  // setting the value that is already there keeps it alive
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(same->retainCount(), 1u);
  d->setObject(probe(5), "a");
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 1);
  d->removeObjectForKey("b");
  d->removeObjectForKey("absent");
  EXPECT_EQ(deaths, 2);
  d->removeAllObjects();
  EXPECT_EQ(deaths, 5);
  EXPECT_EQ(d->count(), 0u);
  EXPECT_EQ(d->keyType(), Dictionary::KeyType::None);
  d->setObject(probe(6), 1);  // emptied: either key kind may be used again
  EXPECT_EQ(d->count(), 1u);
  d->release();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(deaths, 6);
}

TEST_F(DictionaryTest, ValueForKeyGivesTheStringOrAnEmptyOne) {
  Dictionary* d = Dictionary::create();
  d->setObject(engine::String::create("12"), "n");
  d->setObject(engine::Integer::create(5), "boxed");
  EXPECT_EQ(d->valueForKey("n")->intValue(), 12);
  EXPECT_EQ(d->valueForKey("n"), d->objectForKey("n"));
  const engine::String* absent = d->valueForKey("missing");
  ASSERT_NE(absent, nullptr);
  EXPECT_EQ(absent->length(), 0u);
  EXPECT_FALSE(absent->boolValue());
  EXPECT_EQ(d->valueForKey("boxed")->length(), 0u);
  Dictionary* byId = Dictionary::create();
  byId->setObject(engine::String::create("true"), 3);
  EXPECT_TRUE(byId->valueForKey(3)->boolValue());
  EXPECT_EQ(byId->valueForKey(4)->length(), 0u);
}

TEST_F(DictionaryTest, KeyKindsAreNotMixed) {
  int listener = engine::addLogListener([](const std::string&) {});
  engine::setLogToStderr(false);
  Dictionary* d = Dictionary::create();
  d->setObject(probe(1), "name");
  Probe* refused = probe(2);
  d->setObject(refused, 5);
  d->setObject(nullptr, "other");
  engine::setLogToStderr(true);
  engine::removeLogListener(listener);
  EXPECT_EQ(d->count(), 1u);
  EXPECT_EQ(refused->retainCount(), 1u);
  EXPECT_EQ(d->objectForKey("other"), nullptr);
}

TEST_F(DictionaryTest, ForEachMayChangeTheDictionary) {
  Dictionary* d = Dictionary::create();
  d->retain();
  for (int key = 1; key <= 4; ++key) d->setObject(probe(key * 10), key);
  std::vector<int> seenKeys;
  std::vector<int> seenValues;
  d->forEach([&](const engine::DictionaryKey& key, engine::Ref* object) {
    EXPECT_TRUE(key.isInt);
    seenKeys.push_back(key.intKey);
    d->removeObjectForKey(key.intKey);  // the object stays alive for this call
    engine::AutoreleasePool::getInstance()->clear();
    seenValues.push_back(static_cast<Probe*>(object)->value);
    if (key.intKey == 1) d->setObject(probe(99), 99);
  });
  EXPECT_EQ(seenKeys, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(seenValues, (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(d->intKeys(), (std::vector<int>{99}));
  EXPECT_EQ(deaths, 4);
  d->release();
}

TEST_F(DictionaryTest, ForEachKeepsTheDictionaryAliveWhenACallbackDropsIt) {
  Dictionary* d = Dictionary::create();
  d->setObject(probe(1), "a");
  d->setObject(probe(2), "b");
  int calls = 0;
  d->forEach([&](const engine::DictionaryKey&, engine::Ref*) {
    ++calls;
    engine::AutoreleasePool::getInstance()->clear();  // drains the dictionary's only hold
  });
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(deaths, 2);
}

TEST_F(DictionaryTest, CopyHoldsTheSameObjects) {
  Dictionary* d = Dictionary::create();
  d->setObject(probe(1), "b");
  d->setObject(probe(2), "a");
  Dictionary* copy = Dictionary::createWithDictionary(d);
  EXPECT_EQ(copy->stringKeys(), d->stringKeys());
  EXPECT_EQ(copy->objectForKey("a"), d->objectForKey("a"));
  copy->removeObjectForKey("a");
  EXPECT_NE(d->objectForKey("a"), nullptr);
}

// Property lists, read through the file utilities.
class PropertyListTest : public DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    char pattern[] = "/tmp/velmor-plist-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_dir = pattern;
    engine::FileUtils::getInstance()->purge();
  }
  void TearDown() override {
    engine::FileUtils::getInstance()->purge();
    std::string command = "rm -rf '" + m_dir + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    DictionaryTest::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    FILE* f = std::fopen((m_dir + "/" + name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string m_dir;
};

TEST_F(PropertyListTest, ReadsTheFixtureThroughSearchPaths) {
  engine::FileUtils::getInstance()->setPackageRoot(VELMOR_TEST_DIR);
  engine::FileUtils::getInstance()->setSearchPaths({"nowhere", "fixtures"});
  Dictionary* plist = Dictionary::createWithContentsOfFile("frames.plist");
  ASSERT_NE(plist, nullptr);
  EXPECT_EQ(plist->stringKeys(), (std::vector<std::string>{"frames", "metadata"}));
  auto* frames = dynamic_cast<Dictionary*>(plist->objectForKey("frames"));
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->stringKeys(), (std::vector<std::string>{"bomb10001.png", "bomb10002.png"}));
  auto* one = dynamic_cast<Dictionary*>(frames->objectForKey("bomb10001.png"));
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->valueForKey("frame")->getString(), "{{2,2},{80,64}}");
  EXPECT_TRUE(one->valueForKey("rotated")->boolValue());
  auto* two = dynamic_cast<Dictionary*>(frames->objectForKey("bomb10002.png"));
  ASSERT_NE(two, nullptr);
  EXPECT_FALSE(two->valueForKey("rotated")->boolValue());
  EXPECT_EQ(two->valueForKey("offset")->length(), 0u);

  auto* metadata = dynamic_cast<Dictionary*>(plist->objectForKey("metadata"));
  ASSERT_NE(metadata, nullptr);
  EXPECT_EQ(metadata->valueForKey("format")->intValue(), 2);
  EXPECT_FLOAT_EQ(metadata->valueForKey("scale")->floatValue(), 0.5f);
  auto* sizes = dynamic_cast<engine::Array*>(metadata->objectForKey("sizes"));
  ASSERT_NE(sizes, nullptr);
  ASSERT_EQ(sizes->count(), 3u);
  EXPECT_EQ(static_cast<engine::String*>(sizes->objectAtIndex(0))->intValue(), 512);
  EXPECT_EQ(static_cast<engine::String*>(sizes->objectAtIndex(1))->getString(), "256 & more");
  auto* empty = dynamic_cast<engine::Array*>(sizes->objectAtIndex(2));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->count(), 0u);
}

TEST_F(PropertyListTest, WrittenFileWithEveryValueKind) {
  write("all.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>s</key><string>中文 &lt;b&gt;</string>"
        "<key>i</key><integer>-42</integer>"
        "<key>r</key><real>3.25</real>"
        "<key>t</key><true/><key>f</key><false/>"
        "<key>empty</key><string></string>"
        "<key>list</key><array><dict><key>k</key><string>v</string></dict><true/></array>"
        "<key>nested</key><dict/>"
        "</dict></plist>");
  engine::FileUtils::getInstance()->setPackageRoot(m_dir);
  Dictionary* d = Dictionary::createWithContentsOfFile("all.plist");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->valueForKey("s")->getString(), "中文 <b>");
  EXPECT_EQ(d->valueForKey("i")->intValue(), -42);
  EXPECT_DOUBLE_EQ(d->valueForKey("r")->doubleValue(), 3.25);
  EXPECT_TRUE(d->valueForKey("t")->boolValue());
  EXPECT_FALSE(d->valueForKey("f")->boolValue());
  EXPECT_EQ(d->valueForKey("t")->intValue(), 1);
  ASSERT_NE(d->objectForKey("empty"), nullptr);
  EXPECT_EQ(d->valueForKey("empty")->length(), 0u);
  auto* list = dynamic_cast<engine::Array*>(d->objectForKey("list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2u);
  auto* inner = dynamic_cast<Dictionary*>(list->objectAtIndex(0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->valueForKey("k")->getString(), "v");
  auto* nested = dynamic_cast<Dictionary*>(d->objectForKey("nested"));
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->count(), 0u);
  // The result is autoreleased and owns its whole tree.
  d->retain();
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(d->retainCount(), 1u);
  EXPECT_EQ(inner->valueForKey("k")->getString(), "v");
  d->release();
}

TEST_F(PropertyListTest, BadFilesGiveNullAndALogLine) {
  write("broken.plist", "<plist><dict><key>a</key><string>x</dict></plist>");
  write("array.plist", "<plist><array><string>x</string></array></plist>");
  write("empty.plist", "");
  engine::FileUtils::getInstance()->setPackageRoot(m_dir);
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  engine::setLogToStderr(false);
  for (const char* name : {"broken.plist", "array.plist", "empty.plist", "missing.plist"}) {
    lines.clear();
    EXPECT_EQ(Dictionary::createWithContentsOfFile(name), nullptr) << name;
    EXPECT_FALSE(lines.empty()) << name;
  }
  engine::setLogToStderr(true);
  engine::removeLogListener(listener);
}

// Texts that end inside a UTF-8 sequence: cut two-, three- and four-byte sequences in a text, a
// key, an attribute and a tag.
std::vector<std::string> cutTexts() {
  std::vector<std::string> texts;
  for (const char* cut : {"\xC3", "\xE2\x82", "\xF0\x9F\x98"}) {
    for (const char* start : {"<plist><dict><key>a</key><string>", "<plist><dict><key>",
                              "<plist version=\"", "<plist><"}) {
      texts.push_back(std::string(start) + cut);
    }
  }
  return texts;
}

// Bytes placed at the very end of a readable mapping, before a page that may not be read: a read
// past them faults, also inside the XML library (which no sanitizer instruments).
class GuardedBytes {
 public:
  explicit GuardedBytes(const std::string& bytes) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    m_length = ((bytes.size() + page - 1) / page + 1) * page;
    m_base = static_cast<char*>(mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (m_base == MAP_FAILED) std::abort();
    char* guard = m_base + m_length - page;
    if (mprotect(guard, page, PROT_NONE) != 0) std::abort();
    m_bytes = guard - bytes.size();
    std::memcpy(m_bytes, bytes.data(), bytes.size());
  }
  ~GuardedBytes() { munmap(m_base, m_length); }
  const char* data() const { return m_bytes; }

 private:
  char* m_base = nullptr;
  size_t m_length = 0;
  char* m_bytes = nullptr;
};

// The parser steps over a whole UTF-8 sequence by its lead byte. Given a text with one zero
// byte after it, it reads past the end of a text cut inside a sequence; given the reader's text
// (the zero bytes of the longest sequence after it) it stops inside.
TEST(XmlParserText, CutSequencesStayInsideTheBuffer) {
  for (const std::string& text : cutTexts()) {
    GuardedBytes guarded(engine::xmlParserText(text.data(), text.size()));
    TiXmlDocument document;
    document.Parse(guarded.data(), nullptr, TIXML_ENCODING_UTF8);
    EXPECT_TRUE(document.Error()) << text;
  }
}

// Every reader hands TinyXML its file through the one padded form: bytes that end inside a
// sequence, right before a page that may not be read, parse to an error in each reader's
// encoding and are never read past.
TEST(XmlParserText, ThePaddedParseStaysInsideInEveryEncoding) {
  for (TiXmlEncoding encoding : {TIXML_ENCODING_UTF8, TIXML_ENCODING_LEGACY, TIXML_DEFAULT_ENCODING}) {
    for (const std::string& text : cutTexts()) {
      GuardedBytes guarded(text);
      TiXmlDocument document;
      EXPECT_FALSE(engine::parseXmlText(document, guarded.data(), text.size(), encoding)) << text;
    }
  }
}

// The library's XML readers, and the one place that calls the parser. A new reader is listed
// here and parses through engine::parseXmlText.
TEST(XmlParserText, EveryReaderParsesThroughThePaddedForm) {
  const std::set<std::string> readers = {
      "engine/base/PropertyListReader.cpp",     // property lists
      "engine/files/UserDefault.cpp",           // the settings store
      "Classes/App/Startup/uiResUtils.cpp",     // the resource configuration
      "Classes/Scene/Effect/ParticleEffect.cpp",  // particles/particles.xml
      "Classes/Scene/Effect/WeaponParticle.cpp",  // an emitter's own description file
  };
  const std::filesystem::path root = std::filesystem::path(VELMOR_TEST_DIR) / ".." / "..";
  std::set<std::string> documents;
  for (const char* folder : {"engine", "Classes", "platform", "host"}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string source = text.str();
      const std::string name = std::filesystem::relative(entry.path(), root).generic_string();
      if (name == "engine/files/XmlText.h") continue;
      for (const char* call : {".Parse(", "->Parse(", "LoadFile("}) {
        EXPECT_EQ(source.find(call), std::string::npos) << name << " calls " << call;
      }
      if (ext == ".cpp" && source.find("TiXmlDocument") != std::string::npos) documents.insert(name);
    }
  }
  for (const std::string& name : documents) {
    EXPECT_EQ(readers.count(name), 1u) << name << " makes a document and is no listed reader";
  }
  for (const std::string& name : readers) {
    std::ifstream in(root / name);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("parseXmlText("), std::string::npos) << name;
  }
}

TEST(XmlParserTextDeathTest, OneZeroByteIsNotEnough) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        const std::string text = cutTexts()[0];
        GuardedBytes guarded(text + '\0');
        TiXmlDocument document;
        document.Parse(guarded.data(), nullptr, TIXML_ENCODING_UTF8);
      },
      "");
}

// Property lists that end inside a UTF-8 sequence are refused; a whole sequence at the same
// place reads as before.
TEST_F(PropertyListTest, TextEndingInsideAUtf8SequenceIsRefused) {
  engine::FileUtils::getInstance()->setPackageRoot(m_dir);
  engine::setLogToStderr(false);
  int n = 0;
  for (const std::string& text : cutTexts()) {
    const std::string name = "cut" + std::to_string(n++) + ".plist";
    write(name, text);
    EXPECT_EQ(Dictionary::createWithContentsOfFile(name), nullptr) << text;
  }
  write("whole.plist", "<plist><dict><key>a</key><string>\xF0\x9F\x98\x80</string></dict></plist>");
  Dictionary* whole = Dictionary::createWithContentsOfFile("whole.plist");
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->valueForKey("a")->getString(), "\xF0\x9F\x98\x80");
  engine::setLogToStderr(true);
}

}  // namespace

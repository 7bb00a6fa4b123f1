// XXTEA string cipher against vectors of an independent implementation (same length-word
// convention), and the encrypted settings store over the engine's user-default store.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "Classes/App/Storage/UserDefaultExt.h"
#include "Classes/UE/Widget/xxtea/XXTEA.h"
#include "Classes/UE/Widget/xxtea/xxtea.h"
#include "DataTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"

using namespace datatest;

namespace {

// Checks the XXTEA cipher in three layers: the raw byte functions against stored vectors, the
// XXTEA class that works on Base64 text, and UserDefaultExt, which enciphers settings before the
// engine's UserDefault stores them. A setting's name serves as its cipher key, so tests can
// decipher a stored value themselves. Raw results are arrays the caller deletes, while strings
// from the XXTEA class go with the autorelease pool, which is cleared at the end of a test. The
// settings tests run on a store in a temporary directory.
struct Vector {
  std::string key, plain, cipher;
  size_t length;
};

// The vectors of fixtures/xxtea/vectors.json (flat objects of string and number fields).
std::vector<Vector> loadVectors() {
  std::string json = readFile(fixture("xxtea/vectors.json"));
  std::vector<Vector> out;
  // Expects the four fields in exactly this order and has no handling for escaped quotes. An
  // object that does not match is skipped without an error.
  std::regex object(
      R"re(\{\s*"key":\s*"([^"]*)",\s*"plain":\s*"([^"]*)",\s*"cipher_base64":\s*"([^"]*)",\s*"cipher_len":\s*(\d+)\s*\})re");
  for (auto it = std::sregex_iterator(json.begin(), json.end(), object); it != std::sregex_iterator(); ++it) {
    out.push_back({(*it)[1], (*it)[2], (*it)[3], static_cast<size_t>(std::stoul((*it)[4]))});
  }
  return out;
}

class ScopedSuffix {
 public:
  explicit ScopedSuffix(const char* suffix) { setenv("VELMOR_SETTINGS_SUFFIX", suffix, 1); }
  // Unsets the variable and does not bring back an earlier value, so these objects should not be
  // nested.
  ~ScopedSuffix() { unsetenv("VELMOR_SETTINGS_SUFFIX"); }
};

std::string encryptText(const std::string& plain, const std::string& key) {
  size_t length = 0;
  unsigned char* c = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), plain.size(),
                                   reinterpret_cast<const unsigned char*>(key.data()), key.size(), &length);
  // The cipher text is binary and may hold NUL bytes, so the length set by xxtea_encrypt has to be
  // used.
  std::string out = base64_encode(c, length);
  delete[] c;
  return out;
}

}  // namespace

TEST(XXTEA, MatchesTheIndependentVectors) {
  std::vector<Vector> vectors = loadVectors();
  // The exact count catches vectors that the pattern in loadVectors passed over.
  ASSERT_EQ(vectors.size(), 24u);
  for (const Vector& v : vectors) {
    EXPECT_EQ(encryptText(v.plain, v.key), v.cipher) << v.key << " / " << v.plain;
    std::string bytes = base64_decode(v.cipher);
    EXPECT_EQ(bytes.size(), v.length);
    size_t length = 0;
    unsigned char* plain = xxtea_decrypt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                         reinterpret_cast<const unsigned char*>(v.key.data()), v.key.size(), &length);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), length), v.plain);
    delete[] plain;
    // Under another key the independent cipher text gives no plaintext.
    std::string wrong = v.key;
    // Flips the lowest bit of the first character, for example "a" (0x61) to "`" (0x60): the
    // smallest change a key can have.
    wrong[0] = static_cast<char>(wrong[0] ^ 1);
    unsigned char* none = xxtea_decrypt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                        reinterpret_cast<const unsigned char*>(wrong.data()), wrong.size(), &length);
    EXPECT_EQ(none, nullptr) << v.key << " / " << v.plain;
    // length still held the size of the previous plain text, so 0 shows that a failed call resets
    // it.
    EXPECT_EQ(length, 0u);
    delete[] none;
  }
}

TEST(XXTEA, TextOperationsAppendTheSuffix) {
  // Five characters of "abcde" and eleven of the suffix make the sixteen bytes of the key.
  ScopedSuffix suffix("SUFFIXSUFFI");
  struct Case {
    const char* key;  // caller's key; "abcde" + suffix is the 16-byte key of the vectors
    const char* plain;
    const char* cipher;
  } cases[] = {{"abcde", "a", "ColuxffBI+c="},
               {"abcde", "abcd", "eC14n4fgYVU="},
               {"abcde", "abcde", "f0RyFbGgn97hABng"},
               {"0123456789abcdef", "a", "WyGLdHPu7LY="},  // 16 bytes: the suffix does not count
               {"a-very-long-key-over-16-bytes", "hello world", "0n/01Mjv2Cf0GHRDM1wZwg=="}};
  for (const Case& c : cases) {
    EXPECT_STREQ(XXTEA::XXTEA_encrypt(c.plain, c.key)->getCString(), c.cipher) << c.key << " " << c.plain;
    EXPECT_STREQ(XXTEA::XXTEA_decrypt(c.cipher, c.key)->getCString(), c.plain);
  }
  engine::AutoreleasePool::getInstance()->clear();
}

TEST(XXTEA, LengthsAndFailures) {
  // The text is padded to whole 4-byte words and one word for its length is added: "" gives 0 + 4,
  // "a" and "abcd" give 4 + 4, and "abcde" gives 8 + 4.
  struct Case {
    const char* plain;
    size_t cipherBytes;
  } cases[] = {{"", 4}, {"a", 8}, {"abcd", 8}, {"abcde", 12}};
  for (const Case& c : cases) {
    engine::String* cipher = XXTEA::XXTEA_encrypt(c.plain, "key");
    EXPECT_EQ(base64_decode(cipher->getString()).size(), c.cipherBytes) << c.plain;
    // Base64 writes 4 characters for each 3 bytes begun: 4 bytes give 8 characters, 8 give 12 and
    // 12 give 16.
    EXPECT_EQ(cipher->length(), (c.cipherBytes + 2) / 3 * 4);
    EXPECT_STREQ(XXTEA::XXTEA_decrypt(cipher->getCString(), "key")->getCString(), c.plain);
    // For the empty text the right key gives "" as well, so a wrong key could not be told from it.
    if (c.plain[0] != '\0') {
      EXPECT_STREQ(XXTEA::XXTEA_decrypt(cipher->getCString(), "other")->getCString(), "");
    }
  }
  EXPECT_STREQ(XXTEA::XXTEA_encrypt("", "key")->getCString(), "AAAAAA==");

  std::string cipher = XXTEA::XXTEA_encrypt("hello world", "key")->getString();
  std::string damaged = cipher;
  // Puts another valid Base64 letter in place, so the text still decodes and it is the deciphering
  // that fails.
  damaged[3] = damaged[3] == 'A' ? 'B' : 'A';
  EXPECT_STREQ(XXTEA::XXTEA_decrypt(damaged.c_str(), "key")->getCString(), "");
  // A line break ends the Base64 text.
  EXPECT_STREQ(XXTEA::XXTEA_decrypt((cipher.substr(0, 8) + "\n" + cipher.substr(8)).c_str(), "key")->getCString(), "");
  EXPECT_EQ(base64_decode("Zm9v\nYmFy"), "foo");
  EXPECT_EQ(base64_decode("Zm9vYg=="), "foob");
  // Missing padding is accepted: four characters give 3 bytes and the remaining three give 2.
  EXPECT_EQ(base64_decode("Zm9vYmE"), "fooba");
  // A single character carries 6 bits, too few for a byte.
  EXPECT_EQ(base64_decode("Z"), "");
  // An embedded NUL ends the text.
  EXPECT_STREQ(XXTEA::XXTEA_decrypt(XXTEA::XXTEA_encrypt(std::string("ab\0cd", 5).c_str(), "k")->getCString(), "k")->getCString(),
               "ab");
  LogCapture log;
  EXPECT_STREQ(XXTEA::XXTEA_decrypt("", "key")->getCString(), "");
  EXPECT_TRUE(log.contains("len < 1"));
  engine::AutoreleasePool::getInstance()->clear();
}

class UserDefaultExtTest : public testing::Test {
 protected:
  void SetUp() override {
    m_oldWritable = engine::FileUtils::getInstance()->getWritablePath();
    engine::FileUtils::getInstance()->setWritablePath(m_dir.path() + "/");
    // Dropped after the path has changed, so that the next getInstance makes a store in the
    // temporary directory.
    engine::UserDefault::destroyInstance();
  }
  void TearDown() override {
    // The store goes before the old path returns, so it never works with the real writable
    // directory.
    engine::UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->setWritablePath(m_oldWritable);
    engine::AutoreleasePool::getInstance()->clear();
  }
  // Reads the engine's store directly, past UserDefaultExt, and so returns the cipher text.
  std::string stored(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key, ""); }

  TempDir m_dir;
  std::string m_oldWritable;
};

TEST_F(UserDefaultExtTest, ValuesAreStoredEnciphered) {
  UserDefaultExt* s = UserDefaultExt::sharedUserDefault();
  s->setIntegerForKey("level", -12);
  // Three characters pad to 4 bytes, the length word makes 8, and Base64 turns those into 12.
  EXPECT_EQ(stored("level").size(), 12u);
  EXPECT_STREQ(XXTEA::XXTEA_decrypt(stored("level").c_str(), "level")->getCString(), "-12");
  EXPECT_EQ(s->getIntegerForKey("level", 5), -12);

  s->setDoubleForKey("ratio", 0.1);
  // Doubles are stored as text with six decimals, so smaller fractions are lost.
  EXPECT_STREQ(XXTEA::XXTEA_decrypt(stored("ratio").c_str(), "ratio")->getCString(), "0.100000");
  EXPECT_FLOAT_EQ(s->getFloatForKey("ratio"), 0.1f);
  EXPECT_DOUBLE_EQ(s->getDoubleForKey("ratio"), 0.1);
  s->setFloatForKey("f", 2.5f);
  EXPECT_FLOAT_EQ(s->getFloatForKey("f", 9.0f), 2.5f);
  // With six decimals this value takes 301 digits, a point and 6 more, 308 characters in all,
  // which a short fixed buffer could not hold.
  s->setDoubleForKey("huge", 1e300);
  EXPECT_DOUBLE_EQ(s->getDoubleForKey("huge"), 1e300);

  s->setBoolForKey("sound", false);
  // The default is the opposite of the stored value, so the answer cannot come from the default.
  EXPECT_FALSE(s->getBoolForKey("sound", true));
  s->setBoolForKey("sound", true);
  EXPECT_TRUE(s->getBoolForKey("sound"));

  s->setStringForKey("name", "");
  // Even an empty string has a non-empty cipher text, which lets the getter tell it from a missing
  // key and return "" and not the default.
  EXPECT_FALSE(stored("name").empty());
  EXPECT_EQ(s->getStringForKey("name", "default"), "");
  s->setStringForKey("name", "玩家 one");
  EXPECT_EQ(s->getStringForKey("name"), "玩家 one");

  s->setStringForKey("a", "same");
  s->setStringForKey("b", "same");
  // The names differ, and so do the cipher keys; equal values therefore do not look equal in the
  // store.
  EXPECT_NE(stored("a"), stored("b"));

  s->setIntegerForKey(nullptr, 3);  // does nothing
  EXPECT_EQ(s->getIntegerForKey(nullptr, 4), 4);
}

TEST_F(UserDefaultExtTest, DefaultsAndUndecipherableValues) {
  UserDefaultExt* s = UserDefaultExt::sharedUserDefault();
  EXPECT_EQ(s->getIntegerForKey("never", 7), 7);
  EXPECT_EQ(s->getStringForKey("never", "d"), "d");
  EXPECT_TRUE(s->getBoolForKey("never", true));
  // Written past UserDefaultExt, so the store holds a value that does not decipher.
  engine::UserDefault::getInstance()->setStringForKey("plain", "12");
  // The default is for missing keys only. A value that cannot be deciphered reads as empty text,
  // which gives 0, false or "".
  EXPECT_EQ(s->getIntegerForKey("plain", 7), 0);
  EXPECT_FALSE(s->getBoolForKey("plain", true));
  EXPECT_EQ(s->getStringForKey("plain", "d"), "");
  EXPECT_DOUBLE_EQ(s->getDoubleForKey("plain", 1.5), 0.0);
}

TEST_F(UserDefaultExtTest, FlushPersistsTheCipherText) {
  UserDefaultExt::sharedUserDefault()->setStringForKey("token", "top-secret-value");
  UserDefaultExt::sharedUserDefault()->flush();
  std::string file = readFile(engine::UserDefault::getFilePath());
  EXPECT_EQ(file.find("top-secret-value"), std::string::npos);
  // Only values are enciphered; the names of the settings stay readable in the file.
  EXPECT_NE(file.find("token"), std::string::npos);
  // Without this the value could come from memory; a new instance has to load it from the file.
  engine::UserDefault::destroyInstance();
  EXPECT_EQ(UserDefaultExt::sharedUserDefault()->getStringForKey("token"), "top-secret-value");
}

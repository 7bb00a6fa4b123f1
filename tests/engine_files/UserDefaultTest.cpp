#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/files/FileUtils.h"
#include "engine/files/UserDefault.h"
#include "engine/log/Log.h"

namespace {
// While set, renames onto a settings file fail (see rename below).
std::atomic<bool> g_failRenameOntoSettings{false};
}  // namespace

// The test program's rename: fails on request, otherwise the C library's.
extern "C" int rename(const char* from, const char* to) noexcept {
  const size_t length = std::strlen(to);
  const char* name = "UserDefault.xml";
  if (g_failRenameOntoSettings.load() && length >= std::strlen(name) &&
      std::strcmp(to + length - std::strlen(name), name) == 0) {
    errno = EACCES;
    return -1;
  }
  using Rename = int (*)(const char*, const char*);
  static Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  return real(from, to);
}

namespace {

using engine::UserDefault;

class UserDefaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(m_dir.path().empty());
    engine::FileUtils::getInstance()->purge();
    engine::FileUtils::getInstance()->setWritablePath(m_dir.path());
    UserDefault::destroyInstance();
    m_listener = engine::addLogListener([this](const std::string& l) { m_lines.push_back(l); });
  }
  void TearDown() override {
    engine::removeLogListener(m_listener);
    engine::setLogToStderr(true);
    UserDefault::destroyInstance();
    engine::FileUtils::getInstance()->purge();
  }
  // Forget memory; the next access reads the file again.
  UserDefault* reload() {
    UserDefault::destroyInstance();
    return UserDefault::getInstance();
  }
  std::vector<std::string> filesInDir() {
    std::vector<std::string> names;
    DIR* dir = opendir(m_dir.path().c_str());
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
    return names;
  }

  TempDir m_dir;
  int m_listener = 0;
  std::vector<std::string> m_lines;
};

TEST_F(UserDefaultTest, TypedValuesSurviveAFlushAndReload) {
  UserDefault* settings = UserDefault::getInstance();
  EXPECT_EQ(settings->getFilePath(), m_dir / "UserDefault.xml");
  settings->setIntegerForKey("int", -123456);
  settings->setBoolForKey("yes", true);
  settings->setBoolForKey("no", false);
  settings->setFloatForKey("float", 0.1f);
  settings->setDoubleForKey("double", 1.0 / 3.0);
  settings->setStringForKey("name", "player one");
  EXPECT_EQ(settings->getIntegerForKey("int"), -123456);  // readable before any flush
  EXPECT_FALSE(m_dir.exists("UserDefault.xml"));          // nothing written yet
  ASSERT_TRUE(settings->flush());
  ASSERT_TRUE(m_dir.exists("UserDefault.xml"));

  settings = reload();
  EXPECT_EQ(settings->getIntegerForKey("int", 7), -123456);
  EXPECT_TRUE(settings->getBoolForKey("yes", false));
  EXPECT_FALSE(settings->getBoolForKey("no", true));
  EXPECT_EQ(settings->getFloatForKey("float", 0), 0.1f);
  EXPECT_EQ(settings->getDoubleForKey("double", 0), 1.0 / 3.0);
  EXPECT_EQ(settings->getStringForKey("name", "x"), "player one");
}

TEST_F(UserDefaultTest, AbsentOrUnreadableValuesGiveTheDefault) {
  UserDefault* settings = UserDefault::getInstance();
  EXPECT_EQ(settings->getStringForKey("none", "fallback"), "fallback");
  EXPECT_EQ(settings->getStringForKey("none"), "");
  EXPECT_EQ(settings->getIntegerForKey("none", 5), 5);
  EXPECT_TRUE(settings->getBoolForKey("none", true));
  EXPECT_EQ(settings->getDoubleForKey("none", 2.5), 2.5);
  settings->setStringForKey("text", "abc");
  EXPECT_EQ(settings->getIntegerForKey("text", 9), 9);
  EXPECT_EQ(settings->getFloatForKey("text", 1.5f), 1.5f);
  EXPECT_TRUE(settings->getBoolForKey("text", true));
  settings->setStringForKey("one", "1");
  EXPECT_TRUE(settings->getBoolForKey("one", false));
  // An empty stored text is a value, not an absence.
  settings->setStringForKey("empty", "");
  EXPECT_EQ(settings->getStringForKey("empty", "fallback"), "");
}

class UserDefaultText : public UserDefaultTest,
                        public ::testing::WithParamInterface<std::string> {};

TEST_P(UserDefaultText, AnyTextRoundTripsAsKeyAndValue) {
  const std::string text = GetParam();
  UserDefault::getInstance()->setStringForKey("k", text);
  UserDefault::getInstance()->setStringForKey(text, "as key");
  ASSERT_TRUE(UserDefault::getInstance()->flush());
  UserDefault* settings = reload();
  EXPECT_EQ(settings->getStringForKey("k", "<absent>"), text);
  EXPECT_EQ(settings->getStringForKey(text, "<absent>"), "as key");
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UserDefaultText,
    ::testing::Values(std::string(""), std::string("  leading and trailing  "),
                      std::string("a\tb\nc\r\nd\re"), std::string("<tag attr=\"v\">&amp;</tag>"),
                      std::string("it's \"quoted\" & 'single'"), std::string("&#x41; &#65; &lt;"),
                      std::string("]]> <!-- --> <?pi?>"), std::string("中文设置 ünïcödé 😀"),
                      std::string("\x01\x02\x1f control"), std::string("\xff\xfe not utf-8 \x80"),
                      std::string("dGhpcyBpcyBiYXNlNjQ=\n"), std::string(5000, 'z')));

TEST_F(UserDefaultTest, FlushWithoutChangesWritesNothing) {
  UserDefault* settings = UserDefault::getInstance();
  EXPECT_TRUE(settings->flush());
  EXPECT_FALSE(m_dir.exists("UserDefault.xml"));
  settings->setStringForKey("a", "1");
  ASSERT_TRUE(settings->flush());
  ASSERT_TRUE(m_dir.write("UserDefault.xml", "marker"));
  settings->setStringForKey("a", "1");  // same value: not a change
  EXPECT_TRUE(settings->flush());
  EXPECT_EQ(m_dir.read("UserDefault.xml"), "marker");
}

TEST_F(UserDefaultTest, WritesLeaveOnlyTheSettingsFile) {
  UserDefault* settings = UserDefault::getInstance();
  for (int i = 0; i < 5; ++i) {
    settings->setIntegerForKey("round", i);
    ASSERT_TRUE(settings->flush());
  }
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"UserDefault.xml"});
  EXPECT_EQ(reload()->getIntegerForKey("round"), 4);
}

TEST_F(UserDefaultTest, StaleTemporaryFileNeverReplacesTheSettings) {
  UserDefault::getInstance()->setStringForKey("level", "12");
  ASSERT_TRUE(UserDefault::getInstance()->flush());
  // What a process killed in the middle of a write leaves behind.
  ASSERT_TRUE(m_dir.write("UserDefault.xml.tmp-a1b2c3",
                          "<?xml version=\"1.0\"?>\n<userDefault>\n  <entry key=\"lev"));
  UserDefault* settings = reload();
  EXPECT_EQ(settings->getStringForKey("level"), "12");
  settings->setStringForKey("coins", "5");
  ASSERT_TRUE(settings->flush());
  settings = reload();
  EXPECT_EQ(settings->getStringForKey("level"), "12");
  EXPECT_EQ(settings->getStringForKey("coins"), "5");
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"UserDefault.xml"});
}

TEST_F(UserDefaultTest, FailedWriteKeepsThePreviousFile) {
  UserDefault::getInstance()->setStringForKey("level", "12");
  ASSERT_TRUE(UserDefault::getInstance()->flush());
  const std::string before = m_dir.read("UserDefault.xml");

  // A file-size limit below the new contents makes the write fail part-way, as a full disk does.
  UserDefault* settings = reload();
  settings->setStringForKey("big", std::string(64 * 1024, 'b'));
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  struct rlimit limited = saved;
  limited.rlim_cur = 4096;
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  engine::setLogToStderr(false);
  bool written = settings->flush();
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  engine::setLogToStderr(true);

  EXPECT_FALSE(written);
  ASSERT_FALSE(m_lines.empty());
  EXPECT_NE(m_lines.back().find("settings not written"), std::string::npos) << m_lines.back();
  EXPECT_EQ(m_dir.read("UserDefault.xml"), before);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"UserDefault.xml"});
  // The change is still pending: a later flush writes it.
  EXPECT_EQ(settings->getStringForKey("big").size(), 64u * 1024);
  ASSERT_TRUE(settings->flush());
  EXPECT_EQ(reload()->getStringForKey("big").size(), 64u * 1024);
}

TEST_F(UserDefaultTest, FailedRenameKeepsThePreviousFile) {
  UserDefault::getInstance()->setStringForKey("level", "12");
  ASSERT_TRUE(UserDefault::getInstance()->flush());
  const std::string before = m_dir.read("UserDefault.xml");
  UserDefault* settings = reload();
  settings->setStringForKey("level", "13");
  engine::setLogToStderr(false);
  g_failRenameOntoSettings = true;
  bool written = settings->flush();
  g_failRenameOntoSettings = false;
  engine::setLogToStderr(true);
  EXPECT_FALSE(written);
  ASSERT_FALSE(m_lines.empty());
  EXPECT_NE(m_lines.back().find("rename failed"), std::string::npos) << m_lines.back();
  EXPECT_EQ(m_dir.read("UserDefault.xml"), before);
  EXPECT_EQ(filesInDir(), std::vector<std::string>{"UserDefault.xml"}) << "no temporary file left";
  ASSERT_TRUE(settings->flush()) << "the change is still pending";
  EXPECT_EQ(reload()->getStringForKey("level"), "13");
}

// Tabs and line breaks are written as character references: a conforming reader (libxml2 here)
// would turn them into spaces in an attribute otherwise.
TEST_F(UserDefaultTest, TabsAndLineBreaksComeBackWholeThroughAStandardXmlReader) {
  const std::string text = "a\tb\nc\r\nd\re\t";
  UserDefault::getInstance()->setStringForKey("k", text);
  ASSERT_TRUE(UserDefault::getInstance()->flush());
  EXPECT_EQ(reload()->getStringForKey("k"), text);
  const std::string command = "xmllint --xpath 'string(/userDefault/entry[@key=\"k\"]/@value)' '" +
                              (m_dir / "UserDefault.xml") + "'";
  FILE* reader = popen(command.c_str(), "r");
  ASSERT_NE(reader, nullptr);
  std::string read;
  char buffer[256];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, reader)) > 0;) read.append(buffer, n);
  ASSERT_EQ(pclose(reader), 0) << command;
  EXPECT_EQ(read, text + "\n");  // xmllint ends what it prints with a line break
}

TEST_F(UserDefaultTest, UnreadableFileIsKeptAsideNotOverwritten) {
  ASSERT_TRUE(m_dir.write("UserDefault.xml", "<userDefault><entry key=\"a\" value=\"1\""));
  engine::setLogToStderr(false);
  UserDefault* settings = UserDefault::getInstance();
  EXPECT_EQ(settings->getStringForKey("a", "default"), "default");
  engine::setLogToStderr(true);
  ASSERT_FALSE(m_lines.empty());
  settings->setStringForKey("b", "2");
  ASSERT_TRUE(settings->flush());
  EXPECT_EQ(m_dir.read("UserDefault.xml.bad"), "<userDefault><entry key=\"a\" value=\"1\"");
  EXPECT_EQ(reload()->getStringForKey("b"), "2");
}

TEST_F(UserDefaultTest, LoadsLazilyFromTheWritablePathOfFirstUse) {
  TempDir other;
  ASSERT_TRUE(other.write("UserDefault.xml",
                          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefault>\n"
                          "  <entry key=\"from\" value=\"other &amp; folder\"/>\n"
                          "</userDefault>\n"));
  UserDefault* settings = UserDefault::getInstance();  // not read yet
  engine::FileUtils::getInstance()->setWritablePath(other.path());
  EXPECT_EQ(settings->getStringForKey("from"), "other & folder");
}

}  // namespace

// Resource paths, the update folder, resolution profiles and the XML configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/App/Startup/uiResUtils.h"
#include "StartupTestUtil.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/files/FileUtils.h"

namespace {


class ResUtils : public testing::Test {
 protected:
  void SetUp() override {
    uiResUtils::purgeResUtils();
    engine::FileUtils::getInstance()->purge();
  }
  void TearDown() override {
    uiResUtils::purgeResUtils();
    engine::FileUtils::getInstance()->purge();
  }
  std::string fixture(const char* name) { return std::string(VELMOR_TEST_DIR) + "/fixtures/" + name; }
};

TEST_F(ResUtils, UpdatePathIsUnderTheWritablePath) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  EXPECT_EQ(uiResUtils::sharedResUtils()->getUpdatePath(), "update/");
  files->setWritablePath("/data/files/");
  EXPECT_EQ(uiResUtils::sharedResUtils()->getUpdatePath(), "/data/files/update/");
  files->setWritablePath("/data/files");
  EXPECT_EQ(uiResUtils::sharedResUtils()->getUpdatePath(), "/data/files/update/");
}

TEST_F(ResUtils, UpdateFolderGoesInFrontOnce) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setWritablePath("/w/");
  files->setSearchPaths({"assets", "more"});
  uiResUtils::sharedResUtils()->addSearchPaths();
  uiResUtils::sharedResUtils()->addSearchPaths();
  EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"/w/update/", "assets", "more"}));
}

TEST_F(ResUtils, AddSearchPathBuildsEntriesUnderTheLastOne) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setSearchPaths({"first/", "assets"});
  LogCapture log;
  uiResUtils* res = uiResUtils::sharedResUtils();
  res->addSearchPath("scripts", 0);
  EXPECT_EQ(files->getSearchPaths(),
            (std::vector<std::string>{"assets/scripts/", "first/", "assets"}));
  res->addSearchPath("/sdcard/x", 3);
  EXPECT_EQ(files->getSearchPaths(),
            (std::vector<std::string>{"assets/scripts/", "first/", "assets", "/sdcard/x/"}));
  res->addSearchPath("deep/", 1);  // under the last entry, which now ends with "/"
  EXPECT_EQ(files->getSearchPaths()[1], "/sdcard/x/deep/");
  std::vector<std::string> listed;
  for (const std::string& line : log.lines())
    if (line.rfind("searchPaths : ", 0) == 0) listed.push_back(line.substr(14));
  EXPECT_EQ(listed.size(), 3u + 4u + 5u);
  EXPECT_EQ(listed.back(), "/sdcard/x/");
  // Caller errors change nothing.
  res->addSearchPath("x", 9);
  files->setSearchPaths({});
  res->addSearchPath("relative", 0);
  EXPECT_TRUE(files->getSearchPaths().empty());
}

TEST_F(ResUtils, ProfileChoice) {
  LogCapture log;
  uiResUtils* res = uiResUtils::sharedResUtils();
  res->adjustPixelPath(960, 640);
  EXPECT_TRUE(log.contains(
      "screen fix: window size(960.000000, 640.000000), use config:(0.000000, 0.000000), "
      "scale=-10.000000"));
  EXPECT_FALSE(res->getPixelInfo().isDesignSize);

  ASSERT_TRUE(res->loadConfig(fixture("config.xml").c_str()));
  ASSERT_EQ(res->getPixelInfos().size(), 3u);
  EXPECT_EQ(res->getPixelInfos()[2].resFolder, "");
  struct Case {
    float w, h;
    float chosenW, chosenH, scale;
    const char* folder;
  };
  const Case cases[] = {
      {960, 640, 960, 640, 1, "sd"},            // exact match wins
      {1280, 720, 1280, 720, 1, "hd"},
      {1920, 1280, 960, 640, 2, "sd"},          // the first same-aspect profile replaces 1280x720
      {2880, 1920, 960, 640, 3, "sd"},          // 480x320 (scale 6) is no better than 3
      {1024, 768, 1280, 720, 0.8f, "hd"},       // no same aspect: the first within 0..2 stays
      {2560, 1440, 1280, 720, 2, "hd"},         // same aspect 16:9
  };
  for (const Case& c : cases) {
    res->adjustPixelPath(c.w, c.h);
    const PixelInfo info = res->getPixelInfo();
    EXPECT_EQ(info.width, c.chosenW) << c.w << "x" << c.h;
    EXPECT_EQ(info.height, c.chosenH) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(info.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(info.resFolder, c.folder) << c.w << "x" << c.h;
    EXPECT_EQ(info.isDesignSize, c.chosenW == 960 && c.chosenH == 640);
  }
}

TEST_F(ResUtils, ConfigurationValuesFromXml) {
  uiResUtils* res = uiResUtils::sharedResUtils();
  LogCapture log;
  ASSERT_TRUE(res->loadConfig(fixture("config.xml").c_str()));
  EXPECT_EQ(res->getPath("host"), "127.0.0.1");
  EXPECT_EQ(res->getPath("port"), "8000");
  EXPECT_EQ(res->getPath("channel"), "official");
  EXPECT_EQ(res->getPath("inner"), "text of inner");
  EXPECT_EQ(res->getPath("name"), "inner") << "a later attribute replaces an earlier one";
  EXPECT_EQ(res->getPath("width"), "") << "the profiles are not configuration values";
  EXPECT_EQ(res->getPath("never stored"), "");
  EXPECT_TRUE(log.contains("node value pixels"));
  EXPECT_TRUE(log.contains("xml attr host=127.0.0.1"));
  EXPECT_TRUE(log.contains("text value official"));

  engine::Dictionary* replacement = engine::Dictionary::create();
  replacement->setObject(engine::String::create("v"), "k");
  res->setGameConfig(replacement);
  EXPECT_EQ(res->getPath("k"), "v");
  EXPECT_EQ(res->getPath("host"), "");
}

TEST_F(ResUtils, UnparsableConfiguration) {
  startup::TempDir dir;
  startup::writeFile(dir.path() + "/bad.xml", "<config><unclosed></config>");
  LogCapture log;
  EXPECT_FALSE(uiResUtils::sharedResUtils()->loadConfig((dir.path() + "/bad.xml").c_str()));
  EXPECT_FALSE(uiResUtils::sharedResUtils()->loadConfig((dir.path() + "/none.xml").c_str()));
  EXPECT_EQ(log.indexOfPrefix("@@@@@@@@@@@@@@@@@@@@@@@@ Load xml failed"), log.indexOfPrefix("@@@@"));
  EXPECT_GE(log.indexOfPrefix("@@@@@@@@@@@@@@@@@@@@@@@@ Load xml failed"), 0);
  EXPECT_TRUE(uiResUtils::sharedResUtils()->getPixelInfos().empty());
}

// A profile without a size is skipped with a log line; a tiny profile for a huge window has a
// scale beyond any integer and is still compared.
TEST_F(ResUtils, ProfilesWithoutASizeAndTinyProfiles) {
  startup::TempDir dir;
  startup::writeFile(dir.path() + "/sizes.xml",
                     "<config><pixels>"
                     "<pixel width=\"0\" height=\"0\" res=\"zero\"/>"
                     "<pixel width=\"0\" height=\"640\" res=\"nowidth\"/>"
                     "<pixel width=\"960\" height=\"-640\" res=\"negative\"/>"
                     "<pixel width=\"1\" height=\"1\" res=\"tiny\"/>"
                     "</pixels></config>");
  uiResUtils* res = uiResUtils::sharedResUtils();
  ASSERT_TRUE(res->loadConfig((dir.path() + "/sizes.xml").c_str()));
  ASSERT_EQ(res->getPixelInfos().size(), 4u);
  struct Case {
    float w, h;
    float scale;
    const char* folder;
  };
  const Case cases[] = {
      {960, 640, -10, ""},        // only the tiny profile counts, and it is no good here
      {1, 1, 1, "tiny"},          // exact
      {3e38f, 3e38f, 3e38f, "tiny"},  // same aspect, scale far beyond int
      {0, 0, 0, "tiny"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    res->adjustPixelPath(c.w, c.h);
    const PixelInfo info = res->getPixelInfo();
    EXPECT_FLOAT_EQ(info.scale, c.scale) << c.w << "x" << c.h;
    EXPECT_EQ(info.resFolder, c.folder) << c.w << "x" << c.h;
    EXPECT_TRUE(log.hasLine("screen fix: profile (0.000000, 0.000000) skipped, its size is not positive"));
    EXPECT_TRUE(log.hasLine("screen fix: profile (0.000000, 640.000000) skipped, its size is not positive"));
    EXPECT_TRUE(log.hasLine("screen fix: profile (960.000000, -640.000000) skipped, its size is not positive"));
  }
}

// The parser steps over a whole UTF-8 sequence by its lead byte: a file that ends inside one
// is refused (XmlParserText in tests/engine_base shows that the parser stays inside the text).
TEST_F(ResUtils, ConfigurationEndingInsideAUtf8Sequence) {
  startup::TempDir dir;
  LogCapture log;
  int n = 0;
  for (const char* cut : {"\xC3", "\xE2\x82", "\xF0\x9F\x98"}) {
    for (const std::string& start : {std::string("<config>"), std::string("<config a=\""),
                                     std::string("<config><"), std::string("<!--")}) {
      const std::string path = dir.path() + "/cut" + std::to_string(n++) + ".xml";
      // The declaration makes the parser read the rest as UTF-8.
      startup::writeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + start + cut);
      EXPECT_FALSE(uiResUtils::sharedResUtils()->loadConfig(path.c_str())) << start << cut;
    }
  }
  EXPECT_EQ(log.countStartingWith("@@@@@@@@@@@@@@@@@@@@@@@@ Load xml failed"), n);
}

}  // namespace

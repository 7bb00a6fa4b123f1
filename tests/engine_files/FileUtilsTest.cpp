#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"

namespace {

using engine::FileUtils;

// Package layout: root/{a.txt, shared.txt, update/shared.txt, update/only-update.txt,
// res/sub/deep.txt, res/dir.txt/ (a folder)} and an outside folder with outside.txt.
class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files = FileUtils::getInstance();
    files->purge();
    root.mkdir("update");
    root.mkdir("res");
    root.mkdir("res/sub");
    root.mkdir("res/dir.txt");
    ASSERT_TRUE(root.write("a.txt", "root a"));
    ASSERT_TRUE(root.write("shared.txt", "packaged"));
    ASSERT_TRUE(root.write("update/shared.txt", "updated"));
    ASSERT_TRUE(root.write("update/only-update.txt", "u"));
    ASSERT_TRUE(root.write("res/sub/deep.txt", "deep"));
    ASSERT_TRUE(outside.write("outside.txt", "out"));
    files->setPackageRoot(root.path());
  }
  void TearDown() override {
    engine::setLogToStderr(true);
    files->purge();
  }

  FileUtils* files = nullptr;
  TempDir root;
  TempDir outside;
};

TEST_F(FileUtilsTest, SearchPathsAreKeptVerbatimInOrder) {
  std::vector<std::string> paths = {"update/", "res", "/abs/path//", "", "../x"};
  files->setSearchPaths(paths);
  EXPECT_EQ(files->getSearchPaths(), paths);
  files->addSearchPath("more/");
  paths.push_back("more/");
  EXPECT_EQ(files->getSearchPaths(), paths);
  files->setSearchPaths({});
  EXPECT_TRUE(files->getSearchPaths().empty());
}

struct LookupCase {
  const char* name;
  std::vector<std::string> searchPaths;  // "$OUT" stands for the outside folder
  std::string filename;
  std::string expected;  // "$ROOT"/"$OUT" prefixes; otherwise the name itself
};

class FullPathLookup : public FileUtilsTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(FullPathLookup, FindsTheFirstSearchPathHoldingTheFile) {
  const LookupCase& c = GetParam();
  auto expand = [&](std::string s) {
    if (s.rfind("$ROOT", 0) == 0) s = root.path() + s.substr(5);
    if (s.rfind("$OUT", 0) == 0) s = outside.path() + s.substr(4);
    return s;
  };
  std::vector<std::string> paths;
  for (const auto& p : c.searchPaths) paths.push_back(expand(p));
  files->setSearchPaths(paths);
  EXPECT_EQ(files->fullPathForFilename(expand(c.filename)), expand(c.expected)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FullPathLookup,
    ::testing::Values(
        LookupCase{"no search paths: the package root", {}, "a.txt", "$ROOT/a.txt"},
        LookupCase{"earlier search path wins", {"update/", ""}, "shared.txt",
                   "$ROOT/update/shared.txt"},
        LookupCase{"order decides", {"", "update/"}, "shared.txt", "$ROOT/shared.txt"},
        LookupCase{"falls through to a later path", {"update/", ""}, "a.txt", "$ROOT/a.txt"},
        LookupCase{"search path without slash", {"update"}, "only-update.txt",
                   "$ROOT/update/only-update.txt"},
        LookupCase{"sub folders in the name", {"res/"}, "sub/deep.txt", "$ROOT/res/sub/deep.txt"},
        LookupCase{"absolute search path", {"update/", "$OUT/"}, "outside.txt",
                   "$OUT/outside.txt"},
        LookupCase{"root not searched when paths are set", {"update/"}, "a.txt", "a.txt"},
        LookupCase{"missing file: the name unchanged", {"update/", ""}, "nope/none.png",
                   "nope/none.png"},
        LookupCase{"a folder is no file", {"res/"}, "dir.txt", "dir.txt"},
        LookupCase{"absolute name as given", {"update/"}, "$ROOT/a.txt", "$ROOT/a.txt"},
        LookupCase{"absolute name as given even when missing", {}, "/no/such/file",
                   "/no/such/file"},
        LookupCase{"empty name", {""}, "", ""}));

TEST_F(FileUtilsTest, IsFileExistFollowsTheLookup) {
  files->setSearchPaths({"update/"});
  EXPECT_TRUE(files->isFileExist("only-update.txt"));
  EXPECT_FALSE(files->isFileExist("a.txt"));
  EXPECT_TRUE(files->isFileExist(root / "a.txt"));
  EXPECT_FALSE(files->isFileExist(root / "res"));
  EXPECT_FALSE(files->isFileExist(""));
}

TEST_F(FileUtilsTest, GetFileDataReturnsAnOwnedBufferOfTheBytes) {
  std::string binary("\x00\x01\xff\r\n\x1a text\r\n", 11);
  ASSERT_TRUE(root.write("bin.dat", binary));
  ASSERT_TRUE(root.write("empty.dat", ""));
  for (const char* mode : {"rb", "r"}) {
    unsigned long size = 99;
    unsigned char* data = files->getFileData("bin.dat", mode, &size);
    ASSERT_NE(data, nullptr) << mode;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), binary) << mode;
    EXPECT_EQ(data[size], 0);
    delete[] data;
  }
  unsigned long size = 99;
  unsigned char* empty = files->getFileData("empty.dat", "rb", &size);
  ASSERT_NE(empty, nullptr);  // an empty file is read successfully
  EXPECT_EQ(size, 0u);
  delete[] empty;
  unsigned char* unsized = files->getFileData(root / "a.txt", "rb", nullptr);
  ASSERT_NE(unsized, nullptr);
  EXPECT_STREQ(reinterpret_cast<char*>(unsized), "root a");
  delete[] unsized;
  EXPECT_EQ(files->getStringFromFile("bin.dat"), binary);
}

TEST_F(FileUtilsTest, UnreadableFilesGiveNullAndSizeZero) {
  std::vector<std::string> lines;
  int listener = engine::addLogListener([&](const std::string& l) { lines.push_back(l); });
  engine::setLogToStderr(false);
  struct Case {
    std::string name;
    const char* mode;
  };
  for (const Case& c : {Case{"missing.txt", "rb"}, Case{root / "res", "rb"},
                        Case{"a.txt", "wb"}, Case{"a.txt", "r+"}, Case{"a.txt", nullptr}}) {
    unsigned long size = 42;
    lines.clear();
    EXPECT_EQ(files->getFileData(c.name, c.mode, &size), nullptr) << c.name;
    EXPECT_EQ(size, 0u) << c.name;
    EXPECT_EQ(lines.size(), 1u) << c.name;
  }
  EXPECT_EQ(files->getStringFromFile("missing.txt"), "");
  engine::removeLogListener(listener);
  EXPECT_EQ(root.read("a.txt"), "root a");  // a refused write mode touched nothing
}

TEST_F(FileUtilsTest, HostSetPaths) {
  EXPECT_EQ(files->getWritablePath(), "");
  files->setWritablePath(outside / "writable");
  EXPECT_EQ(files->getWritablePath(), outside / "writable/");
  EXPECT_FALSE(outside.exists("writable"));  // setting it creates nothing
  files->setWritablePath(outside.path() + "/");
  EXPECT_EQ(files->getWritablePath(), outside.path() + "/");
  EXPECT_EQ(files->getPackageRoot(), root.path());
  EXPECT_EQ(files->getApplicationPackagePath(), "");
  files->setApplicationPackagePath("/opt/game/app.apk");
  EXPECT_EQ(files->getApplicationPackagePath(), "/opt/game/app.apk");
  files->purge();
  EXPECT_EQ(files->getWritablePath(), "");
  EXPECT_EQ(files->getPackageRoot(), "");
  EXPECT_EQ(files->getApplicationPackagePath(), "");
}

TEST_F(FileUtilsTest, WorkerThreadsReadWhileTheMainThreadChangesPaths) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&] {
      for (int i = 0; i < 300 && !stop; ++i) {
        std::string text = files->getStringFromFile("shared.txt");
        if (text != "updated" && text != "packaged") ++wrong;
        if (!files->isFileExist("sub/deep.txt") && !files->isFileExist("a.txt")) ++wrong;
      }
    });
  }
  for (int i = 0; i < 300; ++i) {
    files->setSearchPaths({"update/", "res/", ""});
    files->addSearchPath("extra/");
    files->setSearchPaths({"", "res/"});
  }
  stop = true;
  for (auto& w : workers) w.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace

// Image::saveToFile writes PNG files that decode to the same pixels, and refuses what it
// cannot write whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/image/Image.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Image;

std::string tempFolder() {
  // mkdtemp overwrites the X's in place, so the pattern has to be a writable array, not a pointer
  // to a literal.
  char pattern[] = "/tmp/velmor-image-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? std::string(made) + "/" : std::string("/tmp/");
}

// Null means the file could not be opened or its bytes did not decode. Otherwise the caller owns
// the image and must release it.
Image* decodeFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return nullptr;
  std::vector<unsigned char> bytes;
  unsigned char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  std::fclose(f);
  Image* image = new Image();
  if (!image->initWithImageData(bytes.data(), bytes.size())) {
    image->release();
    return nullptr;
  }
  return image;
}

struct ImageSaveTest : ::testing::Test {
  void SetUp() override {
    folder = tempFolder();
    // 3 x 2 pixels, every byte different.
    for (int i = 0; i < 3 * 2 * 4; ++i) rgba.push_back(static_cast<unsigned char>(i * 10 + 1));
    image = new Image();
    ASSERT_TRUE(image->initWithRawData(rgba.data(), rgba.size(), 3, 2, true));
  }
  void TearDown() override {
    image->release();
    // The link made in RefusesWhatItCannotWrite goes with the folder: rm deletes the link itself
    // and does not follow it.
    std::string command = "rm -rf '" + folder + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string folder;
  // 24 bytes: 1, 11, 21 up to 231, so nothing wraps. The alphas are 31, 71, up to 231, never 255.
  std::vector<unsigned char> rgba;
  Image* image = nullptr;
};

TEST_F(ImageSaveTest, RoundTripsWithAndWithoutAlpha) {
  ASSERT_TRUE(image->saveToFile(folder + "a.png"));
  Image* back = decodeFile(folder + "a.png");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->hasAlpha());
  // Exact equality also rules out premultiplied colours: the first pixel has to come back as (1,
  // 11, 21, 31), not scaled down by its alpha of 31.
  EXPECT_EQ(std::vector<unsigned char>(back->getData(), back->getData() + back->getDataLen()), rgba);
  back->release();

  // The upper-case extension is accepted too, and passing true drops the alpha channel.
  ASSERT_TRUE(image->saveToFile(folder + "b.PNG", true));
  back = decodeFile(folder + "b.PNG");
  ASSERT_NE(back, nullptr);
  EXPECT_FALSE(back->hasAlpha());
  ASSERT_EQ(back->getDataLen(), 3u * 2 * 3);
  for (int i = 0; i < 6; ++i) {
    // Three bytes a pixel are compared with four: pixel 1 is bytes 3 to 5 here and bytes 4 to 6 of
    // rgba, which are 41, 51, 61.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(back->getData()[i * 3 + k], rgba[i * 4 + k]);
  }
  back->release();
}

TEST_F(ImageSaveTest, RefusesWhatItCannotWrite) {
  LogCapture log;
  EXPECT_FALSE(image->saveToFile(folder + "a.jpg"));
  // Ends in "png" but has no dot, so it does not count as the extension.
  EXPECT_FALSE(image->saveToFile(folder + "png"));
  EXPECT_FALSE(image->saveToFile(folder + "missing/a.png"));
  Image* empty = new Image();
  EXPECT_FALSE(empty->saveToFile(folder + "empty.png"));
  empty->release();
  EXPECT_TRUE(log.contains("only .png files are written"));
  EXPECT_TRUE(log.contains("cannot create"));
  struct stat st;
  // A non-zero stat shows that the refused save left no file behind.
  EXPECT_NE(stat((folder + "empty.png").c_str(), &st), 0);
  // A full device: the write fails at the end, and the call says so.
  ASSERT_EQ(symlink("/dev/full", (folder + "full.png").c_str()), 0);
  EXPECT_FALSE(image->saveToFile(folder + "full.png"));
  EXPECT_TRUE(log.contains("cannot write"));
}

TEST(ImageRawData, RefusesShortDataAndBadSizes) {
  LogCapture log;
  Image* image = new Image();
  const unsigned char bytes[8] = {};
  // 2 x 2 pixels with alpha need 16 bytes and 8 are given; the 2 x 1 picture below needs exactly
  // 8. The same image accepts good data after two refusals.
  EXPECT_FALSE(image->initWithRawData(bytes, sizeof bytes, 2, 2, true));
  EXPECT_FALSE(image->initWithRawData(bytes, sizeof bytes, 0, 2, true));
  EXPECT_TRUE(image->initWithRawData(bytes, sizeof bytes, 2, 1, true));
  EXPECT_EQ(image->getWidth(), 2);
  image->release();
  EXPECT_TRUE(log.contains("too short"));
}

}  // namespace

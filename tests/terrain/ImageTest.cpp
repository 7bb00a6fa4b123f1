#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "TerrainPictures.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"

using engine::Image;
using terrain_test::Fixture;
using terrain_test::loadFixtures;
using terrain_test::readFile;

namespace {

Image::Format kindOf(const std::string& file) {
  if (file.find(".png") != std::string::npos) return Image::Format::PNG;
  if (file.find(".jpg") != std::string::npos) return Image::Format::JPEG;
  return Image::Format::TIFF;
}

}  // namespace

// Every picture kind decodes to exactly the pixels the independent tools put in (or, for JPEG,
// read back), with the right has-alpha flag, whether the kind is named or detected.
TEST(ImageDecode, FixturesGiveTheirPixels) {
  const std::vector<Fixture> fixtures = loadFixtures();
  ASSERT_GE(fixtures.size(), 25u);
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    const std::vector<uint8_t> bytes = readFile(terrain_test::fixturesFolder() + "/" + fixture.file);
    for (Image::Format format : {kindOf(fixture.file), Image::Format::UNKNOWN}) {
      Image image;
      ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size(), format));
      EXPECT_EQ(image.getFileType(), kindOf(fixture.file));
      EXPECT_EQ(image.getWidth(), fixture.pixels.width);
      EXPECT_EQ(image.getHeight(), fixture.pixels.height);
      EXPECT_EQ(image.hasAlpha(), fixture.pixels.hasAlpha);
      const int channels = fixture.pixels.hasAlpha ? 4 : 3;
      ASSERT_EQ(image.getDataLen(),
                static_cast<size_t>(fixture.pixels.width) * fixture.pixels.height * channels);
      size_t mismatches = 0;
      for (int i = 0; i < fixture.pixels.width * fixture.pixels.height; ++i) {
        for (int k = 0; k < channels; ++k) {
          if (image.getData()[i * channels + k] != fixture.pixels.rgba[i * 4 + k]) ++mismatches;
        }
      }
      EXPECT_EQ(mismatches, 0u);
    }
  }
}

TEST(ImageDecode, FileThroughSearchPaths) {
  engine::FileUtils* files = engine::FileUtils::getInstance();
  const std::vector<std::string> saved = files->getSearchPaths();
  files->setSearchPaths({terrain_test::fixturesFolder()});
  Image image;
  EXPECT_TRUE(image.initWithImageFile("png_rgba8.png"));
  EXPECT_EQ(image.getWidth(), 37);
  EXPECT_TRUE(image.hasAlpha());
  Image missing;
  EXPECT_FALSE(missing.initWithImageFile("no-such-picture.png"));
  EXPECT_EQ(missing.getData(), nullptr);
  files->setSearchPaths(saved);
}

// Broken data fail cleanly (no exit, no crash), leave the object empty and say why.
TEST(ImageDecode, BrokenDataFail) {
  engine::setLogToStderr(false);
  const std::string dir = terrain_test::fixturesFolder();
  const std::vector<uint8_t> png = readFile(dir + "/png_rgba8.png");
  const std::vector<uint8_t> jpeg = readFile(dir + "/jpeg_baseline.jpg");
  const std::vector<uint8_t> tiff = readFile(dir + "/tiff_rgba8.tif");

  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    Image::Format format;
  };
  std::vector<uint8_t> badCrc = png;
  badCrc[30] ^= 0xFF;  // inside IHDR, whose CRC then fails
  std::vector<uint8_t> badJpeg = jpeg;
  for (size_t i = 200; i < badJpeg.size() - 2; ++i) badJpeg[i] = 0xFF;
  const std::vector<Case> cases = {
      {"png cut short", std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
       Image::Format::PNG},
      {"png header only", std::vector<uint8_t>(png.begin(), png.begin() + 8), Image::Format::PNG},
      {"png bad crc", badCrc, Image::Format::PNG},
      {"jpeg cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + jpeg.size() / 2),
       Image::Format::JPEG},
      {"jpeg markers only", std::vector<uint8_t>(jpeg.begin(), jpeg.begin() + 4),
       Image::Format::JPEG},
      {"tiff cut short", std::vector<uint8_t>(tiff.begin(), tiff.begin() + 40),
       Image::Format::TIFF},
      {"png named but jpeg inside", jpeg, Image::Format::PNG},
      {"jpeg named but png inside", png, Image::Format::JPEG},
      {"unknown bytes", std::vector<uint8_t>(64, 0x42), Image::Format::UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size(), c.format));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_EQ(image.getWidth(), 0);
    EXPECT_FALSE(log.lines().empty());
  }
  Image image;
  EXPECT_FALSE(image.initWithImageData(nullptr, 10));
  EXPECT_FALSE(image.initWithImageData(png.data(), 0));
  engine::setLogToStderr(true);
}

namespace {

uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// A PNG whose header claims the given size (its CRC made valid), with the fixture's data after it.
std::vector<uint8_t> pngClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = readFile(terrain_test::fixturesFolder() + "/png_rgba8.png");
  auto put = [&](size_t at, uint32_t v) {
    png[at] = uint8_t(v >> 24);
    png[at + 1] = uint8_t(v >> 16);
    png[at + 2] = uint8_t(v >> 8);
    png[at + 3] = uint8_t(v);
  };
  put(16, width);
  put(20, height);
  const uint32_t length = be32(&png[8]);
  put(16 + length, static_cast<uint32_t>(crc32(0, &png[12], 4 + length)));
  return png;
}

// A baseline JPEG whose frame header claims the given size.
std::vector<uint8_t> jpegClaiming(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = readFile(terrain_test::fixturesFolder() + "/jpeg_baseline.jpg");
  for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      jpeg[i + 5] = uint8_t(height >> 8);
      jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8);
      jpeg[i + 8] = uint8_t(width);
      break;
    }
  }
  return jpeg;
}

// A TIFF whose ImageWidth and ImageLength tags (LONG) claim the given size.
std::vector<uint8_t> tiffClaiming(uint32_t width, uint32_t height) {
  std::vector<uint8_t> tif = readFile(terrain_test::fixturesFolder() + "/tiff_rgb8.tif");
  const uint32_t ifd = tif[4] | (tif[5] << 8) | (tif[6] << 16) | (uint32_t(tif[7]) << 24);
  const int count = tif[ifd] | (tif[ifd + 1] << 8);
  for (int e = 0; e < count; ++e) {
    uint8_t* entry = &tif[ifd + 2 + e * 12];
    const int tag = entry[0] | (entry[1] << 8);
    const uint32_t v = tag == 256 ? width : tag == 257 ? height : 0;
    if (tag == 256 || tag == 257) {
      entry[8] = uint8_t(v);
      entry[9] = uint8_t(v >> 8);
      entry[10] = uint8_t(v >> 16);
      entry[11] = uint8_t(v >> 24);
    }
  }
  return tif;
}

}  // namespace

// Sizes whose pixel buffer would overflow or be absurd are refused before any allocation.
TEST(ImageDecode, HugePicturesAreRefused) {
  engine::setLogToStderr(false);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* logged;  // the refusal's log text
  };
  // The largest sizes are already refused by the libraries' own header checks.
  const std::vector<Case> cases = {
      {"png 2^31-1 square (width*height*4 overflows 32 and 64 bits)",
       pngClaiming(0x7FFFFFFFu, 0x7FFFFFFFu), "IHDR"},
      {"png 40000 x 40000", pngClaiming(40000, 40000), "refused"},
      {"png 20000 x 20000 (400 M pixels)", pngClaiming(20000, 20000), "refused"},
      {"png 1 x 70000", pngClaiming(1, 70000), "refused"},
      {"jpeg 65000 x 65000", jpegClaiming(65000, 65000), "refused"},
      {"tiff 4e9 x 4e9", tiffClaiming(4000000000u, 4000000000u), "TIFF"},
      {"tiff 30000 x 30000", tiffClaiming(30000, 30000), "refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size()));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines().back());
  }
  EXPECT_TRUE(Image::isSizeAccepted(8192, 8192));
  EXPECT_FALSE(Image::isSizeAccepted(8192, 8193));
  EXPECT_FALSE(Image::isSizeAccepted(0, 10));
  EXPECT_FALSE(Image::isSizeAccepted(1, Image::kMaxSide + 1));
  engine::setLogToStderr(true);
}

namespace {

uint32_t le32(const uint8_t* p) {
  return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// A little-endian TIFF fixture whose last strip offset points far past the end of the file.
std::vector<uint8_t> tiffWithLostStrip(const std::string& name) {
  std::vector<uint8_t> tif = readFile(terrain_test::fixturesFolder() + "/" + name);
  const uint32_t ifd = le32(&tif[4]);
  const int count = tif[ifd] | (tif[ifd + 1] << 8);
  for (int e = 0; e < count; ++e) {
    uint8_t* entry = &tif[ifd + 2 + e * 12];
    if ((entry[0] | (entry[1] << 8)) != 273) continue;  // StripOffsets
    const uint32_t strips = le32(entry + 4);
    uint8_t* last = strips == 1 ? entry + 8 : &tif[le32(entry + 8) + 4 * (strips - 1)];
    const uint32_t far = 0x7FFFFF00u;
    std::memcpy(last, &far, 4);
  }
  return tif;
}

}  // namespace

// Pixel data that cannot be read make the decode fail, on the strip reader (RGB, deflate) and
// on the library's general reader (palette) alike: no picture with a missing band of pixels.
TEST(ImageDecode, UnreadableTiffStripsFail) {
  engine::setLogToStderr(false);
  for (const char* name : {"tiff_palette8.tif", "tiff_rgb8.tif", "tiff_rgba8_deflate.tif"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> tif = tiffWithLostStrip(name);
    LogCapture log;
    Image image;
    EXPECT_FALSE(image.initWithImageData(tif.data(), tif.size()));
    EXPECT_EQ(image.getData(), nullptr);
    EXPECT_TRUE(log.contains("TIFF"));
  }
  // The deflate stream of a strip broken in its middle.
  std::vector<uint8_t> broken = readFile(terrain_test::fixturesFolder() + "/tiff_rgba8_deflate.tif");
  for (size_t i = 12; i < 40; ++i) broken[i] = 0xA5;
  Image image;
  EXPECT_FALSE(image.initWithImageData(broken.data(), broken.size()));
  engine::setLogToStderr(true);
}

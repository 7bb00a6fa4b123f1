/*
 * Checks the image class by decoding pictures whose pixels are known beforehand and by reading its
 * saved files back with libpng and djpeg. Input comes from fixture files, from small PNG, JPEG and
 * TIFF files built in memory, and from copies damaged on purpose. Most decodes go through one
 * helper that hands a byte vector to initWithImageData, after which the test looks at size, alpha
 * flags and pixels, or at the null data and log text a failure leaves. Several tests reuse one
 * image object on purpose, so that what an earlier decode left behind would show in the next.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <zlib.h>

#include "Classes/Ext/ImageExt.h"
#include "Classes/Ext/TiffMemorySource.h"
#include "ExtTestSupport.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "tests/support/LogCapture.h"

using Kestro::Ext::ImageExt;
using ext_test::Fixture;
using ext_test::readFile;

namespace {

// Goes by the extension in the fixture's file name, not by its bytes, so it gives an answer
// independent of the recognition under test. Anything that is neither .png nor .jpg counts as
// TIFF.
ImageExt::EImageFormat kindOf(const Fixture& f) {
  if (f.file.find(".png") != std::string::npos) return ImageExt::kFmtPng;
  if (f.file.find(".jpg") != std::string::npos) return ImageExt::kFmtJpg;
  return ImageExt::kFmtTiff;
}

// Width and height matter to the raw-data tests, where the bytes carry no size of their own; the
// other callers leave them at 0. With the default format the image has to recognise the bytes
// itself.
bool decode(ImageExt& image, const std::vector<uint8_t>& bytes,
            ImageExt::EImageFormat format = ImageExt::kFmtUnKnown, int width = 0, int height = 0) {
  return image.initWithImageData(bytes.data(), static_cast<long>(bytes.size()), format, width,
                                 height, 8);
}

// A JPEG file written by libjpeg itself in the given colour space (RGB, CMYK or YCbCr).
std::vector<uint8_t> jpegOf(int width, int height, int components, J_COLOR_SPACE in,
                            J_COLOR_SPACE stored) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The standard error handler ends the process on a libjpeg error, so a failure here stops the
  // test program instead of returning bad bytes.
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer itself and may replace it with a larger one while writing.
  // The pointer and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = width;
  cinfo.image_height = height;
  cinfo.input_components = components;
  cinfo.in_color_space = in;
  // The defaults are derived from in_color_space, so that must be set before this call. The call
  // also resets the stored colour space and the quality, so both are chosen after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, stored);
  jpeg_set_quality(&cinfo, 100, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * components);
  while (cinfo.next_scanline < cinfo.image_height) {
    for (int c = 0; c < width; ++c) {
      // Every pixel has the same colour: 250, 10, 20, and 30 for a fourth component. A flat
      // picture at quality 100 loses almost nothing, which lets the tests compare within 2 or 3
      // levels.
      for (int k = 0; k < components; ++k) row[c * components + k] = k == 0 ? 250 : 10 * k;
    }
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // Copied out before the free, because the buffer came from libjpeg's malloc and belongs to the
  // caller.
  std::vector<uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// A PPM (P6, maxval 255) as RGB bytes; empty when not one.
std::vector<uint8_t> parsePpm(const std::vector<uint8_t>& file, int* width, int* height) {
  // sscanf needs a terminated string, so the start of the file is copied into one; 64 bytes are
  // plenty for the header, and the binary pixels are not scanned as a whole.
  std::string header(file.begin(), file.begin() + std::min<size_t>(file.size(), 64));
  int maxval = 0, consumed = 0;
  // %n stores how many characters were read but does not count as a conversion, hence 3 and not 4.
  // Width and height may already be set even when the result is empty.
  if (std::sscanf(header.c_str(), "P6 %d %d %d%n", width, height, &maxval, &consumed) != 3 ||
      maxval != 255) {
    return {};
  }
  // Exactly one whitespace byte separates maxval from the pixels. Skipping more would swallow
  // pixels that happen to have the value of a space or newline.
  const size_t start = static_cast<size_t>(consumed) + 1;
  return std::vector<uint8_t>(file.begin() + start, file.end());
}

// A small TIFF: 2 x 2 RGB in one strip that starts at the given offset.
std::vector<uint8_t> tiffWithStripAt(uint32_t stripOffset) {
  std::vector<uint8_t> t = {'I', 'I', 42, 0, 8, 0, 0, 0};
  struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
  };
  // TIFF wants the entries in ascending tag order. A 16-bit value sits in the first two bytes of
  // the 4-byte value field, which in little-endian order is the same as writing it as 32 bits.
  const Entry entries[] = {
      {256, 3, 1, 2},  {257, 3, 1, 2},           {258, 3, 1, 8},  {259, 3, 1, 1},
      {262, 3, 1, 2},  {273, 4, 1, stripOffset}, {277, 3, 1, 3},  {278, 3, 1, 2},
      {279, 4, 1, 12}, {284, 3, 1, 1},
  };
  auto put16 = [&](uint16_t v) {
    t.push_back(v & 0xFF);
    t.push_back(v >> 8);
  };
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) t.push_back((v >> (8 * i)) & 0xFF);
  };
  put16(sizeof(entries) / sizeof(entries[0]));
  for (const Entry& e : entries) {
    put16(e.tag);
    put16(e.type);
    put32(e.count);
    put32(e.value);
  }
  // A next-directory offset of 0 marks this directory as the last.
  put32(0);
  // The samples are 0, 20, 40 for the first pixel, 60, 80, 100 for the second, and so on up to
  // 220.
  for (int i = 0; i < 12; ++i) t.push_back(static_cast<uint8_t>(20 * i));
  return t;
}

}  // namespace

// Every fixture decodes to its pixels, the format named or recognised: PNG with alpha
// premultiplied as c * (a + 1) / 256, JPEG as RGB, TIFF through the library's premultiplied
// RGBA raster (always with alpha).
TEST(ImageExtDecode, FixturePictures) {
  const std::vector<Fixture> fixtures = ext_test::loadFixtures();
  // loadFixtures gives an empty list when pictures.txt cannot be opened; without this check the
  // loop would then pass without testing anything.
  ASSERT_GE(fixtures.size(), 30u);
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> bytes = readFile(ext_test::fixturesFolder() + "/" + f.file);
    for (ImageExt::EImageFormat format : {kindOf(f), ImageExt::kFmtUnKnown}) {
      ImageExt image;
      ASSERT_TRUE(decode(image, bytes, format));
      ASSERT_EQ(image.getWidth(), f.width);
      ASSERT_EQ(image.getHeight(), f.height);
      EXPECT_EQ(image.getBitsPerComponent(), 8);
      const bool tiff = kindOf(f) == ImageExt::kFmtTiff;
      const bool alpha = tiff || f.hasAlpha;
      ASSERT_EQ(image.hasAlpha(), alpha);
      EXPECT_EQ(image.isPremultipliedAlpha(), alpha);
      // The fixture's own pixels are always 4 bytes apart, while the decoded ones are 3 apart
      // without alpha, so the two pointers advance by different steps.
      const int step = alpha ? 4 : 3;
      ASSERT_EQ(image.getDataLen(), static_cast<size_t>(f.width) * f.height * step);
      int worst = 0;
      for (int i = 0; i < f.width * f.height; ++i) {
        const uint8_t* want = &f.rgba[i * 4];
        const uint8_t* got = image.getData() + i * step;
        for (int k = 0; k < step; ++k) {
          int expected = want[k];
          if (k < 3 && alpha && f.hasAlpha) {
            // The two formulas can differ by one: colour 1 at alpha 128 gives (128 + 127) / 255 =
            // 1 for TIFF but 129 >> 8 = 0 for PNG. Alpha itself is compared unchanged.
            expected = tiff ? (want[k] * want[3] + 127) / 255 : (want[k] * (want[3] + 1)) >> 8;
          }
          worst = std::max(worst, std::abs(expected - got[k]));
        }
      }
      // libtiff rounds its premultiplication; everything else is exact.
      EXPECT_LE(worst, tiff ? 1 : 0);
    }
  }
}

// The same colour at three alphas: at 128, 200 * 129 >> 8 is 100; at 255, 200 * 256 >> 8 leaves
// 200 as it was; at 0, 200 >> 8 gives 0. Using alpha + 1 is what keeps opaque pixels exact with a
// plain shift.
TEST(ImageExtDecode, PremultipliedPngPixels) {
  const std::vector<uint8_t> png =
      ext_test::pngOf(3, 1, {200, 100, 50, 128, 200, 100, 50, 255, 200, 100, 50, 0});
  ImageExt image;
  ASSERT_TRUE(decode(image, png, ImageExt::kFmtPng));
  const std::vector<uint8_t> got(image.getData(), image.getData() + image.getDataLen());
  EXPECT_EQ(got, (std::vector<uint8_t>{100, 50, 25, 128, 200, 100, 50, 255, 0, 0, 0, 0}));
  EXPECT_TRUE(image.isPremultipliedAlpha());
}

// How the format code and the first bytes pick a decoder.
TEST(ImageExtDecode, Recognition) {
  const std::vector<uint8_t> png = ext_test::pngOf(1, 1, {1, 2, 3, 4});
  std::vector<uint8_t> badPng = png;
  // The first byte stays 0x89, so this checks that the first byte alone is not taken as proof of a
  // PNG.
  badPng[1] = 'Q';
  const struct {
    const char* name;
    std::vector<uint8_t> data;
    ImageExt::EImageFormat format;
    bool ok;
    const char* logged;
  } cases[] = {
      {"png recognised", png, ImageExt::kFmtUnKnown, true, nullptr},
      {"png named jpeg", png, ImageExt::kFmtJpg, false, "JPEG error"},
      {"webp", png, ImageExt::kFmtWebp, false, "WebP"},
      {"0x89 without signature", badPng, ImageExt::kFmtUnKnown, false, "unknown format"},
      {"MM goes to TIFF", {'M', 'M', 0}, ImageExt::kFmtUnKnown, false, "not a readable TIFF"},
      {"II goes to TIFF", {'I', 'I', 42, 0}, ImageExt::kFmtUnKnown, false, "not a readable TIFF"},
      {"FF D8 alone", {0xFF, 0xD8}, ImageExt::kFmtUnKnown, false, "unknown format"},
      {"FF D8 goes to JPEG", {0xFF, 0xD8, 0xFF, 0xE0}, ImageExt::kFmtUnKnown, false,
       "JPEG error"},
      {"other bytes", {'G', 'I', 'F', '8'}, ImageExt::kFmtUnKnown, false, "unknown format"},
      {"png too short", {0x89, 'P', 'N', 'G'}, ImageExt::kFmtPng, false, "not a PNG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new capture for each case keeps a message from an earlier one from satisfying this one's
    // check.
    LogCapture log;
    ImageExt image;
    EXPECT_EQ(decode(image, c.data, c.format), c.ok);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
    if (!c.ok) {
      EXPECT_EQ(image.getData(), nullptr);
    }
  }
  ImageExt image;
  EXPECT_FALSE(image.initWithImageData(nullptr, 10));
  // The pointer is valid here, so only the length can be the cause of the refusal.
  EXPECT_FALSE(image.initWithImageData(png.data(), 0));
  EXPECT_FALSE(image.initWithImageData(png.data(), -5));
}

TEST(ImageExtDecode, RawData) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5, 6, 7, 8};
  ImageExt image;
  // 2 x 1 pixels of 4 bytes need exactly the 8 bytes given. Raw data is taken as RGBA and kept as
  // it is, so it counts as having alpha but not as premultiplied.
  ASSERT_TRUE(decode(image, bytes, ImageExt::kFmtRawData, 2, 1));
  EXPECT_EQ(std::vector<uint8_t>(image.getData(), image.getData() + 8), bytes);
  EXPECT_TRUE(image.hasAlpha());
  EXPECT_FALSE(image.isPremultipliedAlpha());
  // Data shorter than width x height x 4, an empty side and sides beyond 16 bits are refused.
  const std::vector<uint8_t> seven(bytes.begin(), bytes.end() - 1);
  EXPECT_FALSE(decode(image, seven, ImageExt::kFmtRawData, 2, 1));
  // The object held a picture from the successful decode above; the refused one must drop it and
  // not leave the old pixels readable.
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_FALSE(decode(image, bytes, ImageExt::kFmtRawData, 0, 1));
  // Two negative sides multiply to a positive area, -2 x -1 x 4 = 8, which matches the data
  // length. The sides therefore have to be checked one by one, not through their product.
  EXPECT_FALSE(decode(image, bytes, ImageExt::kFmtRawData, -2, -1));
  LogCapture log;
  EXPECT_FALSE(decode(image, bytes, ImageExt::kFmtRawData, 65536, 1));
  EXPECT_TRUE(log.contains("refused"));
}

// A PNG wider than the 16-bit width is refused by its header, before any pixel is allocated.
TEST(ImageExtDecode, PngWiderThanSixteenBits) {
  std::vector<uint8_t> png = ext_test::pngOf(1, 1, {1, 2, 3, 4});
  // IHDR width at bytes 16..19 (big-endian), CRC after the 13 header bytes.
  png[16] = 0;
  png[17] = 1;
  png[18] = 0x11;
  png[19] = 0x70;  // 70000
  // The CRC covers the 4-byte chunk type and the 13 header bytes, 17 from byte 12, and is stored
  // big-endian at byte 29. Without a matching CRC libpng would reject the header as corrupt and
  // the width would never be put to the test.
  const uint32_t crc = crc32(0, png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  ImageExt image;
  LogCapture log;
  EXPECT_FALSE(decode(image, png));
  EXPECT_TRUE(log.contains("PNG error"));
}

// The first half still holds the PNG signature, so the data is recognised and the failure comes
// later, when libpng asks for more bytes than are left.
TEST(ImageExtDecode, CutPngEndsWithReaderError) {
  const std::vector<uint8_t> png = ext_test::pngOf(4, 4, std::vector<uint8_t>(64, 77));
  const std::vector<uint8_t> cut(png.begin(), png.begin() + png.size() / 2);
  ImageExt image;
  LogCapture log;
  EXPECT_FALSE(decode(image, cut));
  EXPECT_TRUE(log.contains("pngReaderCallback failed"));
}

// RGB-coded JPEGs decode; CMYK is refused; a failed decode leaves nothing behind for the next.
TEST(ImageExtDecode, JpegColourSpacesAndErrors) {
  const std::vector<uint8_t> rgb = jpegOf(8, 8, 3, JCS_RGB, JCS_RGB);
  const std::vector<uint8_t> cmyk = jpegOf(8, 8, 4, JCS_CMYK, JCS_CMYK);
  const std::vector<uint8_t> ycc = jpegOf(8, 8, 3, JCS_RGB, JCS_YCbCr);
  ImageExt image;
  ASSERT_TRUE(decode(image, rgb));
  EXPECT_EQ(image.getWidth(), 8);
  EXPECT_FALSE(image.hasAlpha());
  EXPECT_NEAR(image.getData()[0], 250, 2);
  EXPECT_NEAR(image.getData()[1], 10, 2);
  EXPECT_NEAR(image.getData()[2], 20, 2);
  {
    LogCapture log;
    EXPECT_FALSE(decode(image, cmyk));
    EXPECT_TRUE(log.contains("colour space"));
    EXPECT_EQ(image.getData(), nullptr);
  }
  for (int round = 0; round < 50; ++round) {
    // Keeps 40 to 89 bytes: enough to be recognised as JPEG, too few for a picture. Fifty failures
    // in a row on one object come before the good decode below.
    const std::vector<uint8_t> cut(ycc.begin(), ycc.begin() + 40 + round);
    EXPECT_FALSE(decode(image, cut));
  }
  EXPECT_TRUE(decode(image, ycc));
  // One level more tolerance than for the RGB-coded file, because converting to YCbCr and back
  // adds its own rounding.
  EXPECT_NEAR(image.getData()[0], 250, 3);
}

TEST(ImageExtDecode, TiffRasterFailureAndSeeks) {
  ImageExt image;
  // Header 8, entry count 2, ten entries of 12 bytes and the 4-byte end mark: 134, the place where
  // the pixels really start.
  const std::vector<uint8_t> good = tiffWithStripAt(8 + 2 + 10 * 12 + 4);
  ASSERT_TRUE(decode(image, good));
  EXPECT_EQ(image.getWidth(), 2);
  EXPECT_EQ(image.getData()[4], 60);  // second pixel's red
  EXPECT_EQ(image.getData()[7], 255);
  // The directory reads, the strip lies beyond the block: the pixel read fails, so does the
  // decode.
  LogCapture log;
  EXPECT_FALSE(decode(image, tiffWithStripAt(5000)));
  EXPECT_EQ(image.getData(), nullptr);
  EXPECT_TRUE(log.contains("could not be read"));

  unsigned char block[10] = {};
  // A block of 10 bytes with the position at 0. The seek and read functions get its address as
  // their handle, so the test can set and inspect the position directly.
  Kestro::Ext::TiffMemorySource source{block, 10, 0};
  thandle_t h = &source;
  const toff_t refused = static_cast<toff_t>(-1);
  const struct {
    toff_t start;
    int64_t offset;
    int whence;
    toff_t result;
  } seeks[] = {
      {0, 9, SEEK_SET, 9},   {0, 10, SEEK_SET, refused}, {4, 5, SEEK_CUR, 9},
      {4, 6, SEEK_CUR, refused}, {4, 0, SEEK_END, 10},   {4, -3, SEEK_END, 7},
      {4, -10, SEEK_END, 0},  {4, -11, SEEK_END, refused}, {4, 1, SEEK_END, refused},
  };
  for (const auto& s : seeks) {
    source.offset = s.start;
    const toff_t got = Kestro::Ext::tiffMemorySeek(h, static_cast<toff_t>(s.offset), s.whence);
    EXPECT_EQ(got, s.result) << s.offset << " from " << s.whence;
    // A refused seek leaves the position where it was.
    EXPECT_EQ(source.offset, got == refused ? s.start : got);
  }
  char out[4];
  source.offset = 7;
  // Reads are all or nothing: 7 + 4 passes the end at 10, so nothing is read and the position
  // stays, which the 3-byte read after it relies on.
  EXPECT_EQ(Kestro::Ext::tiffMemoryRead(h, out, 4), 0);
  EXPECT_EQ(Kestro::Ext::tiffMemoryRead(h, out, 3), 3);
  EXPECT_EQ(source.offset, 10u);
}

TEST(ImageExtDecode, FilesThroughSearchPathsAndFullPaths) {
  ext_test::TempFolder folder;
  ext_test::writeFile(folder / "pic.png", ext_test::pngOf(2, 2, std::vector<uint8_t>(16, 255)));
  ext_test::writeFile(folder / "empty.png", {});
  engine::FileUtils* files = engine::FileUtils::getInstance();
  // FileUtils is one shared instance, so the paths are put back at the end for the tests that
  // follow. The checks in between are EXPECTs, which carry on after a failure and so still reach
  // that line.
  const std::vector<std::string> before = files->getSearchPaths();
  files->setSearchPaths({folder.path() + "/"});
  ImageExt image;
  EXPECT_TRUE(image.initWithImageFile("pic.png"));
  EXPECT_EQ(image.getWidth(), 2);
  EXPECT_FALSE(image.initWithImageFile("empty.png"));
  EXPECT_FALSE(image.initWithImageFile("missing.png"));
  EXPECT_FALSE(image.initWithImageFile(nullptr));
  // This variant opens the path as given, without the search paths, so the bare name that worked
  // above fails below.
  EXPECT_TRUE(image.initWithImageFileThreadSafe((folder / "pic.png").c_str(), ImageExt::kFmtPng));
  EXPECT_FALSE(image.initWithImageFileThreadSafe("pic.png"));  // not a full path from here
  files->setSearchPaths(before);
}

// Damaged pictures (bytes changed, files cut) either decode to a whole picture or fail with no
// data; never a read outside the input or the picture (the sanitizer run checks).
TEST(ImageExtDecode, DamagedFixturesFailCleanly) {
  const std::vector<Fixture> fixtures = ext_test::loadFixtures();
  ASSERT_FALSE(fixtures.empty());
  engine::setLogToStderr(false);
  // A fixed seed gives the same damage on every run, so a failing round can be repeated.
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t below) {
    // The low bits of such a generator repeat after a short cycle, so the lowest 8 are dropped
    // before the remainder is taken.
    seed = seed * 1664525u + 1013904223u;
    return below ? (seed >> 8) % below : 0;
  };
  int decoded = 0, failed = 0;
  for (const Fixture& f : fixtures) {
    SCOPED_TRACE(f.name);
    const std::vector<uint8_t> bytes = readFile(ext_test::fixturesFolder() + "/" + f.file);
    ASSERT_GT(bytes.size(), 16u);
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    for (int round = 0; round < 200; ++round) {
      std::vector<uint8_t> damaged = bytes;
      // Of the 200 rounds, 50 cut the file, 50 change bytes within the first 64 and 100 change
      // bytes anywhere. A cut keeps from 8 to size - 1 bytes, so it always removes something.
      if (round % 4 == 3) {
        damaged.resize(8 + next(size - 8));  // cut
      } else {
        // A few bytes changed; the headers (first 64 bytes) are hit as often as the rest.
        for (uint32_t n = 1 + next(4); n > 0; --n) {
          const uint32_t at = round % 2 ? next(std::min<uint32_t>(size, 64)) : next(size);
          damaged[at] = static_cast<uint8_t>(next(256));
        }
      }
      ImageExt image;
      // Either outcome is accepted, since a changed byte may be harmless or even get its old value
      // back. What counts is that size, data and length agree.
      if (decode(image, damaged)) {
        ++decoded;
        ASSERT_GT(image.getWidth(), 0);
        ASSERT_GT(image.getHeight(), 0);
        ASSERT_NE(image.getData(), nullptr);
        const size_t step = image.hasAlpha() ? 4 : 3;
        ASSERT_EQ(image.getDataLen(), static_cast<size_t>(image.getWidth()) * image.getHeight() * step);
        // Every byte of the picture can be read.
        unsigned sum = 0;
        for (size_t i = 0; i < image.getDataLen(); ++i) sum += image.getData()[i];
        (void)sum;
      } else {
        ++failed;
        ASSERT_EQ(image.getData(), nullptr);
        ASSERT_EQ(image.getDataLen(), 0u);
      }
    }
  }
  engine::setLogToStderr(true);
  // Both outcomes must have occurred, or one of the branches above was never exercised.
  EXPECT_GT(failed, 0);
  EXPECT_GT(decoded, 0) << failed;
}

// Saving: PNG read back through libpng, JPEG through djpeg; the path picks the format.
TEST(ImageExtSave, PngAndJpegReadBack) {
  ext_test::TempFolder folder;
  std::vector<uint8_t> straight;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 9; ++x) {
      // Colours rise along x and y, so swapped axes or channels would show. The top row is opaque
      // and the rest has alpha 200, so the stored pixels differ from the straight ones: 28 becomes
      // 28 * 201 >> 8 = 21.
      straight.insert(straight.end(), {static_cast<uint8_t>(x * 28), static_cast<uint8_t>(y * 40),
                                       120, static_cast<uint8_t>(y == 0 ? 255 : 200)});
    }
  }
  ImageExt image;
  ASSERT_TRUE(decode(image, ext_test::pngOf(9, 6, straight)));
  const std::vector<uint8_t> stored(image.getData(), image.getData() + image.getDataLen());

  ASSERT_TRUE(image.saveToFile((folder / "rgba.png").c_str(), false));
  ext_test::ReadBack rgba = ext_test::readPng(folder / "rgba.png", PNG_FORMAT_RGBA);
  ASSERT_TRUE(rgba.ok);
  EXPECT_TRUE(rgba.format & PNG_FORMAT_FLAG_ALPHA);
  EXPECT_EQ(rgba.pixels, stored);  // premultiplied colour written as it is

  // Without the second argument the file is written as RGB, without alpha. The upper-case ending
  // shows that case does not matter.
  ASSERT_TRUE(image.saveToFile((folder / "UPPER.PNG").c_str()));
  ext_test::ReadBack rgb = ext_test::readPng(folder / "UPPER.PNG", PNG_FORMAT_RGB);
  ASSERT_TRUE(rgb.ok);
  EXPECT_FALSE(rgb.format & PNG_FORMAT_FLAG_ALPHA);
  for (size_t i = 0; i < 9 * 6; ++i) {
    // The colours are still the premultiplied ones; only every fourth byte is left out.
    ASSERT_EQ(0, std::memcmp(&rgb.pixels[i * 3], &stored[i * 4], 3)) << i;
  }
  // The extension is found inside the name too, not just at its end.
  EXPECT_TRUE(image.saveToFile((folder / "photo.png.bak").c_str()));
  EXPECT_TRUE(ext_test::readPng(folder / "photo.png.bak", PNG_FORMAT_RGB).ok);

  ASSERT_TRUE(image.saveToFile((folder / "pic.jpg").c_str()));
  // Needs the djpeg tool on the path; decoding with a separate program keeps the class's own
  // reader out of the check.
  const std::string command = "djpeg -pnm '" + (folder / "pic.jpg") + "' > '" +
                              (folder / "pic.ppm") + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int w = 0, h = 0;
  const std::vector<uint8_t> ppm = parsePpm(readFile(folder / "pic.ppm"), &w, &h);
  ASSERT_EQ(w, 9);
  ASSERT_EQ(h, 6);
  ASSERT_EQ(ppm.size(), 9u * 6 * 3);
  double total = 0;
  for (size_t i = 0; i < 9 * 6; ++i) {
    for (int k = 0; k < 3; ++k) total += std::abs(int(ppm[i * 3 + k]) - int(stored[i * 4 + k]));
  }
  // JPEG is lossy, so the mean error over the 162 samples is limited and not the error of each
  // one.
  EXPECT_LT(total / (9 * 6 * 3), 12.0);

  for (const char* refused : {"x.jpeg", "a.bmp", "pngfile"}) {
    EXPECT_FALSE(image.saveToFile((folder.path() + "/" + refused).c_str())) << refused;
  }
  // A path that is nothing but an extension is refused.
  EXPECT_FALSE(image.saveToFile(".png"));
  EXPECT_FALSE(image.saveToFile(nullptr));
  EXPECT_FALSE(image.saveToFile((folder / "no/such/folder.png").c_str()));
  ImageExt empty;
  EXPECT_FALSE(empty.saveToFile((folder / "empty.png").c_str()));
}

// A write error inside the libraries (a full disk) gives false instead of ending the process.
TEST(ImageExtSave, FullDiskGivesFalse) {
  ext_test::TempFolder folder;
  // /dev/full opens normally but fails on writing with a no-space error, so the failure comes in
  // the middle of saving and not at opening. The links supply the endings that choose the format.
  ASSERT_EQ(symlink("/dev/full", (folder / "full.jpg").c_str()), 0);
  ASSERT_EQ(symlink("/dev/full", (folder / "full.png").c_str()), 0);
  std::vector<uint8_t> noise(64 * 64 * 4);
  unsigned seed = 7;
  // Noise hardly compresses, so the encoders have plenty to write from the 16384 raw bytes.
  for (uint8_t& b : noise) b = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
  ImageExt image;
  ASSERT_TRUE(decode(image, noise, ImageExt::kFmtRawData, 64, 64));
  LogCapture log;
  EXPECT_FALSE(image.saveToFile((folder / "full.jpg").c_str()));
  EXPECT_FALSE(image.saveToFile((folder / "full.png").c_str(), false));
  EXPECT_TRUE(log.contains("could not be written"));
}

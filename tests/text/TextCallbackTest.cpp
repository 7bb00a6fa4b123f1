#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Ext/ImageExt.h"
#include "Classes/UE/Widget/Image_richlabel.h"
#include "platform/JavaVirtualMachine.h"
#include "tests/android/AndroidSide.h"
#include "tests/support/LogCapture.h"

using Kestro::Ext::ImageExt;

// The VM checks every JNI call of these tests.
static const bool g_checked = platform::JavaVirtualMachine::addOption("-Xcheck:jni");

namespace {

enum class Path { kFull, kPlain, kRich };

const char* nameOf(Path path) {
  return path == Path::kFull ? "full" : path == Path::kPlain ? "plain" : "rich";
}

bool request(ImageExt& image, Path path) {
  switch (path) {
    case Path::kFull:
      return image.initWithStringShadowStroke("text", 0, 0, 0x33, "DejaVu Sans", 20, 1, 1, 1,
                                              false, 0, 0, 0, 0, false, 0, 0, 0, 0, false, 0, 0,
                                              0, 0, false, false, "", 1, 1, false);
    case Path::kPlain: return image.initWithString("text", 0, 0, 0x33, "DejaVu Sans", 20);
    case Path::kRich:
      return static_cast<Image_richlabel&>(image).initWithRichStringShadowStroke(
          "text", 0, 0, 0x33, "DejaVu Sans", 20, 1, 1, 1, false, 0, 0, 0, 0, false, 0, 0, 0, 0);
  }
  return false;
}

std::vector<unsigned char> pixelsOf(const ImageExt& image) {
  return std::vector<unsigned char>(image.getData(), image.getData() + image.getDataLen());
}

class TextCallback : public testing::TestWithParam<Path> {
 protected:
  void SetUp() override { android_side::reset(); }
  void TearDown() override { android_side::reset(); }
  // A picture of the path's own class.
  ImageExt* make() {
    m_image.reset(GetParam() == Path::kRich ? new Image_richlabel() : new ImageExt());
    return m_image.get();
  }
  struct Releaser {
    void operator()(ImageExt* image) const { image->release(); }
  };
  std::unique_ptr<ImageExt, Releaser> m_image;
};

}  // namespace

// A callback of width 2, height 1 and bytes 10 ... 80 gives a 2 x 1 picture of exactly those
// bytes on every path (the full and plain requests turn the holder's A, R, G, B back).
TEST_P(TextCallback, TwoByOnePicture) {
  ASSERT_TRUE(g_checked);
  android_side::setSetting("stub.mode", "pair");
  ImageExt* image = make();
  ASSERT_TRUE(request(*image, GetParam()));
  EXPECT_EQ(image->getWidth(), 2);
  EXPECT_EQ(image->getHeight(), 1);
  EXPECT_EQ(image->getBitsPerComponent(), 8);
  EXPECT_TRUE(image->hasAlpha());
  EXPECT_TRUE(image->isPremultipliedAlpha());
  EXPECT_EQ(pixelsOf(*image), (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 70, 80}));
  // Of two deliveries the later counts (the earlier buffer is freed).
  android_side::setSetting("stub.mode", "twice");
  ASSERT_TRUE(request(*image, GetParam()));
  EXPECT_EQ(pixelsOf(*image).size(), 8u);
}

// Bad deliveries are refused with a log line and the request fails; a request without a
// callback never shows the earlier text.
TEST_P(TextCallback, BadDeliveriesFail) {
  const struct {
    const char* mode;
    const char* logged;
  } cases[] = {
      {"none", nullptr},         {"short", "7 bytes given"},  {"long", "9 bytes given"},
      {"negative", "refused"},   {"wide", "refused"},         {"overflow", "refused"},
      {"wrap", "refused"},       {"zero", "refused"},         {"null", "-1 bytes given"},
      {"throw", "drawing failed"},
  };
  ImageExt* image = make();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    android_side::setSetting("stub.mode", "pair");
    ASSERT_TRUE(request(*image, GetParam()));
    android_side::setSetting("stub.mode", c.mode);
    LogCapture log;
    EXPECT_FALSE(request(*image, GetParam()));
    EXPECT_EQ(image->getData(), nullptr);
    EXPECT_EQ(image->getWidth(), 0);
    if (c.logged) {
      EXPECT_TRUE(log.contains(c.logged));
    }
  }
  // The VM is still usable: the exception was cleared.
  android_side::setSetting("stub.mode", "pair");
  EXPECT_TRUE(request(*image, GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Paths, TextCallback,
                         testing::Values(Path::kFull, Path::kPlain, Path::kRich),
                         [](const testing::TestParamInfo<Path>& info) {
                           return std::string(nameOf(info.param));
                         });

// A null text fails before any request.
TEST(TextRequest, NullTextMakesNoRequest) {
  android_side::reset();
  android_side::setSetting("stub.mode", "pair");
  ImageExt image;
  EXPECT_FALSE(image.initWithString(nullptr));
  EXPECT_FALSE(image.initWithStringShadowStroke(nullptr, 0, 0, 0x33, "", 20, 1, 1, 1, false, 0,
                                                0, 0, 0, false, 0, 0, 0, 0, false, 0, 0, 0, 0,
                                                false, false, "", 1, 1, false));
  Image_richlabel rich;
  EXPECT_FALSE(rich.initWithRichStringShadowStroke(nullptr, 0, 0, 0x33, "", 20, 1, 1, 1, false,
                                                   0, 0, 0, 0, false, 0, 0, 0, 0));
  android_side::reset();
}

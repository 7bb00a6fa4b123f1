// Texture formats, premultiplication, filtering and size limits, drawn through the director on
// Mesa's rasteriser and read back.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/GLContext.h"
#include "engine/render/GLStateCache.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Image;
using engine::Sprite;
using engine::Texture2D;
using render_test::Rgba;
using PixelFormat = engine::Texture2D::PixelFormat;

struct TextureTest : render_test::RenderTest {
  // A white opaque sprite over the whole screen, behind what the test adds.
  void whiteBackground() {
    Texture2D* white = engine::TextureCache::getInstance()->addUIImage(
        render_test::solidImage(1, 1, {255, 255, 255, 255}), "white");
    Sprite* background = Sprite::createWithTexture(white);
    background->setAnchorPoint({0, 0});
    background->setScaleX(64);
    background->setScaleY(48);
    scene->addChild(background, -1);
  }
  // A sprite of the texture, aliased, 16 x 16 points at the screen's centre.
  Sprite* show(Texture2D* texture) {
    texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setPosition(32, 24);
    sprite->setScale(16.0f / texture->getContentSize().width);
    scene->addChild(sprite);
    return sprite;
  }
};

// An n-bit channel as GL expands it to 8 bits.
int expand(int value, int bits) {
  const int max = (1 << bits) - 1;
  return static_cast<int>(std::lround(value * 255.0 / max));
}

// Premultiplied source over an opaque destination: src + dst * (1 - alpha).
int over(int src, double alpha, int dst) {
  return static_cast<int>(std::lround(src + dst * (1.0 - alpha)));
}

TEST_F(TextureTest, EveryFormatDrawsItsQuantisedPremultipliedColour) {
  // Straight (200, 100, 50, 128) becomes (100, 50, 25, 128) premultiplied at load.
  const int r = 100, g = 50, b = 25, a = 128;
  const int luminance = (r * 299 + g * 587 + b * 114 + 500) / 1000;
  struct Case {
    PixelFormat format;
    Rgba expected;
  } cases[] = {
      {PixelFormat::RGBA8888, {over(r, a / 255.0, 255), over(g, a / 255.0, 255), over(b, a / 255.0, 255), 255}},
      {PixelFormat::RGB888, {r, g, b, 255}},
      {PixelFormat::RGB565, {expand(r >> 3, 5), expand(g >> 2, 6), expand(b >> 3, 5), 255}},
      {PixelFormat::A8, {over(0, a / 255.0, 255), over(0, a / 255.0, 255), over(0, a / 255.0, 255), 255}},
      {PixelFormat::I8, {luminance, luminance, luminance, 255}},
      {PixelFormat::AI88, {over(luminance, a / 255.0, 255), over(luminance, a / 255.0, 255), over(luminance, a / 255.0, 255), 255}},
      {PixelFormat::RGBA4444,
       {over(expand(r >> 4, 4), expand(a >> 4, 4) / 255.0, 255), over(expand(g >> 4, 4), expand(a >> 4, 4) / 255.0, 255),
        over(expand(b >> 4, 4), expand(a >> 4, 4) / 255.0, 255), 255}},
      {PixelFormat::RGB5A1, {expand(r >> 3, 5), expand(g >> 3, 5), expand(b >> 3, 5), 255}},
  };
  whiteBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(Texture2D::stringForFormat(c.format));
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithImage(render_test::solidImage(2, 2, {200, 100, 50, 128}), c.format));
    EXPECT_EQ(texture->getPixelFormat(), c.format);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    EXPECT_NE(texture->getName(), 0u);
    Sprite* sprite = show(texture);
    texture->release();
    EXPECT_TRUE(render_test::near(draw().at(32, 24), c.expected, 2)) << draw().at(32, 24) << " want " << c.expected;
    sprite->removeFromParent();
  }
}

TEST_F(TextureTest, DefaultAlphaFormatAppliesToPicturesWithAlphaOnly) {
  Texture2D::setDefaultAlphaPixelFormat(PixelFormat::RGBA4444);
  Texture2D* withAlpha = new Texture2D();
  Texture2D* opaque = new Texture2D();
  ASSERT_TRUE(withAlpha->initWithImage(render_test::solidImage(2, 2, {255, 0, 0, 255})));
  ASSERT_TRUE(opaque->initWithImage(render_test::solidImage(2, 2, {255, 0, 0, 255}, false)));
  EXPECT_EQ(withAlpha->getPixelFormat(), PixelFormat::RGBA4444);
  EXPECT_EQ(opaque->getPixelFormat(), PixelFormat::RGB888);
  EXPECT_FALSE(opaque->hasPremultipliedAlpha());
  withAlpha->release();
  opaque->release();
}

TEST_F(TextureTest, SidesAboveTheMaximumAreRefused) {
  LogCapture log;
  const unsigned max = Texture2D::getMaxTextureSize();
  EXPECT_EQ(static_cast<int>(max), engine::GLContext::getInstance()->getMaxTextureSize());
  Texture2D* texture = new Texture2D();
  EXPECT_FALSE(texture->initWithData(nullptr, PixelFormat::RGBA8888, max + 1, 1, engine::Size(max + 1, 1)));
  EXPECT_FALSE(texture->initWithData(nullptr, PixelFormat::RGBA8888, 0, 4, engine::Size(0, 4)));
  EXPECT_FALSE(texture->initWithData(nullptr, PixelFormat::PVRTC4, 4, 4, engine::Size(4, 4)));
  EXPECT_FALSE(texture->initWithImage(render_test::solidImage(static_cast<int>(max) + 1, 1, {1, 2, 3, 4})));
  EXPECT_EQ(texture->getName(), 0u);
  EXPECT_TRUE(texture->initWithData(nullptr, PixelFormat::RGBA8888, max, 1, engine::Size(max, 1)));
  EXPECT_GE(log.countContaining("refused"), 2);
  EXPECT_TRUE(log.contains("larger than the maximum texture size"));
  texture->release();
}

TEST_F(TextureTest, AliasShowsWholeTexelsAntialiasBlendsThem) {
  // Black | white, stretched to 16 points: the pixels left of the middle are black when aliased
  // and grey when filtered.
  Image* image = new Image();
  const unsigned char pixels[] = {0, 0, 0, 255, 255, 255, 255, 255};
  ASSERT_TRUE(image->initWithRawData(pixels, sizeof pixels, 2, 1, true));
  Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(image, "");
  image->release();
  Sprite* sprite = show(texture);
  sprite->setScaleY(8);
  const Rgba aliased = draw().at(30, 24);
  texture->setAntiAliasTexParameters();
  EXPECT_TRUE(texture->isAntiAliased());
  const Rgba filtered = draw().at(30, 24);
  EXPECT_EQ(aliased.r, 0);
  EXPECT_GT(filtered.r, 40);
  EXPECT_LT(filtered.r, 215);
}

TEST_F(TextureTest, ContentSizeIsInPointsAndCoordinatesCoverIt) {
  Texture2D* texture = new Texture2D();
  ASSERT_TRUE(texture->initWithData(nullptr, PixelFormat::RGBA8888, 64, 32, engine::Size(50, 20)));
  EXPECT_FLOAT_EQ(texture->getMaxS(), 50.0f / 64);
  EXPECT_FLOAT_EQ(texture->getMaxT(), 20.0f / 32);
  engine::Director::getInstance()->setContentScaleFactor(2);
  EXPECT_EQ(texture->getContentSize(), engine::Size(25, 10));
  EXPECT_EQ(texture->getContentSizeInPixels(), engine::Size(50, 20));
  engine::Director::getInstance()->setContentScaleFactor(1);
  EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PixelFormat::RGB888), 24u);
  EXPECT_EQ(Texture2D::bitsPerPixelForFormat(PixelFormat::A8), 8u);
  texture->release();
}

// GL_TEXTURE_MAX_LEVEL of OpenGL ES 3, which the ES 2 headers do not name.
constexpr GLenum kTextureMaxLevel = 0x813D;

// A PVR (version 3) file of one format and its levels, each level's pixels in a row.
std::string writePvr(const std::string& name, uint32_t channels, uint32_t bits, uint32_t side,
                     uint32_t levels, const std::vector<unsigned char>& pixels) {
  const std::string path = testing::TempDir() + name;
  const uint32_t header[13] = {0x03525650u, 0, channels, bits, 0, 0, side, side, 1, 1, 1, levels, 0};
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return path;
  std::fwrite(header, 4, 13, file);
  std::fwrite(pixels.data(), 1, pixels.size(), file);
  std::fclose(file);
  return path;
}

// Every level of a PVR picture is uploaded with rows that fit it, whatever the first level's
// rows allowed: A8 8 x 8 (rows of 8 bytes, then 4) and RGB888 4 x 4 (12 bytes, then 6 and 3).
// Each level is drawn at the scale that samples it, one texel a pixel, and every texel probed.
TEST_F(TextureTest, PvrLevelsUploadWithTheirOwnRowAlignment) {
  struct Case {
    const char* name;
    uint32_t channels, bits, side, levels, bytesPerPixel;
  } cases[] = {
      {"a8-levels.pvr", 'a', 8, 8, 2, 1},
      {"rgb888-levels.pvr", 'r' | 'g' << 8 | 'b' << 16, 0x00080808u, 4, 3, 3},
  };
  // A texel's channel value: distinct for every level, row, column and channel.
  auto value = [](uint32_t level, uint32_t x, uint32_t y, uint32_t channel) {
    return static_cast<int>(20 + level * 70 + y * 8 + x * 2 + channel * 3) % 250;
  };
  whiteBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> pixels;
    for (uint32_t level = 0, side = c.side; level < c.levels; ++level, side /= 2) {
      for (uint32_t y = 0; y < side; ++y)
        for (uint32_t x = 0; x < side; ++x)
          for (uint32_t ch = 0; ch < c.bytesPerPixel; ++ch)
            pixels.push_back(static_cast<unsigned char>(value(level, x, y, ch)));
    }
    Texture2D* texture = new Texture2D();
    ASSERT_TRUE(texture->initWithPVRFile(writePvr(c.name, c.channels, c.bits, c.side, c.levels, pixels)));
    EXPECT_TRUE(texture->hasMipmaps());
    texture->setAliasTexParameters();
    // A chain that stops above 1 x 1 samples only with its last level named (the context is
    // OpenGL ES 3 on Mesa; the texture's own code leaves the level range as it is).
    engine::GLStateCache::bindTexture2D(texture->getName());
    glTexParameteri(GL_TEXTURE_2D, kTextureMaxLevel, static_cast<GLint>(c.levels - 1));
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    std::vector<Sprite*> sprites;
    int left = 0;
    for (uint32_t level = 0, side = c.side; level < c.levels; ++level, side /= 2) {
      Sprite* sprite = Sprite::createWithTexture(texture);
      sprite->setAnchorPoint({0, 0});
      sprite->setPosition(static_cast<float>(left), 0);
      sprite->setScale(1.0f / static_cast<float>(1u << level));
      scene->addChild(sprite);
      sprites.push_back(sprite);
      left += static_cast<int>(side) + 2;
    }
    texture->release();
    const render_test::Frame frame = draw();
    left = 0;
    for (uint32_t level = 0, side = c.side; level < c.levels; ++level, side /= 2) {
      for (uint32_t y = 0; y < side; ++y) {
        for (uint32_t x = 0; x < side; ++x) {
          // The first row of a texture is at the sprite's top.
          const Rgba got = frame.at(left + static_cast<int>(x), static_cast<int>(side - 1 - y));
          // A8 is black at the texel's alpha over the white background; the screen's alpha
          // follows the blend and is not probed.
          const Rgba want = c.bytesPerPixel == 1
                                ? Rgba{255 - value(level, x, y, 0), 255 - value(level, x, y, 0),
                                       255 - value(level, x, y, 0), got.a}
                                : Rgba{value(level, x, y, 0), value(level, x, y, 1), value(level, x, y, 2), got.a};
          EXPECT_TRUE(render_test::near(got, want, 2))
              << "level " << level << " texel " << x << ", " << y << ": " << got << " want " << want;
        }
      }
      left += static_cast<int>(side) + 2;
    }
    for (Sprite* sprite : sprites) sprite->removeFromParent();
  }
}

}  // namespace

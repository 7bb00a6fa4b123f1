// Texture formats, premultiplication, filtering and size limits, drawn through the director on
// Mesa's rasteriser and read back.
#include <cmath>

#include "engine/render/GLContext.h"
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

}  // namespace

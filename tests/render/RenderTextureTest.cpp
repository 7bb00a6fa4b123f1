// Render textures and colour layers: blends of drawing into a texture checked against the blend
// equation, the upside-down picture, RGBA4444 precision, nesting, refused sizes.
#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/MatrixStack.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::BlendFunc;
using engine::RenderTexture;
using engine::Sprite;
using engine::Texture2D;
using render_test::Rgba;

struct RenderTextureTest : render_test::RenderTest {
  // A sprite of one straight colour, w x h points, anchored at its lower left corner at (x, y).
  Sprite* brush(Rgba colour, float x, float y, float w, float h) {
    Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(
        render_test::solidImage(2, 2, colour), "brush" + std::to_string(++brushes));
    texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setScaleX(w / 2);
    sprite->setScaleY(h / 2);
    sprite->setPosition(x, y);
    return sprite;
  }
  // The texture's pixels shown unblended on the screen with its lower left corner at (0, 0).
  render_test::Frame show(RenderTexture* target) {
    target->getSprite()->setBlendFunc(BlendFunc::DISABLE);
    target->setPosition(target->getContentSize().width / 2, target->getContentSize().height / 2);
    scene->addChild(target);
    render_test::Frame frame = draw();
    target->removeFromParentAndCleanup(true);
    return frame;
  }
  int brushes = 0;
};

// The blend equation on 8-bit values, source premultiplied as pictures are at load.
int factor(GLenum f, const Rgba& src, const Rgba& dst, int channel) {
  const int s[] = {src.r, src.g, src.b, src.a};
  switch (f) {
    case GL_ZERO: return 0;
    case GL_ONE: return 255;
    case GL_SRC_ALPHA: return src.a;
    case GL_ONE_MINUS_SRC_ALPHA: return 255 - src.a;
    case GL_DST_ALPHA: return dst.a;
    default: ADD_FAILURE() << "factor " << f; return s[channel];
  }
}

Rgba blended(Rgba straight, const Rgba& dst, const BlendFunc& blend) {
  const Rgba src{(straight.r * straight.a + 127) / 255, (straight.g * straight.a + 127) / 255,
                 (straight.b * straight.a + 127) / 255, straight.a};
  const int s[] = {src.r, src.g, src.b, src.a}, d[] = {dst.r, dst.g, dst.b, dst.a};
  int out[4];
  for (int c = 0; c < 4; ++c) {
    const int v = (s[c] * factor(blend.src, src, dst, c) + d[c] * factor(blend.dst, src, dst, c) +
                   127) / 255;
    out[c] = std::min(255, v);
  }
  return Rgba{out[0], out[1], out[2], out[3]};
}

TEST_F(RenderTextureTest, DrawingIntoTheTextureFollowsTheBlendEquation) {
  // The blends of terrain drawing: copy, erase, lay over, cut to the terrain's alpha, add.
  struct Case {
    const char* name;
    Rgba clear;  // the texture before (straight = premultiplied for these)
    Rgba brush;  // straight colour of the sprite drawn in
    BlendFunc blend;
  };
  const Case cases[] = {
      {"copy", {0, 255, 0, 255}, {200, 40, 0, 128}, {GL_ONE, GL_ZERO}},
      {"erase", {0, 255, 0, 255}, {255, 255, 255, 128}, {GL_ZERO, GL_ONE_MINUS_SRC_ALPHA}},
      {"over", {0, 255, 0, 255}, {255, 0, 0, 128}, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}},
      {"cut to opaque", {255, 255, 255, 255}, {0, 0, 255, 255}, {GL_DST_ALPHA, GL_ZERO}},
      {"cut to clear", {0, 0, 0, 0}, {0, 0, 255, 255}, {GL_DST_ALPHA, GL_ZERO}},
      {"cut to half", {128, 128, 128, 128}, {0, 0, 255, 255}, {GL_DST_ALPHA, GL_ZERO}},
      {"add", {40, 40, 40, 255}, {100, 0, 0, 255}, {GL_SRC_ALPHA, GL_ONE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderTexture* target = RenderTexture::create(16, 16);
    ASSERT_NE(target, nullptr);
    target->beginWithClear(c.clear.r / 255.0f, c.clear.g / 255.0f, c.clear.b / 255.0f,
                           c.clear.a / 255.0f);
    Sprite* sprite = brush(c.brush, 0, 0, 8, 16);  // the left half
    sprite->setBlendFunc(c.blend);
    sprite->visit();
    target->end();
    render_test::Frame f = show(target);
    const Rgba want = blended(c.brush, c.clear, c.blend);
    EXPECT_TRUE(render_test::near(f.at(3, 8), want, 2)) << f.at(3, 8) << " want " << want;
    EXPECT_TRUE(render_test::near(f.at(12, 8), c.clear, 1)) << f.at(12, 8);
  }
}

TEST_F(RenderTextureTest, PictureIsHeldUpsideDownAndTheSpriteFlipsItBack) {
  RenderTexture* target = keep(RenderTexture::create(16, 16));
  EXPECT_TRUE(target->getSprite()->isFlipY());
  target->begin();
  brush({255, 0, 0, 255}, 0, 8, 16, 8)->visit();  // the upper half red
  target->end();
  // In the texture's own rows (GL order, from the bottom) the red is the upper half.
  render_test::Frame f = show(target);
  EXPECT_TRUE(render_test::near(f.at(8, 12), Rgba{255, 0, 0, 255}, 1)) << f.at(8, 12);
  EXPECT_TRUE(render_test::near(f.at(8, 3), Rgba{0, 0, 0, 0}, 1)) << f.at(8, 3);
  // A plain sprite on the texture, not flipped, shows it upside down.
  Sprite* plain = Sprite::createWithTexture(target->getTexture());
  plain->setBlendFunc(BlendFunc::DISABLE);
  plain->setPosition(8, 8);
  scene->addChild(plain);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(8, 3), Rgba{255, 0, 0, 255}, 1)) << f.at(8, 3);
}

TEST_F(RenderTextureTest, Rgba4444KeepsFourBitsAChannel) {
  RenderTexture* target = RenderTexture::create(8, 8, Texture2D::PixelFormat::RGBA4444);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getTexture()->getPixelFormat(), Texture2D::PixelFormat::RGBA4444);
  target->beginWithClear(0.4f, 0.2f, 1.0f, 1.0f);
  Sprite* sprite = brush({200, 200, 200, 255}, 0, 0, 4, 8);
  sprite->setBlendFunc(BlendFunc::DISABLE);
  sprite->visit();
  target->end();
  render_test::Frame f = show(target);
  // 0.4 x 15 = 6 -> 102; 0.2 x 15 = 3 -> 51; 200 / 255 x 15 = 11.8 -> 12 -> 204.
  EXPECT_TRUE(render_test::near(f.at(6, 4), Rgba{102, 51, 255, 255}, 1)) << f.at(6, 4);
  EXPECT_TRUE(render_test::near(f.at(1, 4), Rgba{204, 204, 204, 255}, 1)) << f.at(1, 4);
}

TEST_F(RenderTextureTest, NestedTexturesEachGetTheirDrawingAndTheScreenComesBack) {
  RenderTexture* outer = keep(RenderTexture::create(16, 16));
  RenderTexture* inner = keep(RenderTexture::create(8, 8));
  ASSERT_TRUE(outer && inner);
  outer->beginWithClear(1, 0, 0, 1);
  inner->beginWithClear(0, 0, 1, 1);
  brush({0, 255, 0, 255}, 0, 0, 4, 8)->visit();
  inner->end();
  brush({255, 255, 255, 255}, 8, 0, 8, 16)->visit();
  outer->end();
  EXPECT_EQ(engine::MatrixStack::getInstance()->modelViewDepth(), 1u);
  // Both drawn on the screen: outer at (0, 0), inner at (20, 0).
  outer->getSprite()->setBlendFunc(BlendFunc::DISABLE);
  inner->getSprite()->setBlendFunc(BlendFunc::DISABLE);
  outer->setPosition(8, 8);
  inner->setPosition(24, 4);
  scene->addChild(outer);
  scene->addChild(inner);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(3, 8), Rgba{255, 0, 0, 255}, 1)) << f.at(3, 8);
  EXPECT_TRUE(render_test::near(f.at(12, 8), Rgba{255, 255, 255, 255}, 1)) << f.at(12, 8);
  EXPECT_TRUE(render_test::near(f.at(21, 4), Rgba{0, 255, 0, 255}, 1)) << f.at(21, 4);
  EXPECT_TRUE(render_test::near(f.at(26, 4), Rgba{0, 0, 255, 255}, 1)) << f.at(26, 4);
  EXPECT_TRUE(render_test::near(f.at(40, 30), Rgba{0, 0, 0, 255}, 1)) << f.at(40, 30);
  // An end without begin changes nothing.
  outer->end();
  EXPECT_EQ(engine::MatrixStack::getInstance()->modelViewDepth(), 1u);
}

TEST_F(RenderTextureTest, DrawingIntoATextureFromInsideAFrame) {
  // A node that renders into a texture while the frame is drawn (the screen frame buffer and
  // viewport must come back for the rest of the frame).
  struct Painter : engine::Node {
    RenderTexture* target = nullptr;
    Sprite* sprite = nullptr;
    void draw() override {
      target->beginWithClear(0, 0, 1, 1);
      sprite->visit();
      target->end();
    }
  };
  RenderTexture* target = keep(RenderTexture::create(8, 8));
  Painter* painter = new Painter();
  painter->init();
  painter->autorelease();
  painter->target = target;
  painter->sprite = keep(brush({0, 255, 0, 255}, 0, 0, 4, 8));
  scene->addChild(painter, -1);
  engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(255, 0, 0, 255), 10, 10);
  layer->setPosition(30, 30);
  scene->addChild(layer);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(35, 35), Rgba{255, 0, 0, 255}, 1)) << f.at(35, 35);
  f = show(target);
  EXPECT_TRUE(render_test::near(f.at(1, 4), Rgba{0, 255, 0, 255}, 1)) << f.at(1, 4);
  EXPECT_TRUE(render_test::near(f.at(6, 4), Rgba{0, 0, 255, 255}, 1)) << f.at(6, 4);
}

TEST_F(RenderTextureTest, RefusedSizesAndFormatsGiveNull) {
  const unsigned int max = Texture2D::getMaxTextureSize();
  const struct {
    int w, h;
    Texture2D::PixelFormat format;
  } cases[] = {{0, 8, Texture2D::PixelFormat::RGBA8888},
               {8, 0, Texture2D::PixelFormat::RGBA8888},
               {-4, 8, Texture2D::PixelFormat::RGBA8888},
               {static_cast<int>(max) + 1, 8, Texture2D::PixelFormat::RGBA8888},
               {8, static_cast<int>(max) + 1, Texture2D::PixelFormat::RGBA4444},
               {8, 8, Texture2D::PixelFormat::RGB565}};
  for (const auto& c : cases) {
    EXPECT_EQ(RenderTexture::create(c.w, c.h, c.format), nullptr) << c.w << " x " << c.h;
  }
  EXPECT_NE(RenderTexture::create(1, 1), nullptr);
}

TEST_F(RenderTextureTest, ColourLayerFillsItsSizeWithStraightAlpha) {
  engine::LayerColor* layer =
      engine::LayerColor::create(engine::Color4B(255, 100, 0, 128), 20, 10);
  layer->setPosition(10, 10);
  scene->addChild(layer);
  render_test::Frame f = draw();
  // c x a + black x (1 - a); alpha a x a + 255 x (1 - a) = 64 + 127.
  EXPECT_TRUE(render_test::near(f.at(15, 15), Rgba{128, 50, 0, 191}, 2)) << f.at(15, 15);
  EXPECT_TRUE(render_test::near(f.at(31, 15), Rgba{0, 0, 0, 255}, 1)) << f.at(31, 15);
  EXPECT_TRUE(render_test::near(f.at(15, 21), Rgba{0, 0, 0, 255}, 1)) << f.at(15, 21);
  // Opacity and size changes are drawn; an invisible layer is not.
  layer->setOpacity(255);
  layer->changeWidthAndHeight(30, 20);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(35, 25), Rgba{255, 100, 0, 255}, 1)) << f.at(35, 25);
  EXPECT_EQ(drawCalls(), 1u);
  layer->setVisible(false);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(15, 15), Rgba{0, 0, 0, 255}, 1));
}

}  // namespace

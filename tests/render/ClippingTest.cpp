// Clipping nodes: the children appear only where the stencil draws (alpha threshold, inverted),
// nested clips intersect, the stencil never reaches the colour, and drawing after the clip is
// not clipped.
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::ClippingNode;
using engine::Color4B;
using engine::LayerColor;
using engine::Sprite;
using render_test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255};

struct ClippingTest : render_test::RenderTest {
  // White texels of alpha 255, 0, 10 and 30 in a row, each 8 x 8 points, lower left at (0, 0).
  Sprite* alphaStrip() {
    const unsigned char pixels[] = {255, 255, 255, 255, 255, 255, 255, 0,
                                    255, 255, 255, 10,  255, 255, 255, 30};
    engine::Image* image = new engine::Image();
    image->initWithRawData(pixels, sizeof pixels, 4, 1, true);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(image, "strip");
    image->release();
    texture->setAliasTexParameters();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setScale(8);
    return sprite;
  }
  // A clipping node over the whole screen whose child is a red layer.
  ClippingNode* redClip(engine::Node* stencil) {
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 64, 48));
    return clip;
  }
  engine::Node* rect(float x, float y, float w, float h) {
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), w, h);
    layer->setPosition(x, y);
    return layer;
  }
};

TEST_F(ClippingTest, ThresholdAndInversionChooseWhereChildrenShow) {
  const struct {
    float threshold;
    bool inverted;
    bool shown[4];  // over the texels of alpha 255, 0, 10, 30
    bool outside;   // above the stencil
  } cases[] = {
      {1.0f, false, {true, true, true, true}, false},   // whole quads count
      {0.05f, false, {true, false, false, true}, false},
      {0.05f, true, {false, true, true, false}, true},
      {0.0f, false, {true, false, true, true}, false},
      {1.0f, true, {false, false, false, false}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "threshold " << c.threshold << " inverted " << c.inverted);
    scene->removeAllChildrenWithCleanup(true);
    ClippingNode* clip = redClip(alphaStrip());
    clip->setAlphaThreshold(c.threshold);
    clip->setInverted(c.inverted);
    scene->addChild(clip);
    // Drawn after the clip: not clipped.
    LayerColor* after = LayerColor::create(Color4B(0, 255, 0, 255), 8, 48);
    after->setPosition(56, 0);
    scene->addChild(after);
    render_test::Frame f = draw();
    for (int i = 0; i < 4; ++i) {
      const Rgba want = c.shown[i] ? kRed : kBlack;  // never the stencil's white
      EXPECT_TRUE(render_test::near(f.at(4 + 8 * i, 4), want, 1)) << i << ": " << f.at(4 + 8 * i, 4);
    }
    EXPECT_TRUE(render_test::near(f.at(10, 30), c.outside ? kRed : kBlack, 1)) << f.at(10, 30);
    EXPECT_TRUE(render_test::near(f.at(60, 30), kGreen, 1)) << f.at(60, 30);
  }
}

TEST_F(ClippingTest, NestedClipsIntersectAndTheStencilFollowsTheNode) {
  engine::Node* outerStencil = engine::Node::create();
  outerStencil->addChild(rect(0, 0, 32, 48));  // left half
  ClippingNode* outer = ClippingNode::create(outerStencil);
  ClippingNode* inner = redClip(rect(0, 0, 64, 24));  // lower half
  outer->addChild(inner);
  scene->addChild(outer);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(10, 10), kRed, 1)) << f.at(10, 10);
  EXPECT_TRUE(render_test::near(f.at(40, 10), kBlack, 1)) << f.at(40, 10);
  EXPECT_TRUE(render_test::near(f.at(10, 30), kBlack, 1)) << f.at(10, 30);
  // Moving the clipping node moves the stencil with it (the child layer moves too).
  outer->setPosition(16, 0);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(40, 10), kRed, 1)) << f.at(40, 10);
  EXPECT_TRUE(render_test::near(f.at(10, 10), kBlack, 1)) << f.at(10, 10);
  // Without a stencil the children are not clipped.
  inner->setStencil(nullptr);
  outer->setStencil(nullptr);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(60, 40), kRed, 1)) << f.at(60, 40);
}

TEST_F(ClippingTest, ClipsInsideARenderTexture) {
  engine::RenderTexture* target = keep(engine::RenderTexture::create(32, 32));
  ClippingNode* clip = keep(redClip(rect(0, 0, 16, 32)));
  target->beginWithClear(0, 0, 1, 1);
  clip->visit();
  target->end();
  target->getSprite()->setBlendFunc(engine::BlendFunc::DISABLE);
  target->setPosition(16, 16);
  scene->addChild(target);
  render_test::Frame f = draw();
  EXPECT_TRUE(render_test::near(f.at(8, 16), kRed, 1)) << f.at(8, 16);
  EXPECT_TRUE(render_test::near(f.at(24, 16), Rgba{0, 0, 255, 255}, 1)) << f.at(24, 16);
}

TEST_F(ClippingTest, ARenderTextureDrawnInsideAClipHasClipsOfItsOwn) {
  // A node among an outer clip's children draws a clipped layer into a render texture.
  struct Painter : engine::Node {
    engine::RenderTexture* target = nullptr;
    ClippingNode* clip = nullptr;
    void draw() override {
      target->beginWithClear(0, 0, 1, 1);
      clip->visit();
      target->end();
    }
  };
  engine::RenderTexture* target = keep(engine::RenderTexture::create(32, 32));
  Painter* painter = new Painter();
  painter->init();
  painter->autorelease();
  painter->target = target;
  painter->clip = keep(redClip(rect(0, 0, 16, 32)));
  ClippingNode* outer = ClippingNode::create(rect(0, 0, 64, 24));  // lower half of the screen
  outer->addChild(painter);
  outer->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 64, 48));
  scene->addChild(outer);
  render_test::Frame f = draw();
  // The outer clip still holds after the render texture: green only in the lower half.
  EXPECT_TRUE(render_test::near(f.at(40, 10), kGreen, 1)) << f.at(40, 10);
  EXPECT_TRUE(render_test::near(f.at(40, 40), kBlack, 1)) << f.at(40, 40);
  // The texture got the inner clip alone: red on its left half over the whole height.
  scene->removeAllChildrenWithCleanup(true);
  target->getSprite()->setBlendFunc(engine::BlendFunc::DISABLE);
  target->setPosition(16, 16);
  scene->addChild(target);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(8, 28), kRed, 1)) << f.at(8, 28);
  EXPECT_TRUE(render_test::near(f.at(24, 28), Rgba{0, 0, 255, 255}, 1)) << f.at(24, 28);
}

TEST_F(ClippingTest, StencilRunsWithTheClippingNode) {
  engine::Node* stencil = engine::Node::create();
  ClippingNode* clip = ClippingNode::create(stencil);
  EXPECT_FALSE(stencil->isRunning());
  scene->addChild(clip);
  EXPECT_TRUE(stencil->isRunning());
  clip->removeFromParentAndCleanup(true);
  EXPECT_FALSE(stencil->isRunning());
}

}  // namespace

// Sprites and node drawing through the director: transforms, draw order, texture rectangles,
// flips, colour, blending and batching, checked at probe pixels computed from the geometry.
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Point;
using engine::Rect;
using engine::Size;
using engine::Sprite;
using engine::Texture2D;
using render_test::Rgba;

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255};

struct SpriteTest : render_test::RenderTest {
  // 2 x 2 texels: top row red | green, bottom row blue | white (rows of a picture run from the
  // top).
  Texture2D* quadrants() {
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    engine::Image* image = new engine::Image();
    image->initWithRawData(pixels, sizeof pixels, 2, 2, true);
    Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(image, "quadrants");
    image->release();
    texture->setAliasTexParameters();
    return texture;
  }
  Texture2D* solid(const char* key, Rgba colour) {
    Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(
        render_test::solidImage(2, 2, colour), key);
    texture->setAliasTexParameters();
    return texture;
  }
};

bool is(const Rgba& got, const Rgba& want) { return render_test::near(got, want, 1); }

TEST_F(SpriteTest, TransformPlacesAnchorAtPositionTurnedAndScaled) {
  // 2 x 2 texels scaled by 8: 16 x 16 points, anchored at its centre at (20, 20).
  Sprite* sprite = Sprite::createWithTexture(quadrants());
  sprite->setScale(8);
  sprite->setPosition(20, 20);
  scene->addChild(sprite);
  render_test::Frame f = draw();
  EXPECT_TRUE(is(f.at(14, 26), kRed)) << f.at(14, 26);    // top left
  EXPECT_TRUE(is(f.at(26, 26), kGreen)) << f.at(26, 26);  // top right
  EXPECT_TRUE(is(f.at(14, 14), kBlue)) << f.at(14, 14);   // bottom left
  EXPECT_TRUE(is(f.at(26, 14), kWhite)) << f.at(26, 14);
  EXPECT_TRUE(is(f.at(30, 20), kBlack));                  // outside
  // 90 degrees clockwise: the top left quadrant goes to the top right.
  sprite->setRotation(90);
  f = draw();
  EXPECT_TRUE(is(f.at(26, 26), kRed)) << f.at(26, 26);
  EXPECT_TRUE(is(f.at(14, 26), kBlue)) << f.at(14, 26);
  // Anchor (0, 0): the lower left corner at the position; scale x only.
  sprite->setRotation(0);
  sprite->setAnchorPoint({0, 0});
  sprite->setScaleX(4);
  f = draw();
  EXPECT_TRUE(is(f.at(21, 21), kBlue));
  EXPECT_TRUE(is(f.at(27, 35), kGreen)) << f.at(27, 35);
  EXPECT_TRUE(is(f.at(29, 21), kBlack));
}

TEST_F(SpriteTest, ConversionsAndBoundingBoxFollowTheTransforms) {
  engine::Node* parent = engine::Node::create();
  parent->setPosition(100, 50);
  parent->setScale(2);
  parent->setRotation(90);
  engine::Node* child = engine::Node::create();
  child->setContentSize(Size(10, 4));
  child->setAnchorPoint({0.5f, 0.5f});
  child->setPosition(10, 0);
  parent->addChild(child);
  scene->addChild(parent);
  // The child's centre (5, 2) sits at (10, 0) in the parent, which is turned clockwise and
  // doubled: (10, 0) -> (0, -20) -> (100, 30).
  const Point world = child->convertToWorldSpace(Point(5, 2));
  EXPECT_NEAR(world.x, 100, 1e-4);
  EXPECT_NEAR(world.y, 30, 1e-4);
  const Point back = child->convertToNodeSpace(world);
  EXPECT_NEAR(back.x, 5, 1e-4);
  EXPECT_NEAR(back.y, 2, 1e-4);
  const Point ar = child->convertToNodeSpaceAR(world);
  EXPECT_NEAR(ar.x, 0, 1e-4);
  EXPECT_NEAR(ar.y, 0, 1e-4);
  const Point worldAR = child->convertToWorldSpaceAR(Point(0, 0));
  EXPECT_NEAR(worldAR.x, 100, 1e-4);
  const Rect box = child->boundingBox();
  EXPECT_EQ(box, Rect(5, -2, 10, 4));
  child->setRotation(90);
  const Rect turned = child->boundingBox();
  EXPECT_NEAR(turned.origin.x, 8, 1e-4);
  EXPECT_NEAR(turned.origin.y, -5, 1e-4);
  EXPECT_NEAR(turned.size.width, 4, 1e-4);
  EXPECT_NEAR(turned.size.height, 10, 1e-4);
  // A zero scale cannot be inverted: the conversion gives the point back instead of NaN.
  parent->setScale(0);
  const Point degenerate = child->convertToNodeSpace(Point(3, 4));
  EXPECT_TRUE(degenerate.x == degenerate.x && degenerate.y == degenerate.y);
}

TEST_F(SpriteTest, NegativeZChildrenDrawBeforeTheParentTheRestAfter) {
  Sprite* parent = Sprite::createWithTexture(solid("green", kGreen));
  parent->setScale(8);
  parent->setPosition(32, 24);
  Sprite* below = Sprite::createWithTexture(solid("red", kRed));
  below->setAnchorPoint({0, 0});
  below->setPosition(-1, 0);  // sticks out to the left of the parent
  Sprite* above = Sprite::createWithTexture(solid("blue", kBlue));
  above->setAnchorPoint({0, 0});
  above->setPosition(1, 0);  // sticks out to the right
  parent->addChild(above, 1);
  parent->addChild(below, -1);
  scene->addChild(parent);
  render_test::Frame f = draw();
  EXPECT_TRUE(is(f.at(22, 27), kRed)) << f.at(22, 27);     // below, outside the parent
  EXPECT_TRUE(is(f.at(26, 27), kGreen)) << f.at(26, 27);   // parent covers below
  EXPECT_TRUE(is(f.at(34, 27), kBlue)) << f.at(34, 27);    // above covers the parent
  EXPECT_TRUE(is(f.at(26, 21), kGreen)) << f.at(26, 21);   // parent alone
  // Invisible: the node and its subtree are skipped.
  parent->setVisible(false);
  EXPECT_TRUE(is(draw().at(34, 27), kBlack));
}

struct DrawCounter : engine::Node {
  void draw() override { ++draws; }
  int draws = 0;
};

TEST_F(SpriteTest, DrawRunsOncePerDrawnFrameWhileVisible) {
  DrawCounter* counter = new DrawCounter();
  counter->autorelease();
  engine::Node* holder = engine::Node::create();
  holder->addChild(counter);
  scene->addChild(holder);
  for (int i = 0; i < 3; ++i) draw();
  EXPECT_EQ(counter->draws, 3);
  holder->setVisible(false);
  draw();
  EXPECT_EQ(counter->draws, 3);
}

TEST_F(SpriteTest, TextureRectFlipsAndSetTextureKeepingTheRect) {
  Texture2D* texture = quadrants();
  // The lower right texel only (texel rows from the top: y 1 is the lower row).
  Sprite* sprite = Sprite::createWithTexture(texture, Rect(1, 1, 1, 1));
  EXPECT_EQ(sprite->getContentSize(), Size(1, 1));
  sprite->setScale(8);
  sprite->setPosition(32, 24);
  scene->addChild(sprite);
  EXPECT_TRUE(is(draw().at(32, 24), kWhite));
  sprite->setTextureRect(Rect(0, 0, 2, 1));  // the top row
  EXPECT_EQ(sprite->getContentSize(), Size(2, 1));
  render_test::Frame f = draw();
  EXPECT_TRUE(is(f.at(26, 24), kRed)) << f.at(26, 24);
  EXPECT_TRUE(is(f.at(38, 24), kGreen)) << f.at(38, 24);
  sprite->setFlipX(true);
  f = draw();
  EXPECT_TRUE(is(f.at(26, 24), kGreen));
  EXPECT_TRUE(is(f.at(38, 24), kRed));
  sprite->setFlipX(false);
  sprite->setTextureRect(Rect(0, 0, 1, 2));  // the left column: red above blue
  sprite->setFlipY(true);
  f = draw();
  EXPECT_TRUE(is(f.at(32, 28), kBlue)) << f.at(32, 28);
  EXPECT_TRUE(is(f.at(32, 20), kRed)) << f.at(32, 20);
  // A new texture, the same rectangle.
  sprite->setFlipY(false);
  Texture2D* green = solid("green", kGreen);
  sprite->setTexture(green);
  EXPECT_EQ(sprite->getTexture(), green);
  EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 1, 2));
  EXPECT_EQ(sprite->getContentSize(), Size(1, 2));
  EXPECT_TRUE(is(draw().at(32, 28), kGreen));
}

TEST_F(SpriteTest, TrimmedFrameSitsAtItsOffsetInTheOriginalSize) {
  // A 2 x 2 region of a 10 x 10 original, its centre 3 points right of the original's centre.
  engine::SpriteFrame* frame = keep(engine::SpriteFrame::createWithTexture(
      quadrants(), Rect(0, 0, 2, 2), false, Point(3, 0), Size(10, 10)));
  Sprite* sprite = Sprite::createWithSpriteFrame(frame);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
  EXPECT_EQ(sprite->getOffsetPosition(), Point(7, 4));
  sprite->setScale(2);
  sprite->setPosition(32, 24);  // content from (22, 14) to (42, 34)
  scene->addChild(sprite);
  render_test::Frame f = draw();
  // The region covers (36, 22) to (40, 26); its top left texel is red.
  EXPECT_TRUE(is(f.at(37, 25), kRed)) << f.at(37, 25);
  EXPECT_TRUE(is(f.at(39, 23), kWhite)) << f.at(39, 23);
  EXPECT_TRUE(is(f.at(32, 24), kBlack));
  EXPECT_TRUE(sprite->isFrameDisplayed(frame));
  // Flipped, the offset mirrors too.
  sprite->setFlipX(true);
  EXPECT_EQ(sprite->getOffsetPosition(), Point(1, 4));
}

TEST_F(SpriteTest, ColourOpacityAndBlendFunction) {
  Sprite* sprite = Sprite::createWithTexture(solid("white", kWhite));
  sprite->setScale(8);
  sprite->setPosition(32, 24);
  scene->addChild(sprite);
  sprite->setColor(engine::Color3B(255, 128, 0));
  EXPECT_TRUE(render_test::near(draw().at(32, 24), {255, 128, 0, 255}, 1));
  // Half opacity over black: premultiplied colour, (255, 128, 0) x 128 / 255.
  sprite->setOpacity(128);
  EXPECT_TRUE(render_test::near(draw().at(32, 24), {128, 64, 0, 255}, 1)) << draw().at(32, 24);
  // Additive over a blue sprite: blue + src x src alpha.
  Sprite* back = Sprite::createWithTexture(solid("blue", kBlue));
  back->setScale(8);
  back->setPosition(32, 24);
  scene->addChild(back, -1);
  sprite->setOpacity(255);
  sprite->setColor(engine::Color3B(255, 0, 0));
  sprite->setBlendFunc(engine::BlendFunc::ADDITIVE);
  EXPECT_TRUE(is(draw().at(32, 24), {255, 0, 255, 255}));
  // (GL_ZERO, GL_ONE_MINUS_SRC_ALPHA) erases what lies below.
  sprite->setBlendFunc({GL_ZERO, GL_ONE_MINUS_SRC_ALPHA});
  const Rgba erased = draw().at(32, 24);
  EXPECT_EQ(erased.b, 0);
  EXPECT_EQ(erased.a, 0);
}

TEST_F(SpriteTest, QuadsSharingTextureProgramAndBlendGoOutInOneCall) {
  Texture2D* red = solid("red", kRed);
  Texture2D* green = solid("green", kGreen);
  std::vector<Sprite*> sprites;
  for (int i = 0; i < 10; ++i) {
    Sprite* sprite = Sprite::createWithTexture(red);
    sprite->setPosition(4 + i * 6, 10);
    sprite->setScale(2);
    scene->addChild(sprite);
    sprites.push_back(sprite);
  }
  draw();
  EXPECT_EQ(drawCalls(), 1u);
  // Each sprite keeps its own transform within the batch.
  render_test::Frame f = draw();
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(is(f.at(4 + i * 6, 10), kRed)) << i;
  // Alternating textures break the batch at every sprite.
  for (int i = 1; i < 10; i += 2) sprites[i]->setTexture(green);
  draw();
  EXPECT_EQ(drawCalls(), 10u);
  // A different blend function breaks it too.
  for (int i = 1; i < 10; i += 2) sprites[i]->setTexture(red);
  sprites[5]->setBlendFunc(engine::BlendFunc::ADDITIVE);
  draw();
  EXPECT_EQ(drawCalls(), 3u);
  // Without batching every quad is a call of its own.
  engine::Renderer::getInstance()->setBatchingEnabled(false);
  draw();
  EXPECT_EQ(drawCalls(), 10u);
}

TEST_F(SpriteTest, InitialisersPassThroughTheVirtualTextureInitialiser) {
  struct Recorder : Sprite {
    bool initWithTexture(Texture2D* texture, const Rect& rect) override {
      ++twoArgument;
      return Sprite::initWithTexture(texture, rect);
    }
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) override {
      ++threeArgument;
      return Sprite::initWithTexture(texture, rect, rotated);
    }
    using Sprite::initWithTexture;
    int twoArgument = 0, threeArgument = 0;
  };
  Texture2D* texture = quadrants();
  engine::SpriteFrame* frame = engine::SpriteFrame::createWithTexture(texture, Rect(0, 0, 1, 1));
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "one.png");
  std::vector<std::function<bool(Recorder*)>> paths = {
      [](Recorder* s) { return s->init(); },
      [&](Recorder* s) { return s->initWithTexture(texture); },
      [&](Recorder* s) { return s->initWithTexture(texture, Rect(0, 0, 1, 1)); },
      [&](Recorder* s) { return s->initWithSpriteFrame(frame); },
      [](Recorder* s) { return s->initWithSpriteFrameName("one.png"); },
      [](Recorder* s) { return s->initWithFile("solid_red.png"); },
  };
  for (size_t i = 0; i < paths.size(); ++i) {
    Recorder* sprite = new Recorder();
    EXPECT_TRUE(paths[i](sprite)) << i;
    EXPECT_EQ(sprite->twoArgument, 1) << i;
    EXPECT_EQ(sprite->threeArgument, 1) << i;
    sprite->release();
  }
  EXPECT_EQ(Sprite::create("no_such_picture.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("no_such_frame.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, CameraTurnsTheNodeAboutItsAnchor) {
  // The quadrants, 16 x 16 points centred at (20, 20), seen by the node's camera.
  Sprite* sprite = Sprite::createWithTexture(quadrants());
  sprite->setScale(8);
  sprite->setPosition(20, 20);
  scene->addChild(sprite);
  const struct {
    float eyeX, eyeZ;
    Rgba topLeft, topRight;
  } cases[] = {
      {0, 1, kRed, kGreen},     // the default camera changes nothing
      {0, -1, kGreen, kRed},    // from behind: mirrored left to right
      {1, 0, kBlack, kBlack},   // edge-on: no width
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "eye " << c.eyeX << ", " << c.eyeZ);
    sprite->getCamera()->setEye(c.eyeX, 0, c.eyeZ);
    render_test::Frame f = draw();
    EXPECT_TRUE(is(f.at(14, 26), c.topLeft)) << f.at(14, 26);
    EXPECT_TRUE(is(f.at(26, 26), c.topRight)) << f.at(26, 26);
  }
}

}  // namespace

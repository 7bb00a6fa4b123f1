// A golden frame through the director on Mesa's rasteriser: sprites of an atlas packed by our
// own tool (transforms, z order, a turned frame), colour layers, the terrain blends drawn into a
// render texture, an RGBA4444 render texture, a clipping node with an alpha threshold and
// seeded particles. Compared with the reference picture within a tolerance, plus pixels whose
// colour follows from the geometry and the blend equation.
//
// VELMOR_UPDATE_GOLDEN=1 rewrites the reference (look at it before committing it).
#include <GLES2/gl2.h>

#include <cstdlib>

#include "engine/particles/QuadParticleSystem.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::Color4F;
using engine::LayerColor;
using engine::Point;
using engine::RenderTexture;
using engine::Sprite;
using render_test::Rgba;

constexpr int kWidth = 160, kHeight = 120;
constexpr Rgba kBackground{30, 40, 60, 255};

struct GoldenFrameTest : render_test::RenderTest {
  Sprite* frame(const char* name) {
    Sprite* sprite = Sprite::createWithSpriteFrameName(name);
    EXPECT_NE(sprite, nullptr) << name;
    return sprite;
  }

  void buildScene() {
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        std::string(VELMOR_ATLAS_DIR) + "/golden.plist"));
    engine::SpriteFrameCache::getInstance()->spriteFrameByName("ship")->getTexture()
        ->setAliasTexParameters();
    scene->addChild(LayerColor::create(Color4B(30, 40, 60, 255)), -10);

    // Transforms and z order: the ship (2x) with a gem under it and one over its corner.
    Sprite* ship = frame("ship");
    ship->setScale(2);
    ship->setPosition(40, 85);
    Sprite* under = frame("gem");
    under->setPosition(8, 6);
    ship->addChild(under, -1);
    Sprite* over = frame("gem");
    over->setPosition(0, 0);
    ship->addChild(over, 1);
    scene->addChild(ship);
    // The turned atlas frame, turned again by 90 degrees on the screen.
    Sprite* bar = frame("bar");
    bar->setScale(2);
    bar->setRotation(90);
    bar->setPosition(120, 95);
    scene->addChild(bar);

    // Terrain: the ship copied into a render texture, a hole erased, a bar laid over.
    RenderTexture* terrain = RenderTexture::create(48, 36);
    Sprite* source = frame("ship");
    source->setAnchorPoint({0, 0});
    source->setScale(3);
    source->setBlendFunc(BlendFunc(GL_ONE, GL_ZERO));
    terrain->begin();
    source->visit();
    terrain->end();
    Sprite* hole = frame("gem");
    hole->setScale(2);
    hole->setPosition(24, 18);
    hole->setBlendFunc(BlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA));
    Sprite* rim = frame("bar");
    rim->setPosition(24, 30);
    rim->setBlendFunc(BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA));
    terrain->begin();
    hole->visit();
    rim->visit();
    terrain->end();
    terrain->setPosition(110, 40);
    scene->addChild(terrain);

    // 16-bit render texture.
    RenderTexture* coarse = RenderTexture::create(24, 16, engine::Texture2D::PixelFormat::RGBA4444);
    LayerColor* grey = LayerColor::create(Color4B(200, 200, 200, 255), 12, 16);
    coarse->beginWithClear(0.4f, 0.2f, 1.0f, 1.0f);
    grey->visit();
    coarse->end();
    coarse->setPosition(20, 50);
    scene->addChild(coarse);

    // Clipping: a yellow square seen through the gem's opaque disc.
    Sprite* stencil = frame("gem");
    stencil->setScale(2);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0.05f);
    clip->setPosition(70, 20);
    LayerColor* yellow = LayerColor::create(Color4B(255, 255, 0, 255), 40, 40);
    yellow->setPosition(-20, -20);
    clip->addChild(yellow);
    scene->addChild(clip);

    // Translucent layer over the lower left corner.
    LayerColor* veil = LayerColor::create(Color4B(255, 255, 255, 64), 40, 30);
    scene->addChild(veil, 5);

    // Seeded particles.
    engine::QuadParticleSystem::setRandomSeed(42);
    engine::QuadParticleSystem* sparks = engine::QuadParticleSystem::createWithTotalParticles(30);
    engine::Texture2D* dot = engine::TextureCache::getInstance()->addUIImage(
        render_test::solidImage(4, 4, Rgba{255, 255, 255, 255}), "dot");
    sparks->setTexture(dot);
    sparks->setPosition(145, 60);
    sparks->setGravity(Point(0, -100));
    sparks->setAngle(90);
    sparks->setAngleVar(40);
    sparks->setSpeed(60);
    sparks->setSpeedVar(10);
    sparks->setLife(0.6f);
    sparks->setLifeVar(0.3f);
    sparks->setEmissionRate(50);
    sparks->setStartSize(5);
    sparks->setEndSize(2);
    sparks->setStartColor(Color4F(1, 0.5f, 0.2f, 1));
    sparks->setEndColor(Color4F(1, 0.5f, 0.2f, 0));
    sparks->setBlendAdditive(true);
    scene->addChild(sparks);
  }
};

// Straight colour c with alpha a over an opaque dst by (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
// which blends the alpha channel the same way.
Rgba over(Rgba c, int a, Rgba dst) {
  auto mix = [&](int s, int d) { return (s * a + d * (255 - a) + 127) / 255; };
  return Rgba{mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), mix(a, 255)};
}

TEST_F(GoldenFrameTest, SceneMatchesTheReferenceAndTheComputedPixels) {
  setScreen(kWidth, kHeight);
  buildScene();
  render_test::Frame f;
  for (int i = 0; i < 30; ++i) f = draw();
  ASSERT_EQ(f.width, kWidth);
  ASSERT_EQ(f.height, kHeight);

  // Probes (x, y from the lower left corner), with the reason for each colour.
  const struct {
    int x, y;
    Rgba want;
    const char* why;
  } probes[] = {
      {150, 110, kBackground, "background layer"},
      {28, 93, {255, 0, 0, 255}, "ship's upper left quadrant (2x, centred at 40, 85)"},
      {52, 77, {255, 255, 0, 255}, "ship's lower right quadrant; the gem under it is hidden"},
      {25, 74, {255, 0, 255, 255}, "gem over the ship's lower left corner"},
      {120, 101, {255, 255, 255, 255}, "bar's white half, turned to the top"},
      {120, 88, {0, 255, 255, 255}, "bar's cyan half, turned to the bottom"},
      {110, 40, kBackground, "hole erased from the terrain (alpha 0)"},
      {90, 52, {255, 0, 0, 255}, "terrain: the copied ship's upper left"},
      {130, 26, {255, 255, 0, 255}, "terrain: the copied ship's lower right"},
      {26, 50, {102, 51, 255, 255}, "RGBA4444 clear 0.4, 0.2, 1 in four bits"},
      {14, 50, {204, 204, 204, 255}, "RGBA4444 grey 200 in four bits"},
      {70, 20, {255, 255, 0, 255}, "clipped yellow inside the gem's disc"},
      {77, 27, kBackground, "gem's faint ring is under the alpha threshold: clipped"},
      {95, 20, kBackground, "yellow square outside the stencil"},
      {10, 10, over({255, 255, 255, 255}, 64, kBackground), "veil: white at alpha 64"},
  };
  for (const auto& p : probes) {
    EXPECT_TRUE(render_test::near(f.at(p.x, p.y), p.want, 3))
        << p.why << " at (" << p.x << ", " << p.y << "): " << f.at(p.x, p.y) << " want " << p.want;
  }

  // The reference picture.
  const std::string referencePath = render_test::fixtures() + "golden_scene.png";
  engine::Image* got = new engine::Image();
  ASSERT_TRUE(got->initWithRawData(f.rgba.data(), f.rgba.size(), f.width, f.height, true));
  const char* update = std::getenv("VELMOR_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(got->saveToFile(referencePath));
    got->release();
    GTEST_SKIP() << "reference written to " << referencePath;
  }
  engine::Image* reference = new engine::Image();
  ASSERT_TRUE(reference->initWithImageFile(referencePath)) << "no reference " << referencePath;
  ASSERT_EQ(reference->getWidth(), kWidth);
  ASSERT_EQ(reference->getHeight(), kHeight);
  ASSERT_TRUE(reference->hasAlpha());
  size_t off = 0;
  const unsigned char* want = reference->getData();
  for (size_t i = 0; i < f.rgba.size(); i += 4) {
    for (size_t c = 0; c < 4; ++c) {
      if (std::abs(int(f.rgba[i + c]) - int(want[i + c])) > 3) {
        ++off;
        break;
      }
    }
  }
  const size_t allowed = static_cast<size_t>(kWidth * kHeight) * 5 / 1000;
  if (off > allowed) got->saveToFile(::testing::TempDir() + "golden_scene_got.png");
  EXPECT_LE(off, allowed) << off << " pixels differ by more than 3 (frame written to "
                          << ::testing::TempDir() << "golden_scene_got.png)";
  reference->release();
  got->release();
}

}  // namespace

// Quad particle systems on the virtual clock: emission rate and pool, duration and removal when
// finished, seeded runs, clamped colours, gravity motion, and drawing (one call, additive
// blending, free and grouped particles when the emitter moves).
#include <cmath>

#include "engine/particles/QuadParticleSystem.h"
#include "tests/render/RenderTestSupport.h"

namespace {

using engine::Color4F;
using engine::Point;
using engine::QuadParticleSystem;
using render_test::Rgba;

struct ParticleTest : render_test::RenderTest {
  // A still emitter: no speed, no variance, long lives, white 2 x 2 texture.
  QuadParticleSystem* still(unsigned total, float rate) {
    QuadParticleSystem* system = QuadParticleSystem::createWithTotalParticles(total);
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(
        render_test::solidImage(2, 2, Rgba{255, 255, 255, 255}), "white");
    texture->setAliasTexParameters();
    system->setTexture(texture);
    system->setEmissionRate(rate);
    system->setLife(100);
    system->setStartSize(8);
    system->setEndSize(QuadParticleSystem::kStartSizeEqualToEndSize);
    return system;
  }
  void run(int frames, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->tick(dt);
  }
};

TEST_F(ParticleTest, EmitsAtTheRateUpToThePoolForItsDuration) {
  QuadParticleSystem* system = still(100, 4);
  scene->addChild(system);
  run(80, 0.125f);  // 10 s
  EXPECT_GE(system->getParticleCount(), 39u);
  EXPECT_LE(system->getParticleCount(), 40u);

  QuadParticleSystem* full = still(5, 1000);
  scene->addChild(full);
  run(10);
  EXPECT_EQ(full->getParticleCount(), 5u);
  EXPECT_TRUE(full->isFull());

  // One second of emission, lives of a quarter second, then removed from its parent.
  QuadParticleSystem* burst = keep(still(50, 20));
  burst->setDuration(1);
  burst->setLife(0.25f);
  burst->setAutoRemoveOnFinish(true);
  scene->addChild(burst);
  run(30);
  EXPECT_TRUE(burst->isActive());
  EXPECT_GT(burst->getParticleCount(), 0u);
  run(40);
  EXPECT_FALSE(burst->isActive());
  EXPECT_EQ(burst->getParent(), scene);
  run(20);
  EXPECT_EQ(burst->getParticleCount(), 0u);
  EXPECT_EQ(burst->getParent(), nullptr);
}

TEST_F(ParticleTest, ASeededRunEmitsTheSameParticles) {
  auto sample = [&](uint32_t seed) {
    QuadParticleSystem::setRandomSeed(seed);
    QuadParticleSystem* system = still(40, 30);
    system->setPosVar(Point(5, 5));
    system->setAngleVar(40);
    system->setSpeed(80);
    system->setSpeedVar(10);
    system->setLifeVar(0.5f);
    system->setStartColorVar(Color4F(0.2f, 0.2f, 0.2f, 0));
    system->setGravity(Point(0, -300));
    scene->addChild(system);
    run(30);
    std::vector<float> values;
    for (const auto& p : system->getParticles()) {
      values.insert(values.end(), {p.pos.x, p.pos.y, p.color.r, p.timeToLive});
    }
    system->removeFromParentAndCleanup(true);
    return values;
  };
  const std::vector<float> first = sample(7);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(sample(7), first);
  EXPECT_NE(sample(8), first);
}

TEST_F(ParticleTest, NewColoursAreClampedToZeroToOne) {
  // Colours given on a 0..255 scale show at full strength; negative ones at none.
  QuadParticleSystem* system = still(4, 1000);
  system->setStartColor(Color4F(150, 150, 150, 178.5f));
  system->setEndColor(Color4F(150, -3, 150, 0));
  system->setLife(2);
  scene->addChild(system);
  run(1);
  ASSERT_GT(system->getParticleCount(), 0u);
  const auto& p = system->getParticles()[0];
  EXPECT_NEAR(p.color.r, 1.0f, 1e-6);
  EXPECT_NEAR(p.color.a, 1.0f - 1.0f / 60 / 2, 1e-3);  // fading over its life of 2 s
  EXPECT_NEAR(p.deltaColor.g, -0.5f, 1e-6);            // to 0 in 2 s
  EXPECT_NEAR(p.deltaColor.a, -0.5f, 1e-6);
}

TEST_F(ParticleTest, GravityBendsTheFlight) {
  QuadParticleSystem* system = still(1, 1000);
  system->setAngle(0);
  system->setSpeed(50);
  system->setGravity(Point(0, -100));
  scene->addChild(system);
  run(1);  // emitted and moved one step
  run(59);
  const auto& p = system->getParticles().at(0);
  const float t = 60.0f / 60.0f;
  EXPECT_NEAR(p.pos.x, 50 * t, 1e-3);
  // -g t^2 / 2, within the step of the integration.
  EXPECT_NEAR(p.pos.y, -50 * t * t, 100 * t / 60 + 1e-3);
  EXPECT_NEAR(p.dir.y, -100 * t, 1e-3);
}

TEST_F(ParticleTest, DrawnInOneCallAdditiveAndFreeOrGroupedWhenTheEmitterMoves) {
  QuadParticleSystem* system = still(20, 10000);
  system->setStartColor(Color4F(0.25f, 0, 0, 1));
  system->setEndColor(Color4F(0.25f, 0, 0, 1));
  system->setPosition(20, 20);
  scene->addChild(system);
  render_test::Frame f = draw();  // the first update fills the pool: 20 particles on one spot
  EXPECT_EQ(system->getParticleCount(), 20u);
  EXPECT_EQ(drawCalls(), 1u);
  // Premultiplied, over each other: the last one covers.
  EXPECT_TRUE(render_test::near(f.at(20, 20), Rgba{64, 0, 0, 255}, 1)) << f.at(20, 20);
  EXPECT_TRUE(render_test::near(f.at(25, 20), Rgba{0, 0, 0, 255}, 1)) << f.at(25, 20);
  // Additive: 20 x 64 saturates; two particles give 128.
  system->setBlendAdditive(true);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(20, 20), Rgba{255, 0, 0, 255}, 1)) << f.at(20, 20);
  QuadParticleSystem* pair = still(2, 1000);
  pair->setStartColor(Color4F(0.25f, 0, 0, 1));
  pair->setEndColor(Color4F(0.25f, 0, 0, 1));
  pair->setBlendAdditive(true);
  pair->setPosition(40, 20);
  scene->addChild(pair);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(40, 20), Rgba{128, 0, 0, 255}, 2)) << f.at(40, 20);
  // Moving the emitter: free particles stay, grouped ones follow.
  system->setPosition(20, 36);
  pair->setPositionType(QuadParticleSystem::PositionType::Grouped);
  pair->setPosition(40, 36);
  f = draw();
  EXPECT_TRUE(render_test::near(f.at(20, 20), Rgba{255, 0, 0, 255}, 1)) << f.at(20, 20);
  EXPECT_TRUE(render_test::near(f.at(20, 36), Rgba{0, 0, 0, 255}, 1)) << f.at(20, 36);
  EXPECT_TRUE(render_test::near(f.at(40, 36), Rgba{128, 0, 0, 255}, 2)) << f.at(40, 36);
  EXPECT_TRUE(render_test::near(f.at(40, 20), Rgba{0, 0, 0, 255}, 1)) << f.at(40, 20);
}

}  // namespace

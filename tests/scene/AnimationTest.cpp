// The battle animation family on the Mesa rasteriser: explosion frames, sound and end, damage
// numbers, damage-bonus banners, path flights, strip sprites and frame lists.
#include <cmath>
#include <cstring>

#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/Animation/BombBombAnimation.h"
#include "Classes/Scene/Animation/BombFly.h"
#include "Classes/Scene/Animation/DamageBonusAnimation.h"
#include "SceneRenderSupport.h"
#include "engine/base/Array.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/Sprite.h"
#include "engine/text/CharMapLabel.h"
#include "tests/support/LogCapture.h"

namespace {

using render_test::Rgba;
using scenetest::Colour;

// Records what an effect tells: "index:finished" and whether it still had a parent then.
struct Listener : engine::Ref {
  // The parent is looked up during the call because it may be gone by the time the test checks.
  // The two lists grow together, so entry i of each describes the same call.
  void heard(BaseAnimation* animation, int index, bool finished) {
    calls.push_back(std::to_string(index) + (finished ? ":true" : ":false"));
    hadParent.push_back(animation->getParent() != nullptr);
  }
  std::vector<std::string> calls;
  std::vector<bool> hadParent;
};

// Shared ground for the animation tests: the number pictures are in place before a test starts,
// and one listener hears whatever place() puts on the scene. A test that loops over several cases
// has to clear the listener between them, since whole call lists are compared.
class AnimationTest : public scenetest::SceneRenderTest {
 protected:
  // The base set-up runs first, because the pictures are added through assets. Red and green
  // differ only in colour, and the tests tell them apart by comparing the label's texture with the
  // cached picture.
  void SetUp() override {
    SceneRenderTest::SetUp();
    // the character maps of the numbers: 11 cells of 21 x 27
    assets->picture("font/BloodNumRed.png", scenetest::Assets::solid(21 * 10, 27, {255, 0, 0, 255}));
    assets->picture("font/BloodNumGreen.png", scenetest::Assets::solid(21 * 10, 27, {0, 255, 0, 255}));
  }
  // Takes over the reference that came with new. Afterwards only the scene keeps the animation
  // alive, so a test that reads it after it has left the scene must retain it beforehand and
  // release it at the end. The listener is attached here, before the test calls Play, so that no
  // call is missed.
  template <typename T>
  T* place(T* animation, engine::Point at) {
    animation->setPosition(at);
    scene->addChild(animation);
    animation->setListener(&listener, animation_selector(Listener::heard));
    animation->release();  // the scene holds it
    return animation;
  }
  Listener listener;
};

// One pure colour per frame, so that a single probed pixel tells which frame is showing.
const Colour kFrameColours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

TEST_F(AnimationTest, ExplosionShowsItsFramesEvery40msThenTellsAndGoes) {
  assets->frames("bomb/bomb/7.plist", "bomb/bomb/7.png", {"bomb70001.png", "bomb70002.png", "bomb70003.png"}, 16,
                 16, {std::begin(kFrameColours), std::end(kFrameColours)});
  assets->file("bgm/bomb/boom.mp3", "not really a sound");
  auto* bomb = new BombBombAnimation(7, "boom");
  // Balanced by the release at the end: the bomb leaves the scene by itself, and its parent is
  // still read after that.
  bomb->retain();
  place(bomb, {80, 60});
  EXPECT_EQ(bomb->getContentSize().width, 16);
  // The event is expected before Play is called, so it belongs to building or placing the bomb,
  // not to playing it.
  EXPECT_EQ(countEvents("game.addBattleResources"), 1);
  EXPECT_EQ(evalString("events[#events].value.string"), "bomb/bomb/7.png");
  bomb->Play();

  const std::vector<engine::AudioCall> calls = engine::AudioEngine::getInstance()->calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().call, "playEffect");
  EXPECT_NE(calls.back().path.find("bgm/bomb/boom.mp3"), std::string::npos);
  EXPECT_FALSE(calls.back().loop);

  const Rgba want[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
  float at = 0;
  for (int i = 0; i < 3; ++i) {
    // Probes fall in the middle of each 40 ms frame, at 0.02, 0.06 and 0.10 s, well away from the
    // changes at 0.04 and 0.08 s. Since advance takes a step and not a time, the steps are 0.02,
    // 0.04 and 0.04.
    const float middle = 0.04f * i + 0.02f;
    advance(middle - at);
    at = middle;
    const Rgba got = frame().at(80, 60);
    EXPECT_TRUE(render_test::near(got, want[i], 2)) << "frame " << i << ": " << got;
    EXPECT_TRUE(listener.calls.empty());
  }
  // Brings the clock to 0.20 s, past the 0.12 s that three frames last.
  advance(0.1f);
  ASSERT_EQ(listener.calls, std::vector<std::string>{"0:true"});
  EXPECT_EQ(listener.hadParent, std::vector<bool>{true});  // told before it goes
  EXPECT_EQ(bomb->getParent(), nullptr);
  EXPECT_TRUE(render_test::near(frame().at(80, 60), Rgba{0, 0, 0, 255}, 2));
  bomb->release();
}

TEST_F(AnimationTest, ExplosionSoundFallsBackToM4aAndMissingFramesStillEnd) {
  // Only the m4a exists, so the path played shows which extension was chosen. The frame list for 9
  // is absent as well.
  assets->file("bgm/bomb/quiet.m4a", "x");
  LogCapture log;
  auto* bomb = place(new BombBombAnimation(9, "quiet"), {10, 10});
  EXPECT_TRUE(log.contains("bomb/bomb/9.plist"));
  bomb->Play();
  EXPECT_NE(engine::AudioEngine::getInstance()->calls().back().path.find("bgm/bomb/quiet.m4a"), std::string::npos);
  // The bomb is not retained here, so its pointer must not be used after this step; the listener's
  // record is enough.
  advance(0.05f);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"0:true"});  // a monster turn must not hang
}

TEST_F(AnimationTest, FrameListsTakeFramesNumberedFromOne) {
  assets->frames("bomb/bomb/3.plist", "bomb/bomb/3.png", {"bomb30000.png", "bomb30001.png", "bomb30002.png"}, 4, 4,
                 {std::begin(kFrameColours), std::end(kFrameColours)});
  LogCapture log;
  // The array belongs to the caller, which is why each result in this test is released, the empty
  // ones too.
  engine::Array* frames = BaseAnimation::loadSpritesFromFile("bomb/bomb/3.plist", "", "bomb3%04d.png");
  // three entries: 0001 and 0002 are found, 0003 is not; 0000 is never looked for
  EXPECT_EQ(frames->count(), 2u);
  // The logged size counts the entries in the list, not the frames found: 3 entries here, but 2
  // frames in the array.
  EXPECT_TRUE(log.hasLine("framesDic size:3"));
  EXPECT_EQ(log.countLines("frame not found"), 1);
  frames->release();
  // a pattern that would read more than one number is refused
  frames = BaseAnimation::loadSpritesFromFile("bomb/bomb/3.plist", "", "bomb%s%04d.png");
  // Refusal gives an empty array and not null, so the count can be read and the array released as
  // usual.
  EXPECT_EQ(frames->count(), 0u);
  frames->release();
  frames = BaseAnimation::loadSpritesFromFile("missing.plist", "", "x%04d.png");
  EXPECT_EQ(frames->count(), 0u);
  EXPECT_TRUE(log.contains("missing.plist"));
  frames->release();
}

TEST_F(AnimationTest, StripSpritesCutRowsByColumns) {
  // At 10 x 10 a cell, the picture holds three columns and two rows. With 2 columns, frame 3 is
  // column 1 of row 1, at (10, 10); with 0 the row never wraps, and frame 3 starts at x 30.
  assets->picture("strip.png", scenetest::Assets::solid(30, 20, {9, 9, 9, 255}));
  struct Case {
    int columns;
    std::vector<engine::Point> origins;
  };
  const Case cases[] = {
      {0, {{0, 0}, {10, 0}, {20, 0}, {30, 0}}},  // one row, also past the picture
      {2, {{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
  };
  for (const Case& c : cases) {
    engine::Sprite* sprite = BaseAnimation::getAnimateSprite("strip.png", 0.1f, c.columns, 4, 10, 10, true);
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    // Two full rounds of four frames: reading 4 must be back at the first origin. The check comes
    // before the step, so reading 0 sees the sprite as it was created.
    for (size_t i = 0; i < c.origins.size() * 2; ++i) {
      const engine::Point want = c.origins[i % c.origins.size()];  // it loops
      EXPECT_EQ(sprite->getTextureRect().origin, want) << c.columns << " frame " << i;
      advance(0.1f);
    }
    sprite->removeFromParent();
  }
  // A missing picture gives null, so callers have to check before adding the sprite to a node.
  EXPECT_EQ(BaseAnimation::getAnimateSprite("none.png", 0.1f, 1, 1, 1, 1, false), nullptr);
}

TEST_F(AnimationTest, NegativeNumbersRiseGreen) {
  // The same expectations hold with the critical flag off and on.
  for (bool critical : {false, true}) {
    listener.calls.clear();
    auto* blood = new BloodAnimation(-35, critical);
    blood->retain();
    // Set before Play, because the event read below carries this id.
    blood->m_livingId = 12;
    place(blood, {50, 50});
    blood->Play();
    ASSERT_NE(blood->getLabel(), nullptr);
    EXPECT_FALSE(blood->hasBackground());
    EXPECT_STREQ(blood->getLabel()->getString(), "-35");
    EXPECT_EQ(blood->getLabel()->getTexture(), engine::TextureCache::getInstance()->addImage("font/BloodNumGreen.png"));
    EXPECT_EQ(evalString("events[#events].name"), "triggerJewelryByChangeBlood");
    EXPECT_EQ(evalNumber("events[#events].value.livingId"), 12);
    // At 0.25 s the label is about halfway to its final height of 50; 0.55 s is past the end of
    // the rise.
    advance(0.25f);
    EXPECT_NEAR(blood->getLabel()->getPositionY(), 25, 1.0);
    advance(0.3f);
    EXPECT_EQ(blood->getLabel()->getPosition(), (engine::Point{0, 50}));
    EXPECT_EQ(listener.calls, std::vector<std::string>{"0:true"});
    // The opposite order to the explosion: a listener of this effect can no longer reach the scene
    // through the animation's parent.
    EXPECT_EQ(listener.hadParent, std::vector<bool>{false});  // told after it went
    EXPECT_EQ(blood->getParent(), nullptr);
    blood->release();
    listener.hadParent.clear();
  }
}

TEST_F(AnimationTest, CriticalHitsPopSidewaysOnTheirBackground) {
  assets->frames("numbers.plist", "numbers.png", {"redNumberBackgound.png"}, 40, 30, {{200, 200, 0, 255}});
  // The frame must be cached before the number is built, since the background is already expected
  // before Play.
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("numbers.plist");
  auto* blood = new BloodAnimation(35, true);
  blood->retain();
  place(blood, {80, 60});
  ASSERT_TRUE(blood->hasBackground());
  EXPECT_EQ(blood->getLabel()->getParent(), nullptr);  // not added before Play
  blood->Play();
  EXPECT_EQ(blood->getLabel()->getParent(), blood->getBackground());
  // The centre of the 40 x 30 background.
  EXPECT_EQ(blood->getLabel()->getPosition(), (engine::Point{20, 15}));
  EXPECT_EQ(blood->getLabel()->getTexture(), engine::TextureCache::getInstance()->addImage("font/BloodNumRed.png"));
  advance(0.2f);
  // The pop may go left or right, so only the distance is checked. The end point is then derived
  // from the side taken: a pop to x -50 must finish at x -100.
  const engine::Point popped = blood->getBackground()->getPosition();
  EXPECT_EQ(std::fabs(popped.x), 50);
  EXPECT_EQ(popped.y, 50);
  EXPECT_NEAR(blood->getBackground()->getScale(), 1.2, 1e-4);
  advance(0.7f);
  EXPECT_EQ(blood->getBackground()->getPosition(), (engine::Point{2 * popped.x, -50}));
  EXPECT_EQ(listener.calls, std::vector<std::string>{"0:true"});
  EXPECT_EQ(blood->getParent(), nullptr);
  blood->release();
}

TEST_F(AnimationTest, ZeroIsInvisibleButEndsAndTells) {
  auto* blood = place(new BloodAnimation(0, true), {80, 60});
  EXPECT_FALSE(blood->hasBackground());
  blood->retain();
  blood->Play();
  // Nothing is shown, yet the event and the finishing call still come, so whoever waits for the
  // effect can go on.
  EXPECT_FALSE(blood->isVisible());
  EXPECT_EQ(countEvents("triggerJewelryByChangeBlood"), 1);
  advance(1.0f);
  EXPECT_EQ(listener.calls, std::vector<std::string>{"0:true"});
  blood->release();
}

TEST_F(AnimationTest, ThreeBannersStackFrom225AndStartOneAfterTheOther) {
  assets->frames("banner.plist", "banner.png", {"effect_show_1.png", "effect_show_num_3.png"}, 20, 10,
                 {{250, 0, 250, 255}, {0, 250, 250, 255}});
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("banner.plist");
  std::vector<DamageBonusAnimation*> banners;
  for (int i = 0; i < 3; ++i) {
    auto* banner = new DamageBonusAnimation(1, i == 1 ? 3 : (i == 0 ? 0 : 10));
    // The count sets both the row and the delay: banner 2 sits at 225 + 10 * 2 = 245 and starts
    // after 2 * 0.15 = 0.3 s. It is set before Play, which is when the rows are checked.
    banner->setCount(i);
    banner->setTotal(3);
    scene->addChild(banner);
    banner->release();
    banners.push_back(banner);
  }
  EXPECT_EQ(banners[0]->getSprite()->getChildrenCount(), 0u);  // 0 shows no digit
  EXPECT_EQ(banners[1]->getSprite()->getChildrenCount(), 1u);
  EXPECT_EQ(banners[2]->getSprite()->getChildrenCount(), 0u);  // nor does 10
  for (DamageBonusAnimation* banner : banners) banner->Play();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(banners[i]->getSprite()->getPosition(), (engine::Point{0, 225.0f + 10 * i})) << i;
  }
  // The clock reads 0.1 s here, then 0.2, 0.5 and 2.0 s after the following steps. At 0.2 s banner
  // 1 has passed its 0.15 s delay while banner 2 is still waiting.
  advance(0.1f);
  EXPECT_GT(banners[0]->getSprite()->getPositionX(), 0);
  EXPECT_EQ(banners[1]->getSprite()->getPositionX(), 0);  // starts after 0.15 s
  advance(0.1f);
  EXPECT_GT(banners[1]->getSprite()->getPositionX(), 0);
  EXPECT_EQ(banners[2]->getSprite()->getPositionX(), 0);  // starts after 0.3 s
  advance(0.3f);
  for (DamageBonusAnimation* banner : banners) EXPECT_NEAR(banner->getSprite()->getPositionX(), 20, 1e-3);
  advance(1.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(banners[i]->getSprite()->getPosition(), (engine::Point{-10, 225.0f + 10 * i}));
    EXPECT_EQ(banners[i]->getSprite()->getOpacity(), 0);
    EXPECT_EQ(banners[i]->getParent(), scene);  // stays until removed
  }
  // Remove drops the scene's reference, so another is needed to read the parent afterwards.
  banners[0]->retain();
  banners[0]->Remove();
  EXPECT_EQ(banners[0]->getParent(), nullptr);
  banners[0]->release();
}

TEST_F(AnimationTest, FlightsTellEveryPointAndGoAtTheLast) {
  struct Case {
    std::vector<engine::Point> path;
    std::vector<std::string> heard;
  };
  // One call per point, with only the last marked finished. An empty path still makes one finished
  // call, so a listener waiting for the end is not left without one.
  const Case cases[] = {
      {{}, {"0:true"}},
      {{{10, 10}}, {"0:true"}},
      {{{10, 10}, {20, 10}, {30, 30}}, {"0:false", "1:false", "2:true"}},
  };
  for (const Case& c : cases) {
    listener.calls.clear();
    listener.hadParent.clear();
    auto* type = new BombFlyType();
    for (const engine::Point& p : c.path) type->m_points->addObject(BombFlyPoint::create(p));
    auto* fly = new BombFly();
    fly->retain();
    // The path has to be handed over before Play.
    fly->initWithBombStype(type);
    place(fly, {0, 0});
    fly->Play();
    advance(0.5f);
    EXPECT_EQ(listener.calls, c.heard);
    // The empty case is left out because back() on an empty vector is undefined.
    if (!c.path.empty()) EXPECT_EQ(fly->getPosition(), c.path.back());
    EXPECT_EQ(listener.hadParent.back(), true);  // the last call comes before it goes
    EXPECT_EQ(fly->getParent(), nullptr);
    // The extra reference taken above keeps the object valid for this call, although the scene has
    // already let it go.
    fly->Remove();  // a second removal does nothing
    fly->release();
  }
}

}  // namespace

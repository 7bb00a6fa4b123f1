// Particle effects from one description fixture: the settings each emitter element gives, the
// cache and its fallbacks, malformed entries, value lines, and emitters drawn on llvmpipe.
#include <cstring>

#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/Effect/WeaponParticle.h"
#include "SceneRenderSupport.h"
#include "engine/actions/MoveBy.h"
#include "engine/base/Array.h"
#include "engine/base/WeakHandle.h"
#include "engine/render/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace {

using render_test::Rgba;

// Effect 5 has six emitter elements, of which the fourth has no picture and the fifth no name, so
// four emitters load. Id 5 occurs twice, one effect has no id, and 5 stands before 3, so "first in
// the document" and "smallest id" name different effects. The tests below count on these numbers:
// 4 emitters for id 5, 1 for id 3, 0 for id 8.
constexpr const char* kDescription = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<effects>
  <effect id="5" life="1" endAngle="2" beginAngle="3" interval="4">
    <emitter name="spark" spinOrient="5" colorOrient="16711680">
      <first name="alphaLine" value="0:0.2,1:0.9"/>
      <line name="alphaLine" value="1:0,0:1"/>
      <line name="sizeLine" value="10:2,2:3"/>
    </emitter>
    <emitter name="spark" colorOrient="0" blendMode="1" keepColor="1">
      <first/>
      <line name="alphaLine" value="0:1,0.5:0.5,1:0"/>
      <line name="sizeLine" value="0:1,0:5,1:2"/>
    </emitter>
    <emitter name="spark">
      <line name="alphaLine" value="0:1,1:0"/>
    </emitter>
    <emitter name="missing"/>
    <emitter lifeOrient="3"/>
    <emitter name="spark" weightOrient="x" colorOrient="-5">
      <first/>
      <line value="0:1,1:2"/>
      <line name="sizeLine"/>
      <line name="sizeLine" value=""/>
      <line name="sizeLine" value="0:1"/>
      <line name="sizeLine" value="a,b:2"/>
      <other name="colorLine" value="0:1,1:2"/>
      <!-- a comment closing the lines -->
    </emitter>
    <!-- a comment closing the emitters -->
  </effect>
  <effect id="5"><emitter name="other"/></effect>
  <effect id="3"><emitter name="other"/></effect>
  <effect><emitter name="spark"/></effect>
  <effect id="8"/>
  <effect id="20">
    <emitter name="spark" vOrient="0" weightOrient="0" countOrient="60" lifeOrient="2" sizeOrient="1"/>
    <emitter name="spark" vOrient="0" weightOrient="0" countOrient="60" lifeOrient="2" sizeOrient="1"/>
    <emitter name="spark" vOrient="0" weightOrient="0" countOrient="60" lifeOrient="2" sizeOrient="1"/>
  </effect>
  <!-- a comment closing the effects -->
</effects>
)xml";

// Gives every test an 8x8 "spark" picture, a 4x4 "other" picture, the description above and a
// parent node in the scene. Tests swap the description by calling assets->file again with the same
// name before a load.
class ParticleEffectTest : public scenetest::SceneRenderTest {
 protected:
  void SetUp() override {
    SceneRenderTest::SetUp();
    assets->picture("particles/spark.png", scenetest::Assets::solid(8, 8, {255, 255, 255, 255}));
    assets->picture("particles/other.png", scenetest::Assets::solid(4, 4, {255, 255, 255, 255}));
    assets->file(ParticleEffect::kDescriptionFile, kDescription);
    parent = engine::Node::create();
    scene->addChild(parent);
  }
  void TearDown() override {
    // Each effect still carries the reference that new gave it, so this release is the matching
    // one. The emitters are taken off their parent first, and all of it happens before the base
    // class tears down.
    for (ParticleEffect* effect : effects) {
      effect->removeFromParent();
      effect->release();
    }
    SceneRenderTest::TearDown();
  }
  // The effect is stored before Init runs, so TearDown releases it even when Init fails. Pass
  // expect as false for a description that must not load; the effect is returned in both cases.
  ParticleEffect* load(int id, ParticleEffectCache& cache, bool expect = true) {
    auto* effect = new ParticleEffect();
    effects.push_back(effect);
    EXPECT_EQ(effect->Init(parent, id, cache), expect);
    return effect;
  }
  // The cast is unchecked: i must be below the count, which is why the tests compare the count
  // first or loop up to it.
  static WeaponParticle* emitter(ParticleEffect* effect, unsigned int i) {
    return static_cast<WeaponParticle*>(effect->getEmitters()->objectAtIndex(i));
  }
  // Channels are compared on a scale of 0 to 255, not 0 to 1: an alpha line value of 0.5 is
  // expected as 127.5.
  static void expectColour(const engine::Color4F& got, engine::Color4F want, const char* what) {
    EXPECT_FLOAT_EQ(got.r, want.r) << what;
    EXPECT_FLOAT_EQ(got.g, want.g) << what;
    EXPECT_FLOAT_EQ(got.b, want.b) << what;
    EXPECT_FLOAT_EQ(got.a, want.a) << what;
  }

  // A plain pointer; the scene holds the node. The test in which a script drops the node sets this
  // back to null.
  engine::Node* parent = nullptr;
  std::vector<ParticleEffect*> effects;
};

TEST_F(ParticleEffectTest, EachEmitterElementGivesItsSettings) {
  ParticleEffectCache cache;
  LogCapture log;
  ParticleEffect* effect = load(5, cache);
  ASSERT_EQ(effect->getEmitters()->count(), 4u);  // "missing" and the nameless one make none
  EXPECT_EQ(countEvents("game.addBattleResources"), 4);
  // Lua counts from 1, so this is the first of the four reports, and it carries the picture's
  // path.
  EXPECT_EQ(evalString("events[1].value.string"), "particles/spark.png");
  EXPECT_EQ(parent->getChildrenCount(), 4u);

  // the first child is never a line; lines are ordered by key; colour 0xFF0000
  WeaponParticle* e0 = emitter(effect, 0);
  // The line is written "1:0,0:1"; ordered by key it runs from 1 to 0, so alpha goes from 255 to
  // 0. Had the <first> element been read as a line, its 0.2 and 0.9 would give 51 and 229.5
  // instead.
  expectColour(e0->getStartColor(), {255, 0, 0, 255}, "e0 start");
  expectColour(e0->getEndColor(), {255, 0, 0, 0}, "e0 end");
  // Keys are compared as text. "10:2,2:3" therefore starts with the value 2 and ends with 3: 8
  // pixels * 1.1 * 2 = 17.6, then 26.4. Numeric order would swap the two.
  EXPECT_FLOAT_EQ(e0->getStartSize(), 8 * 1.1f * 2);  // "10" orders before "2"
  EXPECT_FLOAT_EQ(e0->getEndSize(), 8 * 1.1f * 3);
  // keys 0, 0.5, 1: the first two count; a repeated key keeps its first value; colour 0 is grey
  WeaponParticle* e1 = emitter(effect, 1);
  expectColour(e1->getStartColor(), {150, 150, 150, 255}, "e1 start");
  // The line "0:1,0.5:0.5,1:0" ends at its second point, 0.5 * 255 = 127.5; using the third point
  // would give 0.
  expectColour(e1->getEndColor(), {150, 150, 150, 127.5f}, "e1 end");
  // From "0:1,0:5,1:2" the repeated key 0 keeps 1 and drops 5, which leaves 8.8 at the start and
  // 17.6 at the end.
  EXPECT_FLOAT_EQ(e1->getStartSize(), 8 * 1.1f * 1);
  EXPECT_FLOAT_EQ(e1->getEndSize(), 8 * 1.1f * 2);
  // an only child is not read as a line: the defaults stay
  WeaponParticle* e2 = emitter(effect, 2);
  // The default start alpha is 0.7 * 255 = 178.5. The emitter's only line, "0:1,1:0", would have
  // given 255, so this value shows that it was passed over.
  expectColour(e2->getStartColor(), {150, 150, 150, 178.5f}, "e2 start");
  expectColour(e2->getEndColor(), {150, 150, 150, 0}, "e2 end");
  // the defaults, a weight without a number, and malformed lines skipped
  WeaponParticle* e3 = emitter(effect, 3);
  // A weight that is present but not a number counts as 0, while a missing one takes a default:
  // emitter 0 has no weightOrient and falls with -375.
  EXPECT_EQ(e3->getGravity(), (engine::Point{0, 0}));
  EXPECT_EQ(e0->getGravity(), (engine::Point{0, -375}));
  EXPECT_FLOAT_EQ(e3->getLife(), 0.4f);
  EXPECT_FLOAT_EQ(e3->getLifeVar(), 0);
  EXPECT_FLOAT_EQ(e3->getSpeed(), 117);
  EXPECT_FLOAT_EQ(e3->getEmissionRate(), 1);
  // None of this emitter's sizeLine entries is usable, so both sizes stay at the plain picture
  // size, 8 * 1.1 = 8.8.
  EXPECT_FLOAT_EQ(e3->getStartSize(), 8 * 1.1f);
  EXPECT_FLOAT_EQ(e3->getEndSize(), 8 * 1.1f);
  EXPECT_FLOAT_EQ(e3->getStartSizeVar(), 0.2f);
  EXPECT_FLOAT_EQ(e3->getEndSpin(), 50);
  EXPECT_FLOAT_EQ(e3->getAngle(), 0);
  EXPECT_FLOAT_EQ(e3->getAngleVar(), 360);
  EXPECT_FLOAT_EQ(e3->getDuration(), -1);
  EXPECT_TRUE(e3->isBlendAdditive());
  EXPECT_EQ(e3->getTotalParticles(), 40u);
  EXPECT_EQ(e3->getPosition(), (engine::Point{500, 500}));
  EXPECT_EQ(e3->getAnchorPoint(), (engine::Point{1, 0}));
  EXPECT_FALSE(e3->isVisible());
  EXPECT_EQ(e3->getPositionType(), engine::QuadParticleSystem::PositionType::Relative);
  EXPECT_EQ(e3->m_spinOrient, 5);
  EXPECT_GE(log.countContaining("skipped"), 5);  // nameless emitter, line without name or value,
                                                  // too few points, a point without ":"
  // the first effect of an id is the one cached; the id-less one is left out
  EXPECT_EQ(cache.size(), 4u);
  // Of the six effect elements two share id 5 and one has no id, which leaves the four keys 3, 5,
  // 8 and 20.
  EXPECT_EQ(cache.count(3) + cache.count(5) + cache.count(8) + cache.count(20), 4u);
}

// The order of the loads matters, as they share one cache. The first call finds it empty and reads
// the document; the second asks for the same unknown id with the cache filled and gets another
// effect. The emitter counts 4, 1 and 0 tell which effect was chosen.
TEST_F(ParticleEffectTest, UnknownIdsFallBackToTheFirstEffectThenTheSmallestId) {
  ParticleEffectCache cache;
  EXPECT_EQ(load(77, cache)->getEmitters()->count(), 4u);  // the document's first: 5
  EXPECT_EQ(load(77, cache)->getEmitters()->count(), 1u);  // the smallest cached: 3
  EXPECT_EQ(load(8, cache)->getEmitters()->count(), 0u);   // an effect without emitters
}

TEST_F(ParticleEffectTest, TheSameEffectTwiceFromTheCacheIsTheSame) {
  ParticleEffectCache cache;
  ParticleEffect* a = load(5, cache);
  // Text without a root element makes Init fail, so if the second load read the file again it
  // would return false and fail the check in load().
  assets->file(ParticleEffect::kDescriptionFile, "gone");  // later effects do not read the file
  ParticleEffect* b = load(5, cache);
  ASSERT_EQ(a->getEmitters()->count(), b->getEmitters()->count());
  for (unsigned int i = 0; i < a->getEmitters()->count(); ++i) {
    WeaponParticle* x = emitter(a, i);
    WeaponParticle* y = emitter(b, i);
    EXPECT_EQ(x->getStartSize(), y->getStartSize()) << i;
    EXPECT_EQ(x->getEndSize(), y->getEndSize()) << i;
    EXPECT_TRUE(x->getStartColor() == y->getStartColor()) << i;
    EXPECT_TRUE(x->getEndColor() == y->getEndColor()) << i;
    EXPECT_EQ(x->getGravity(), y->getGravity()) << i;
  }
}

// A failed read must leave the cache empty. Since a filled cache keeps later effects from reading
// the file, anything stored here would block the second load, which has to find the restored
// description.
TEST_F(ParticleEffectTest, AFileWithoutRootLoadsNothingAndIsReadAgain) {
  ParticleEffectCache cache;
  assets->file(ParticleEffect::kDescriptionFile, "no xml here");
  LogCapture log;
  load(5, cache, false);
  EXPECT_TRUE(log.hasLine("rootElement==NULL"));
  EXPECT_TRUE(cache.empty());
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  assets->file(ParticleEffect::kDescriptionFile, kDescription);
  EXPECT_EQ(load(5, cache)->getEmitters()->count(), 4u);
}

TEST_F(ParticleEffectTest, PositionAngleAndActionsReachEveryEmitter) {
  ParticleEffectCache cache;
  ParticleEffect* effect = load(5, cache);
  effect->setPosition({10, 20});
  // The effect's own position and the emitters' point are separate: Reset moves the emitters to
  // {30, 40} and leaves the effect at {10, 20}.
  effect->Reset({30, 40});
  EXPECT_EQ(effect->getPosition(), (engine::Point{10, 20}));
  effect->setAngle(30);
  for (unsigned int i = 0; i < effect->getEmitters()->count(); ++i) {
    EXPECT_EQ(emitter(effect, i)->getPosition(), (engine::Point{30, 40}));
    EXPECT_TRUE(emitter(effect, i)->isVisible());
    EXPECT_FLOAT_EQ(emitter(effect, i)->getStartSpin(), 30);
    // A spinOrient of 5 puts the end spin 50 above the start spin, as the untouched emitter shows
    // with 50; with an angle of 30 that makes 80.
    EXPECT_FLOAT_EQ(emitter(effect, i)->getEndSpin(), 80);  // spinOrient 5
  }
  // An action run on the effect has to reach the emitters: x goes from 30 to 35. The 0.2 seconds
  // that follow cover the 0.1 the move takes.
  effect->runAction(engine::MoveBy::create(0.1f, {5, 0}));
  advance(0.2f);
  EXPECT_EQ(emitter(effect, 3)->getPosition(), (engine::Point{35, 40}));
  EXPECT_TRUE(effect->IsActive());
  for (unsigned int i = 0; i < effect->getEmitters()->count(); ++i) emitter(effect, i)->stopSystem();
  // A stopped emitter makes no new particles, but those in flight live out their 0.4 seconds. One
  // second is enough for all of them to end.
  advance(1.0f);
  EXPECT_FALSE(effect->IsActive());  // stopped and its particles gone
}

// Effect 20 sets vOrient and weightOrient to 0, so its particles stay where they are born. A
// particle is about 8.8 pixels wide, and even turned its corners lie about 6.2 from the centre,
// inside the 8 pixels allowed below.
TEST_F(ParticleEffectTest, EmittersDrawAtTheirPointAndNothingOnceRemoved) {
  ParticleEffectCache cache;
  ParticleEffect* effect = load(20, cache);
  effect->setPosition({100, 70});
  effect->Reset({100, 70});
  advance(0.3f);
  render_test::Frame drawn = frame();
  int lit = 0, far = 0;
  for (int y = 0; y < drawn.height; ++y) {
    for (int x = 0; x < drawn.width; ++x) {
      const Rgba c = drawn.at(x, y);
      // Near-black pixels count as background; the three channels together must reach 60 for a
      // pixel to be lit.
      if (c.r + c.g + c.b < 60) continue;
      ++lit;
      if (std::abs(x - 100) > 8 || std::abs(y - 70) > 8) ++far;
    }
  }
  // Without this lower bound an empty frame would pass the check that no lit pixel lies far away.
  EXPECT_GT(lit, 20);
  EXPECT_EQ(far, 0);
  effect->removeFromParent();
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  drawn = frame();
  EXPECT_TRUE(render_test::near(drawn.at(100, 70), Rgba{0, 0, 0, 255}, 2));
}

TEST_F(ParticleEffectTest, ALayersEffectsLeaveTheSceneWithIt) {
  GameMap* layer = GameMap::create();
  layer->retain();
  ParticleEffectCache cache;
  // Made with new instead of load(), because load() keeps a reference until TearDown and the
  // effects would outlive the layer. After the two releases the layer's arrays are what holds
  // them.
  auto* waiting = new ParticleEffect();
  auto* active = new ParticleEffect();
  waiting->Init(parent, 3, cache);
  active->Init(parent, 3, cache);
  layer->getWaitingEffects()->addObject(waiting);
  layer->getActiveEffects()->addObject(active);
  waiting->release();
  active->release();
  ASSERT_EQ(parent->getChildrenCount(), 2u);
  layer->release();
  engine::AutoreleasePool::getInstance()->clear();  // the layer goes
  EXPECT_EQ(parent->getChildrenCount(), 0u);  // no emitter left drawing for a gone effect
}

// A description (also a downloaded one) that ends inside a UTF-8 sequence, after its effects:
// the effects before the cut load; an emitter's own file of the same kind does not parse.
TEST_F(ParticleEffectTest, ATextEndingInsideAUtf8SequenceKeepsWhatCameBefore) {
  const std::string whole = "<effects><effect id=\"5\"><emitter name=\"spark\"/></effect></effects>";
  // The cuts leave one byte of a two-byte character, two of a three-byte one and three of a
  // four-byte one: in text, inside an attribute value and in a tag name.
  for (const char* cut : {"<a>\xC3", "<a b=\"\xE2\x82", "<\xF0\x9F\x98"}) {
    SCOPED_TRACE(cut);
    // A new cache for each cut, since a filled one would keep the next text from being read.
    ParticleEffectCache cache;
    assets->file(ParticleEffect::kDescriptionFile, whole + cut);
    EXPECT_EQ(load(5, cache)->getEmitters()->count(), 1u);
    EXPECT_EQ(cache.size(), 1u);
    assets->file("particles/cut.xml", whole + cut);
    LogCapture log;
    WeaponParticle::setFile("particles/cut.xml");
    EXPECT_TRUE(log.contains("does not parse"));
  }
}

// The script told of each emitter's picture drops the picture from the texture cache and the
// node the emitters go to from the scene: the effect still loads, its emitters keep their
// pictures, and nothing touches what the script let go.
TEST_F(ParticleEffectTest, TheScriptDroppingThePictureAndTheParentWhileItHears) {
  run(R"(
    function dropping(name, value)
      if name == 'game.addBattleResources' then
        engine.TextureCache:getInstance():removeTextureForKey(value.string)
        if effectParent then effectParent:removeFromParentAndCleanup(true) effectParent = nil end
      end
      return channel(name, value)
    end)");
  lua_getglobal(L, "dropping");
  // The handler is registered from the function on top of the Lua stack, and the pop below then
  // balances the stack.
  const int handler = m_lua->registerHandler(-1);
  lua_pop(L, 1);
  zef::net::XClient::sharedClient()->registerScriptHandler(handler);
  m_lua->pushObject(parent, "Node");
  lua_setglobal(L, "effectParent");
  engine::AutoreleasePool::getInstance()->clear();  // the scene is the parent's only holder
  // Watches the node without keeping it alive, so the check after the load can tell that it is
  // really gone.
  engine::WeakHandle<engine::Node> held(parent);
  ParticleEffectCache cache;
  ParticleEffect* effect = load(5, cache);
  // The node was deleted during the load, so the fixture's pointer must not be used again.
  parent = nullptr;
  EXPECT_EQ(held.get(), nullptr) << "the dropped parent is gone once the load is over";
  EXPECT_EQ(countEvents("game.addBattleResources"), 4);
  ASSERT_EQ(effect->getEmitters()->count(), 4u);
  for (unsigned int i = 0; i < 4; ++i) {
    WeaponParticle* e = emitter(effect, i);
    ASSERT_NE(e->getTexture(), nullptr) << i;
    // The 8 pixel width shows that the emitter still has the spark picture, though the texture
    // cache lost it in the middle of the load.
    EXPECT_EQ(e->getTexture()->getPixelsWide(), 8u) << i;
    EXPECT_EQ(e->getParent(), nullptr) << i;
  }
  EXPECT_EQ(engine::TextureCache::getInstance()->textureForKey("particles/spark.png"), nullptr);
}

TEST_F(ParticleEffectTest, ThePresetAndTheBuiltInPicture) {
  WeaponParticle* e = WeaponParticle::create();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->getTotalParticles(), 40u);
  EXPECT_FLOAT_EQ(e->getEmissionRate(), 40 / 0.6f);
  EXPECT_EQ(e->getGravity(), (engine::Point{0, -300}));
  EXPECT_EQ(e->getPosition(), (engine::Point{80, 60}));  // half the window's width, 60
  EXPECT_FALSE(e->isBlendAdditive());
  engine::Texture2D* fire = engine::TextureCache::getInstance()->textureForKey(WeaponParticle::kBuiltinTextureKey);
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(e->getTexture(), fire);
  EXPECT_EQ(fire->getPixelsWide(), 32u);
  EXPECT_EQ(WeaponParticle::createWithFile(3)->getTotalParticles(), 70u);
  // A total of 0 yields null, not an emitter without particles, so callers have to check the
  // result.
  EXPECT_EQ(WeaponParticle::createWithTotalParticles(0), nullptr);
}

TEST(ParticleHelpers, SplitColoursAndValueLines) {
  // A writable array, since split takes and returns char pointers. Empty pieces are dropped: seven
  // separated fields here give just "a", "b" and "c".
  char text[] = ",,a,,b,c,";
  const std::vector<char*> tokens = split(text, ",");
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_STREQ(tokens[0], "a");
  EXPECT_STREQ(tokens[2], "c");
  EXPECT_TRUE(split(nullptr, ",").empty());

  // Colour 0 stands for the default grey of 150, not for black; the alpha is passed through
  // unchanged. Other numbers are read as 0xRRGGBB, so 0x123456 gives 0x12, 0x34 and 0x56.
  const engine::Color4F grey = ccc4FromInt(0, 9);
  EXPECT_TRUE(grey == engine::Color4F(150, 150, 150, 9));
  EXPECT_TRUE(ccc4FromInt(0x123456, 1) == engine::Color4F(0x12, 0x34, 0x56, 1));

  // Only "0.5:2" and "0:1" survive: "0:7" repeats a key, "x" has no colon, ":3" has no key and
  // "1:" has no value. The result is ordered by key, so "0" comes first.
  const std::string value = "0.5:2,0:1,0:7,x,:3,1:";
  ParticleTimeLine line = ParticleEffect::getTimeLine(value.c_str());
  EXPECT_EQ(value, "0.5:2,0:1,0:7,x,:3,1:");  // the text is not cut
  ASSERT_EQ(line.size(), 2u);
  EXPECT_EQ(line.begin()->first, "0");
  EXPECT_EQ(line.begin()->second, 1);
  EXPECT_EQ(line["0.5"], 2);
}

}  // namespace

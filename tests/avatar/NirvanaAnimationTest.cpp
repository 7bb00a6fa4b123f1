// The special-skill interlude at virtual times: actors of both layouts and sides, the end, the
// listener and the script function on LuaJIT, the magic circle and the caches it leaves.
#include <lua.hpp>

#include <fstream>

#include "Classes/Scene/Animation/NirvanaAnimation.h"
#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/Sequence.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/avatar/AvatarSupport.h"

namespace {

using avatar_test::Colour;

// Writes "nirvana/<name>.png" (frames of size x size side by side, frame i of colours[i]) and
// its frame description with the frame names.
void writeFrames(const std::string& root, const std::string& name,
                 const std::vector<std::string>& frames, const std::vector<Colour>& colours, int size) {
  // The strip holds one square for each colour and the description below one entry for each name,
  // so both vectors must have the same length and order.
  avatar_test::writeStrip(root + "/nirvana/" + name + ".png", colours,
                          avatar_test::Region{0, 0, size, size}, size, size);
  std::string text = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
  for (size_t i = 0; i < frames.size(); ++i) {
    // Frame i begins at x = i * size: with size 4 the 27th frame (i = 26) gets the rectangle
    // {{104,0},{4,4}}.
    text += "<key>" + frames[i] + "</key><dict><key>frame</key><string>{{" + std::to_string(i * size) +
            ",0},{" + std::to_string(size) + "," + std::to_string(size) + "}}</string></dict>";
  }
  // The stream is a temporary, so the file is flushed and closed at the end of this statement and
  // can be read straight away.
  std::ofstream(root + "/nirvana/" + name + ".plist") << text + "</dict></dict></plist>";
}

// Puts seven 10-pixel frames into one picture: three for picture 2, three for picture 7 and one
// under a fixed name. Pictures 0, 1 and 3 get none here; the tests that create them look only at
// the circle.
void writeNirvanaPictures(const std::string& root) {
  std::vector<std::string> names;
  for (int picture : {2, 7}) {
    for (const std::string& n : {NirvanaAnimation::getPath(picture, 0, 0), NirvanaAnimation::getPath(picture, 0, 1),
                                 NirvanaAnimation::getPath(picture, 1, 0)}) {
      names.push_back(n);
    }
  }
  names.push_back("nirvana1_1.png");
  writeFrames(root, "nirvana", names, std::vector<Colour>(names.size(), Colour{255, 255, 255}), 10);
  const struct {
    const char* name;
    Colour colour;
  } circles[] = {{"blue-circle", {0, 0, 255}}, {"green-circle", {0, 255, 0}},
                 {"orange-circle", {255, 136, 0}}, {"purple-circle", {136, 0, 255}}};
  for (const auto& c : circles) {
    std::vector<std::string> frames;
    // Circle frames count from 1 with four digits, such as "blue-circle0001.png" up to
    // "blue-circle0027.png"; the tests look them up under exactly these names.
    for (int n = 1; n <= 27; ++n) {
      char name[64];
      std::snprintf(name, sizeof(name), "%s%04d.png", c.name, n);
      frames.push_back(name);
    }
    writeFrames(root, c.name, frames, std::vector<Colour>(27, c.colour), 4);
  }
}

// The owner that the animation tells at its end.
struct Owner : engine::Ref {
  int calls = 0;
  BaseAnimation* last = nullptr;
  // Starts at a value the tests do not expect, so the 0 they check must have come from a call.
  int index = -1;
  bool finished = false;
  void over(BaseAnimation* animation, int i, bool done) {
    ++calls;
    last = animation;
    index = i;
    finished = done;
  }
};

// The animation that the two script functions below act on. It is a bare pointer that holds no
// reference, so a test sets it just before the run and clears it once the animation may be
// destroyed; null makes both functions leave animations alone.
NirvanaAnimation* g_removable = nullptr;
int removeAnimation(lua_State*) {
  if (g_removable) g_removable->Remove();
  return 0;
}
// Gives the animation the script function named by the argument as its new end call.
int rearmAnimation(lua_State* L) {
  // The pushed function lies on top of the stack, so lua_gettop gives its index for the
  // registration, and the pop afterwards leaves the stack as it was. An argument that is not a
  // string raises a Lua error here.
  lua_getglobal(L, luaL_checkstring(L, 1));
  const int handler = engine::LuaEngine::registerHandler(L, lua_gettop(L));
  lua_pop(L, 1);
  if (g_removable) g_removable->setScriptHandle(handler);
  // The number is kept in a script global because the test needs it after the animation that held
  // it is gone.
  lua_pushinteger(L, handler);
  lua_setglobal(L, "rearmed");
  return 0;
}

struct NirvanaTest : avatar_test::AvatarTest {
  void SetUp() override {
    AvatarTest::SetUp();
    setScreen(960, 640);
    // The pictures must be on disk before a test creates its first animation, which loads from
    // them.
    writeNirvanaPictures(pictures->path());
    L = engine::LuaEngine::getInstance()->getLuaState();
    lua_register(L, "removeAnimation", removeAnimation);
    lua_register(L, "rearmAnimation", rearmAnimation);
    // Starts the count at 0 for each test. The pieces join into one line of script, so the space
    // at the end of a piece keeps "end" apart from the next "function". The C functions are looked
    // up as globals when called.
    engine::LuaEngine::getInstance()->executeString(
        "ends = 0 function over() ends = ends + 1 end "
        "function overAndRemove() ends = ends + 1 removeAnimation() end "
        "function overAndRearm() ends = ends + 1 rearmAnimation('over') end");
  }
  void TearDown() override {
    // Cleared before the base class takes its things down, so that no pointer from a test that
    // ended early is carried into the next one.
    g_removable = nullptr;
    AvatarTest::TearDown();
  }
  // Every call makes a new registration, so two calls for the same function are released
  // separately.
  int handlerOf(const char* function) {
    lua_getglobal(L, function);
    const int handler = engine::LuaEngine::registerHandler(L, lua_gettop(L));
    lua_pop(L, 1);
    return handler;
  }
  int ends() {
    lua_getglobal(L, "ends");
    const int n = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return n;
  }
  // Virtual time runs on to t seconds after Play.
  void runTo(double t) {
    // Goes in whole steps of 0.005 s and takes a step only if it ends no later than t; the 1e-9
    // absorbs the rounding of the summed steps, so runTo(0.1) from 0 makes 20 steps. The time is
    // absolute: a t already passed does nothing, so a test must ask for rising times.
    while (m_now + 0.005 <= t + 1e-9) {
      engine::Director::getInstance()->tick(0.005f);
      m_now += 0.005;
    }
  }
  NirvanaAnimation* start(int picture, int layout, bool left, Avatar* avatar) {
    NirvanaAnimation* animation = NirvanaAnimation::create(picture, layout, left);
    EXPECT_NE(animation, nullptr);
    // Holds the animation beyond its own removal from the scene, so the test can still use the
    // pointer.
    keep(animation);
    if (avatar) animation->setAvatar(avatar);
    scene->addChild(animation);
    engine::Director::getInstance()->tick(0);
    animation->Play();
    m_now = 0;
    return animation;
  }
  static void expectAt(engine::Node* node, float x, float y) {
    // ASSERT leaves only this helper, not the test that called it; here it guards the two reads
    // below against null.
    ASSERT_NE(node, nullptr);
    EXPECT_NEAR(node->getPosition().x, x, 0.5f);
    EXPECT_NEAR(node->getPosition().y, y, 0.5f);
  }

  lua_State* L = nullptr;
  // Seconds of virtual time since Play. It must go back to 0 with each Play, or runTo would take
  // the new run for one already under way.
  double m_now = 0;
};

TEST_F(NirvanaTest, LayoutZeroOnBothSides) {
  for (bool left : {false, true}) {
    SCOPED_TRACE(left);
    // x0 is the column of the nodes tagged 100 and 101, x2 the one where the avatar ends up. On
    // the right the avatar starts at 620 and moves across to 770; on the left it starts at 190 and
    // stays in that column.
    const float x0 = left ? 230 : 730, x2 = left ? 190 : 770;
    Avatar* avatar = make();
    NirvanaAnimation* animation = NirvanaAnimation::create(2, 0, left);
    keep(animation);
    EXPECT_EQ(animation->getContentSize().width, 960);
    animation->setAvatar(avatar);
    expectAt(animation->getChildByTag(100), x0, -200);
    expectAt(animation->getChildByTag(101), x0, -200);
    expectAt(avatar, left ? 190 : 620, -300);
    EXPECT_FLOAT_EQ(avatar->getScale(), 3);
    EXPECT_FLOAT_EQ(avatar->getEquipLayer()->getScale(), 0.55f);
    engine::Node* colour = animation->getChildByTag(99);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getZOrder(), 0);
    Owner* owner = keep(new Owner());
    // Gives up the reference from new; the one taken by keep lets the owner live through the
    // checks below.
    owner->release();
    animation->setListener(owner, animation_selector(Owner::over));
    scene->addChild(animation);
    engine::Director::getInstance()->tick(0);
    animation->Play();
    m_now = 0;
    runTo(0.1);
    // The opacity is checked together with the visibility: by 0.1 s the layer has reached 220 and
    // is already hidden.
    EXPECT_NEAR(colour->getOpacity(), 220, 1);
    EXPECT_FALSE(colour->isVisible());
    runTo(0.35);
    EXPECT_NEAR(animation->getChildByTag(100)->getScaleY(), 20, 0.1);
    runTo(0.5);
    expectAt(avatar, x2, -300);
    EXPECT_NEAR(animation->getChildByTag(101)->getScaleY(), 35, 0.1);
    // The fast part of the climb: from y = -300 at 0.5 s the avatar covers 640 within a quarter of
    // a second, then only 40 more up to 1.35 s.
    runTo(0.75);
    expectAt(avatar, x2, 340);
    runTo(1.25);
    expectAt(animation->getChildByTag(100), x0, 2000);
    runTo(1.35);
    expectAt(avatar, x2, 380);
    // The end is pinned between two times: nothing may be told at 1.44 s, and by 1.47 s the owner
    // has been called and the animation has left the scene.
    runTo(1.44);
    EXPECT_EQ(owner->calls, 0);
    EXPECT_EQ(animation->getParent(), scene);
    runTo(1.47);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_EQ(owner->last, animation);
    EXPECT_EQ(owner->index, 0);
    EXPECT_TRUE(owner->finished);
    EXPECT_EQ(animation->getParent(), nullptr);
    // Time goes on after the end to show that no second call follows.
    runTo(2.0);
    EXPECT_EQ(owner->calls, 1);
  }
}

TEST_F(NirvanaTest, LayoutOneWithTheOrangeCircleAndTheScriptFunction) {
  for (bool left : {true, false}) {
    SCOPED_TRACE(left);
    // Both passes share one Lua state, so the count of the first would otherwise add to the
    // second.
    engine::LuaEngine::getInstance()->executeString("ends = 0");
    Avatar* avatar = make();
    NirvanaAnimation* animation = NirvanaAnimation::create(2, 1, left);
    keep(animation);
    engine::Node* band = animation->getChildByTag(101);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->getAnchorPoint().x, left ? 1 : 0);
    // The anchor lies on the edge that touches the screen, so the band begins wholly outside it:
    // to the left of x = 0, or to the right of x = 960.
    expectAt(band, left ? 0 : 960, 320);
    EXPECT_EQ(animation->getChildByTag(100)->getOpacity(), 0);
    animation->setAvatar(avatar);
    const int handler = handlerOf("over");
    animation->setScriptHandle(handler);
    scene->addChild(animation);
    engine::Director::getInstance()->tick(0);
    animation->Play();
    m_now = 0;
    // Checked before any tick: Play itself has put the avatar at x = 1200, beyond the 960 wide
    // screen, and the first steps bring it to its side.
    expectAt(avatar, 1200, 350);
    auto* circle = dynamic_cast<engine::Sprite*>(animation->getChildByTag(104));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getZOrder(), 1235);
    EXPECT_FLOAT_EQ(circle->getScale(), 5);
    expectAt(circle, left ? 230 : 730, 300);
    // The circle's action carries no tag of its own, so it is found under the invalid tag. Its 1.2
    // s are what the checks at 1.19 and 1.21 s rest on.
    auto* sequence = circle->getActionManager()->getActionByTag(engine::kActionTagInvalid, circle);
    ASSERT_NE(sequence, nullptr);
    EXPECT_NEAR(dynamic_cast<engine::FiniteTimeAction*>(sequence)->getDuration(), 1.2f, 1e-4);
    runTo(0.01);
    expectAt(avatar, left ? 180 : 780, 340);
    // The fades reach the avatar's parts and start from the avatar's own opacity, which they
    // leave at 255: the parts are shown whole from the first frame until the last fade, to 200.
    engine::Node* face = avatar->getEquipLayer()->getChildByTag(Avatar::FACE);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getOpacity(), 255);
    EXPECT_EQ(avatar->getOpacity(), 255);
    runTo(0.25);
    expectAt(band, left ? 1800 : -1800, 320);
    runTo(0.5);
    EXPECT_NEAR(band->getScaleY(), 0, 1e-3);
    EXPECT_NEAR(band->getScaleX(), 3, 1e-3);
    runTo(1.19);
    EXPECT_TRUE(circle->isVisible());
    runTo(1.21);
    EXPECT_FALSE(circle->isVisible());
    runTo(1.35);
    EXPECT_NEAR(face->getOpacity(), 255 - 55 * 0.5, 3);  // half-way through the last fade
    runTo(1.39);
    EXPECT_EQ(ends(), 0);
    runTo(1.42);
    EXPECT_EQ(ends(), 1);
    EXPECT_EQ(face->getOpacity(), 200);
    // The animation forgets its handle as well as having the function released, so it cannot
    // release the same number twice.
    EXPECT_EQ(animation->getScriptHandle(), 0);
    EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, handler));  // removed after its call
    EXPECT_EQ(animation->getParent(), nullptr);
  }
}

// The frames of the circle's animation.
std::vector<engine::SpriteFrame*> circleFrames(NirvanaAnimation* animation) {
  // Valid only after Play, when the circle exists. The result is empty if the circle runs no
  // sequence or if its sequence has no Animate in it. The frames are not retained for the caller.
  engine::Node* circle = animation->getChildByTag(104);
  auto* sequence = dynamic_cast<engine::Sequence*>(
      circle->getActionManager()->getActionByTag(engine::kActionTagInvalid, circle));
  if (sequence == nullptr) return {};
  for (engine::FiniteTimeAction* action : sequence->getActions()) {
    if (auto* animate = dynamic_cast<engine::Animate*>(action)) return animate->getAnimation()->getFrames();
  }
  return {};
}

TEST_F(NirvanaTest, CircleColoursAndEntries) {
  const struct {
    int picture;
    const char* circle;
  } cases[] = {{1, "green-circle"}, {2, "orange-circle"}, {3, "purple-circle"}, {7, "blue-circle"}, {0, "blue-circle"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    NirvanaAnimation* animation = start(c.picture, 1, true, nullptr);
    std::vector<engine::SpriteFrame*> frames = circleFrames(animation);
    // Frames 1 to 20 have one entry each and 21 stands five times; five entries for each of the
    // seven frames 21 to 27 make 20 + 35 = 55. Entries are compared by pointer, so they must be
    // the cached objects themselves.
    ASSERT_EQ(frames.size(), 55u);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    EXPECT_EQ(frames[0], cache->spriteFrameByName(std::string(c.circle) + "0001.png"));
    EXPECT_EQ(frames[19], cache->spriteFrameByName(std::string(c.circle) + "0020.png"));
    for (int i = 20; i < 25; ++i) EXPECT_EQ(frames[i], cache->spriteFrameByName(std::string(c.circle) + "0021.png"));
    EXPECT_EQ(frames[54], cache->spriteFrameByName(std::string(c.circle) + "0027.png"));
    // These runs are not played to their end, so each animation is taken out by hand before the
    // next picture starts.
    animation->removeFromParentAndCleanup(true);
  }
  // Picture 7 on the screen: blue.
  NirvanaAnimation* blue = start(7, 1, true, nullptr);
  runTo(0.3);
  render_test::Frame f = draw();
  // The 4-pixel frame at scale 5 covers about 20 pixels around the circle's position, so this
  // point lies well inside it.
  EXPECT_TRUE(render_test::near(f.at(230, 300), {0, 0, 255, 255}, 1)) << f.at(230, 300);
  blue->removeFromParentAndCleanup(true);
}

TEST_F(NirvanaTest, ACircleWithoutFramesShowsNothingAndStillHides) {
  NirvanaAnimation* animation = NirvanaAnimation::create(1, 1, false);
  keep(animation);
  // The order matters: create loads the frames and Play looks them up, so taking them away in
  // between leaves Play with none.
  engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("nirvana/green-circle.plist");
  scene->addChild(animation);
  // Must exist before Play, which writes the message.
  LogCapture log;
  animation->Play();
  m_now = 0;
  EXPECT_TRUE(log.contains("no frame of the green-circle"));
  EXPECT_TRUE(circleFrames(animation).empty());
  engine::Node* circle = animation->getChildByTag(104);
  runTo(1.19);
  EXPECT_TRUE(circle->isVisible());
  runTo(1.21);
  EXPECT_FALSE(circle->isVisible());
}

TEST_F(NirvanaTest, ASecondAvatarAndAnAvatarWithAParent) {
  Avatar* first = make();
  Avatar* second = make();
  engine::Node* holder = keep(engine::Node::create());
  holder->addChild(second);
  NirvanaAnimation* animation = NirvanaAnimation::create(2, 0, true);
  keep(animation);
  animation->setAvatar(first);
  animation->setAvatar(second);  // moved from its holder
  EXPECT_EQ(holder->getChildrenCount(), 0u);
  // The first avatar keeps tag 102 and goes on being moved by the animation; the second becomes a
  // child under another tag and only keeps its place.
  EXPECT_EQ(animation->getChildByTag(102), first);
  EXPECT_EQ(animation->getChildByTag(98765), second);
  EXPECT_EQ(second->getParent(), animation);
  scene->addChild(animation);
  animation->Play();
  m_now = 0;
  runTo(0.5);
  expectAt(first, 190, -300);
  runTo(1.0);
  expectAt(second, 190, -300);  // stays where it was placed
  EXPECT_GT(first->getPosition().y, 0);
}

TEST_F(NirvanaTest, TheScriptRemovingTheAnimationInsideItsCallAndTheCachesAtTheEnd) {
  Avatar* avatar = make();
  // Not passed to keep, unlike in the tests above: a reference held by the fixture would stop the
  // removal from destroying the animation.
  NirvanaAnimation* animation = NirvanaAnimation::create(2, 0, false);
  animation->setAvatar(avatar);
  const int replaced = handlerOf("over");
  animation->setScriptHandle(replaced);
  animation->setScriptHandle(handlerOf("overAndRemove"));
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, replaced));  // a replaced one goes
  g_removable = animation;
  scene->addChild(animation);  // the scene holds it; the pool lets go
  // Drops the reference left by create, so the scene is the only holder and the removal inside the
  // script call can lead to destruction. The pointer must not be used after the run below.
  engine::AutoreleasePool::getInstance()->clear();
  animation->Play();
  m_now = 0;
  // Shows that the frame was cached during the run, which gives the null check at the end its
  // meaning.
  EXPECT_NE(engine::SpriteFrameCache::getInstance()->spriteFrameByName("nirvana0_2_0.png"), nullptr);
  runTo(1.5);
  EXPECT_EQ(ends(), 1);
  g_removable = nullptr;
  // Removed: destroyed, and its frames and pictures are gone from the caches.
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  EXPECT_EQ(engine::SpriteFrameCache::getInstance()->spriteFrameByName("nirvana0_2_0.png"), nullptr);
  EXPECT_EQ(engine::SpriteFrameCache::getInstance()->spriteFrameByName("blue-circle0001.png"), nullptr);
  EXPECT_EQ(avatar_test::cached("nirvana/nirvana.png"), nullptr);
  EXPECT_EQ(avatar_test::cached("nirvana/orange-circle.png"), nullptr);
}

// The script gives the animation a new end call inside the end call: the animation still goes
// at the end of its step, is not called again, and lets go of the new call when destroyed.
TEST_F(NirvanaTest, TheScriptReArmingTheAnimationInsideItsCall) {
  Avatar* avatar = make();
  NirvanaAnimation* animation = NirvanaAnimation::create(2, 0, true);
  animation->setAvatar(avatar);
  animation->setScriptHandle(handlerOf("overAndRearm"));
  g_removable = animation;
  scene->addChild(animation);
  // As above, leaves the scene as the only holder, so that the removal at the end also destroys
  // the animation.
  engine::AutoreleasePool::getInstance()->clear();
  animation->Play();
  m_now = 0;
  runTo(1.5);
  g_removable = nullptr;
  // A call of the newly given function would raise the count to 2, since "over" adds to the same
  // global.
  EXPECT_EQ(ends(), 1);
  EXPECT_EQ(scene->getChildrenCount(), 0u);  // removed and destroyed
  lua_getglobal(L, "rearmed");
  const int rearmed = static_cast<int>(lua_tointeger(L, -1));
  lua_pop(L, 1);
  // Proves that the function was registered inside the end call; without this the next check could
  // pass for a number that was never given out.
  EXPECT_NE(rearmed, 0);
  EXPECT_FALSE(engine::LuaEngine::pushFunctionByHandler(L, rearmed));  // released with it
  runTo(3);
  EXPECT_EQ(ends(), 1);
}

}  // namespace

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "tests/engine_actions/ActionFixture.h"

namespace {

using namespace engine;

struct ActionsTest : ActionFixture {};

// What a node shows, for comparing states.
struct Looks {
  float x, y, scaleX, scaleY, rotation;
  int opacity;
};
Looks looksOf(const Node* node) {
  return Looks{node->getPositionX(), node->getPositionY(), node->getScaleX(), node->getScaleY(),
               node->getRotation(), node->getOpacity()};
}
void expectLooks(const Looks& got, const Looks& want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.scaleX, want.scaleX, 1e-4) << what;
  EXPECT_NEAR(got.scaleY, want.scaleY, 1e-4) << what;
  EXPECT_NEAR(got.rotation, want.rotation, 1e-3) << what;
  EXPECT_NEAR(got.opacity, want.opacity, 1) << what;
}

// Every kind on a node at (10, 20), scale 1, rotation 30, opacity 200: the state half-way and
// at the end, and the frame (of 1/60 s) in which it is done.
TEST_F(ActionsTest, EveryKindReachesItsEndAtItsDuration) {
  struct Case {
    const char* name;
    std::function<FiniteTimeAction*()> make;
    int frames;
    Looks half, end;
  };
  const Looks start{10, 20, 1, 1, 30, 200};
  auto with = [&](std::function<void(Looks&)> change) {
    Looks looks = start;
    change(looks);
    return looks;
  };
  const std::vector<Case> cases = {
      {"move to", [] { return MoveTo::create(0.5f, Point(110, -80)); }, 30,
       with([](Looks& l) { l.x = 60, l.y = -30; }), with([](Looks& l) { l.x = 110, l.y = -80; })},
      {"move by", [] { return MoveBy::create(0.3f, Point(-40, 8)); }, 18,
       with([](Looks& l) { l.x = -10, l.y = 24; }), with([](Looks& l) { l.x = -30, l.y = 28; })},
      {"scale to", [] { return ScaleTo::create(0.2f, 3.0f); }, 12,
       with([](Looks& l) { l.scaleX = l.scaleY = 2; }),
       with([](Looks& l) { l.scaleX = l.scaleY = 3; })},
      {"scale to x/y", [] { return ScaleTo::create(0.5f, 3.0f, 0.0f); }, 30,
       with([](Looks& l) { l.scaleX = 2, l.scaleY = 0.5f; }),
       with([](Looks& l) { l.scaleX = 3, l.scaleY = 0; })},
      {"fade in", [] { return FadeIn::create(0.5f); }, 30,
       with([](Looks& l) { l.opacity = 127; }), with([](Looks& l) { l.opacity = 255; })},
      {"fade out", [] { return FadeOut::create(0.5f); }, 30,
       with([](Looks& l) { l.opacity = 127; }), with([](Looks& l) { l.opacity = 0; })},
      {"fade to", [] { return FadeTo::create(1.0f, 0); }, 60,
       with([](Looks& l) { l.opacity = 100; }), with([](Looks& l) { l.opacity = 0; })},
      {"rotate to", [] { return RotateTo::create(0.5f, 750.0f); }, 30,
       with([](Looks& l) { l.rotation = 390; }), with([](Looks& l) { l.rotation = 750; })},
      {"rotate by", [] { return RotateBy::create(1.0f, -90.0f); }, 60,
       with([](Looks& l) { l.rotation = -15; }), with([](Looks& l) { l.rotation = -60; })},
      {"delay", [] { return DelayTime::create(0.3f); }, 18, start, start},
      {"spawn lasts its longest member",
       [] {
         return Spawn::createWithTwoActions(MoveBy::create(0.1f, Point(30, 0)),
                                            FadeTo::create(0.2f, 0));
       },
       12, with([](Looks& l) { l.x = 40, l.opacity = 100; }),
       with([](Looks& l) { l.x = 40, l.opacity = 0; })},
      {"sequence",
       [] {
         return Sequence::create({MoveBy::create(0.1f, Point(30, 0)), DelayTime::create(0.1f),
                                  RotateBy::create(0.2f, 90)});
       },
       24, with([](Looks& l) { l.x = 40; }), with([](Looks& l) { l.x = 40, l.rotation = 120; })},
      {"repeat", [] { return Repeat::create(MoveBy::create(0.1f, Point(1, 2)), 4); }, 24,
       with([](Looks& l) { l.x = 12, l.y = 24; }), with([](Looks& l) { l.x = 14, l.y = 28; })},
      {"repeat zero times", [] { return Repeat::create(MoveBy::create(0.1f, Point(1, 2)), 0); },
       1, start, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* node = onStage(Node::create());
    node->setPosition(start.x, start.y);
    node->setRotation(start.rotation);
    node->setOpacity(start.opacity);
    FiniteTimeAction* action = c.make();
    node->runAction(action);
    frames(c.frames / 2);
    if (c.frames > 1) expectLooks(looksOf(node), c.half, std::string(c.name) + " half-way");
    frames(c.frames - c.frames / 2 - 1);
    EXPECT_EQ(node->numberOfRunningActions(), 1u) << "one frame before its end";
    frames(1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u) << "done in frame " << c.frames;
    expectLooks(looksOf(node), c.end, std::string(c.name) + " at the end");
    node->removeFromParent();
  }
}

// The damage number: together {0.15 s}, 0.5 s, together {0.2 s}, call-back: the call-back comes
// at 0.85 s exactly, in frame 51; with 0.04 s frames the 0.01 s left after the first group is
// carried through the delay into the last group.
TEST_F(ActionsTest, SequencePassesLeftoverTimeOn) {
  for (float dt : {1.0f / 60.0f, 0.04f}) {
    SCOPED_TRACE(dt);
    Probe* node = onStage(Probe::make());
    node->setOpacity(0);
    node->runAction(Sequence::create(
        {Spawn::create({MoveBy::create(0.15f, Point(50, 50)), FadeIn::create(0.15f),
                        ScaleTo::create(0.15f, 1.2f)}),
         DelayTime::create(0.5f),
         Spawn::create({MoveBy::create(0.2f, Point(50, -100)), FadeOut::create(0.2f)}),
         CallFunc::create(node, callfunc_selector(Probe::mark))}));
    const unsigned long first = director()->getTotalFrames() + 1;
    if (dt < 0.02f) {
      frames(50, dt);
      EXPECT_TRUE(node->calls.empty());
      frames(1, dt);
      ASSERT_EQ(node->calls.size(), 1u);
      EXPECT_EQ(node->calls[0] - first, 50u) << "the 51st frame";
      EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
      EXPECT_NEAR(node->getPositionY(), -50, 1e-3);
      EXPECT_EQ(node->getOpacity(), 0);
      EXPECT_FLOAT_EQ(node->getScale(), 1.2f);
    } else {
      frames(17, dt);  // 0.68 s: 0.03 s into the last group (0.01 + 0.02 of the frame)
      EXPECT_NEAR(node->getPositionX(), 50 + 50 * 0.15f, 1e-3);
      EXPECT_NEAR(node->getPositionY(), 50 - 100 * 0.15f, 1e-3);
      frames(4, dt);  // 0.84 s
      EXPECT_TRUE(node->calls.empty());
      frames(1, dt);
      EXPECT_EQ(node->calls.size(), 1u);
    }
    node->removeFromParent();
  }
}

// Zero durations apply at once: at the start of a sequence in its first frame, after a delay
// in the frame the delay ends; none takes a frame of its own.
TEST_F(ActionsTest, ZeroDurationsApplyAtOnce) {
  Probe* node = onStage(Probe::make());
  node->runAction(Sequence::create({MoveTo::create(0, Point(7, 8)), FadeTo::create(0, 0),
                                    ScaleTo::create(0, 2.0f), RotateTo::create(0, 45)}));
  frames(1);
  EXPECT_EQ(node->getPosition(), Point(7, 8));
  EXPECT_EQ(node->getOpacity(), 0);
  EXPECT_EQ(node->getScale(), 2.0f);
  EXPECT_EQ(node->getRotation(), 45.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);

  node->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0, Point(1, 1)),
                                    CallFunc::create(node, callfunc_selector(Probe::mark))}));
  frames(29);
  EXPECT_EQ(node->getPosition(), Point(7, 8));
  frames(1);
  EXPECT_EQ(node->getPosition(), Point(1, 1));
  EXPECT_EQ(node->calls.size(), 1u);

  // The special-skill avatar (layout 1): move 0, fade 0, fade 0.5, 0.8, 0.1: ends at 1.4 s.
  node->runAction(Sequence::create(
      {MoveTo::create(0, Point(180, 340)), FadeTo::create(0, 0), FadeTo::create(0.5f, 255),
       FadeTo::create(0.8f, 255), FadeTo::create(0.1f, 200),
       CallFunc::create(node, callfunc_selector(Probe::mark))}));
  frames(1);
  EXPECT_EQ(node->getPosition(), Point(180, 340));
  EXPECT_LT(node->getOpacity(), 20);
  frames(82);
  EXPECT_EQ(node->calls.size(), 1u);
  frames(1);
  EXPECT_EQ(node->calls.size(), 2u);
  EXPECT_EQ(node->getOpacity(), 200);

  // Empty groups finish at once as well.
  node->runAction(Sequence::create(std::vector<FiniteTimeAction*>{}));
  node->runAction(Spawn::create(std::vector<FiniteTimeAction*>{}));
  frames(1);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// An action run during a frame (from a call-back) takes its first step in the next frame and
// lasts exactly its duration from the frame it was started in.
TEST_F(ActionsTest, ActionStartedInAFrameStepsFromTheNext) {
  struct Starter : Probe {
    void start(Node* node) {
      mark();
      node->runAction(MoveBy::create(0.1f, Point(60, 0)));
    }
  };
  auto* node = onStage(new Starter());
  node->autorelease();
  node->runAction(Sequence::createWithTwoActions(
      DelayTime::create(0.05f), CallFuncN::create(node, callfuncN_selector(Starter::start))));
  frames(3);
  ASSERT_EQ(node->calls.size(), 1u);
  EXPECT_EQ(node->getPositionX(), 0.0f) << "not stepped in the frame it was started in";
  frames(3);
  EXPECT_NEAR(node->getPositionX(), 30.0f, 1e-3);
  frames(3);
  EXPECT_EQ(node->getPositionX(), 60.0f);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverAndRunsInstantsOncePerFrame) {
  Probe* node = onStage(Probe::make());
  node->runAction(RepeatForever::create(RotateBy::create(1.0f, 90)));
  node->runAction(RepeatForever::create(CallFunc::create(node, callfunc_selector(Probe::mark))));
  frames(150);
  EXPECT_NEAR(node->getRotation(), 225.0f, 1e-2);
  EXPECT_EQ(node->calls.size(), 150u);
  EXPECT_EQ(node->numberOfRunningActions(), 2u);

  // 0.07 s per run with 1/60 s frames: 10 runs end after 0.7 s = 42 frames, 0.04 s frames: 17.5
  node->stopAllActions();
  node->calls.clear();
  node->runAction(RepeatForever::create(Sequence::createWithTwoActions(
      DelayTime::create(0.07f), CallFunc::create(node, callfunc_selector(Probe::mark)))));
  frames(42);
  EXPECT_EQ(node->calls.size(), 10u);
  frames(18, 0.04f);  // 0.72 s more: 10 more runs (at 1.4 s), none skipped or doubled
  EXPECT_EQ(node->calls.size(), 20u);
}

// The wings of the avatar: forever {orbit 0.6 s, angle Z 0 -> 90; its reverse}.
TEST_F(ActionsTest, OrbitCameraAndItsReverseSwingTheCamera) {
  auto* wing = onStage(Node::create());
  auto* mirrored = onStage(Node::create());
  auto swing = [](float startZ) {
    OrbitCamera* orbit = OrbitCamera::create(0.6f, 1, 0, startZ, 90, 0, 0);
    return RepeatForever::create(Sequence::createWithTwoActions(orbit, orbit->reverse()));
  };
  wing->runAction(swing(0));
  mirrored->runAction(swing(180));
  // x scale of the drawn node through its camera: the first column of the view
  auto widthOf = [](Node* node) {
    float m[16];
    node->getCamera()->getViewMatrix(m);
    return m[0];
  };
  struct Phase {
    int frames;  // since the start
    float width, mirroredWidth;
  };
  int at = 0;
  const float c2 = std::cos(2.5f * 3.14159265f / 180), c45 = std::cos(45 * 3.14159265f / 180);
  // frame 1: 1/36 of the first swing; 36: edge-on; 72: back; 90: half-way again
  for (Phase p : std::vector<Phase>{
           {1, c2, -c2}, {18, c45, -c45}, {36, 0, 0}, {54, c45, -c45}, {72, 1, -1}, {90, c45, -c45}}) {
    frames(p.frames - at);
    at = p.frames;
    EXPECT_NEAR(widthOf(wing), p.width, 1e-4) << "frame " << p.frames;
    EXPECT_NEAR(widthOf(mirrored), p.mirroredWidth, 1e-4) << "frame " << p.frames;
  }
  const Camera::Vec3 eye = wing->getCamera()->getEye();
  EXPECT_NEAR(eye.y, 0, 1e-6);
  EXPECT_NEAR(eye.x * eye.x + eye.z * eye.z, 1, 1e-5) << "radius 1 kept";

  // The default camera changes nothing.
  Camera camera;
  EXPECT_TRUE(camera.isDefault());
  float m[16];
  camera.getViewMatrix(m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
  EXPECT_FALSE(Node::create()->hasCamera());
}

// Actions wait with their node: not running, paused by the node, removed without clean-up; the
// clean-up of a removal stops them.
TEST_F(ActionsTest, ActionsPauseWithTheirNodeAndCleanupStopsThem) {
  Node* node = Node::create();
  node->retain();
  node->runAction(MoveBy::create(1.0f, Point(60, 0)));
  frames(10);
  EXPECT_EQ(node->getPositionX(), 0.0f) << "not running yet";
  scene->addChild(node);
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-3);

  node->pauseSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
  EXPECT_TRUE(director()->getActionManager()->isTargetPaused(node));
  node->resumeSchedulerAndActions();
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 20, 1e-3);

  node->removeFromParentAndCleanup(false);
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 20, 1e-3);
  EXPECT_EQ(node->numberOfRunningActions(), 1u);
  scene->addChild(node);
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);

  // Clean-up reaches the children's actions too.
  Node* child = Node::create();
  node->addChild(child);
  child->runAction(RotateBy::create(1, 90));
  node->removeFromParentAndCleanup(true);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  EXPECT_EQ(child->numberOfRunningActions(), 0u);
  scene->addChild(node);
  frames(10);
  EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
  node->release();
}

TEST_F(ActionsTest, TagsStopsAndActionsRunOnSeveralNodes) {
  Node* node = onStage(Node::create());
  Action* move = MoveBy::create(1, Point(60, 0));
  move->retain();  // looked at after the manager let it go
  move->setTag(102);
  node->runAction(move);
  Action* turn = node->runAction(RotateBy::create(1, 60));
  EXPECT_EQ(node->getActionByTag(102), move);
  EXPECT_EQ(node->getActionByTag(5), nullptr);
  frames(6);
  node->stopActionByTag(102);
  EXPECT_EQ(move->getTarget(), nullptr) << "a stopped action forgets its node";
  node->stopActionByTag(102);  // nothing left with the tag
  frames(6);
  EXPECT_NEAR(node->getPositionX(), 6, 1e-3);
  EXPECT_NEAR(node->getRotation(), 12, 1e-3);
  node->stopAction(turn);
  EXPECT_EQ(node->numberOfRunningActions(), 0u);
  move->release();

  // One action for several nodes (the emitters of an effect): each runs its own copy.
  std::vector<Node*> emitters{onStage(Node::create()), onStage(Node::create()),
                              onStage(Node::create())};
  Action* fade = FadeTo::create(0.5f, 0);
  std::vector<Action*> running;
  for (Node* emitter : emitters) running.push_back(emitter->runAction(fade));
  EXPECT_EQ(running[0], fade);
  EXPECT_NE(running[1], fade);
  EXPECT_NE(running[2], running[1]);
  frames(15);
  for (Node* emitter : emitters) EXPECT_NEAR(emitter->getOpacity(), 127, 1);
  frames(15);
  for (Node* emitter : emitters) EXPECT_EQ(emitter->getOpacity(), 0);

  // A finished action may run again.
  node->setPosition(0, 0);
  Action* again = MoveBy::create(0.1f, Point(1, 0));
  again->retain();
  node->runAction(again);
  frames(6);
  EXPECT_EQ(node->runAction(again), again);
  frames(6);
  EXPECT_EQ(node->getPositionX(), 2.0f);
  again->release();
}

TEST_F(ActionsTest, ReorderChildMovesAfterItsNewEquals) {
  Node* parent = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  parent->addChild(a, 0);
  parent->addChild(b, 1);
  parent->addChild(c, 1);
  parent->reorderChild(a, 1);
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, c, a}));
  EXPECT_EQ(a->getZOrder(), 1);
  parent->reorderChild(c, -2);
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, b, a}));
  parent->reorderChild(Node::create(), 3);  // not a child: logged, nothing changes
  EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{c, b, a}));
}

}  // namespace

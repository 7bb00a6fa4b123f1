// The battle layer: defaults before and after init, pools, touch, the camera requests the
// scripts receive, weak links to MidLayer and the logic protocol, and what its destructor
// leaves behind.
#include <cmath>

#include "Classes/Logic/Message/GameLogicProtocol.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BloodAnimation.h"
#include "Classes/Scene/BulletThread.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/Scene/NPC.h"
#include "Classes/Scene/NpcMessageAnalysis.h"
#include "Classes/Scene/NpcMgr.h"
#include "SceneTestSupport.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonDataCache.h"
#include "tests/support/LogCapture.h"

namespace {

using zef::logic::message::BaseMessage;

// Drives a GameMap that is tied to a plain Layer as its MidLayer, then checks its getters, the
// events the Lua side recorded and which objects are still alive. The fixture holds one reference
// to each of the two, and a test may drop either early to see what the other does. Fighters are
// found in MidLayer by tag, while monsters are also entered in the shared NpcMgr. Clearing the
// autorelease pool stands for the end of a frame: after it only real owners keep an object alive.
class GameMapTest : public scenetest::LuaSceneTest {
 protected:
  void SetUp() override {
    LuaSceneTest::SetUp();
    // The director is shared by the whole process, so earlier state goes first; equal frame and
    // design sizes then give the layer a scale of 1.
    engine::Director::getInstance()->purge();
    engine::Director::getInstance()->setFrameSize(960, 640);
    engine::Director::getInstance()->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
    layer = GameMap::create();
    // create() leaves its reference to the autorelease pool, which is cleared below; without this
    // retain the layer would be gone before the test begins.
    layer->retain();
    mid = engine::Layer::create();
    mid->retain();
    layer->setMidLayer(mid);
    engine::AutoreleasePool::getInstance()->clear();
  }
  void TearDown() override {
    // Tests that destroyed the layer or MidLayer themselves left a null here, which the macro
    // skips.
    ENGINE_SAFE_RELEASE_NULL(layer);
    ENGINE_SAFE_RELEASE_NULL(mid);
    engine::Director::getInstance()->purge();
    LuaSceneTest::TearDown();
  }
  // A monster node in MidLayer at the position, registered.
  NPC* addMonster(int id, engine::Point position) {
    NPC* npc = NPC::create(id, monsterHandler());
    npc->setPosition(position);
    // The tag is the id plus 200, the form in which the layer looks fighters up: monster 2 has tag
    // 202. The returned pointer is borrowed from MidLayer and the registry.
    mid->addChild(npc, 0, id + 200);
    NpcMgr::sharedNpcMgr()->add(npc);
    return npc;
  }
  std::string lastCamera() {
    // Walks every recorded event and keeps the last match, so older requests do not matter; "none"
    // means that no request was sent.
    return evalString("(function() local v for _, e in ipairs(events) do if e.name == "
                      "'game.battle.moveCameraToPos' then v = e.value end end "
                      "return v and (v.x .. ',' .. v.y .. ',' .. v.t) or 'none' end)()");
  }

  GameMap* layer = nullptr;
  engine::Layer* mid = nullptr;
};

TEST_F(GameMapTest, DefaultsBeforeAndAfterInit) {
  // Both ids start at 0 and become -1 only in init.
  EXPECT_EQ(layer->m_cameraFallowBombId, 0);
  EXPECT_EQ(layer->m_camereaFlowLiving, 0);
  EXPECT_EQ(layer->getNpcLineTimeOut(), 35u);
  EXPECT_FALSE(layer->getIsSameTeam());
  EXPECT_FALSE(layer->getIsWattingTokenPass());
  EXPECT_EQ(layer->getCurrentPlayerID(), 0);
  EXPECT_EQ(layer->getForeRender(), nullptr);
  EXPECT_EQ(layer->getDeadSprite(), nullptr);
  EXPECT_EQ(layer->getTimeLineQueue(), nullptr);
  EXPECT_EQ(layer->getGameLogicProtocol(), nullptr);
  EXPECT_EQ(layer->getOwnerPlayer(), nullptr);
  EXPECT_FALSE(layer->m_isFallDown || layer->m_isDragMap || layer->m_isTimeLineMsg || layer->m_hasCreateBomb);
  EXPECT_EQ(layer->getBulletPool()->count(), 0u);
  EXPECT_EQ(layer->getNpcTimeLineDic()->count(), 0u);
  EXPECT_FALSE(layer->isTouchEnabled());
  EXPECT_EQ(layer->getScale(), 1.0f);  // a 960 x 640 screen

  // Sets flags away from their defaults, so the checks after init prove a reset and not just an
  // untouched value.
  layer->m_isFallDown = true;
  layer->setIsWattingTokenPass(true);
  // The result is false even though init has done its work, as the values below show.
  EXPECT_FALSE(layer->init(engine::Dictionary::create()));
  EXPECT_EQ(layer->m_cameraFallowBombId, -1);
  EXPECT_EQ(layer->m_camereaFlowLiving, -1);
  EXPECT_FALSE(layer->m_isFallDown);
  EXPECT_FALSE(layer->getIsWattingTokenPass());
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_EQ(layer->getNpcLineTimeOut(), 35u);

  layer->m_isFallDown = true;
  layer->afterAIFALL(nullptr);
  EXPECT_FALSE(layer->m_isFallDown);
}

TEST_F(GameMapTest, PoolSearches) {
  EXPECT_EQ(layer->getBulletInPool(1), nullptr);
  // Two threads share id 4 and one with id 2 stands before them, so the search has to skip a
  // stranger and then choose between equals.
  auto* a = zef::ue::BulletThread::create(4);
  auto* b = zef::ue::BulletThread::create(4);
  layer->getBulletPool()->addObject(zef::ue::BulletThread::create(2));
  layer->getBulletPool()->addObject(a);
  layer->getBulletPool()->addObject(b);
  EXPECT_EQ(layer->getBulletInPool(4), a);  // the first added
  EXPECT_EQ(layer->getBulletInPool(9), nullptr);

  EXPECT_EQ(layer->getNpcMsgAnalysisInPool(), nullptr);
  auto* busy = zef::ue::NpcMessageAnalysis::create();
  // An npc id marks a player as taken. The search gives the first player without one, so free2
  // comes up only after free1 gets id 5.
  busy->setNpcId(3);
  auto* free1 = zef::ue::NpcMessageAnalysis::create();
  auto* free2 = zef::ue::NpcMessageAnalysis::create();
  layer->addNpcAnalysis(busy);
  layer->addNpcAnalysis(free1);
  layer->addNpcAnalysis(free2);
  engine::AutoreleasePool::getInstance()->clear();  // the pool holds its players
  EXPECT_EQ(layer->getNpcMsgAnalysisInPool(), free1);
  free1->setNpcId(5);
  EXPECT_EQ(layer->getNpcMsgAnalysisInPool(), free2);
}

TEST_F(GameMapTest, TheLayerDeclinesTouchesSoLowerPrioritiesGetThem) {
  // Accepts each touch it is offered and counts it, so the counts show whether the layer in front
  // let the touch through.
  struct Receiver : engine::Layer {
    bool touchBegan(engine::Touch*, engine::Event*) override {
      ++began;
      return true;
    }
    void touchEnded(engine::Touch*, engine::Event*) override { ++ended; }
    int began = 0, ended = 0;
  };
  engine::Scene* scene = engine::Scene::create();
  engine::Director::getInstance()->runWithScene(scene);
  // Touch is off until init, so the layer would not take part in the dispatch without this call.
  layer->init(nullptr);
  scene->addChild(layer);
  auto* receiver = new Receiver();
  receiver->init();
  receiver->setTouchPriority(200);  // after the layer's 100
  receiver->setTouchEnabled(true);
  scene->addChild(receiver);
  receiver->release();
  int id = 1;
  float x = 100, y = 100;
  engine::RenderView::getInstance()->handleTouchesBegin(1, &id, &x, &y);
  engine::RenderView::getInstance()->handleTouchesEnd(1, &id, &x, &y);
  EXPECT_EQ(receiver->began, 1);
  EXPECT_EQ(receiver->ended, 1);
  // Takes away the scene's reference, so that the release in TearDown is not held up by a scene
  // that still owns the layer.
  layer->removeFromParent();
}

TEST_F(GameMapTest, CameraRequestsCarryWholeSeconds) {
  struct Case {
    engine::Point point;
    float time;
    const char* sent;
  };
  // Seconds are cut towards zero: 2.75 gives 2 and -3.5 gives -3, not -4. NaN becomes 0 and a huge
  // time is capped, so the script receives a whole number in each case.
  const Case cases[] = {
      {{100.5f, 200}, 0.03f, "100.5,200,0"},
      {{100.5f, 200}, 2.75f, "100.5,200,2"},
      {{1, 2}, 1.5f, "1,2,1"},
      {{1, 2}, 0, "1,2,0"},
      {{1, 2}, NAN, "1,2,0"},
      {{1, 2}, 1e12f, "1,2,2147483"},
      {{1, 2}, -3.5f, "1,2,-3"},
  };
  for (const Case& c : cases) {
    layer->moveCameraToPos(c.point, c.time);
    EXPECT_EQ(lastCamera(), c.sent) << c.time;
  }
}

TEST_F(GameMapTest, CameraLooksAtFightersAndRaisesMonsters) {
  engine::Node* player = engine::Node::create();
  player->setPosition(300, 120);
  mid->addChild(player, 0, 1 + 200);
  // Same position as the plain node, so the different results below come from the monster's hot
  // size alone: with a height of 100 the point moves up by 80, from 120 to 200.
  addMonster(2, {300, 120});
  run("answers.getHotSize = function() return engine.Size:new_local(40, 100) end");

  EXPECT_EQ(layer->getPlayerNode(1), player);
  EXPECT_EQ(layer->getPlayerNode(9), nullptr);
  EXPECT_EQ(layer->getPlayerPostion(1), (engine::Point{300, 120}));
  EXPECT_EQ(layer->getPlayerPostion(2), (engine::Point{300, 200}));
  // A missing fighter gives the origin, which is also why a real node standing at (0, 0) gets no
  // camera request below.
  EXPECT_EQ(layer->getPlayerPostion(9), (engine::Point{0, 0}));

  layer->setCameraToPlayer(2, 0.03f);
  EXPECT_EQ(lastCamera(), "300,200,0");
  // Counting all requests catches a repeat of the last one, which lastCamera() could not tell
  // apart.
  const int before = countEvents("game.battle.moveCameraToPos");
  layer->setCameraToPlayer(-1, 1);
  layer->setCameraToPlayer(9, 1);  // missing
  engine::Node* origin = engine::Node::create();
  mid->addChild(origin, 0, 3 + 200);
  layer->setCameraToPlayer(3, 1);  // at (0, 0)
  engine::Node* high = engine::Node::create();
  high->setPosition(10, 5000.5f);
  mid->addChild(high, 0, 4 + 200);
  layer->setCameraToPlayer(4, 1);  // above 5000
  EXPECT_EQ(countEvents("game.battle.moveCameraToPos"), before);
  // The limit itself is still accepted; only heights above 5000 are skipped.
  high->setPosition(10, 5000);
  layer->setCameraToPlayer(4, 1);
  EXPECT_EQ(lastCamera(), "10,5000,1");
}

TEST_F(GameMapTest, AGoneMidLayerOrProtocolIsSkipped) {
  struct Protocol : zef::logic::GameLogicProtocol {
    void sendMessageFromClient(BaseMessage* message) override {
      ++sent;
      // The receiver owns the message it is sent and has to release it.
      message->release();
    }
    bool init() override { return true; }
    int sent = 0;
  };
  auto* protocol = new Protocol();
  layer->setGameLogicProtocol(protocol);
  layer->passToken(1);
  EXPECT_EQ(protocol->sent, 1);
  // This was the only reference, as the layer keeps a weak link: the protocol is destroyed and the
  // getter turns null.
  protocol->release();
  EXPECT_EQ(layer->getGameLogicProtocol(), nullptr);
  LogCapture log;
  layer->passToken(1);  // dropped, with a log
  EXPECT_TRUE(log.contains("the token is dropped"));

  engine::Node* node = engine::Node::create();
  node->setPosition(5, 6);
  mid->addChild(node, 0, 1 + 200);
  EXPECT_EQ(layer->getPlayerNode(1), node);
  // Destroys MidLayer, because the layer does not retain it, and leaves null for TearDown.
  ENGINE_SAFE_RELEASE_NULL(mid);
  // The node came from create(), so the pool could still hold it after its parent has gone.
  engine::AutoreleasePool::getInstance()->clear();
  EXPECT_EQ(layer->getMidLayer(), nullptr);
  EXPECT_EQ(layer->getPlayerNode(1), nullptr);
  EXPECT_EQ(layer->getPlayerPostion(1), (engine::Point{0, 0}));
}

TEST_F(GameMapTest, TheTimeLineQueueIsHeldByTheLayer) {
  engine::Dictionary* queue = engine::Dictionary::create();
  layer->setTimeLineQueue(queue);
  // From here only the layer's reference keeps the dictionary alive; the count() below reads
  // through the pointer to prove it.
  engine::AutoreleasePool::getInstance()->clear();  // the script's reference goes
  ASSERT_EQ(layer->getTimeLineQueue(), queue);
  EXPECT_EQ(queue->count(), 0u);
  layer->setTimeLineQueue(engine::Dictionary::create());  // the first is released
}

// Supplies callbacks with the right signatures; they do nothing, since the tests look only at who
// is registered.
struct Target : engine::Ref {
  void onAction(const char*, BaseMessage*) {}
  void onAnimation(BaseAnimation*, int, bool) {}
};

TEST_F(GameMapTest, DestructionFreesKeptMessagesEmptiesTheRegistryAndClearsListeners) {
  BaseMessage* message = BaseMessage::create();
  message->m_MessageType = BaseMessage::MOVE;
  // Read now because the message is freed with the layer; isAlive() takes the address together
  // with this id.
  const unsigned int messageId = message->getID();
  layer->addMessage(message, false);
  ASSERT_EQ(layer->getKeptMessageCount(), 1u);

  auto* player = zef::ue::NpcMessageAnalysis::create();
  layer->addNpcAnalysis(player);
  NPC* onLayer = addMonster(1, {10, 10});
  NPC* onPlayer = addMonster(2, {20, 10});
  NPC* elsewhere = addMonster(3, {30, 10});
  Target other;
  // The three monsters listen to the layer, to a player in its pool and to an outsider. The first
  // two targets die with the layer, so their links must be cleared, while the third must stay.
  onLayer->setActionCompleteListener(layer, static_cast<SEL_NpcActionComplete>(&Target::onAction));
  onPlayer->setActionCompleteListener(player, static_cast<SEL_NpcActionComplete>(&Target::onAction));
  elsewhere->setActionCompleteListener(&other, static_cast<SEL_NpcActionComplete>(&Target::onAction));
  auto* blood = new BloodAnimation(-5, false);
  blood->setListener(layer, animation_selector(Target::onAnimation));
  mid->addChild(blood);
  blood->release();
  // the scripts keep their monsters in MidLayer after the layer goes
  engine::SkeletonDataCache::getInstance()->addData("hero.json", engine::Dictionary::create());
  // Leaves the nodes to MidLayer and the registry alone, so the later onRemove counts depend on
  // those two owners.
  engine::AutoreleasePool::getInstance()->clear();

  ENGINE_SAFE_RELEASE_NULL(layer);
  EXPECT_FALSE(BaseMessage::isAlive(message, messageId));
  EXPECT_EQ(NpcMgr::sharedNpcMgr()->count(), 0u);
  EXPECT_EQ(countCalls("onRemove"), 0);  // MidLayer still holds them
  EXPECT_EQ(onLayer->getListener(), nullptr);
  EXPECT_EQ(onPlayer->getListener(), nullptr);
  EXPECT_EQ(elsewhere->getListener(), &other);
  EXPECT_EQ(blood->getListenerTarget(), nullptr);
  EXPECT_EQ(engine::SkeletonDataCache::getInstance()->size(), 0u);
  // Unhooks the object on the stack before the monsters are destroyed.
  elsewhere->setActionCompleteListener(nullptr, nullptr);
  // Drops the last references to the three monsters, which now send onRemove once each.
  mid->removeAllChildren();
  EXPECT_EQ(countCalls("onRemove"), 3);
}

TEST_F(GameMapTest, DestroyingTheLayerCallsOnRemoveOfRegisteredMonsters) {
  NPC* npc = NPC::create(5, monsterHandler());
  // This monster has no parent, so once the pool is cleared the registry is its only owner and
  // emptying it destroys the node.
  NpcMgr::sharedNpcMgr()->add(npc);
  engine::AutoreleasePool::getInstance()->clear();
  ENGINE_SAFE_RELEASE_NULL(layer);
  EXPECT_EQ(countCalls("onRemove"), 1);
}

}  // namespace

// The network player under the director's virtual clock: queued walks and falls replayed one
// per 0.03 s through the game's action, the start and end announcements, energy, falls while a
// shot is recorded, the shooting angles, prop uses and destruction with a full queue.
#include <gtest/gtest.h>

#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Message/MoveMessages.h"
#include "Classes/Logic/Player/NetPlayer.h"
#include "PlayerTestSupport.h"
#include "engine/base/WeakHandle.h"
#include "engine/core/Director.h"
#include "engine/events/NotificationCenter.h"
#include "tests/support/LogCapture.h"

using zef::NetPlayer;
using Msg = zef::logic::message::BaseMessage;

namespace {

// Counts the replay notifications.
class Listener : public engine::Ref {
 public:
  void started(engine::Ref*) { ++starts; }
  void ended(engine::Ref*) { ++ends; }
  int starts = 0;
  int ends = 0;
};

class NetPlayerTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    engine::Director::getInstance()->startAnimation();
    m_listener = new Listener();
    auto* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(m_listener, callfuncO_selector(Listener::started), "PlayeAminationStart");
    centre->addObserver(m_listener, callfuncO_selector(Listener::ended), "PlayeAminationOver");
    m_map = flatMap(800, 400, 100);
    m_net = adopt(NetPlayer::create(), "N", 5, 200, 101, m_map);
    m_net->setEnergy(100);
  }
  void TearDown() override {
    engine::NotificationCenter::getInstance()->removeAllObservers(m_listener);
    m_listener->release();
    PlayerTest::TearDown();
  }
  static bool tick() { return engine::Director::getInstance()->tick(NetPlayer::kReplayInterval); }
  static std::vector<unsigned int> sentTypes() {
    std::vector<unsigned int> types;
    for (Msg* m : playertest::keptMessages()) types.push_back(m->m_MessageType);
    return types;
  }
  bool scheduled() const { return m_net->isScheduled(schedule_selector(NetPlayer::ScheduleMove)); }

  Listener* m_listener = nullptr;
  zef::logic::Map* m_map = nullptr;
  NetPlayer* m_net = nullptr;
};

TEST_F(NetPlayerTest, QueuedMessagesReplayOnePerTick) {
  m_net->setDirection(true);
  m_net->livingMove(205, 101, 0, 5);
  m_net->livingMove(210, 102, 2, 5);
  EXPECT_TRUE(sentTypes().empty());  // queued, not sent
  m_net->PlayerStartMove();
  m_net->PlayerStartMove();  // announced again, started once
  EXPECT_EQ(m_listener->starts, 2);
  EXPECT_EQ(countEvents("GameManagerTimeLineFALSE"), 2);
  EXPECT_EQ(m_net->m_MoveQuene->count(), 3u);
  EXPECT_TRUE(m_net->m_isRun);
  EXPECT_TRUE(scheduled());

  const std::vector<std::vector<unsigned int>> afterTick = {
      {Msg::MOVE}, {Msg::MOVE, Msg::MOVE}, {Msg::MOVE, Msg::MOVE, Msg::STOP}};
  for (const auto& expected : afterTick) {
    ASSERT_TRUE(tick());
    EXPECT_EQ(sentTypes(), expected);
    EXPECT_TRUE(m_net->m_isRun);
  }
  auto* second = static_cast<zef::logic::message::MoveMessage*>(playertest::keptMessages()[1]);
  EXPECT_EQ(second->m_NewPoint, engine::Point(210, 102));
  EXPECT_EQ(second->m_Angle, 2);
  EXPECT_TRUE(second->m_IsRight);
  EXPECT_EQ(second->m_MessageSenderID, 5);
  EXPECT_EQ(playertest::keptMessages()[2]->m_TimesTamp, 0);
  EXPECT_EQ(countEvents("GameManagerTimeLineTURE"), 0);

  ASSERT_TRUE(tick());  // the fourth step ends the replay
  EXPECT_FALSE(m_net->m_isRun);
  EXPECT_FALSE(scheduled());
  EXPECT_EQ(m_listener->ends, 1);
  EXPECT_EQ(countEvents("GameManagerTimeLineTURE"), 1);
  ASSERT_TRUE(tick());
  EXPECT_EQ(m_listener->ends, 1);

  // with an empty queue the replay ends at the first step
  m_net->ScheduleMove(0);
  EXPECT_EQ(m_listener->ends, 2);
}

TEST_F(NetPlayerTest, WalksSpendEnergyAndFollowTheGround) {
  m_net->setEnergy(3);
  m_net->livingMove(205, 101, 0, 5);
  EXPECT_EQ(m_net->getEnergy(), 0);
  EXPECT_EQ(m_net->m_MoveQuene->count(), 1u);
  m_net->livingMove(210, 101, 0, 5);
  EXPECT_EQ(m_net->m_MoveQuene->count(), 1u);
  EXPECT_EQ(m_net->getPoint(), engine::Point(205, 101));

  m_net->setDirection(false);
  m_net->m_aimAngle = 30;
  m_net->setArmsMinAngle(20);
  m_net->setArmsMaxAngle(65);
  m_net->setEnergy(10);
  m_net->livingMove(200, 101, 0, 1);
  EXPECT_EQ(m_net->m_shootAngle, 150);
  EXPECT_EQ(m_net->m_shootMinAngle, 160);
  EXPECT_EQ(m_net->m_shootMaxAngle, 115);

  // its own walk: it takes the map back from the solver, and the result is queued
  m_net->setAutoAim();
  EXPECT_EQ(m_map->getMoveEvent(), m_net->getAiClac());
  m_net->setEnergy(20);
  m_net->moveToRight(true, 10);
  EXPECT_EQ(m_map->getMoveEvent(), m_net);
  EXPECT_TRUE(m_net->getDirection());
  EXPECT_EQ(m_net->m_MoveQuene->count(), 3u);
  EXPECT_GT(m_net->getX(), 200);
}

TEST_F(NetPlayerTest, FallsQueueOrRecord) {
  m_net->setDirection(true);
  m_net->fallDown(220, 101, 3, 6);
  ASSERT_EQ(m_net->m_MoveQuene->count(), 1u);
  auto* entry = static_cast<NetPlayer::QueneMoveMessage*>(m_net->m_MoveQuene->objectAtIndex(0));
  auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(entry->getMessage());
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->m_MessageType, Msg::FALL);
  EXPECT_EQ(fall->m_NewPoint, engine::Point(220, 101));
  EXPECT_FALSE(fall->m_isDead);
  ASSERT_NE(fall->m_msg, nullptr);
  EXPECT_EQ(fall->m_msg->m_MessageType, Msg::UPDATE_PLAYER);
  EXPECT_EQ(m_net->getAiClac()->getPosition(), engine::Point(220, 101));

  // while a shot is recorded: into the line, one frame on, nothing queued; the server's
  // landing point wins
  zef::Player* shooter = player("S", 9, 100, 101);
  shooter->addDamageList(-1, 5, 30, 0, false, 0, 0, 0, 300, 150);
  auto* shell = newShell<zef::SimpleBomb>();
  shell->setOwner(shooter);
  shell->setId(0);
  m_net->setCurRunBomb(shell);
  m_game->timeActionStart();
  m_recorder->createMessage();
  const int frame = m_recorder->getFrameId();
  m_net->fallDown(230, 101, 0, 2);
  EXPECT_EQ(m_net->m_MoveQuene->count(), 1u);
  EXPECT_EQ(m_net->getPoint(), engine::Point(300, 150));
  EXPECT_EQ(m_net->getAiClac()->getPosition(), engine::Point(300, 150));
  EXPECT_EQ(m_recorder->getFrameId(), frame + 2);  // the recorder's own step and the player's
  ASSERT_EQ(m_recorder->getMessage()->m_MessageList.size(), 1u);
  EXPECT_EQ(m_recorder->getMessage()->m_MessageList.front()->m_MessageType, Msg::FALL);
  m_game->timeActionOver();

  // a shooter released before the fall: the fall stands, with a log
  zef::Player* gone = zef::Player::create();
  gone->addDamageList(-1, 5, 30, 0, false, 0, 0, 0, 300, 150);
  shell->setOwner(gone);
  gone->release();
  {
    LogCapture log;
    m_net->fallDown(240, 101, 0, 2);
    EXPECT_EQ(m_net->getPoint(), engine::Point(240, 101));
    EXPECT_TRUE(log.contains("the shooter of shell 0 is gone"));
  }
  m_net->setCurRunBomb(nullptr);
}

TEST_F(NetPlayerTest, PropUseIsReported) {
  run("answers['game.effectManager.getMessageFromUI'] = function(v) asked = v.livingId .. ':' .. v.propsId end");
  m_net->getVecCannotUseProps()->push_back(4);
  m_net->NetPlayerUserProps(3, nullptr);
  EXPECT_EQ(evalString("asked"), "5:3");
  EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{Msg::USE_PROPS_STATUS}));

  // the query drops the player's game (the scripts held the only claim on it): the report still
  // goes through it, and the game goes after it
  auto* game = new zef::PVPGame();
  game->setMessageCenter(m_center);
  game->initGame(nullptr);
  engine::WeakHandle<zef::AbstractGame> watched(game);
  m_net->setGame(game);
  publish("doomedGame", game, "AbstractGame");
  run("answers['game.effectManager.getMessageFromUI'] = function(v) "
      "if doomedGame then doomedGame:release() doomedGame = nil end end");
  m_net->NetPlayerUserProps(3, nullptr);
  EXPECT_TRUE(watched.expired());
  EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{Msg::USE_PROPS_STATUS, Msg::USE_PROPS_STATUS}));
  m_net->setGame(m_game);
}

TEST_F(NetPlayerTest, GoingWithAFullQueueFreesItAndStopsTheTimer) {
  auto* net = NetPlayer::create();
  net->setId(8);
  net->setGame(m_game);
  net->setEnergy(50);
  net->livingMove(205, 101, 0, 1);
  net->fallDown(205, 101, 0, 1);
  net->PlayerStartMove();
  EXPECT_EQ(net->m_MoveQuene->count(), 3u);
  net->release();  // ASan: the queued messages and the fall's report go with it
  EXPECT_TRUE(tick());  // no timer of the gone player runs
  EXPECT_TRUE(sentTypes().empty());
}

}  // namespace

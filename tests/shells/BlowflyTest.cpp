// The blowfly carrier on a real terrain, and the link between a map and its walk receiver.
#include <gtest/gtest.h>

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/PhysicsObject/Blowfly.h"
#include "FlightSupport.h"
#include "tests/support/LogCapture.h"

using engine::Point;
using shelltest::Fighter;
using zef::BombObject;
using zef::logic::Blowfly;
using zef::logic::message::FallMessage;
using zef::logic::message::MoveMessage;
using zef::logic::message::TimeLineMessage;
using Msg = zef::logic::message::BaseMessage;

namespace {

class BlowflyTest : public shelltest::FlightTest {
 protected:
  void SetUp() override {
    FlightTest::SetUp();
    m_map = flatMap(800, 400, 100);
    m_fighter = fighter("F", 7, 200, 101);
    m_fighter->setDirection(true);
    m_line = TimeLineMessage::create();
    m_lines.push_back(m_line);
  }
  Blowfly* carrier(double px, double py, double vx, double vy, double air = 2.0, double gravity = -9.8) {
    Blowfly* fly = Blowfly::create();
    fly->retain();
    m_owned.push_back(fly);
    fly->setMap(m_map);
    fly->setXY(px, py);
    fly->setSpeedXY(vx, vy);
    fly->updateForceFactor(air, gravity, 0.0);
    return fly;
  }
  std::vector<Msg*> messages() const { return {m_line->m_MessageList.begin(), m_line->m_MessageList.end()}; }

  zef::logic::Map* m_map = nullptr;
  Fighter* m_fighter = nullptr;
  TimeLineMessage* m_line = nullptr;
};

}  // namespace

// One move per step stamped 41, 42, ... from frame 40; at the landing frame (one more than the
// last move) the fall, the one walking step and the stop.
TEST_F(BlowflyTest, CarriedFlightFallWalkAndStop) {
  Blowfly* fly = carrier(200, 101, 100, 250);
  fly->startMove(m_fighter, 40, m_line);
  const std::vector<Msg*> list = messages();
  ASSERT_GE(list.size(), 6u);
  const size_t moves = list.size() - 3;
  for (size_t i = 0; i < moves; ++i) {
    auto* move = dynamic_cast<MoveMessage*>(list[i]);
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->m_MessageType, Msg::MOVE);
    EXPECT_EQ(move->m_TimesTamp, 41 + static_cast<int>(i));
    EXPECT_EQ(move->m_MessageSenderID, 7);
    EXPECT_EQ(move->m_moveStep, 1);
    EXPECT_TRUE(move->m_IsRight);
    EXPECT_EQ(move->m_BombId, -1);
  }
  const int landing = 41 + static_cast<int>(moves);
  auto* fall = dynamic_cast<FallMessage*>(list[moves]);
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->m_MessageType, Msg::FALL);
  EXPECT_EQ(fall->m_TimesTamp, landing);
  EXPECT_FALSE(fall->m_isDead);
  EXPECT_NE(fall->m_msg, nullptr);
  EXPECT_GE(fall->m_NewPoint.y, 101.0f);  // on or above the ground (a settle reports where it stands)
  EXPECT_EQ(fall->m_NewPoint.x, dynamic_cast<MoveMessage*>(list[moves - 1])->m_NewPoint.x);
  auto* walk = dynamic_cast<MoveMessage*>(list[moves + 1]);
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->m_MessageType, Msg::MOVE);
  EXPECT_EQ(walk->m_TimesTamp, landing);
  EXPECT_EQ(walk->m_NewPoint, Point(fall->m_NewPoint.x + 1, 101));
  EXPECT_EQ(list.back()->m_MessageType, Msg::STOP);
  EXPECT_EQ(list.back()->m_TimesTamp, landing);
  EXPECT_EQ(list.back()->m_MessageSenderID, 7);
  EXPECT_EQ(fly->getFrame(), landing);
  EXPECT_EQ(m_fighter->getPoint(), walk->m_NewPoint);
  EXPECT_EQ(countEvents("game.updateLivingDicInfo"), 1);
  // the map still names the carrier; a later report outside a flight records nothing
  EXPECT_EQ(m_map->getMoveEvent(), fly);
  m_map->move(300, 101, 1, 1);
  EXPECT_EQ(m_line->m_MessageList.size(), list.size());
}

// The same carried flight on a fresh map with a fresh fighter gives the same messages.
TEST_F(BlowflyTest, TheSameFlightGivesTheSameMessages) {
  std::vector<std::vector<shelltest::Record>> lines;
  for (int round = 0; round < 2; ++round) {
    m_map = loadMap(800, 400, [](int x, int y) { return y <= 100 + (x % 23) / 2; });
    Fighter* carried = fighter(round == 0 ? "G0" : "G1", 9, 200, 120);
    TimeLineMessage* line = TimeLineMessage::create();
    m_lines.push_back(line);
    carrier(200, 125, 140, 230)->startMove(carried, 12, line);
    std::vector<shelltest::Record> records;
    for (Msg* message : line->m_MessageList) records.push_back(shelltest::recordOf(message));
    lines.push_back(records);
  }
  ASSERT_GT(lines[0].size(), 5u);
  EXPECT_EQ(lines[0], lines[1]);
}

// Inside the terrain the carrier is lifted pixel by pixel before the fighter is placed; its
// terrain test looks only at the pixel 10 right of and 10 above it.
TEST_F(BlowflyTest, ACarrierInsideTheTerrainIsLifted) {
  Blowfly* fly = carrier(200, 95, 50, 40);
  fly->startMove(m_fighter, 0, m_line);
  auto* first = dynamic_cast<MoveMessage*>(messages().front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_NewPoint, Point(202, 101));
  EXPECT_LT(fly->getEulerVectorY().position, 101.0);
  EXPECT_TRUE(fly->getBound1().equals(zef::Rectangle(10, 10, 1, 1)));
}

TEST_F(BlowflyTest, LeavingAtASideEndsLikeALanding) {
  Blowfly* fly = carrier(30, 300, -400, 0);
  fly->startMove(m_fighter, 0, m_line);
  const std::vector<Msg*> list = messages();
  ASSERT_EQ(list.size(), 4u);  // one move, the fall, the walk, the stop
  auto* move = dynamic_cast<MoveMessage*>(list[0]);
  auto* fall = dynamic_cast<FallMessage*>(list[1]);
  ASSERT_NE(move, nullptr);
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(move->m_NewPoint.x, 10.0f);
  EXPECT_EQ(fall->m_NewPoint, Point(10, 101));
  EXPECT_EQ(fly->m_state, BombObject::Bomb_Outside);
}

TEST_F(BlowflyTest, WithoutFallTheCarrierLandsAtTheStepBound) {
  Blowfly* fly = carrier(300, 250, 0, 0, 0.0, 0.0);
  LogCapture log;
  fly->startMove(m_fighter, 0, m_line);
  EXPECT_TRUE(log.contains("the carrier lands where it is"));
  const std::vector<Msg*> list = messages();
  EXPECT_EQ(list.size(), static_cast<size_t>(BombObject::kMaxFlightSteps) + 3);
  EXPECT_EQ(list.back()->m_MessageType, Msg::STOP);
  EXPECT_EQ(list.back()->m_TimesTamp, BombObject::kMaxFlightSteps);
  EXPECT_EQ(m_fighter->getPoint().y, 101.0f);  // fell from 250 onto the ground
}

// A script-given speed whose step is longer than the map's diagonal (800 x 400): the flight
// ends at its first step as out of the map, with a log; the carried fighter falls and walks
// from where it was.
TEST_F(BlowflyTest, AStepLongerThanTheMapEndsTheFlightAtOnce) {
  for (Point speed : {Point(0, 1.0e6f), Point(2.0e7f, 0)}) {
    SCOPED_TRACE(speed.x);
    m_line = TimeLineMessage::create();
    m_lines.push_back(m_line);
    m_fighter->setXY(200, 101);
    Blowfly* fly = carrier(200, 101, speed.x, speed.y);
    LogCapture log;
    fly->startMove(m_fighter, 0, m_line);
    EXPECT_TRUE(log.contains("Blowfly::moveTo: the step from (200.000000,101.000000)"));
    EXPECT_TRUE(log.contains("is longer than the map's diagonal"));
    EXPECT_EQ(fly->m_state, BombObject::Bomb_Outside);
    const std::vector<Msg*> list = messages();
    ASSERT_EQ(list.size(), 3u);  // no move: the fall, the walk, the stop
    EXPECT_EQ(list[0]->m_MessageType, Msg::FALL);
    EXPECT_EQ(list.back()->m_MessageType, Msg::STOP);
    EXPECT_EQ(m_fighter->getPoint().y, 101.0f);
  }
}

TEST_F(BlowflyTest, RefusalsAndTheShellOperationsThatDoNothing) {
  Blowfly* fly = carrier(200, 150, 0, 0);
  {
    LogCapture log;
    fly->startMove(nullptr, 0, m_line);
    fly->startMove(m_fighter, 0, nullptr);
    EXPECT_EQ(log.countContaining("Blowfly::startMove: no "), 2);
  }
  Blowfly* unmapped = Blowfly::create();
  LogCapture log;
  unmapped->startMove(m_fighter, 0, m_line);
  EXPECT_TRUE(log.contains("Blowfly::startMove: no map"));
  EXPECT_TRUE(m_line->m_MessageList.empty());

  auto* heavy = defaultKind();
  fly->setBombInfo(heavy);
  fly->startMoving();
  fly->bomb(nullptr);
  fly->outSide();
  EXPECT_EQ(fly->getBombInfo(), nullptr);
  EXPECT_DOUBLE_EQ(fly->getMass(), 10.0);
  EXPECT_EQ(fly->getPoint(), Point(200, 150));
  EXPECT_TRUE(fly->m_isLiving);
}

// A handler that releases the carrier or the fighter during the carried flight (at the fall's
// state report) frees neither before the flight ends.
TEST_F(BlowflyTest, ReleasesDuringTheFlightWaitForItsEnd) {
  auto* carried = new Fighter(8, 200, 101);
  publish("C", carried, "zef::Living");
  auto* fly = new Blowfly();  // the script takes over this reference
  ASSERT_TRUE(fly->init());
  fly->setMap(m_map);
  fly->setXY(200, 101);
  fly->setSpeedXY(100, 250);
  fly->updateForceFactor(2.0, -9.8, 0.0);
  m_lua->pushObject(fly, "Ref");
  lua_setglobal(L, "fly");
  run("answers['game.updateLivingDicInfo'] = function(v) if not done then done = true; C:release(); fly:release() end end");
  fly->startMove(carried, 0, m_line);
  EXPECT_EQ(messages().back()->m_MessageType, Msg::STOP);
  EXPECT_EQ(m_map->getMoveEvent(), nullptr);  // the carrier went and the map forgot it
}

namespace {

class Receiver : public zef::logic::event::MoveEvent {
 public:
  void livingMove(int, int, float, int) override { ++reports; }
  void fallDown(int, int, float, int) override { ++reports; }
  int reports = 0;
};

}  // namespace

TEST_F(BlowflyTest, AMapAndItsReceiverUnlinkWhenEitherGoes) {
  zef::logic::Map* other = flatMap(400, 200, 50);
  {
    Receiver receiver;
    m_map->setMoveEvent(&receiver);
    other->setMoveEvent(&receiver);
    m_map->move(300, 101, 1, 1);
    EXPECT_EQ(receiver.reports, 1);
  }
  EXPECT_EQ(m_map->getMoveEvent(), nullptr);
  EXPECT_EQ(other->getMoveEvent(), nullptr);
  m_map->move(300, 101, 1, 1);  // nobody to report to

  // a replaced receiver no longer unlinks the map
  auto* first = new Receiver();
  Receiver second;
  m_map->setMoveEvent(first);
  m_map->setMoveEvent(&second);
  delete first;
  EXPECT_EQ(m_map->getMoveEvent(), &second);

  // a fighter that goes
  auto* walker = new Fighter(9, 300, 101);
  m_map->moveWithAngle(walker, 2);
  EXPECT_EQ(m_map->getMoveEvent(), walker);
  walker->release();
  EXPECT_EQ(m_map->getMoveEvent(), nullptr);

  // a map that goes first: the receiver's end touches nothing
  Receiver survivor;
  zef::logic::Map* gone = zef::logic::Map::create();
  gone->setMoveEvent(&survivor);
  gone->release();
  EXPECT_EQ(survivor.reports, 0);

  // copies take the handler, not the links
  m_map->setMoveEvent(&second);
  {
    Receiver copy(second);
    (void)copy;
  }
  EXPECT_EQ(m_map->getMoveEvent(), &second);
}

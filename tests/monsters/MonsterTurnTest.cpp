// Monster turns on a terrain from PNG pictures with the scripts answered by LuaJIT: the fall,
// the walk with every third step recorded, the stop and the attack; damage taken and dealt.
#include "MonsterTestSupport.h"
#include "Classes/Logic/Message/Messages.h"
#include "tests/support/LogCapture.h"

using monstertest::Draws;
using monstertest::Monster;
using Msg = zef::logic::message::BaseMessage;

namespace {

class MonsterTurnTest : public monstertest::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    m_map = flatMap(800, 400, 100);
    m_m = monster("M", 20, 200, 150, m_map);
    m_move = behaviour<zef::logic::Move>();
    m_melee = behaviour<zef::logic::ShortAttack>();
    m_m->setMoveAction(m_move);
    m_m->setAttackAction(m_melee);
    m_move->attackDis = 10.0f;
    m_melee->setAttackDis(1000.0f);
    run("answers['game.get.standalone.hurt'] = function(v) return 100 end");
  }
  zef::logic::Map* m_map = nullptr;
  Monster* m_m = nullptr;
  zef::logic::Move* m_move = nullptr;
  zef::logic::ShortAttack* m_melee = nullptr;
};

TEST_F(MonsterTurnTest, OneTurnFallsWalksEveryThirdStepStopsAndAttacks) {
  zef::Player* target = hero("T", 3, 600, 101, m_map);
  m_m->setMoveMinDis(7);
  m_m->setMoveMaxDis(7);
  zef::logic::message::TimeLineMessage* turn = keep(m_m->thinking(target));
  ASSERT_NE(turn, nullptr);
  EXPECT_EQ(turn->m_MessageType, Msg::NPC_TIMELINE);
  // fell onto the ground, then 7 single steps to the right: the 3rd and the 6th are recorded
  EXPECT_EQ(types(turn), (std::vector<unsigned int>{Msg::NPC_FALL, Msg::NPC_MOVE, Msg::NPC_MOVE, Msg::NPC_STOP,
                                                     Msg::NPC_SHORT_ATTACK}));
  auto moves = entries<zef::logic::message::MoveMessage>(turn, Msg::NPC_MOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0]->m_NewPoint.x, 203);
  EXPECT_EQ(moves[1]->m_NewPoint.x, 206);
  EXPECT_EQ(m_m->getX(), 207);
  EXPECT_EQ(m_m->getY(), 100);
  EXPECT_TRUE(m_m->getDirection());
  EXPECT_EQ(m_m->getMoveCount(), 0);
  // the attack's own line comes last, with the hit and the target's state
  auto* attack = dynamic_cast<zef::logic::message::TimeLineMessage*>(turn->m_MessageList.back());
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(types(attack), (std::vector<unsigned int>{Msg::NPC_SHORT_ATTACK, Msg::UPDATE_PLAYER}));
  EXPECT_EQ(target->getCurrentBlood(), 500);
}

TEST_F(MonsterTurnTest, ADeadTargetGetsNoAttack) {
  zef::Player* target = hero("T", 3, 600, 101, m_map);
  target->m_isLiving = false;
  m_m->setMoveMinDis(4);
  m_m->setMoveMaxDis(4);
  zef::logic::message::TimeLineMessage* turn = keep(m_m->thinking(target));
  EXPECT_EQ(types(turn), (std::vector<unsigned int>{Msg::NPC_FALL, Msg::NPC_MOVE, Msg::NPC_STOP}));
  EXPECT_EQ(target->getCurrentBlood(), 600);
}

// A target that dies during the walk (here the scripts' move handler kills it at the first
// step) gets no attack, also from a ranged attack, which does not look at the target's life
// itself; alive, the same turn fires the ranged attack's shells.
TEST_F(MonsterTurnTest, ATargetThatDiesDuringTheWalkGetsNoRangedAttack) {
  zef::Player* target = hero("T", 3, 600, 101, m_map);
  m_m->setBombInfo(defaultKind());
  auto* ranged = behaviour<zef::logic::RomoteAttack>();
  m_m->setAttackAction(ranged);
  ranged->setAim();
  run("answers['game.getOtherLivingList'] = function(v) v.list:addObject(T) end");
  run("function onMove() if killOnWalk then T.m_isLiving = false end return 1 end");
  lua_getglobal(L, "onMove");
  m_m->setMoveHandler(m_lua->registerHandler(-1));
  lua_pop(L, 1);
  m_m->setMoveMinDis(4);
  m_m->setMoveMaxDis(4);
  struct Case {
    bool killOnWalk;
    size_t attacks;
  } cases[] = {{false, 1}, {true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.killOnWalk);
    target->m_isLiving = true;
    target->setCurrentBlood(600);
    m_m->setXY(200, 150);
    run(std::string("killOnWalk = ") + (c.killOnWalk ? "true" : "false"));
    zef::logic::message::TimeLineMessage* turn = keep(m_m->thinking(target));
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(target->m_isLiving, !c.killOnWalk);
    EXPECT_EQ(entries<zef::logic::message::TimeLineMessage>(turn, Msg::NPC_ATTACK).size(), c.attacks);
    EXPECT_EQ(types(turn).back(), c.killOnWalk ? Msg::NPC_STOP : Msg::NPC_ATTACK);
  }
}

TEST_F(MonsterTurnTest, TheWalkBudgetLiesBetweenTheMinimumAndTheMaximum) {
  zef::Player* target = hero("T", 3, 700, 101, m_map);
  target->m_isLiving = false;  // walk only
  m_m->setMoveMinDis(50);
  m_m->setMoveMaxDis(100);
  struct Case {
    int draw;
    int budget;
  } cases[] = {{0, 100}, {1 << 30, 75}, {0x7FFFFFFF, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    m_m->setXY(100, 101);
    Draws::set({c.draw});
    keep(m_m->thinking(target));
    EXPECT_EQ(m_m->getX(), 100 + c.budget);
    EXPECT_EQ(m_move->moveDis, 0);
  }
  m_move->setMoveDis(50, 50);
  EXPECT_EQ(m_move->moveDis, 50);
}

TEST_F(MonsterTurnTest, SevenSingleStepsRecordTheThirdAndTheSixth) {
  m_m->setXY(300, 101);
  m_npc->createMessageWithType(Msg::NPC_TIMELINE);
  for (int i = 0; i < 7; ++i) m_m->moveToRight(true, 1);
  zef::logic::message::TimeLineMessage* line = current();
  auto moves = entries<zef::logic::message::MoveMessage>(line, Msg::NPC_MOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0]->m_NewPoint.x, 303);
  EXPECT_EQ(moves[1]->m_NewPoint.x, 306);
  EXPECT_EQ(moves[0]->m_TimesTamp, 0);
  EXPECT_EQ(moves[1]->m_TimesTamp, 1);  // each recorded step advances one frame
  EXPECT_EQ(m_npc->getFrameId(), 2);
}

TEST_F(MonsterTurnTest, WalksThatMakeNoStep) {
  // within the distance: no step; the turn is recorded only when the facing differs
  struct Case {
    bool facing, direction;
    int changes;
  } cases[] = {{true, true, 0}, {true, false, 1}};
  for (const Case& c : cases) {
    m_m->setXY(300, 101);
    m_m->setDirection(c.facing);
    m_npc->createMessageWithType(Msg::NPC_TIMELINE);
    m_move->aimPos = engine::Point(305, 101);
    m_move->direction = c.direction;
    m_move->moveDis = 20;
    EXPECT_EQ(m_move->doSomething(), nullptr);
    zef::logic::message::TimeLineMessage* line = current();
    EXPECT_EQ(count(line, Msg::NPC_CHANGE_DIR), c.changes);
    EXPECT_EQ(count(line, Msg::NPC_MOVE), 0);
    EXPECT_EQ(m_m->getX(), 300);
    EXPECT_EQ(m_m->getDirection(), c.direction);
  }
  // a budget of 0 or below makes no step (and records no turn)
  for (int budget : {0, -5}) {
    m_m->setXY(300, 101);
    m_move->aimPos = engine::Point(600, 101);
    m_move->moveDis = budget;
    EXPECT_EQ(m_move->doSomething(), nullptr);
    EXPECT_EQ(m_m->getX(), 300);
    EXPECT_EQ(m_move->moveDis, budget);
  }
}

TEST_F(MonsterTurnTest, TurnsWithMissingPartsSkipThem) {
  zef::Player* target = hero("T", 3, 600, 101, m_map);
  {
    LogCapture log;
    zef::logic::message::TimeLineMessage* turn = keep(m_m->thinking(nullptr));
    EXPECT_EQ(types(turn), (std::vector<unsigned int>{Msg::NPC_FALL, Msg::NPC_STOP}));
    EXPECT_TRUE(log.contains("has no target"));
  }
  Monster* bare = monster("B", 21, 100, 101, m_map);
  {
    LogCapture log;
    zef::logic::message::TimeLineMessage* turn = keep(bare->thinking(target));
    EXPECT_EQ(types(turn), (std::vector<unsigned int>{Msg::NPC_STOP}));
    EXPECT_TRUE(log.contains("has no move action"));
    EXPECT_TRUE(log.contains("has no attack action"));
  }
  {
    LogCapture log;
    bare->setAction(nullptr);
    bare->setAttackAction(m_melee);
    EXPECT_EQ(bare->thinking(target), nullptr);
    EXPECT_TRUE(log.contains("reports to no timeline recorder"));
    EXPECT_TRUE(log.contains("has no timeline to hold an attack"));
  }
  // attacks without a target do nothing
  auto* ranged = behaviour<zef::logic::RomoteAttack>();
  ranged->setOwner(m_m);
  m_melee->setAimPlayer(nullptr);
  EXPECT_EQ(m_melee->doSomething(), nullptr);
  EXPECT_EQ(ranged->doSomething(), nullptr);
  EXPECT_EQ(target->getCurrentBlood(), 600);
}

TEST_F(MonsterTurnTest, DamageTaken) {
  struct Case {
    bool online;
    int damage;
    int blood;
    bool died;
    bool living;
    int deaths;
  } cases[] = {
      {false, -30, 130, false, true, 0},  // healing has no cap
      {false, 99, 1, false, true, 0},
      {false, 100, 0, true, false, 1},
      {true, 150, 0, true, true, 0},  // online the server tells the death
  };
  run("answers['game.ondeath'] = function(v) deathType = tolua.type(v) end");
  int deaths = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.damage);
    online(c.online);
    m_m->setMaxBlood(100);
    m_m->setCurrentBlood(100);
    m_m->m_isLiving = true;
    EXPECT_EQ(m_m->takeDamage(c.damage), c.died);
    EXPECT_EQ(m_m->getCurrentBlood(), c.blood);
    EXPECT_EQ(m_m->m_isLiving, c.living);
    deaths += c.deaths;
    EXPECT_EQ(countEvents("game.ondeath"), deaths);
  }
  EXPECT_EQ(evalString("deathType"), "Monster");
}

TEST_F(MonsterTurnTest, DamageDealt) {
  // online from the stats: full blood both 100 x 1.1 - 40 x 1.1; target hurt 110 - 36; floor 25
  online(true);
  zef::Player* target = hero("T", 3, 600, 101);
  m_m->setBamage(100);
  m_m->setMaxBlood(500);
  m_m->setCurrentBlood(500);
  struct Case {
    double guard;
    int blood;
    int damage;
  } cases[] = {{40, 600, 66}, {40, 599, 74}, {200, 600, 25}};
  for (const Case& c : cases) {
    target->setGuard(c.guard);
    target->setCurrentBlood(c.blood);
    EXPECT_EQ(m_m->hurt(target, 7), c.damage) << c.guard << " " << c.blood;
  }
  EXPECT_EQ(countEvents("game.get.standalone.hurt"), 0);
  // stand-alone the scripts answer
  online(false);
  run("answers['game.get.standalone.hurt'] = function(v) asked = v.livingId .. ',' .. v.hurtLivingId .. ',' .. "
      "v.hurtNum return 42 end");
  EXPECT_EQ(m_m->hurt(target, 7), 42);
  EXPECT_EQ(evalString("asked"), "20,3,7");
  EXPECT_EQ(m_m->calcHurt(target), 100);
}

TEST_F(MonsterTurnTest, TheScriptMoveHandlerMayRefuseAStep) {
  run("moves = 0 function onMove(ox, oy, nx, ny) moves = moves + 1 lastMove = ox .. ',' .. nx return allow end");
  lua_getglobal(L, "onMove");
  m_m->setMoveHandler(m_lua->registerHandler(-1));
  lua_pop(L, 1);
  m_m->setXY(300, 101);
  run("allow = 0");
  m_m->moveToRight(true, 1);
  EXPECT_EQ(m_m->getX(), 300);
  run("allow = 1");
  m_m->moveToRight(true, 1);
  EXPECT_EQ(m_m->getX(), 301);
  EXPECT_EQ(evalString("lastMove"), "300,301");
  // moveTo tells the handler, whatever it answers
  run("allow = 0");
  m_m->moveTo(400, 120);
  EXPECT_EQ(m_m->getPoint(), engine::Point(400, 120));
  EXPECT_EQ(evalNumber("moves"), 3);
}

}  // namespace

namespace {

TEST_F(MonsterTurnTest, APlayerControlledMonsterReportsLikeAFighter) {
  // every step, through the game's current channel (here the immediate sender, which tells
  // monsters' moves and stops as such), not into the monster timeline
  m_m->setIsControlPlayer(true);
  m_m->setXY(300, 101);
  m_npc->createMessageWithType(Msg::NPC_TIMELINE);
  for (int i = 0; i < 3; ++i) m_m->moveToRight(true, 1);
  m_m->stop();
  EXPECT_TRUE(current()->m_MessageList.empty());
  std::vector<unsigned int> sent;
  for (Msg* message : playertest::keptMessages()) sent.push_back(message->m_MessageType);
  EXPECT_EQ(sent, (std::vector<unsigned int>{Msg::NPC_MOVE, Msg::NPC_MOVE, Msg::NPC_MOVE, Msg::NPC_STOP}));
  EXPECT_EQ(m_m->getX(), 303);
}

}  // namespace

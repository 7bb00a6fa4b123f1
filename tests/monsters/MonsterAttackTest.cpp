// Melee and ranged monster attacks on a terrain from PNG pictures with the scripts answered by
// LuaJIT: reach, kills, a death handler that releases the target, the three flights of a ranged
// attack and the attack that finds no shot; a replayed battle records the same timelines.
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Message/Messages.h"
#include "MonsterTestSupport.h"
#include "tests/support/LogCapture.h"

using monstertest::Draws;
using monstertest::Monster;
using zef::logic::message::TimeLineMessage;
using Msg = zef::logic::message::BaseMessage;
using shelltest::Record;
using shelltest::recordOf;

namespace {

// Adds to the monster fixture a level map and a script answer that makes each stand-alone hit
// worth 100, so expected health is plain subtraction. melee() and ranged() attach a fresh attack
// to a monster; the attack is released by the base TearDown through m_held, so a test may attach
// several in a row.
class MonsterAttackTest : public monstertest::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    m_map = flatMap(1200, 600, 100);
    // The fixed answer keeps damage independent of the monster's stats: a target at 600 is left
    // with 500 after one hit.
    run("answers['game.get.standalone.hurt'] = function(v) return 100 end");
  }
  zef::logic::ShortAttack* melee(Monster* owner, zef::Living* target, float distance) {
    auto* attack = behaviour<zef::logic::ShortAttack>();
    owner->setAttackAction(attack);
    attack->setAimPlayer(target);
    attack->setAttackDis(distance);
    return attack;
  }
  zef::logic::RomoteAttack* ranged(Monster* owner, zef::Living* target) {
    auto* attack = behaviour<zef::logic::RomoteAttack>();
    // The tests give the monster its shell kind before they attach this attack, and the target is
    // set before setAim() is called.
    owner->setAttackAction(attack);
    attack->setAimPlayer(target);
    attack->setAim();
    return attack;
  }
  zef::logic::Map* m_map = nullptr;
};

TEST_F(MonsterAttackTest, MeleeReachesExactlyTheAttackDistance) {
  Monster* m = monster("M", 20, 100, 101, m_map);
  zef::Player* target = hero("T", 3, 130, 141);  // 50 away
  // The offsets are 30 and 40, so the distance is exactly 50. A reach of 50.0 hits and 49.9 does
  // not, which fixes the comparison as inclusive.
  struct Case {
    float distance;
    bool hits;
  } cases[] = {{50.0f, true}, {49.9f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // The hit in the first case takes 100, so health is restored before the next case is measured.
    target->setCurrentBlood(600);
    TimeLineMessage* line = keep(melee(m, target, c.distance)->doSomething());
    EXPECT_EQ(line != nullptr, c.hits);
    EXPECT_EQ(target->getCurrentBlood(), c.hits ? 500 : 600);
    // A miss yields a null line rather than an empty one, and there is nothing further to look at.
    if (line == nullptr) continue;
    EXPECT_EQ(line->m_MessageType, Msg::NPC_SHORT_ATTACK);
    EXPECT_EQ(line->m_MessageSenderID, 20);
    // The returned line and the hit inside it carry the same message type; the class,
    // NpcAttackedMessage, tells the entry from its container.
    auto hits = entries<zef::logic::message::NpcAttackedMessage>(line, Msg::NPC_SHORT_ATTACK);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->m_PlayerId, 3);
    EXPECT_EQ(hits[0]->m_Value, 100);
  }
  // a dead target is not attacked
  target->m_isLiving = false;
  // The reach of 500 is ten times the distance, so only the living flag can be the reason for the
  // null result.
  EXPECT_EQ(melee(m, target, 500.0f)->doSomething(), nullptr);
}

TEST_F(MonsterAttackTest, AMeleeKillRecordsTheDeathAndNoStateReport) {
  Monster* m = monster("M", 20, 100, 101, m_map);
  zef::Player* target = hero("T", 3, 120, 101);
  // Health equals the damage, so the hit brings it to exactly 0, which already counts as a kill.
  // The line then holds DEATH where a survivor would get UPDATE_PLAYER.
  target->setCurrentBlood(100);
  TimeLineMessage* line = keep(melee(m, target, 50.0f)->doSomething());
  EXPECT_EQ(types(line), (std::vector<unsigned int>{Msg::NPC_SHORT_ATTACK, Msg::DEATH}));
  EXPECT_FALSE(target->m_isLiving);
  EXPECT_EQ(countEvents("game.ondeath"), 1);
}

TEST_F(MonsterAttackTest, ADeathHandlerThatReleasesTheTargetIsSafe) {
  Monster* m = monster("M", 20, 100, 101, m_map);
  // the scripts own this target: their death handler drops it
  zef::Player* target = zef::Player::create();
  // The target holds only the reference from create(), and it is not put in m_held; the script's
  // release is what ends it.
  target->setId(3);
  target->setXY(120, 101);
  target->setGame(m_pve);
  target->setCurrentBlood(50);
  // The release happens inside doSomething(), while the attack is still building its line, so
  // whatever the attack needs from the target afterwards depends on a reference of its own.
  run("answers['game.ondeath'] = function(v) release(v) end");
  TimeLineMessage* line = keep(melee(m, target, 50.0f)->doSomething());
  EXPECT_EQ(types(line), (std::vector<unsigned int>{Msg::NPC_SHORT_ATTACK, Msg::DEATH}));
  // The sender is read from the recorded message, not from the target, which the test no longer
  // owns at this point.
  EXPECT_EQ(line->m_MessageList.back()->m_MessageSenderID, 3);
}

TEST_F(MonsterAttackTest, ARangedAttackFliesThreeShellsFortyTwoFramesApart) {
  Monster* m = monster("M", 20, 300, 101, m_map);
  m->setDirection(true);
  zef::BombInfo* kind = defaultKind();
  kind->setHurtRadius(80);
  m->setBombInfo(kind);
  zef::Player* target = hero("T", 3, 700, 101, m_map);
  target->setRect(-15, 0, 30, 40);
  // The shells ask the scripts whom they can hit; without this answer they would find nobody and
  // no ATTACK would be recorded.
  run("answers['game.getOtherLivingList'] = function(v) v.list:addObject(T) end");
  zef::logic::RomoteAttack* attack = ranged(m, target);
  m_npc->createMessageWithType(Msg::NPC_TIMELINE);
  // With the recorder at frame 9 the attack line is stamped 10, one frame after the current one.
  m_npc->setFrameId(9);
  TimeLineMessage* line = keep(attack->doSomething());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_MessageType, Msg::NPC_ATTACK);
  EXPECT_EQ(line->m_TimesTamp, 10);
  EXPECT_EQ(types(line), (std::vector<unsigned int>{Msg::NPC_BOMB_CREATE, Msg::NPC_BOMB_MSG, Msg::NPC_BOMB_MSG,
                                                     Msg::NPC_BOMB_MSG}));
  auto flights = entries<TimeLineMessage>(line, Msg::NPC_BOMB_MSG);
  ASSERT_EQ(flights.size(), 3u);
  std::vector<Record> firstSteps;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Each start time is counted within the attack line: 0, 42 and 84 for the three shells.
    EXPECT_EQ(flights[i]->m_TimesTamp, 42 * i);
    EXPECT_EQ(flights[i]->m_BombId, i);
    EXPECT_EQ(flights[i]->m_MessageSenderID, 20);
    ASSERT_FALSE(flights[i]->m_MessageList.empty());
    EXPECT_EQ(flights[i]->m_MessageList.front()->m_MessageType, Msg::BOMB_MOVE);
    firstSteps.push_back(recordOf(flights[i]->m_MessageList.front()));
    EXPECT_EQ(count(flights[i], Msg::NPC_BOMB_BOMB), 1);
    EXPECT_EQ(count(flights[i], Msg::ATTACK), 1);  // the hit on the target, computed here
  }
  // the same start, angle and power: the first steps agree (but for the shell number)
  for (Record& r : firstSteps) r.bombId = 0;
  EXPECT_EQ(firstSteps[0], firstSteps[1]);
  EXPECT_EQ(firstSteps[0], firstSteps[2]);
  // Three hits of 100 take 600 down to 300. The fixture's highest random draw rules out criticals,
  // which would make a hit 150.
  EXPECT_EQ(target->getCurrentBlood(), 300);
  EXPECT_TRUE(m->m_isLiving);
}

TEST_F(MonsterAttackTest, ARangedAttackWithoutAShotFliesNothing) {
  // The two cases reach the same result by different ways: a shell kind whose target is out of
  // range, and no shell kind at all.
  zef::Player* target = hero("T", 3, 100000, 101, m_map);  // far beyond any shot
  struct Case {
    bool weapon;
  } cases[] = {{true}, {false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    Monster* m = monster(nullptr, 20, 300, 101, m_map);
    m->setBombInfo(c.weapon ? defaultKind() : nullptr);
    zef::logic::RomoteAttack* attack = ranged(m, target);
    // The capture lives for one case only, so the second case cannot pass on the message logged by
    // the first.
    LogCapture log;
    TimeLineMessage* line = keep(attack->doSomething());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_MessageType, Msg::NPC_ATTACK);
    // Unlike a melee miss, a ranged attack without a shot still returns its line, only with
    // nothing in it.
    EXPECT_TRUE(line->m_MessageList.empty());
    EXPECT_TRUE(log.contains("finds no angle and power toward living 3; no shell flies"));
    // No shell flew, so the scripts were never asked for possible targets.
    EXPECT_EQ(countEvents("game.getOtherLivingList"), 0);
  }
  EXPECT_EQ(target->getCurrentBlood(), 600);
}

// What a monster battle records, message by message, in tree order.
void flatten(const TimeLineMessage* line, std::vector<shelltest::Record>& out) {
  for (const Msg* m : line->m_MessageList) {
    out.push_back(shelltest::recordOf(m));
    // A nested line is recorded itself before its contents. Only timelines are entered; the
    // message inside a fall report is not followed, unlike in collect().
    if (auto* inner = dynamic_cast<const TimeLineMessage*>(m)) flatten(inner, out);
  }
}

// A seeded generator for the battle's random source.
unsigned int g_seed = 1;
int seededNext() {
  // Unsigned arithmetic wraps by definition, so the sequence is the same on each run. The shift
  // drops the lowest bit, which merely alternates in such a generator, and leaves a value from 0
  // to 0x7FFFFFFF.
  g_seed = g_seed * 1103515245u + 12345u;
  return static_cast<int>((g_seed >> 1) & 0x7FFFFFFF);
}

TEST_F(MonsterAttackTest, AReplayedMonsterBattleRecordsTheSameTimelines) {
  setRandomSource(RandomSource{monstertest::fixedNow, monstertest::noSeed, seededNext});
  auto battle = [this](int round) {
    // Both rounds must start from the same seed; otherwise the second would continue the first
    // one's sequence and draw other numbers.
    g_seed = 77;
    zef::logic::Map* map = flatMap(1200, 600, 100);
    zef::Player* target = hero("T", 3, 800, 101, map);
    target->setRect(-15, 0, 30, 40);
    run("answers['game.getOtherLivingList'] = function(v) v.list:addObject(T) end");
    // Round 0 uses ids 20 and 21, round 1 uses 30 and 31, so the monsters of both rounds can exist
    // side by side until TearDown.
    Monster* walker = monster(nullptr, 20 + 10 * round, 200, 180, map);
    Monster* shooter = monster(nullptr, 21 + 10 * round, 400, 101, map);
    shooter->setBombInfo(defaultKind());
    shooter->m_bombInfo->setHurtRadius(60);
    for (Monster* m : {walker, shooter}) {
      m->setMoveMinDis(20);
      m->setMoveMaxDis(80);
      auto* move = behaviour<zef::logic::Move>();
      move->attackDis = 50.0f;
      m->setMoveAction(move);
    }
    melee(walker, target, 60.0f);
    ranged(shooter, target);
    std::vector<shelltest::Record> out;
    for (int turn = 0; turn < 3; ++turn) {
      for (Monster* m : {walker, shooter}) {
        TimeLineMessage* line = keep(m->thinking(target));
        // An ASSERT macro needs a function returning void, and this lambda returns a pair, hence
        // the expectation followed by an explicit null check.
        EXPECT_NE(line, nullptr);
        if (line != nullptr) flatten(line, out);
      }
    }
    for (shelltest::Record& r : out) {
      // In round 1 sender 31 becomes 21 again. The limit of 20 leaves the hero's id 3 alone.
      if (r.sender >= 20) r.sender -= 10 * round;  // the monsters' ids differ by round
    }
    return std::make_pair(out, target->getCurrentBlood());
  };
  auto first = battle(0);
  auto second = battle(1);
  // Two battles in which nothing happened would also be equal, so the first must have recorded
  // plenty and hurt the target.
  EXPECT_GT(first.first.size(), 20u);
  EXPECT_LT(first.second, 600);
  EXPECT_TRUE(first.first == second.first);
  EXPECT_EQ(first.second, second.second);
}

}  // namespace

// The monster shell on a terrain from PNG pictures with the scripts answered by LuaJIT: the
// 6-second flight bound, the stand-alone explosion radius, criticals, self hits, the server's
// steps and damage list, and the status effect of resource 1.
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/PhysicsObject/NPCBomb.h"
#include "MonsterTestSupport.h"
#include "engine/base/Array.h"
#include "tests/support/LogCapture.h"

using monstertest::Draws;
using monstertest::Monster;
using zef::logic::NPCBomb;
using zef::logic::message::TimeLineMessage;
using Msg = zef::logic::message::BaseMessage;
using shelltest::Record;
using shelltest::recordOf;

namespace {

// Sets up one shooter of team 1 with a shell kind of resource 1 and radius 50, and opens the line
// its shells report into. Tests either let a shell fly with startMoving() or call bomb(),
// makeDamage() or makeNetDamage() on one directly, then take the line with current() and compare
// its entries. Online, damage and flight length come from the server's values; stand-alone, from
// the scripts and the random source.
class NPCBombTest : public monstertest::MonsterTest {
 protected:
  void SetUp() override {
    MonsterTest::SetUp();
    m_map = flatMap(1200, 600, 100);
    m_m = monster("M", 20, 300, 101, m_map);
    m_kind = shellKind(1, 50);
    m_m->setBombInfo(m_kind);
    // A test changes the damage by setting the Lua global hurt; while that is unset, a hit is
    // worth 100.
    run("answers['game.get.standalone.hurt'] = function(v) return hurt or 100 end");
    m_npc->createMessageWithType(Msg::NPC_BOMB_MSG);
  }
  // A shell of the monster at the point, launched, its creation recorded.
  NPCBomb* shell(float px, float py, double power, double angle, int id = 0) {
    auto* s = newShell<NPCBomb>();
    s->setBombInfo(m_kind);
    s->setOwner(m_m);
    s->setGame(m_pve);
    s->setMap(m_map);
    // The shell is given its kind, owner, game and map first, then reset, and only afterwards gets
    // its id, position and force.
    s->reset();
    s->setId(id);
    s->updateForceFactor();
    s->setXY(px, py);
    // Power is scaled by 20 into a force, so 30 becomes 600. A power of 0 gives tests a shell that
    // just sits at its point.
    s->setForceAngle(power * 20.0, angle);
    // This is what puts NPC_BOMB_CREATE at the head of the entry lists the tests expect.
    s->firePrepare(1);
    return s;
  }
  engine::Array* list(std::initializer_list<zef::Living*> livings) {
    auto* a = new engine::Array();
    // The fixture owns the array, so a shell may go on pointing to it after the calling test is
    // done with it.
    m_owned.push_back(a);
    for (zef::Living* l : livings) a->addObject(l);
    return a;
  }
  zef::logic::Map* m_map = nullptr;
  Monster* m_m = nullptr;
  monstertest::TestKind* m_kind = nullptr;
};

TEST_F(NPCBombTest, AFlightEndsAfter151StepsWithoutReport) {
  // Without gravity and air the shell never comes down or hits anything, which leaves the time
  // limit as the only thing that can end the flight.
  m_pve->m_gravity = 0.0f;
  m_pve->m_air = 0.0f;
  NPCBomb* s = shell(600, 200, 1, 90);  // slowly up for ever: no ceiling
  s->startMoving();
  TimeLineMessage* line = current();
  // Six seconds in 151 steps make a step about 0.04 seconds long. The flight stops without an
  // explosion or an outside report.
  EXPECT_EQ(count(line, Msg::BOMB_MOVE), 151);
  EXPECT_EQ(count(line, Msg::NPC_BOMB_BOMB), 0);
  EXPECT_EQ(count(line, Msg::BOMB_OUTSIDE), 0);
  EXPECT_GE(s->getFlightTime(), 6.0f);
  EXPECT_EQ(m_npc->getFrameId(), 151);
  // Stand-alone, the scripts are asked for possible targets once per step.
  EXPECT_EQ(countEvents("game.getOtherLivingList"), 151);
}

TEST_F(NPCBombTest, AStandAloneExplosionHurtsEnemiesStrictlyInsideTheRadius) {
  // the shell at (500, 200), radius 50
  struct Case {
    // The shooter is in team 1. Distances to the shell are 10, 50, about 48.6 and 5: the second
    // fails on the strict comparison, the last on its team. The two that are hurt both lose the
    // full 100, so damage does not fall off with distance.
    float x, y;
    int team;
    bool hurt;
  } cases[] = {
      {510, 200, 0, true},   // inside
      {530, 240, 0, false},  // exactly at the radius (30, 40): not hurt
      {529, 239, 0, true},
      {505, 200, 1, false},  // the shooter's own team
  };
  int id = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    zef::Player* p = hero(nullptr, id++, c.x, c.y);
    // Replaces the team 0 that hero() assigns.
    p->setTeamNumber(c.team);
    NPCBomb* s = shell(500, 200, 0, 0);
    engine::Array* livings = list({p});
    s->bomb(livings);
    // The shell holds on to the very list it was given, not a copy.
    EXPECT_EQ(s->getCollisionArr(), livings);
    EXPECT_EQ(p->getCurrentBlood(), c.hurt ? 500 : 600);
  }
  TimeLineMessage* line = current();
  // The line is not renewed between cases, so these counts cover all four explosions together.
  EXPECT_EQ(count(line, Msg::NPC_BOMB_BOMB), 4);
  EXPECT_EQ(count(line, Msg::ATTACK), 2);
  EXPECT_EQ(count(line, Msg::UPDATE_PLAYER), 2);
}

TEST_F(NPCBombTest, CriticalsWithEqualLuckHappenOnlyOnADrawOfZero) {
  zef::Player* p = hero("P", 3, 500, 200);
  // Luck and agility are matched to the monster's so that neither side's stats shift the critical
  // chance and the draw alone decides.
  p->setLucky(m_m->getLucky());
  p->setAgility(m_m->getAgility());
  struct Case {
    // A critical is worth one and a half times the normal hit: 150 instead of 100.
    int draw;
    int damage;
    unsigned int type;
  } cases[] = {{0, 150, zef::logic::message::AttackedMessage::Attacked_Crit},
               {1, 100, zef::logic::message::AttackedMessage::Attacked_Normal}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    // A new line for each case keeps the previous hit out of the count below.
    m_npc->createMessageWithType(Msg::NPC_BOMB_MSG);
    p->setCurrentBlood(600);
    Draws::set({c.draw});
    shell(500, 200, 0, 0)->makeDamage(p);
    auto hits = entries<zef::logic::message::AttackedMessage>(current(), Msg::ATTACK);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->m_Value, c.damage);
    EXPECT_EQ(hits[0]->m_AttackType, c.type);
    EXPECT_EQ(p->getCurrentBlood(), 600 - c.damage);
  }
}

TEST_F(NPCBombTest, ASelfHitLeavesOneBloodAndRecordsTheFullDamage) {
  run("hurt = 500");
  m_m->setMaxBlood(300);
  // With 300 health and a hit of 500, the damage applied is cut to 299, so the shooter survives
  // with 1.
  m_m->setCurrentBlood(300);
  Draws::set({0x7FFFFFFF});  // no critical
  shell(300, 101, 0, 0)->makeDamage(m_m);
  TimeLineMessage* line = current();
  // Hits on a monster are recorded as ATTACK_NPC, also when the monster is the shooter itself.
  auto hits = entries<zef::logic::message::AttackedMessage>(line, Msg::ATTACK_NPC);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0]->m_Value, 500);  // recorded before it is lowered to blood - 1
  EXPECT_EQ(m_m->getCurrentBlood(), 1);
  EXPECT_TRUE(m_m->m_isLiving);
  EXPECT_EQ(count(line, Msg::NPC_UPDATEINFO), 1);
}

TEST_F(NPCBombTest, DeathsOfMonstersAndOfOtherFightersOfKindThree) {
  run("hurt = 1000");
  Draws::set({0x7FFFFFFF});
  // a monster: its death and its state; a player that the scripts gave kind 3: a plain death
  Monster* foe = monster("F", 30, 500, 200, m_map);
  foe->setTeamNumber(2);
  zef::Player* odd = hero("P", 4, 500, 200);
  // Kind and class now disagree. The hit is recorded by kind, as ATTACK_NPC, but the death and
  // state entries are those of a player: DEATH and UPDATE_PLAYER.
  odd->setKind(zef::Living::Enemy_Npc);
  NPCBomb* s = shell(500, 200, 0, 0);
  s->makeDamage(foe);
  s->makeDamage(odd);
  TimeLineMessage* line = current();
  EXPECT_EQ(types(line), (std::vector<unsigned int>{Msg::NPC_BOMB_CREATE, Msg::ATTACK_NPC, Msg::NPC_DEATH,
                                                     Msg::NPC_UPDATEINFO, Msg::ATTACK_NPC, Msg::DEATH,
                                                     Msg::UPDATE_PLAYER}));
}

TEST_F(NPCBombTest, ADeathHandlerThatReleasesTheTargetIsSafe) {
  run("hurt = 1000 answers['game.ondeath'] = function(v) release(v) end");
  // the scripts own these targets: their death handler drops them
  for (bool net : {false, true}) {
    SCOPED_TRACE(net);
    online(net);
    zef::Player* target = zef::Player::create();
    target->setId(3);
    target->setXY(500, 200);
    target->setGame(m_pve);
    // Only the online round uses this value; stand-alone the damage is the 1000 the scripts
    // answer.
    target->setNetHurt(1000);
    // Online the flag is already false before the damage is applied, and that is how
    // makeNetDamage() learns that the target died.
    target->m_isLiving = !net;
    m_npc->createMessageWithType(Msg::NPC_BOMB_MSG);
    NPCBomb* s = shell(500, 200, 0, 0);
    // online the server's death comes through the living flag and the scripts are not told
    if (net) {
      s->makeNetDamage(target);
      // The ondeath handler does not run online, so the test has to drop the reference itself.
      target->release();
    } else {
      // Here the handler gives up the target's reference in the middle of the call, yet the state
      // entry is still recorded after the death.
      s->makeDamage(target);
    }
    EXPECT_EQ(types(current()), (std::vector<unsigned int>{Msg::NPC_BOMB_CREATE, Msg::ATTACK, Msg::DEATH,
                                                          Msg::UPDATE_PLAYER}));
  }
  // The single event comes from the stand-alone round, although both rounds record the same
  // entries.
  EXPECT_EQ(countEvents("game.ondeath"), 1);
}

TEST_F(NPCBombTest, OnlineFlightsFlyTheServersSteps) {
  online(true);
  struct Case {
    // The moves recorded are the server's step less 2, and never below 0: step 5 gives 3, step 3
    // gives 1, steps 1 and 2 give none.
    int step;
    int moves;
  } cases[] = {{1, 0}, {2, 0}, {3, 1}, {5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    // Entries from the previous case would otherwise stay in the list and bring their own step
    // number.
    m_m->clearDamageList();
    m_m->addDamageList(-1, 99, 10, 0, false, c.step, 0, 0, 0, 0);
    m_npc->createMessageWithType(Msg::NPC_BOMB_MSG);
    NPCBomb* s = shell(300, 140, 30, 45);
    // The explosion takes place at the server's point however far the shell has flown: a few steps
    // from x = 300 do not reach 640, yet both the report and the shell end there.
    s->setBombPoint(engine::Point(640, 101));
    s->startMoving();
    TimeLineMessage* line = current();
    EXPECT_EQ(count(line, Msg::BOMB_MOVE), c.moves);
    auto bombs = entries(line, Msg::NPC_BOMB_BOMB);
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_EQ(recordOf(bombs[0]).x, 640);
    EXPECT_EQ(s->getPoint(), engine::Point(640, 101));
  }
  EXPECT_EQ(countEvents("game.getOtherLivingList"), 0);
}

TEST_F(NPCBombTest, OnlineDamageComesFromTheServersList) {
  online(true);
  zef::Player* a = hero("A", 3, 500, 101);
  zef::Player* b = hero("B", 4, 520, 101);
  Monster* foe = monster("F", 30, 540, 101, m_map);
  // For an unknown id the script adds nothing to the list, and the shell passes over that entry.
  run("answers['game.getLivingById'] = function(v) local f = ({[3] = A, [4] = B, [30] = F})[v.id] "
      "if f then v.list:addObject(f) end end");
  // Passing -1 opens a new damage group; the returned number lets the following entries join it.
  const int group = m_m->addDamageList(-1, 3, 40, 1, false, 2, 0, 0, 0, 0);
  m_m->addDamageList(group, 4, 600, 0, true, 2, 0, 0, 0, 0);
  m_m->addDamageList(group, 77, 5, 0, false, 2, 0, 0, 0, 0);  // unknown to the scripts
  m_m->addDamageList(group, 30, 9, 0, true, 2, 0, 0, 0, 0);
  NPCBomb* s = shell(500, 101, 0, 0);
  // No list of livings is needed online, since each target is looked up by the id in its damage
  // entry.
  s->bomb(nullptr);
  TimeLineMessage* line = current();
  auto hits = entries<zef::logic::message::AttackedMessage>(line, Msg::ATTACK);
  // Only the two players appear under ATTACK; the monster's hit is an ATTACK_NPC.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0]->m_Value, 40);
  EXPECT_EQ(hits[0]->m_AttackType, zef::logic::message::AttackedMessage::Attacked_Crit);
  EXPECT_EQ(hits[1]->m_Value, 600);
  EXPECT_EQ(hits[1]->m_AttackType, zef::logic::message::AttackedMessage::Attacked_Normal);
  EXPECT_EQ(a->getCurrentBlood(), 560);
  // The deaths follow the fifth argument of each entry: false for a, true for b and foe.
  EXPECT_TRUE(a->m_isLiving);
  EXPECT_FALSE(b->m_isLiving);
  EXPECT_FALSE(foe->m_isLiving);
  EXPECT_EQ(types(line), (std::vector<unsigned int>{Msg::NPC_BOMB_CREATE, Msg::NPC_BOMB_BOMB, Msg::ATTACK,
                                                     Msg::UPDATE_PLAYER, Msg::ATTACK, Msg::DEATH,
                                                     Msg::UPDATE_PLAYER, Msg::ATTACK_NPC, Msg::NPC_DEATH,
                                                     Msg::NPC_UPDATEINFO}));
  // One lookup per entry, including id 77, which finds nobody.
  EXPECT_EQ(countEvents("game.getLivingById"), 4);
  EXPECT_EQ(countEvents("game.ondeath"), 0);
}

TEST_F(NPCBombTest, ResourceOneSetsThePlayersEffectStatus) {
  run("answers['game.set.playerEffectStatus'] = function(v) effect = v.livingId .. ',' .. v.type .. ',' .. v.value "
      "end");
  zef::Player* p = hero("P", 3, 500, 200);
  struct Case {
    int resource;
    // Events are counted over the whole test, so the second 1 means that resource 2 added none.
    int events;
  } cases[] = {{1, 1}, {2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    m_kind->setResource(c.resource);
    shell(500, 200, 0, 0)->makeDamage(p);
    EXPECT_EQ(countEvents("game.set.playerEffectStatus"), c.events);
  }
  // Player 3 gets type 5 with value 2.
  EXPECT_EQ(evalString("effect"), "3,5,2");
  // the server's path sets it as well
  online(true);
  m_kind->setResource(1);
  p->setNetHurt(10);
  shell(500, 200, 0, 0)->makeNetDamage(p);
  EXPECT_EQ(countEvents("game.set.playerEffectStatus"), 2);
}

TEST_F(NPCBombTest, TheKindLeavesTheDefaultPhysicsAndTheListIsHeld) {
  class Heavy : public zef::BombInfo {
   public:
    Heavy() {
      // Every value differs from the shell's default, so a factor taken over from the kind would
      // show up below.
      m_mass = 3.0f;
      m_gravityFactor = 1.0f;
      m_windFactor = 2.0f;
      m_airFactor = 3.0f;
    }
  } heavy;
  // unlike the other shells, the monster shell keeps its default mass and factors
  auto* s = newShell<NPCBomb>();
  s->setBombInfo(&heavy);
  EXPECT_EQ(s->getBombInfo(), &heavy);
  EXPECT_EQ(s->getMass(), 10.0);
  EXPECT_EQ(s->getGravityFactor(), 70.0);
  EXPECT_EQ(s->getWindFactor(), 240.0);
  EXPECT_EQ(s->getAirFactor(), 1.0);
  // The kind is a local of this test, so the shell must stop pointing to it before it goes out of
  // scope.
  s->setBombInfo(nullptr);
  // the shell keeps the list it is given after the giver lets go
  auto* livings = new engine::Array();
  livings->addObject(m_m);
  s->setCollisionArr(livings);
  // Gives up the creator's reference; the list survives only if the shell took one of its own.
  livings->release();
  ASSERT_NE(s->getCollisionArr(), nullptr);
  EXPECT_EQ(s->getCollisionArr()->count(), 1u);
  s->setNetDamage(m_m, 12, true, false);
  EXPECT_EQ(s->getNetTarget(), m_m);
  EXPECT_EQ(s->getNetDamage(), 12);
}

}  // namespace

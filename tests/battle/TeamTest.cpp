/*
 * Checks turn order, team membership and ownership for the two team managers. The PVP tests share
 * a fixture that makes a manager, fills its red and blue teams through add(), and keeps one
 * reference to each fighter so that counts can be checked after the manager is gone. The many
 * small rules sit in a table whose cases each run on a rebuilt fixture. The PVE manager, which
 * keeps monster teams by number, is driven in one long test where each step builds on the state
 * left by the one before.
 */
#include "BattleTestSupport.h"

#include <functional>
#include <memory>

#include "Classes/Logic/Team/PVETeamManager.h"
#include "Classes/Logic/Team/PVPTeamManager.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

using battletest::newFighter;
using msgtest::TestFighter;
using msgtest::TestMonster;
using zef::GameTeam;
using zef::Living;
using zef::PVETeamManager;
using zef::PVPTeamManager;
using zef::TeamManager;

namespace {

// Owns the manager and one reference to each living made. SetUp and TearDown are also called by
// hand from the table test, so they must work several times on the same object.
class TeamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_manager = new PVPTeamManager();
    m_manager->init();
  }
  void TearDown() override {
    m_manager->release();
    // The manager has gone first, so this is normally the last reference. The vector keeps its
    // stale pointers; code that goes on using the fixture must clear it.
    for (Living* living : m_made) living->release();
    engine::AutoreleasePool::getInstance()->clear();
  }
  // A fighter added to the manager's team (kind) with the delay and blood.
  TestFighter* add(int id, int kind, double delay = 1200, int blood = 600) {
    // Delay and blood are set before the manager sees the fighter. The kind is a plain int so that
    // a case can pass a number that belongs to no team.
    TestFighter* fighter = make(id, delay);
    fighter->setCurrentBlood(blood);
    m_manager->addPlayer(fighter, static_cast<GameTeam::GameTeamKind>(kind));
    return fighter;
  }
  // A fighter the test keeps until TearDown.
  TestFighter* make(int id, double delay = 1200) {
    TestFighter* fighter = newFighter(id, 0, delay);
    m_made.push_back(fighter);
    return fighter;
  }
  // Turns a list into ids so that content and order compare in one step; a null list gives an
  // empty result.
  std::vector<int> ids(engine::Array* livings) {
    std::vector<int> result;
    for (unsigned int i = 0; livings != nullptr && i < livings->count(); ++i) {
      result.push_back(static_cast<Living*>(livings->objectAtIndex(i))->getId());
    }
    return result;
  }

  PVPTeamManager* m_manager = nullptr;
  std::vector<Living*> m_made;
};

// Receives the new-round calls.
class RoundListener : public engine::Ref {
 public:
  void onRound(int round) { rounds.push_back(round); }
  std::vector<int> rounds;
};

}  // namespace

// Each case is a lambda working on the fixture's members, so it always sees the manager that was
// made just before it ran.
TEST_F(TeamTest, TurnOrderAndTeamCases) {
  struct Case {
    const char* name;
    std::function<void()> check;
  };
  const std::vector<Case> cases = {
      {"a new team",
       [&] {
         auto* team = new GameTeam();
         team->init();
         // The start delay is far above any delay used in these tests. addDelay then adds the
         // step: 9000000 + 250 = 9000250.
         EXPECT_EQ(team->getDelay(), 9000000);
         EXPECT_EQ(team->getTeamNumber(), -1);
         EXPECT_EQ(team->getTeamKind(), GameTeam::Red_Team);
         EXPECT_EQ(team->getMemberCount(), 0);
         EXPECT_EQ(team->getMinDelayPlayer(), nullptr);
         team->setMaxMemberCount(3);
         team->addPlayer(make(1));
         // Places left: the maximum of 3 minus the one member.
         EXPECT_EQ(team->getAddCount(), 2);
         team->setDelayStep(250);
         team->addDelay();
         EXPECT_EQ(team->getDelay(), 9000250);
         team->release();
       }},
      {"next player: delays 500, 300, 300 pick the second",
       [&] {
         add(1, 0, 500);
         add(2, 1, 300);
         add(3, 0, 300);
         m_manager->nextPlayer();
         // On equal delays the fighter added first wins, even though the two are in different
         // teams.
         EXPECT_EQ(m_manager->getCurrentPlayer()->getId(), 2);
       }},
      {"least delay in a team: 700, 500, 400 pick the third",
       [&] {
         add(1, 0, 700);
         add(2, 0, 500);
         add(3, 0, 400);
         EXPECT_EQ(m_manager->getRedTeam()->getMinDelayPlayer()->getId(), 3);
       }},
      {"least delay in a team compares with the truncated minimum: 100.5 does not beat 100.9",
       [&] {
         add(1, 0, 100.9);
         add(2, 0, 100.5);
         // The minimum so far is kept as a whole number: 100.9 becomes 100, and 100.5 is not below
         // 100, so fighter 1 stays. 99.9 is below it and wins.
         EXPECT_EQ(m_manager->getRedTeam()->getMinDelayPlayer()->getId(), 1);
         add(3, 0, 99.9);
         EXPECT_EQ(m_manager->getRedTeam()->getMinDelayPlayer()->getId(), 3);
       }},
      {"enemy count holds the dead until the team info is updated",
       [&] {
         add(1, 0);
         add(2, 1)->m_isLiving = false;
         add(3, 1);
         // Fighter 1 is red and faces both blue fighters, although one of them is dead.
         EXPECT_EQ(m_manager->getEnemyCount(m_manager->getPlayerById(1)), 2);
         EXPECT_EQ(m_manager->getEnemyCount(m_manager->getPlayerById(3)), 1);
         // Takes the dead out of the blue team and out of all livings, so the count drops from 2
         // to 1.
         m_manager->updateTeamInfo();
         EXPECT_EQ(m_manager->getEnemyCount(m_manager->getPlayerById(1)), 1);
         EXPECT_EQ(ids(m_manager->getAllLivings()), (std::vector<int>{1, 3}));
         EXPECT_EQ(m_manager->getBuleTeam()->getLivingCount(), 1);
         TestFighter* stranger = make(9);
         // Team number 4 is neither side, so there is no enemy team to count: the result is -1
         // with a log line, not 0.
         stranger->setTeamNumber(4);
         LogCapture log;
         EXPECT_EQ(m_manager->getEnemyCount(stranger), -1);
         EXPECT_TRUE(log.hasLine("Unkwon Team Error!"));
       }},
      {"removal by an unknown id logs and changes nothing",
       [&] {
         add(1, 0);
         add(2, 1);
         LogCapture log;
         m_manager->removePlayerById(42);
         EXPECT_TRUE(log.hasLine("not find the Id: 42"));
         EXPECT_EQ(ids(m_manager->getAllLivings()), (std::vector<int>{1, 2}));
         EXPECT_EQ(m_manager->getRedTeam()->getMemberCount(), 1);
       }},
      {"removal by the first living's id removes it quietly",
       [&] {
         add(1, 0);
         add(2, 0);
         add(1, 1);  // a second living with id 1 stays
         LogCapture log;
         m_manager->removePlayerById(1);
         EXPECT_TRUE(log.lines().empty());
         // Only the first match in the order of adding goes. The blue fighter with the same id is
         // still listed, after fighter 2.
         EXPECT_EQ(ids(m_manager->getAllLivings()), (std::vector<int>{2, 1}));
         EXPECT_EQ(ids(m_manager->getRedTeam()->getMembers()), (std::vector<int>{2}));
         EXPECT_EQ(m_manager->getBuleTeam()->getMemberCount(), 1);
       }},
      {"kind 2 is in all livings but in no team",
       [&] {
         LogCapture log;
         TestFighter* odd = add(1, 2);
         EXPECT_TRUE(log.hasLine("GameTeamKind error!"));
         EXPECT_EQ(odd->getTeamNumber(), 2);
         EXPECT_EQ(ids(m_manager->getAllLivings()), (std::vector<int>{1}));
         EXPECT_EQ(m_manager->getRedTeam()->getMemberCount(), 0);
         EXPECT_EQ(m_manager->getBuleTeam()->getMemberCount(), 0);
         EXPECT_EQ(m_manager->getFirendTeam(odd), nullptr);
         EXPECT_EQ(m_manager->getEnemyTeam(odd), nullptr);
         // The fighter still leaves the list of all livings; the log only tells that there was no
         // team to remove it from.
         m_manager->removePlayer(odd);
         EXPECT_TRUE(log.hasLine("removePlayer error no GameTeamKind!"));
         EXPECT_EQ(m_manager->getAllLivings()->count(), 0u);
       }},
      {"least blood of the friend team, the enemy team and all livings",
       [&] {
         TestFighter* me = add(1, 0, 1200, 500);
         add(2, 0, 1200, 300);
         add(3, 0, 1200, 300);  // equal blood: the earlier member
         add(4, 1, 1200, 200);
         add(5, 1, 1200, 450);
         // The second argument picks the group to search: 0 the friend team, 1 the enemy team, and
         // other numbers, such as 2 or -7, all livings. Fighter 4 has the least blood overall with
         // 200, so it answers three of the four calls.
         EXPECT_EQ(m_manager->findGameTeamMinBlood(me, 0)->getId(), 2);
         EXPECT_EQ(m_manager->findGameTeamMinBlood(me, 1)->getId(), 4);
         EXPECT_EQ(m_manager->findGameTeamMinBlood(me, 2)->getId(), 4);
         EXPECT_EQ(m_manager->findGameTeamMinBlood(me, -7)->getId(), 4);
         TestFighter* stranger = make(9);
         stranger->setTeamNumber(3);
         // Without a known team, or without a living to start from, there is no group to search
         // and the result is null.
         EXPECT_EQ(m_manager->findGameTeamMinBlood(stranger, 0), nullptr);
         EXPECT_EQ(m_manager->findGameTeamMinBlood(nullptr, 1), nullptr);
       }},
      {"monster teams without places are ignored for the least delay",
       [] {
         PVETeamManager manager;
         manager.initWithCount(3);
         manager.setTeamDelay(0, 800, 10);
         manager.setTeamDelay(1, 100, 0);  // max member count 0: ignored
         manager.setTeamDelay(2, 600, 0);
         manager.setTeamMaxCount(2, 1);
         manager.setTeamDelay(3, 500, 0);
         manager.setTeamMaxCount(3, 2);
         // Team 1 has the least delay, 100, but no places. That leaves 800 for team 0, 600 for
         // team 2 and 500 for team 3.
         EXPECT_EQ(manager.getMinDelayTeam()->getTeamNumber(), 3);
         manager.setTeamDelay(0, 400, 10);
         // Team 0 is the red team and takes part in the comparison: its 400 now beats 500.
         EXPECT_EQ(manager.getMinDelayTeam(), manager.getRedTeam());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already called SetUp once, so the old manager goes first. The vector must
    // be cleared between the two calls, or the next TearDown would release the same fighters
    // again.
    TearDown();
    m_made.clear();
    SetUp();
    c.check();
  }
}

TEST_F(TeamTest, NewRoundsCountMatchesAndKeepThePlayedIds) {
  add(1, 0, 300);
  add(2, 1, 500);
  m_manager->nextPlayer();
  // Only fighter 1, with delay 300, has played: one match for two livings.
  EXPECT_FALSE(m_manager->isNewRound());
  // Pushes fighter 1 behind fighter 2 (500), so the next pick is the other one and both have
  // played.
  m_manager->getPlayerById(1)->setDelay(900);
  m_manager->nextPlayer();
  EXPECT_EQ(m_manager->getCurrentPlayer()->getId(), 2);
  EXPECT_TRUE(m_manager->isNewRound());
  // The check itself raises the round count, so calling it twice in a row counts two rounds.
  EXPECT_EQ(m_manager->getRoundCount(), 1);
  // the played ids are never cleared: the next check still matches both
  EXPECT_TRUE(m_manager->isNewRound());
  EXPECT_EQ(m_manager->getRoundCount(), 2);
  // a third pick of fighter 2 makes three matches for two livings: no new round
  m_manager->nextPlayer();
  EXPECT_FALSE(m_manager->isNewRound());

  auto* listener = new RoundListener();
  m_manager->onNewRound();  // no listener: nothing
  m_manager->setOnNewRoundListener(listener,
                                   static_cast<TeamManager::SEL_NewRound>(&RoundListener::onRound));
  m_manager->onNewRound();
  // The listener gets the current round count, 2. The earlier call without a listener left no
  // trace.
  EXPECT_EQ(listener->rounds, (std::vector<int>{2}));
  listener->release();

  m_manager->MainThreadSleep(5.0f);  // 10 ms whatever the argument
  m_manager->nextTurn(true);
}

TEST_F(TeamTest, ManagerLetsGoOfItsLivingsAndItsTimers) {
  TestFighter* fighter = add(1, 0);
  m_manager->nextPlayer();
  EXPECT_EQ(fighter->retainCount(), 4u);  // the test, all livings, the red team, current player
  engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
  scheduler->scheduleUpdateForTarget(m_manager, 0, false);
  // Destroys the manager while the scheduler still has it as a target; its destruction has to take
  // it off the scheduler.
  m_manager->release();
  EXPECT_EQ(fighter->retainCount(), 1u);
  scheduler->update(0.1f);  // would reach the destroyed manager
  // Gives TearDown a manager to release.
  m_manager = new PVPTeamManager();

  // a manager used before init() logs and does nothing
  auto* idle = new PVPTeamManager();
  LogCapture log;
  idle->addPlayer(fighter, GameTeam::Red_Team);
  idle->nextPlayer();
  EXPECT_EQ(idle->getAllLivings(), nullptr);
  // One line each from addPlayer and nextPlayer; asking for the livings returns null without
  // logging.
  EXPECT_EQ(log.countContaining("not initialised"), 2);
  idle->release();
}

TEST(PveTeams, TeamsByQueueNumber) {
  auto made = std::vector<Living*>();
  // Keeps one reference to each monster. Later steps use the index in the vector: 0 is monster 10,
  // 1 is monster 11, 2 is monster 12.
  auto monster = [&](int id, bool alive = true) {
    auto* m = new TestMonster(id, 0, 0);
    m->m_isLiving = alive;
    made.push_back(m);
    return m;
  };
  // deleted through the interface, as its holders do
  std::unique_ptr<TeamManager> owner(new PVETeamManager());
  auto* manager = static_cast<PVETeamManager*>(owner.get());
  manager->init();
  EXPECT_EQ(manager->getTeams()->intKeys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(manager->getRedTeam()->getTeamKind(), GameTeam::Red_Team);

  manager->initWithCount(2);
  // Starting again with a count replaces the teams and does not add to them: team 3 is gone.
  EXPECT_EQ(manager->getTeams()->intKeys(), (std::vector<int>{1, 2}));
  for (int id : {1, 2}) {
    // For a number that exists, addTeamById returns the existing team, so the total below is 3:
    // teams 1, 2 and 5.
    EXPECT_EQ(manager->addTeamById(id)->getTeamKind(), GameTeam::Blue_Team);
    EXPECT_EQ(manager->addTeamById(id)->getTeamNumber(), id);
  }
  EXPECT_EQ(manager->addTeamById(5)->getTeamNumber(), 5);  // created when missing
  EXPECT_EQ(manager->getTeams()->count(), 3u);

  manager->addMonster(monster(10), 1);
  manager->addMonster(monster(11, false), 1);  // dead: in its team only
  manager->addMonster(monster(12), 7);         // team 7 made for it
  EXPECT_EQ(made[0]->getTeamQuene(), 1);
  EXPECT_EQ(manager->getTeamNumberCount(1), 2);
  EXPECT_EQ(manager->getTeamNumberCount(7), 1);
  EXPECT_EQ(manager->getTeamNumberCount(9), 0);
  // Monsters 10 and 12; the dead one is missing here, and the lookup by id does not find it
  // either.
  EXPECT_EQ(manager->getAllLivings()->count(), 2u);
  EXPECT_EQ(manager->getMonsterById(12), made[2]);
  EXPECT_EQ(manager->getMonsterById(11), nullptr);

  manager->removeMonster(made[0]);
  EXPECT_EQ(manager->getTeamNumberCount(1), 1);
  EXPECT_EQ(manager->getMonsterById(10), nullptr);

  // players: the red team and the current player
  TestFighter* player = newFighter(1, 0);
  made.push_back(player);
  manager->setPlayerTeamCount(4);
  manager->addPlayer(player, GameTeam::Blue_Team);  // the kind does not matter
  EXPECT_EQ(manager->getCurrentPlayer(), player);
  EXPECT_EQ(manager->getRedTeam()->getMemberCount(), 1);
  // 4 places minus the player just added.
  EXPECT_EQ(manager->getRedTeam()->getAddCount(), 3);
  manager->setTeamMaxCount(0, 9);  // team 0 is not set this way
  EXPECT_EQ(manager->getRedTeam()->getMaxMemberCount(), 4);

  LogCapture log;
  manager->removePlayerById(77);
  EXPECT_TRUE(log.hasLine("not find the Id: 77"));
  // Gives monster 12 a team number that removePlayer does not accept. It logs the error, yet the
  // monster leaves all livings, which is why the list is empty once the player is removed too.
  made[2]->setTeamNumber(5);
  manager->removePlayer(made[2]);
  EXPECT_TRUE(log.hasLine("removePlayer error no TeamKind!"));
  manager->removePlayerById(1);
  EXPECT_EQ(manager->getRedTeam()->getMemberCount(), 0);
  EXPECT_EQ(manager->getAllLivings()->count(), 0u);

  EXPECT_EQ(manager->getBuleTeam(), nullptr);
  EXPECT_EQ(manager->getPlayerById(1), nullptr);
  EXPECT_EQ(manager->getNearPlayer(engine::Point(1, 1)), nullptr);
  EXPECT_EQ(manager->getEnemyCount(player), 0);
  // With no living left, these calls have nobody to pick or update and must still return.
  manager->nextPlayer();
  manager->updateTeamInfo();
  manager->addDelay();
  manager->nextTurn(false);

  owner.reset();
  for (Living* living : made) {
    // Only the test's own reference may remain, also for monster 11, which was still in team 1
    // when the manager was deleted.
    EXPECT_EQ(living->retainCount(), 1u) << living->getId();
    living->release();
  }
}

/*
 * Exercises the battle games and the game registry: how a game binds its immediate and recording
 * channels to a message center, how an empty team ends a PVP battle, and who holds which
 * reference. The fixture makes a fresh message center per test, and its helper builds a PVP game
 * with filled teams on that center. What the games report comes back as numbered script events,
 * which the tests count, inspect and release. Objects are reference counted by hand, so a test
 * releases what it created, and many expectations are exact retain counts. A game needs its center
 * set before initGame, since the channels are bound there.
 */
#include "BattleTestSupport.h"

#include <memory>

#include "Classes/Logic/Game/GameManager.h"
#include "Classes/Logic/Game/PVEGame.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Message/ActionMessage.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Team/PVPTeamManager.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"

using battletest::newFighter;
using msgtest::TestFighter;
using zef::AbstractGame;
using zef::GameManager;
using zef::GameTeam;
using zef::PVEGame;
using zef::PVPGame;
using zef::PVPTeamManager;
using zef::logic::ActionMessage;
using zef::logic::MessageCenter;
using zef::logic::TimeActionMessage;
using zef::logic::message::BaseMessage;
using zef::logic::message::PVPGameOverMessage;

namespace {

// What a script may do while a game reports: let the fighters leave the team and let go of the
// game (reached from Lua as dropGame()).
PVPGame* s_droppedGame = nullptr;
// Takes the first fighter repeatedly because each removal shrinks the list; walking by index would
// skip fighters. The game is released only after that, since the manager was reached through it.
// Clearing the pointer turns a second call from the script into a no-op, which matters because the
// script runs once per reported fighter. The return value 0 tells Lua that there are no results.
int dropGame(lua_State*) {
  if (s_droppedGame == nullptr) return 0;
  PVPTeamManager* manager = s_droppedGame->getTeamManager();
  while (manager->getAllLivings()->count() > 0) {
    manager->removePlayer(static_cast<zef::Living*>(manager->getAllLivings()->objectAtIndex(0)));
  }
  s_droppedGame->release();
  s_droppedGame = nullptr;
  return 0;
}

// Owns one reference to m_center for the length of a test. Retain counts of the center therefore
// start at 1, and anything above that belongs to a game or its channels.
class GameTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    m_center = MessageCenter::create();
  }
  void TearDown() override {
    // Messages still held from the events go first, while the center and the script state of the
    // base fixture exist.
    releaseSentMessages();
    m_center->release();
    ScriptChannelTest::TearDown();
  }

  // A PVP game with its channels and a team manager holding red and blue fighters of the ids.
  PVPGame* newPvpGame(const std::vector<int>& red, const std::vector<int>& blue) {
    // The caller gets the only reference and must release the game. The center is set before
    // initGame so that the channels have one to bind to.
    auto* game = new PVPGame();
    game->setMessageCenter(m_center);
    game->initGame(nullptr);
    auto* manager = new PVPTeamManager();
    manager->init();
    for (int id : red) addFighter(manager, id, GameTeam::Red_Team);
    for (int id : blue) addFighter(manager, id, GameTeam::Blue_Team);
    game->setTeamManager(manager);
    // The game took its own reference in setTeamManager, so the manager now lives as long as the
    // game unless another holder takes it.
    manager->release();
    return game;
  }
  static void addFighter(PVPTeamManager* manager, int id, GameTeam::GameTeamKind kind) {
    TestFighter* fighter = newFighter(id);
    manager->addPlayer(fighter, kind);
    // Drops the creating reference, which leaves the fighter to the team it was added to.
    fighter->release();
  }

  MessageCenter* m_center = nullptr;
};

}  // namespace

TEST_F(GameTest, NewGamesAndTheirChannels) {
  std::vector<std::pair<const char*, AbstractGame*>> games = {{"PVP", new PVPGame()},
                                                               {"PVE", new PVEGame()}};
  for (auto& [name, game] : games) {
    SCOPED_TRACE(name);
    EXPECT_FLOAT_EQ(game->m_wind, 0.0f);
    EXPECT_FLOAT_EQ(game->m_gravity, -9.8f);
    EXPECT_FLOAT_EQ(game->m_air, 1.0f);
    EXPECT_EQ(game->max_count, 0);
    EXPECT_EQ(game->current_count, 0);
    EXPECT_EQ(game->getGameType(), 20);
    EXPECT_EQ(game->getOwnerRid(), 0);
    EXPECT_FALSE(game->getStartTimeAction());
    // Before initGame there are no channels, so both getters give null; the same getters are
    // non-null further down.
    EXPECT_EQ(game->getAction(), nullptr);
    EXPECT_EQ(game->getTimeAction(), nullptr);
    EXPECT_EQ(game->getControlPlayerById(1), nullptr);
    EXPECT_EQ(game->checkGameOver(), nullptr);

    game->setOwnerRid(4411);
    game->setGameType(21);
    EXPECT_EQ(game->getOwnerRid(), 4411);
    EXPECT_EQ(game->getGameType(), 21);
    game->setMessageCenter(m_center);
    bool ready = false;
    // initGame is called on the concrete type. If neither cast matched, ready would stay false and
    // the assertion below would stop the test.
    if (auto* pvp = dynamic_cast<PVPGame*>(game)) ready = pvp->initGame(nullptr);
    if (auto* pve = dynamic_cast<PVEGame*>(game)) ready = pve->initGame(nullptr);
    ASSERT_TRUE(ready);

    auto* immediate = dynamic_cast<ActionMessage*>(game->getAction());
    ASSERT_NE(immediate, nullptr);
    EXPECT_EQ(immediate->getMessageCenter(), m_center);
    ASSERT_NE(game->getTimeAction(), nullptr);
    EXPECT_EQ(game->getTimeAction()->getMessageCenter(), m_center);
    // Starting the time action makes getAction() return the recorder; ending it brings back the
    // same immediate channel object, not a new one.
    game->timeActionStart();
    EXPECT_TRUE(game->getStartTimeAction());
    EXPECT_EQ(game->getAction(), game->getTimeAction());
    game->timeActionOver();
    EXPECT_FALSE(game->getStartTimeAction());
    EXPECT_EQ(game->getAction(), immediate);
    game->release();
  }
}

TEST_F(GameTest, SecondInitGameKeepsTheChannelsOnTheCurrentCenter) {
  auto* game = new PVPGame();
  game->setMessageCenter(m_center);
  ASSERT_TRUE(game->initGame(nullptr));
  zef::logic::IAction* immediate = game->getAction();
  TimeActionMessage* recorder = game->getTimeAction();

  MessageCenter* other = MessageCenter::create();
  // Replacing the center alone does not move the channels. The second initGame does that, and it
  // keeps both channel objects, so pointers taken earlier remain valid.
  game->setMessageCenter(other);
  LogCapture log;
  EXPECT_TRUE(game->initGame(nullptr));
  EXPECT_TRUE(log.contains("initGame: the game keeps its channels"));
  EXPECT_EQ(game->getAction(), immediate);
  EXPECT_EQ(game->getTimeAction(), recorder);
  EXPECT_EQ(static_cast<ActionMessage*>(immediate)->getMessageCenter(), other);
  EXPECT_EQ(recorder->getMessageCenter(), other);
  game->release();
  other->release();
}

TEST_F(GameTest, EndOfBattleTest) {
  // Team 0 is red and team 1 is blue. An empty blue team is tested first and means that red has
  // won, so with both teams empty an own fighter of team 0 wins and one of team 1 loses. Without
  // an own fighter the battle still ends, but m_isWin is false.
  struct Case {
    const char* name;
    std::vector<int> red, blue;
    int ownTeam;  // -1: no own fighter
    bool over;
    bool win;
  } cases[] = {
      {"blue empty, own red", {1}, {}, 0, true, true},
      {"blue empty, own blue", {1}, {}, 1, true, false},
      {"both empty: the blue test decides", {}, {}, 0, true, true},
      {"both empty, own blue", {}, {}, 1, true, false},
      {"red empty, own red", {}, {2}, 0, true, false},
      {"red empty, own blue", {}, {2}, 1, true, true},
      {"both have members", {1}, {2}, 0, false, false},
      {"blue empty, no own fighter", {1}, {}, -1, true, false},
      {"red empty, no own fighter", {}, {2}, -1, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PVPGame* game = newPvpGame(c.red, c.blue);
    if (c.ownTeam >= 0) {
      // The own fighter is not added to a team, so it doesn't alter the member counts; only its
      // team number enters the result.
      TestFighter* own = newFighter(50, c.ownTeam);
      game->setOwnLiving(own);
      own->release();
    }
    PVPGameOverMessage* result = game->checkGameOver();
    ASSERT_EQ(result != nullptr, c.over);
    if (result != nullptr) {
      EXPECT_EQ(result->m_MessageType, BaseMessage::GAME_OVER);
      EXPECT_EQ(result->m_isWin, c.win);
      EXPECT_EQ(result->m_MessageSenderID, -1);
      EXPECT_EQ(result->m_TimesTamp, -1);
      EXPECT_EQ(result->m_BombId, -1);
      EXPECT_FALSE(result->m_isUIShowDefaultRight);
      EXPECT_TRUE(result->m_isActivate);
      // checkGameOver hands its result to the caller, who has to release it.
      result->release();
    }
    game->release();
  }

  // without a team manager the battle never ends natively
  auto* bare = new PVPGame();
  EXPECT_EQ(bare->checkGameOver(), nullptr);
  bare->release();
}

TEST_F(GameTest, TheTeamManagerCountsDropAsTheDeadLeave) {
  PVPGame* game = newPvpGame({1}, {2, 3});
  PVPTeamManager* manager = game->getTeamManager();
  // Clearing the flag alone leaves blue with two members. updateTeamInfo then takes both out, blue
  // drops to 0 and the next check gives a result.
  for (int id : {2, 3}) manager->getPlayerById(id)->m_isLiving = false;
  EXPECT_EQ(game->checkGameOver(), nullptr);  // dead members count until they are removed
  manager->updateTeamInfo();
  PVPGameOverMessage* result = game->checkGameOver();
  ASSERT_NE(result, nullptr);
  result->release();
  game->release();
}

TEST_F(GameTest, IsGameOverReportsThroughTheCurrentAction) {
  {
    // With no team manager there is no result, so isGameOver returns false and sends nothing, yet
    // it still logs the check.
    auto* game = new PVPGame();
    game->setMessageCenter(m_center);
    game->initGame(nullptr);
    LogCapture log;
    EXPECT_FALSE(game->isGameOver());
    EXPECT_TRUE(log.hasLine("check game is over!"));
    EXPECT_EQ(eventCount(), 0);
    game->release();
  }
  {
    PVPGame* game = newPvpGame({1}, {});
    LogCapture log;
    EXPECT_TRUE(game->isGameOver());
    EXPECT_TRUE(log.hasLine("check game is over!"));
    ASSERT_EQ(eventCount(), 1);
    EXPECT_EQ(eventName(1), "game.message.fromlogic");
    EXPECT_EQ(eventType(1), "PVPGameOverMessage");
    EXPECT_EQ(eventMessage(1)->m_MessageType, BaseMessage::GAME_OVER);
    // Empties the event list as well, so the count of 0 expected after the recorded check can't be
    // hidden by the first event.
    releaseSentMessages();

    // while a shot is recorded the result goes into the line
    game->timeActionStart();
    // A reported end is not remembered: the second call checks the teams again and produces a new
    // message, this time for the recorder.
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(eventCount(), 0);
    auto* line = game->getTimeAction()->getMessage();
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line->m_MessageList.size(), 1u);
    EXPECT_EQ(line->m_MessageList.front()->m_MessageType, BaseMessage::GAME_OVER);
    msgtest::freeLine(line);
    game->release();
  }
  {
    // without channels the result is dropped, not lost in memory
    PVPGame* game = newPvpGame({1}, {});
    // This game never gets a center or initGame, so getAction() has nothing to report through. It
    // borrows the other game's manager, whose blue team is empty, to get a result at all.
    auto* bare = new PVPGame();
    bare->setTeamManager(game->getTeamManager());
    LogCapture log;
    EXPECT_TRUE(bare->isGameOver());
    EXPECT_TRUE(log.contains("the result is dropped"));
    bare->release();
    game->release();
  }
  {
    auto* game = new PVEGame();
    game->setMessageCenter(m_center);
    game->initGame(nullptr);
    EXPECT_FALSE(game->isGameOver());
    EXPECT_EQ(game->getPlayerById(1), nullptr);
    EXPECT_EQ(eventCount(), 0);
    game->release();
  }
}

TEST_F(GameTest, AllPlayersById) {
  auto* game = new PVPGame();
  TestFighter* first = newFighter(5);
  // Has the same id as first. Adding it replaces that entry, so the dictionary ends with two
  // fighters and first falls back to the count of 1 held by the test.
  TestFighter* later = newFighter(5);
  TestFighter* other = newFighter(6);
  game->allPlayerAddPlayer(first);
  game->allPlayerAddPlayer(other);
  game->allPlayerAddPlayer(later);
  LogCapture log;
  game->allPlayerAddPlayer(nullptr);
  EXPECT_TRUE(log.contains("no living"));
  engine::Dictionary* all = game->getALLPlayer();
  EXPECT_EQ(all->count(), 2u);
  EXPECT_EQ(all->objectForKey(5), later);
  EXPECT_EQ(all->objectForKey(6), other);
  EXPECT_EQ(first->retainCount(), 1u);
  EXPECT_EQ(later->retainCount(), 2u);

  game->setCurPlayerID(6);
  EXPECT_EQ(game->getCurPlayerID(), 6);
  EXPECT_EQ(game->getRedMembers()->count(), 0u);
  EXPECT_EQ(game->getBlueMembers()->count(), 0u);
  game->release();
  // Releasing the game also gives up its dictionary's reference, taking later from 2 to 1.
  EXPECT_EQ(later->retainCount(), 1u);
  for (TestFighter* f : {first, later, other}) f->release();
}

TEST_F(GameTest, ControlPlayerComesFromTheTeamManager) {
  PVPGame* game = newPvpGame({1, 2}, {3});
  EXPECT_EQ(game->getControlPlayerById(3)->getId(), 3);
  EXPECT_EQ(game->getControlPlayerById(9), nullptr);
  // Without a manager the lookup returns null even for an id that was found before.
  game->setTeamManager(nullptr);
  EXPECT_EQ(game->getControlPlayerById(3), nullptr);
  game->release();
}

TEST_F(GameTest, AllLivingInfoGoesOutAtOnceEvenWhileAShotIsRecorded) {
  PVPGame* game = newPvpGame({1}, {2});
  game->timeActionStart();
  game->updateAllLivingInfo();
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"game.updateLivingDicInfo", "game.message.fromlogic",
                                                     "game.updateLivingDicInfo", "game.message.fromlogic"}));
  // Each fighter yields two events, the update notice and then the message, so the messages are
  // events 2 and 4. Halving the index gives the sender: 2 / 2 is fighter 1 and 4 / 2 is fighter 2.
  for (int i : {2, 4}) {
    EXPECT_EQ(eventType(i), "UpdatePlayerInfoMessage");
    EXPECT_EQ(eventMessage(i)->m_MessageSenderID, i / 2);
  }
  // Nothing was put into the recorder, although recording was on during the update.
  EXPECT_EQ(game->getTimeAction()->getMessage(), nullptr);
  releaseSentMessages();

  game->setTeamManager(nullptr);
  game->updateAllLivingInfo();
  EXPECT_EQ(eventCount(), 0);
  game->release();

  auto* pve = new PVEGame();
  pve->updateAllLivingInfo();
  EXPECT_EQ(eventCount(), 0);
  pve->release();
}

TEST_F(GameTest, AllLivingInfoSurvivesAScriptThatDropsTheGame) {
  lua_register(L, "dropGame", dropGame);
  // The script answers the first update notice by emptying the teams and releasing the game while
  // updateAllLivingInfo is still running. For the second fighter dropGame finds a null pointer and
  // does nothing.
  run(R"lua(answers["game.updateLivingDicInfo"] = function() dropGame() return 0 end)lua");
  s_droppedGame = newPvpGame({1}, {2});
  s_droppedGame->updateAllLivingInfo();
  // There is no release here because the script has already given up the test's only reference.
  EXPECT_EQ(s_droppedGame, nullptr);
  // both fighters are reported: the list was taken before the first script call
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"game.updateLivingDicInfo", "game.message.fromlogic",
                                                     "game.updateLivingDicInfo", "game.message.fromlogic"}));
}

TEST_F(GameTest, AttachedManagerAndOwnFighterAreHeld) {
  auto* game = new PVPGame();
  auto* manager = new PVPTeamManager();
  manager->init();
  TestFighter* own = newFighter(1);
  game->setTeamManager(manager);
  game->setOwnLiving(own);
  // One reference is the test's and one the game's. Releasing the game must return exactly its
  // own, leaving both objects at 1.
  EXPECT_EQ(manager->retainCount(), 2u);
  EXPECT_EQ(own->retainCount(), 2u);
  EXPECT_EQ(game->getOwnLiving(), own);
  game->release();
  EXPECT_EQ(manager->retainCount(), 1u);
  EXPECT_EQ(own->retainCount(), 1u);
  manager->release();
  own->release();
}

// A game holds its message center and the one its channels were bound to at initGame; a
// center replaced before the channels are rebound stays with them until they are.
TEST_F(GameTest, AGameHoldsItsCenterAndTheOneItsChannelsDeliverTo) {
  std::vector<std::pair<const char*, AbstractGame*>> games = {{"PVP", new PVPGame()},
                                                               {"PVE", new PVEGame()}};
  auto init = [](AbstractGame* game) {
    if (auto* pvp = dynamic_cast<PVPGame*>(game)) return pvp->initGame(nullptr);
    if (auto* pve = dynamic_cast<PVEGame*>(game)) return pve->initGame(nullptr);
    return false;
  };
  for (auto& [name, game] : games) {
    SCOPED_TRACE(name);
    MessageCenter* other = MessageCenter::create();
    game->setMessageCenter(m_center);
    game->setMessageCenter(m_center);  // the held one: no second reference
    // The fixture's reference plus the game's. Setting the same center twice must not raise the
    // count to 3, or releasing the game would leave one behind.
    EXPECT_EQ(m_center->retainCount(), 2u);
    ASSERT_TRUE(init(game));
    EXPECT_EQ(m_center->retainCount(), 3u);  // the game's and its channels'
    game->setMessageCenter(other);
    EXPECT_EQ(m_center->retainCount(), 2u);  // the channels still deliver to it
    EXPECT_EQ(other->retainCount(), 2u);
    // Reports through a channel that is still bound to the replaced center, which must therefore
    // be alive.
    game->getAction()->die(4);
    EXPECT_EQ(eventCount(), 1);
    releaseSentMessages();
    ASSERT_TRUE(init(game));  // rebinds the channels
    // Rebinding moves the channels' reference: m_center is back to the fixture's alone, while
    // other has the test's, the game's and the channels'.
    EXPECT_EQ(m_center->retainCount(), 1u);
    EXPECT_EQ(other->retainCount(), 3u);
    // Gives up only the game's own reference. The channels keep theirs until the game is
    // destroyed, hence 2 and then 1.
    game->setMessageCenter(nullptr);
    EXPECT_EQ(other->retainCount(), 2u);
    game->release();
    EXPECT_EQ(other->retainCount(), 1u);
    EXPECT_EQ(m_center->retainCount(), 1u);
    other->release();
  }
}

TEST_F(GameTest, RegistryOfMessageCenters) {
  { GameManager clean; }  // nothing registered
  auto* target = new engine::Node();

  // Capturing starts before any center is registered, because the test counts destructor lines to
  // see when a center is really destroyed.
  LogCapture log;
  EXPECT_EQ(GameManager::RegisterMessage(target, nullptr, 7), nullptr);  // unknown type, none yet
  MessageCenter* created = GameManager::RegisterMessage(target, nullptr, 2);  // made when none
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(GameManager::RegisterMessage(target, nullptr, 2), created);  // initialised again
  EXPECT_EQ(GameManager::RegisterMessage(target, nullptr, 7), created);  // unchanged
  EXPECT_EQ(log.countLines("~MessageCenter"), 0);

  MessageCenter* previous = created;
  for (int type : {1, 20, 21}) {
    SCOPED_TRACE(type);
    // Taken before the call, so the comparison shows that this one registration destroyed exactly
    // one center.
    const int destroyed = log.countLines("~MessageCenter");
    MessageCenter* center = GameManager::RegisterMessage(target, nullptr, type);
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(log.countLines("~MessageCenter"), destroyed + 1);  // the replaced one is released
    // Type 2 reuses whatever center is registered, even one made for another type, so it serves
    // here to read the registry.
    EXPECT_EQ(GameManager::RegisterMessage(target, nullptr, 2), center);
    previous = center;
  }
  EXPECT_EQ(previous->retainCount(), 1u);
  { GameManager done; }
  // Three centers were replaced in the loop, and the last one went when the GameManager object
  // left its scope: 3 + 1 = 4. The registry is empty again, as the next call shows.
  EXPECT_EQ(log.countLines("~MessageCenter"), 4);
  EXPECT_EQ(GameManager::RegisterMessage(target, nullptr, 7), nullptr);
  target->release();
}

TEST_F(GameTest, RunningGameRegistry) {
  EXPECT_EQ(GameManager::CreateGame(nullptr, 20), nullptr);
  // The new game's only reference is handed to the static slot. The test keeps no pointer of its
  // own, so purgeGame is what empties the slot, and calling it on an empty one is allowed.
  GameManager::m_runningGame = new PVEGame();
  GameManager::purgeGame();
  EXPECT_EQ(GameManager::m_runningGame, nullptr);
  GameManager::purgeGame();  // none: nothing happens
}

// Damage, anger, blood, walks, falls, turns, state reports and avatars of a player on a real
// terrain, the scripts answered by LuaJIT.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Message/MoveMessages.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "Classes/Scene/Avatar/Avatar.h"
#include "Classes/Scene/Avatar/AvatarPictures.h"
#include "PlayerTestSupport.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/base/WeakHandle.h"
#include "tests/support/LogCapture.h"

using zef::Player;
using Msg = zef::logic::message::BaseMessage;

namespace {

class PlayerTurnsTest : public playertest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    AvatarPictures::install();  // as the program does
    m_map = flatMap(800, 400, 100);
    m_p = player("P", 3, 200, 101, m_map);
    m_p->setMaxEnergy(100);
    m_p->setEnergy(100);
  }
  void online(bool on) { AppHelper::sharedAppHelper()->m_isOnlineGame = on; }
  // The types of the messages the immediate sender handed to the scripts so far.
  static std::vector<unsigned int> sentTypes() {
    std::vector<unsigned int> types;
    for (Msg* m : playertest::keptMessages()) types.push_back(m->m_MessageType);
    return types;
  }
  zef::logic::Map* m_map = nullptr;
  Player* m_p = nullptr;
};

TEST_F(PlayerTurnsTest, DamageAngerAndDeath) {
  struct Step {
    bool online;
    int blood, maxBlood, anger, maxAnger, damage;
    int endBlood, endAnger;
    bool died;
    int deathEvents;
  } steps[] = {
      {false, 600, 600, 0, 200, 100, 500, 66, false, 0},
      {false, 500, 600, 66, 200, 600, 0, 466, true, 1},  // no upper limit here
      {false, 580, 600, 10, 200, -50, 600, 10, false, 0},  // healing up to the maximum
      {true, 600, 600, 0, 200, 100, 500, 0, false, 0},
      {true, 50, 600, 5, 200, 100, 0, 5, true, 0},
      {false, 0, 0, 7, 200, 100, 0, 7, true, 1},                            // MaxBlood 0: no anger
      {false, 50, 1, 2000000000, INT_MAX, 100, 0, INT_MAX, true, 1},       // held at the range's end
      {false, 100, 600, 0, 200, INT_MIN, 600, 0, false, 0},                // a heal beyond 32 bits
      {false, INT_MAX - 5, INT_MAX, 0, 200, -10, INT_MAX, 0, false, 0},
      {true, 2000000000, 600, 0, 200, -2000000000, 600, 0, false, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.damage);
    online(s.online);
    m_p->setMaxBlood(s.maxBlood);
    m_p->setCurrentBlood(s.blood);
    m_p->setAnger(s.anger);
    m_p->setMaxAnger(s.maxAnger);
    const int deathsBefore = countEvents("game.ondeath");
    EXPECT_EQ(m_p->takeDamage(s.damage), s.died);
    EXPECT_EQ(m_p->getCurrentBlood(), s.endBlood);
    EXPECT_EQ(m_p->getAnger(), s.endAnger);
    EXPECT_EQ(countEvents("game.ondeath") - deathsBefore, s.deathEvents);
  }
  EXPECT_EQ(evalString("events[#events].type"), "zef::Player");
  EXPECT_TRUE(m_p->m_isLiving);  // takeDamage only reports; reduceBlood kills
  m_p->setMaxBlood(600);
  m_p->setCurrentBlood(100);
  m_p->reduceBlood(40);
  EXPECT_EQ(m_p->getCurrentBlood(), 60);
  m_p->addBlood(1000);
  EXPECT_EQ(m_p->getCurrentBlood(), 600);
  m_p->reduceBlood(600);
  EXPECT_EQ(m_p->getCurrentBlood(), 0);
  EXPECT_FALSE(m_p->m_isLiving);
  m_p->setMaxAnger(200);
  m_p->setAnger(190);
  m_p->addAnger(50);
  EXPECT_EQ(m_p->getAnger(), 200);
  m_p->addAnger(-500);
  EXPECT_EQ(m_p->getAnger(), 0);
}

TEST_F(PlayerTurnsTest, HurtAndPass) {
  Player* target = player("T", 8, 300, 101);
  online(true);
  m_p->setBamage(123.9);
  EXPECT_EQ(m_p->hurt(target, 5), 123);
  // a damage the scripts set beyond the int range is cut as script numbers are
  struct Damage {
    const char* value;
    int hurt;
  } damages[] = {{"-123.9", -123}, {"4294967296 + 7", 7}, {"3e9", -1294967296}, {"1e30", 0}, {"1/0", 0}, {"0/0", 0}};
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.value);
    run(std::string("P:setBamage(") + d.value + ")");
    EXPECT_EQ(m_p->hurt(target, 5), d.hurt);
  }
  online(false);
  run("answers['game.get.standalone.hurt'] = function(v) asked = v.livingId .. ':' .. v.hurtLivingId .. ':' .. "
      "v.hurtNum return 37 end");
  EXPECT_EQ(m_p->hurt(target, 5), 37);
  EXPECT_EQ(evalString("asked"), "3:8:5");
  run("answers['game.get.standalone.hurt'] = function(v) return 'lots' end");
  EXPECT_EQ(m_p->hurt(target, 5), 0);

  struct Case {
    bool online;
    int anger;
    double delay, fixed;
    int endAnger;
    double endDelay;
  } cases[] = {
      {false, 190, 1200, 0, 200, 1300}, {false, 0, 1200, 50, 20, 1350}, {true, 190, 1200, 0, 190, 1200}};
  for (const Case& c : cases) {
    online(c.online);
    m_p->setAnger(c.anger);
    m_p->setDelay(c.delay);
    m_p->setFixedDelay(c.fixed);
    m_p->pass();
    EXPECT_EQ(m_p->getAnger(), c.endAnger);
    EXPECT_EQ(m_p->getDelay(), c.endDelay);
  }
}

TEST_F(PlayerTurnsTest, MovesSpendEnergyFollowTheGroundAndCallTheHandler) {
  run("moved = {} function onMove(a, b, c, d) moved[#moved + 1] = a .. ',' .. b .. ',' .. c .. ',' .. d end");
  lua_getglobal(L, "onMove");
  m_p->setMoveHandler(m_lua->registerHandler(-1));
  lua_pop(L, 1);
  m_p->setXY(100, 200);

  // energy 0: nothing moves, nothing is told
  m_p->setEnergy(0);
  m_p->move(110, 198, 5, 10);
  EXPECT_EQ(m_p->getPoint(), engine::Point(100, 200));
  EXPECT_TRUE(sentTypes().empty());
  EXPECT_EQ(evalNumber("#moved"), 0);

  // energy 30, 50 steps: energy 0, the walk applied, reported and told to the handler
  m_p->setEnergy(30);
  m_p->move(110, 198, 0, 50);
  EXPECT_EQ(m_p->getEnergy(), 0);
  EXPECT_EQ(m_p->getPoint(), engine::Point(110, 198));
  EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{Msg::MOVE}));
  EXPECT_EQ(evalString("moved[1]"), "100,200,110,198");
  m_p->setIsMoveNeedAp(false);
  m_p->setEnergy(30);
  m_p->move(120, 198, 0, 50);
  EXPECT_EQ(m_p->getEnergy(), 100);
  m_p->setIsMoveNeedAp(true);

  struct Slope {
    bool right;
    float shoot, min, max;
  } slopes[] = {{true, 35, 10, 55}, {false, 125, 150, 105}};
  for (const Slope& s : slopes) {
    m_p->setDirection(s.right);
    m_p->m_aimAngle = 45;
    m_p->setArmsMinAngle(20);
    m_p->setArmsMaxAngle(65);
    m_p->setEnergy(50);
    m_p->move(130, 199, 10, 1);
    EXPECT_EQ(m_p->m_shootAngle, s.shoot);
    EXPECT_EQ(m_p->m_shootMinAngle, s.min);
    EXPECT_EQ(m_p->m_shootMaxAngle, s.max);
    EXPECT_EQ(m_p->m_angle, 10);
  }
}

TEST_F(PlayerTurnsTest, WalksOnTheTerrain) {
  // energy 40 walks at most 40 steps; the walk comes back as a move
  m_p->setEnergy(40);
  m_p->moveToRight(true, 100);
  EXPECT_TRUE(m_p->getDirection());
  EXPECT_GT(m_p->getX(), 200);
  EXPECT_LE(m_p->getX(), 240);
  EXPECT_EQ(m_p->getEnergy(), 40 - static_cast<int>(m_p->getX() - 200));
  EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{Msg::MOVE}));
  // energy 0: only turns and reports a move where it stands
  m_p->setEnergy(0);
  const engine::Point at = m_p->getPoint();
  m_p->moveToRight(false, 100);
  EXPECT_FALSE(m_p->getDirection());
  EXPECT_EQ(m_p->getPoint(), at);
  ASSERT_EQ(sentTypes().size(), 2u);
  auto* report = static_cast<zef::logic::message::MoveMessage*>(playertest::keptMessages().back());
  EXPECT_EQ(report->m_NewPoint, at);
}

TEST_F(PlayerTurnsTest, FallsOutOfTheMapAndLandingsFromTheServer) {
  // stand-alone: a fall below the bottom kills, the team is refreshed, the fall still told
  m_p->setEnergy(10);
  m_p->fallDown(200, -3, 0, 4);
  EXPECT_FALSE(m_p->m_isLiving);
  EXPECT_EQ(m_p->getEnergy(), 9);
  EXPECT_EQ(countEvents("game.updateTeamInfo"), 1);
  EXPECT_EQ(sentTypes(), (std::vector<unsigned int>{Msg::FALL}));

  // online the same fall keeps the fighter
  online(true);
  Player* q = player("Q", 4, 300, 101, m_map);
  q->fallDown(300, -3, 0, 4);
  EXPECT_TRUE(q->m_isLiving);

  // a shell of another fighter whose damage list places this one: it ends there
  Player* shooter = player("S", 9, 100, 101);
  shooter->addDamageList(-1, 1, 0, 0, false, 0, 0, 0, 0, 0);
  shooter->addDamageList(-1, 5, 0, 0, false, 0, 0, 0, 10, 10);
  shooter->addDamageList(1, 4, 30, 0, false, 0, 0, 0, 300, 150);
  auto* shell = newShell<zef::SimpleBomb>();
  shell->setOwner(shooter);
  shell->setId(1);
  q->setCurRunBomb(shell);
  m_game->timeActionStart();
  m_game->getTimeAction()->createMessage();
  const int frame = m_game->getTimeAction()->getFrameId();
  q->fallDown(320, 110, 0, 2);
  EXPECT_EQ(q->getPoint(), engine::Point(300, 150));
  EXPECT_EQ(q->getAiClac()->getPosition(), engine::Point(300, 150));
  // the recorder's frame moves on before the fall is recorded with the shell
  zef::logic::message::TimeLineMessage* line = m_game->getTimeAction()->getMessage();
  ASSERT_EQ(line->m_MessageList.size(), 1u);
  EXPECT_EQ(line->m_MessageList.front()->m_MessageType, Msg::FALL);
  EXPECT_EQ(line->m_MessageList.front()->m_TimesTamp, frame + 1);
  EXPECT_EQ(line->m_MessageList.front()->m_BombId, 1);
  m_game->timeActionOver();
  // an id beyond the list leaves the position
  shell->setId(5);
  q->fallDown(320, 110, 0, 2);
  EXPECT_EQ(q->getPoint(), engine::Point(320, 110));

  // the shooter released while its shell is still this fighter's: the next fall lands where it
  // falls, with a log
  Player* gone = Player::create();
  gone->addDamageList(-1, 4, 30, 0, false, 0, 0, 0, 300, 150);
  shell->setOwner(gone);
  shell->setId(0);
  gone->release();
  {
    LogCapture log;
    q->fallDown(330, 120, 0, 2);
    EXPECT_EQ(q->getPoint(), engine::Point(330, 120));
    EXPECT_TRUE(log.contains("the shooter of shell 0 is gone; living 4 lands where it fell"));
  }
  q->setCurRunBomb(nullptr);
}

// Positions the scripts set beyond the int range or not finite, then every walk entry a script
// reaches: a position that is no point is refused with a log and the fighter stays; a huge one
// starts where the engine's conversion of script numbers puts it (1e30 and -1e30 keep no low
// bits: 0). No entry converts out of range (the sanitized build aborts on that).
TEST_F(PlayerTurnsTest, WalksFromPositionsTheScriptsSetOutOfRange) {
  publish("map", m_map, "zef::logic::Map");
  struct Case {
    const char* x;
    const char* y;
    bool refused;
  } cases[] = {
      {"1e30", "101", false}, {"-1e30", "101", false}, {"1/0", "101", true}, {"0/0", "101", true},
      {"200", "1e30", false}, {"200", "-1e30", false}, {"200", "-1/0", true}, {"200", "0/0", true},
  };
  const char* walks[] = {"P:moveToRight(true, 5)", "P:moveToRight(false, 5)", "map:moveWithAngle(P, 5)",
                         "map:fallDown(P)", "map:adjustLivingAngle(P)"};
  for (const Case& c : cases) {
    for (const char* walk : walks) {
      SCOPED_TRACE(std::string(c.x) + ", " + c.y + ": " + walk);
      m_p->setEnergy(100);
      m_p->setIsBeAttackFall(true);
      run(std::string("P:setXY(") + c.x + ", " + c.y + ")");
      const engine::Point before = m_p->getPoint();
      LogCapture log;
      run(walk);
      if (c.refused) {
        EXPECT_TRUE(log.contains("which is not a point; no walk"));
        // the point stays as set (NaN compares unequal to itself)
        EXPECT_EQ(std::isnan(m_p->getX()), std::isnan(before.x));
        EXPECT_EQ(std::isnan(m_p->getY()), std::isnan(before.y));
        if (!std::isnan(before.x) && !std::isnan(before.y)) {
          EXPECT_EQ(m_p->getPoint(), before);
        }
      } else {
        EXPECT_FALSE(log.contains("no walk"));
        EXPECT_TRUE(std::isfinite(m_p->getX()) && std::isfinite(m_p->getY()));
        EXPECT_LE(std::fabs(m_p->getX()), 800.0f);
      }
    }
  }
}

// The ground angle walks twice; the first report calls the fighter's move handler, whose script
// releases the fighter and the map (their only holders): the second walk still finds both, and
// each is freed once, after it (the sanitized build reports a read of the freed fighter before).
TEST_F(PlayerTurnsTest, AGroundAngleWhoseFirstReportDropsTheFighterAndTheMap) {
  zef::logic::Map* map = flatMap(800, 400, 100);
  m_maps.pop_back();  // the script's to release
  Player* victim = Player::create();
  victim->setId(77);
  victim->setXY(300, 101);
  victim->setGame(m_game);
  victim->setMap(map);
  victim->setMaxEnergy(100);
  victim->setEnergy(100);
  victim->setDirection(false);  // the first walk goes right by 0 steps: a move report
  publish("victim", victim, "zef::Player");
  publish("victimMap", map, "zef::logic::Map");
  run("dropped = 0 function dropAll() if dropped == 0 then dropped = 1 victim:release() victimMap:release() end end");
  lua_getglobal(L, "dropAll");
  victim->setMoveHandler(m_lua->registerHandler(-1));
  lua_pop(L, 1);
  LogCapture log;
  run("victimMap:adjustLivingAngle(victim)");
  EXPECT_EQ(evalNumber("dropped"), 1);
  EXPECT_EQ(log.countLines("release id = 77"), 1);
  EXPECT_EQ(log.countLines("psss"), 1);
}

// The state query of a recorded fall may clear the fighter's current shell, its only holder:
// the fall is still recorded with the shell's number (the shell held until the fall's end).
TEST_F(PlayerTurnsTest, AFallWhoseScriptsClearTheCurrentShellRecordsItsNumber) {
  auto* shell = new zef::SimpleBomb();
  shell->setId(7);
  m_p->setCurRunBomb(shell);
  shell->release();  // the fighter's is the only claim
  run("answers['game.updateLivingDicInfo'] = function(v) P:setCurRunBomb(nil) end");
  m_game->timeActionStart();
  m_game->getTimeAction()->createMessage();
  m_p->fallDown(220, 110, 0, 2);
  EXPECT_EQ(m_p->getCurRunBomb(), nullptr);
  zef::logic::message::TimeLineMessage* line = m_game->getTimeAction()->getMessage();
  ASSERT_EQ(line->m_MessageList.size(), 1u);
  EXPECT_EQ(line->m_MessageList.front()->m_MessageType, Msg::FALL);
  EXPECT_EQ(line->m_MessageList.front()->m_BombId, 7);
  m_game->timeActionOver();
}

TEST_F(PlayerTurnsTest, ResetAndStateReport) {
  useGameData("INSERT INTO GoodsData VALUES (100, 'one', 1, 0, '7', 25, 70);");
  Player* p = player("R", 6, 200, 101, m_map);
  p->loadBombInfo(100, false);
  p->setArmsMinAngle(5);
  p->setArmsMaxAngle(6);
  p->setMaxEnergy(90);
  p->setEnergy(3);
  p->getVecHasUseProps()->push_back(1);
  p->getVecCannotUseProps()->push_back(2);
  p->getVecOneTimesProps()->push_back(3);
  p->setCurRunBomb(newShell<zef::SimpleBomb>());
  run("resets = {} answers['game.set.playerEffectStatus'] = function(v) resets[#resets + 1] = v.livingId .. ':' .. v.type end "
      "answers['game.effectManager.getMessageFromUI'] = function(v) resets[#resets + 1] = v.livingId .. ':' .. v.propsId end");
  p->m_isLiving = false;
  p->reset();
  EXPECT_EQ(p->getArmsMinAngle(), 25);
  EXPECT_EQ(p->getArmsMaxAngle(), 70);
  EXPECT_EQ(p->getEnergy(), 90);
  EXPECT_EQ(p->getCurRunBomb(), nullptr);
  EXPECT_TRUE(p->getVecHasUseProps()->empty());
  EXPECT_TRUE(p->getVecCannotUseProps()->empty());
  EXPECT_EQ(p->getVecOneTimesProps()->size(), 1u);
  EXPECT_FALSE(p->m_isLiving);  // no revival
  EXPECT_EQ(evalString("resets[1] .. ' ' .. resets[2]"), "6:1 6:-1");

  p->UpdatePlayerInfo();
  ASSERT_EQ(sentTypes(), (std::vector<unsigned int>{Msg::UPDATE_PLAYER}));
  EXPECT_EQ(playertest::keptMessages().back()->m_MessageSenderID, 6);
}

TEST_F(PlayerTurnsTest, AvatarsAreDressedAndHeld) {
  // Avatars go to the scripts under their type name
  tolua_open(L);
  tolua_module(L, nullptr, 0);
  tolua_beginmodule(L, nullptr);
  if (!shelltest::derivesFromRef(L, "Avatar")) {
    tolua_usertype(L, "Avatar");
    tolua_cclass(L, "Avatar", "Avatar", "Ref", nullptr);
  }
  tolua_endmodule(L);
  run("function getAccountData(key) askedKey = key return 6 end");
  auto* items = engine::Array::create();
  auto* item = engine::Dictionary::create();
  item->setObject(engine::Integer::create(21), "type");
  item->setObject(engine::Integer::create(1), "sex");
  item->setObject(engine::String::create("gun"), "showPath");
  items->addObject(item);
  items->addObject(engine::String::create("not an item"));
  LogCapture log;
  m_p->createLivingAvatar(false, items, 1);
  EXPECT_NE(m_p->getAvatarHead(), nullptr);
  EXPECT_NE(m_p->getAvatarGaryHead(), nullptr);
  EXPECT_NE(m_p->getAvatarLeftTop(), nullptr);
  EXPECT_EQ(m_p->getAvatarHead()->retainCount(), 1u + 1u);  // held, and still in the pool
  // Real portraits: the head cut and the whole figure.
  EXPECT_EQ(m_p->getAvatarHead()->getContentSize().width, 150);
  EXPECT_EQ(m_p->getAvatarHead()->getContentSize().height, 170);
  EXPECT_EQ(m_p->getAvatarLeftTop()->getContentSize().width, 250);
  EXPECT_EQ(m_p->getAvatarLeftTop()->getContentSize().height, 312);
  EXPECT_TRUE(log.contains("item 1 is no dictionary"));
  EXPECT_EQ(evalString("askedKey"), "pub_info.hide_config");  // the user's own setting
  run("askedKey = nil");
  online(true);
  m_p->createLivingAvatar(false, items, 1);
  EXPECT_EQ(evalString("askedKey"), "nil");
  online(false);

  run("shown = {} answers['game.showAvatar2'] = function(v) shown[#shown + 1] = tolua.type(v.peopleSprite) .. ':' .. "
      "v.playerIndex end");
  engine::Node* before = m_p->getAvatarHead();
  m_p->createLivingAvatar2(false, 2, 0);
  EXPECT_EQ(evalString("shown[1] .. ' ' .. shown[2]"), "Avatar:2 Avatar:2");
  EXPECT_NE(m_p->getAvatarHead(), before);

  // the scripts asked for the setting drop the fighter (theirs was the only claim): the
  // avatars are still made on it, and it goes after them
  Player* doomed = Player::create();
  engine::WeakHandle<Player> watched(doomed);
  publish("doomed", doomed, "zef::Player");
  run("function getAccountData(key) if doomed then doomed:release() doomed = nil end return 0 end");
  doomed->createLivingAvatar(false, items, 1);
  EXPECT_TRUE(watched.expired());

  // the same while the scripts are shown the figures: both figures are still shown and set
  Player* shownAway = Player::create();
  engine::WeakHandle<Player> shownWatched(shownAway);
  publish("shownAway", shownAway, "zef::Player");
  run("shown = {} answers['game.showAvatar2'] = function(v) shown[#shown + 1] = v.playerIndex "
      "if shownAway then shownAway:release() shownAway = nil end end");
  shownAway->createLivingAvatar2(false, 3, 0);
  EXPECT_EQ(evalString("#shown"), "2");
  EXPECT_TRUE(shownWatched.expired());
}

}  // namespace

namespace {

zef::Player* g_dropped = nullptr;

// The player's last reference goes while the avatars ask the scripts for the hide setting.
TEST_F(PlayerTurnsTest, ScriptThatDropsThePlayerWhileItsAvatarsAreMade) {
  m_players.erase(std::find(m_players.begin(), m_players.end(), m_p));
  g_dropped = m_p;
  m_p = nullptr;
  lua_register(L, "dropPlayer", [](lua_State*) -> int {
    if (g_dropped != nullptr) g_dropped->release();
    g_dropped = nullptr;
    return 0;
  });
  run("function getAccountData(key) dropPlayer() return 6 end");
  g_dropped->createLivingAvatar(false, nullptr, 1);
  EXPECT_EQ(g_dropped, nullptr) << "the scripts dropped it";
  run("function getAccountData(key) return 0 end");
}

}  // namespace

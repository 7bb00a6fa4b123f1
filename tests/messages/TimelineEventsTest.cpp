#include "MessageTestSupport.h"

#include <algorithm>
#include <functional>

#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

using namespace zef::logic;
using namespace zef::logic::message;
using msgtest::freeLine;
using msgtest::TestFighter;
using msgtest::TestKind;
using msgtest::TestMonster;
using msgtest::TestShell;

namespace {

class RecorderEventsTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    m_center = MessageCenter::create();
    m_recorder = new TimeActionMessage(m_center);
  }
  void TearDown() override {
    freeLine(m_recorder->getMessage());
    delete m_recorder;
    releaseSentMessages();
    m_center->release();
    ScriptChannelTest::TearDown();
  }
  // The current line (kept by the recorder until TearDown).
  std::list<BaseMessage*>& entries() { return m_recorder->getMessage()->m_MessageList; }
  BaseMessage* last() { return entries().back(); }
  template <typename T>
  T* lastAs() {
    auto* message = dynamic_cast<T*>(last());
    EXPECT_NE(message, nullptr);
    return message;
  }

  MessageCenter* m_center = nullptr;
  TimeActionMessage* m_recorder = nullptr;
};

}  // namespace

TEST_F(RecorderEventsTest, DamageKindsOfARecordedHit) {
  TestKind ice(1);
  TestShell iceShell(4, nullptr, &ice, 0, 0);
  struct Case {
    int value;
    bool critical;
    TestShell* shell;
    AttackedMessage::AttackType type;
    int recorded;
    int bombId;
  } cases[] = {
      {-9999999, true, &iceShell, AttackedMessage::Attacked_Miss, 0, 4},
      {-30, false, nullptr, AttackedMessage::Attacked_Add, -30, -1},
      {-30, true, &iceShell, AttackedMessage::Attacked_Add, -30, 4},
      {120, true, &iceShell, AttackedMessage::Attacked_Ice, 120, 4},
      {120, true, nullptr, AttackedMessage::Attacked_Crit, 120, -1},
      {0, false, nullptr, AttackedMessage::Attacked_Normal, 0, -1},
  };
  m_recorder->setFrameId(3);
  for (const Case& c : cases) {
    m_recorder->makeDamage(7, c.value, c.critical, c.shell);
    auto* hit = lastAs<AttackedMessage>();
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->m_MessageType, BaseMessage::ATTACK);
    EXPECT_EQ(hit->m_MessageSenderID, 7);
    EXPECT_EQ(hit->m_AttackType, c.type) << c.value;
    EXPECT_EQ(hit->m_Value, c.recorded);
    EXPECT_EQ(hit->m_BombId, c.bombId);
    EXPECT_EQ(hit->m_TimesTamp, 0);  // the lazy line started at frame 0
  }
}

TEST_F(RecorderEventsTest, StampRules) {
  TestFighter fighter(2, 10, 20);
  TestMonster monster(9, 100, 50);
  struct Case {
    const char* name;
    std::function<void()> report;
    int advance;  // frames the counter moves
  } cases[] = {
      {"livingMove", [&] { m_recorder->livingMove(&fighter); }, 0},
      {"die", [&] { m_recorder->die(2); }, 0},
      {"stopMove", [&] { m_recorder->stopMove(&fighter); }, 0},
      {"addBoold", [&] { m_recorder->addBoold(2, 30); }, 0},
      {"fallDown", [&] { m_recorder->fallDown(&fighter, 5, nullptr); }, 1},
      {"gameOverMsg", [&] { m_recorder->gameOverMsg(PVEGameOverMessage::create()); }, 1},
      {"npcAttack", [&] { m_recorder->npcAttack(2, 9, 40, false); }, 1},
      {"attackNpc", [&] { m_recorder->attackNpc(9, 2, 40, true, nullptr); }, 1},
      {"npcShortAttack", [&] { m_recorder->npcShortAttack(2, &monster, 40, false); }, 0},
      {"npcMove", [&] { m_recorder->npcMove(&monster); }, 0},
      {"npcFallDown", [&] { m_recorder->npcFallDown(&monster, 4); }, 0},
      {"makeDamage of a living", [&] { m_recorder->makeDamage(&monster, 60, false, nullptr); }, 0},
  };
  m_recorder->createMessage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_recorder->setFrameId(7);
    c.report();
    EXPECT_EQ(last()->m_TimesTamp, 7);
    EXPECT_EQ(m_recorder->getFrameId(), 7 + c.advance);
  }
}

TEST_F(RecorderEventsTest, LazyAndLineBoundReports) {
  TestMonster monster(9, 0, 0);
  m_recorder->addUniqueSkillMsg(2, 5);  // needs a line
  m_recorder->npcChangeDir(&monster);
  m_recorder->npcDeath(&monster);
  m_recorder->updateNpcInfo(&monster);
  m_recorder->npcTimeWait(2);
  EXPECT_EQ(m_recorder->getMessage(), nullptr);
  m_recorder->addBoold(2, 30);  // starts a TIMELINE line
  ASSERT_NE(m_recorder->getMessage(), nullptr);
  EXPECT_EQ(m_recorder->getMessage()->m_MessageType, BaseMessage::TIMELINE);
  auto* blood = lastAs<SimpleMessage>();
  EXPECT_EQ(blood->m_MessageType, BaseMessage::ADD_BLOOD);
  EXPECT_FLOAT_EQ(blood->m_Value, 30);
  m_recorder->addUniqueSkillMsg(2, 5);
  EXPECT_EQ(last()->m_MessageType, BaseMessage::BUFFER_UNIQUESKILL);
}

TEST_F(RecorderEventsTest, ShellReports) {
  TestFighter owner(3, 0, 0);
  owner.setDirection(true);
  TestKind fired(55, 4);
  TestKind own(66, 2);
  TestShell shell(1, &owner, &own, 120, 80);
  m_recorder->createMessage();
  m_recorder->setFrameId(2);
  m_recorder->createBomb(&fired, &shell, 35);
  auto* create = lastAs<BombInfoMessage>();
  EXPECT_EQ(create->m_MessageType, BaseMessage::BOMB_CREATE);
  EXPECT_EQ(create->m_MessageSenderID, 3);
  EXPECT_TRUE(create->m_isRight);
  EXPECT_EQ(create->m_BombId, 1);
  EXPECT_EQ(create->m_bomdResourceId, 55);  // from the kind given
  EXPECT_EQ(create->m_motionType, 2);       // from the shell's own kind
  EXPECT_EQ(create->m_threwID, 11);
  EXPECT_EQ(create->m_LaunchVoice, "launch.mp3");
  EXPECT_EQ(create->m_pos, engine::Point(120, 80));
  EXPECT_FLOAT_EQ(create->m_angle, 35);

  shell.setXY(130, 60);
  m_recorder->bombMove(&shell);
  auto* track = lastAs<BombPointMessage>();
  EXPECT_EQ(track->m_MessageType, BaseMessage::BOMB_MOVE);
  EXPECT_EQ(track->m_Track, engine::Point(130, 60));
  EXPECT_EQ(track->m_BombId, 1);

  BombInfoMessage* burst = m_recorder->bombBomb(&shell);
  EXPECT_EQ(burst, last());  // returned and kept in the line
  EXPECT_EQ(burst->m_MessageType, BaseMessage::BOMB_BOMB);
  EXPECT_EQ(burst->m_craterID, 13);
  EXPECT_EQ(burst->m_bomdResourceId, 0);
  EXPECT_EQ(burst->m_ExplodeVoice, "explode.mp3");

  m_recorder->bombOutSide(&shell);
  EXPECT_EQ(last()->m_MessageType, BaseMessage::BOMB_OUTSIDE);
  m_recorder->createNPCBomb(&fired, &shell, 20, 3);
  auto* npcBomb = lastAs<BombInfoMessage>();
  EXPECT_EQ(npcBomb->m_MessageType, BaseMessage::NPC_BOMB_CREATE);
  EXPECT_EQ(npcBomb->m_bombCount, 3);
  m_recorder->npcBombBomb(&shell);
  EXPECT_EQ(last()->m_MessageType, BaseMessage::NPC_BOMB_BOMB);
  for (BaseMessage* message : entries()) EXPECT_EQ(message->m_TimesTamp, 2);
}

TEST_F(RecorderEventsTest, FallsOfFightersAndMonsters) {
  TestFighter player(2, 10, 20);
  TestMonster monster(9, 30, 40);
  TestKind kind(8);
  TestShell shell(5, &player, &kind, 0, 0);
  m_recorder->fallDown(&player, 6, &shell);
  auto* fall = lastAs<FallMessage>();
  EXPECT_EQ(fall->m_MessageType, BaseMessage::FALL);
  EXPECT_FALSE(fall->m_isDead);  // alive player
  EXPECT_EQ(fall->m_BombId, 5);
  ASSERT_NE(fall->m_msg, nullptr);
  EXPECT_EQ(fall->m_msg->m_MessageType, BaseMessage::UPDATE_PLAYER);
  m_recorder->npcFallDown(&monster, 4);
  auto* npcFall = lastAs<FallMessage>();
  EXPECT_EQ(npcFall->m_MessageType, BaseMessage::NPC_FALL);
  EXPECT_TRUE(npcFall->m_isDead);  // the living flag as it is
  EXPECT_FLOAT_EQ(npcFall->m_Angle, 0);
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"game.updateLivingDicInfo", "game.updateLivingDicInfo"}));
}

TEST_F(RecorderEventsTest, ShotEffects) {
  TestFighter shooter(5, 0, 0);
  struct Case {
    const char* answer;  // Lua statements filling the dictionary d
    std::vector<std::pair<int, int>> bonuses;  // kind, value
  } cases[] = {
      {"", {}},
      {"set('getHitTimes', '9')", {}},  // no attack count: nothing
      {"set('getAtkTimes', '1') set('getIsBifurcate', 'true') set('getCritTimes', '3')", {{3, 0}}},
      {"set('getAtkTimes', '1') set('getHitTimes', '9')", {{1, 0}}},
      {"set('getAtkTimes', '1') set('getHitTimes', '5')", {{2, 0}}},
      {"set('getAtkTimes', '2') set('getIsBifurcate', '1') set('getBifurcateHitLivingTimes', '2') "
       "set('getHitLivingTimes', '4')",
       {{4, 4}}},
      {"set('getAtkTimes', '1') set('getUseGain_50_Times', '2') set('getCritTimes', '1')", {{5, 0}}},
      {"set('getAtkTimes', '1') set('getIsAntiThrowing', 'true') set('getHitTimes', '3')", {{6, 3}}},
      {"set('getAtkTimes', '3') set('getCritTimes', '3') set('getHitTimes', '12') "
       "set('getIsAntiThrowing', 'true')",
       {{1, 0}, {3, 0}, {6, 12}}},
      // answers that are not strings are not read (a number object reads as 0)
      {"d:setObject(engine.Integer:create(9), 'getHitTimes') set('getAtkTimes', '1')", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    run(std::string("answers['game.get.playerEffectStatus'] = function(v) local d = v.dic "
                    "local function set(k, s) d:setObject(engine.String:create(s), k) end ") +
        c.answer + " end");
    m_recorder->createMessage();
    m_recorder->stopMove(&shooter);
    TimeLineMessage* line = m_recorder->getMessage();
    m_recorder->submit(&shooter);
    std::vector<std::pair<int, int>> bonuses;
    for (BaseMessage* message : line->m_MessageList) {
      auto* bonus = dynamic_cast<BufferDamageBonus*>(message);
      if (bonus == nullptr) continue;
      EXPECT_EQ(bonus->m_MessageType, 37u);
      EXPECT_EQ(bonus->m_MessageSenderID, 5);
      EXPECT_EQ(bonus->m_TimesTamp, -1);
      bonuses.push_back({bonus->m_bonusKind, bonus->m_bonusValue});
    }
    EXPECT_EQ(bonuses, c.bonuses);
    releaseSentMessages();
  }
}

TEST_F(RecorderEventsTest, ImmediateReportsStayOutOfTheLine) {
  TestFighter fighter(4, 0, 0);
  fighter.setEnergy(50);
  std::vector<int> blocked{7};
  m_recorder->createMessage();
  m_recorder->UsePropsStatusMsg(&fighter, 3, &blocked);
  m_recorder->copyOver(false);
  auto* said = SayMessage::create();
  m_recorder->sendMsg(said);
  m_recorder->turnBegin(4, true);
  EXPECT_TRUE(entries().empty());
  ASSERT_EQ(eventCount(), 3);
  auto* status = dynamic_cast<UsePropsStatusMessage*>(eventMessage(1));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->m_szCannotUsePorps, "");  // the recorder reports no list
  EXPECT_EQ(status->m_nEnergy, 50);
  auto* over = dynamic_cast<PVEGameOverMessage*>(eventMessage(2));
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->m_isWin);
  EXPECT_EQ(eventMessage(3), said);
  EXPECT_EQ(m_recorder->fallDownAndGameOver(&fighter, 1), nullptr);
}

TEST_F(RecorderEventsTest, MonsterHitMotion) {
  TestMonster monster(9, 0, 0);
  TestFighter player(2, 0, 0);
  struct Case {
    const char* answer;
    const char* motion;
  } cases[] = {
      {"v.list:addObject(engine.String:create('hurt_02'))", "hurt_02"},
      {"", ""},
      {"v.list:addObject(engine.Integer:create(5))", ""},  // not a string: not taken
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    run(std::string("answers['game.getNpcBeAttackMotion'] = function(v) askedId = v.livingId ") + c.answer +
        " end");
    m_recorder->makeDamage(&monster, 80, true, nullptr);
    auto* hit = lastAs<AttackedMessage>();
    EXPECT_EQ(hit->m_MessageType, BaseMessage::ATTACK_NPC);
    EXPECT_EQ(hit->m_PlayerId, 9);
    EXPECT_EQ(hit->m_beAttackMotion, c.motion);
    EXPECT_EQ(monster.getAtkDamage(), 80);
    EXPECT_EQ(evalNumber("askedId"), 9);
    m_recorder->attackNpc(9, 2, 30, false, nullptr);
    EXPECT_EQ(lastAs<AttackedMessage>()->m_beAttackMotion, c.motion);
  }
  run("askedId = nil");
  m_recorder->makeDamage(&player, 10, false, nullptr);  // a player: no question, ATTACK
  EXPECT_EQ(last()->m_MessageType, BaseMessage::ATTACK);
  EXPECT_EQ(evalString("askedId"), "nil");
}

TEST_F(RecorderEventsTest, MonsterStateReport) {
  TestMonster monster(9, 0, 0);
  monster.setMaxBlood(900);
  monster.setCurrentBlood(450);
  run("answers['game.updateLivingDicInfo'] = function(v) v.dicInfo:setObject(engine.String:create('boss'), 'rank') end");
  m_recorder->createMessage();
  for (int state : {0, 3}) {
    monster.setBloodState(state);
    m_recorder->updatePlayerInfo(&monster);  // a monster reports through updateNpcInfo
    auto* info = lastAs<UpdateNPCInfoMsg>();
    EXPECT_EQ(info->m_MessageType, BaseMessage::NPC_UPDATEINFO);
    EXPECT_EQ(info->m_bloodState, state);
    EXPECT_EQ(info->m_maxBlood, 900);
    EXPECT_EQ(info->m_currentBlood, 450);
    EXPECT_EQ(info->m_showState, 2);
    EXPECT_EQ(info->getInfoDic()->valueForKey("rank")->getString(), "boss");
    EXPECT_EQ(monster.getBloodState(), state == 0 ? 0 : 2);
  }
}

TEST_F(RecorderEventsTest, MonsterSpeech) {
  TestMonster monster(9, 0, 0);
  TestKind kind(3);
  TestShell shell(2, &monster, &kind, 0, 0);
  m_recorder->createMessage();
  struct Case {
    const char* answer;
    bool recorded;
    float delay;
  } cases[] = {
      {"local m = NPCSayMessage:create() m.msg = 'grr' m.m_delay = 5 v.list:addObject(m)", true, 5},
      {"local m = NPCSayMessage:create() m.msg = 'grr' m.m_delay = 1 v.list:addObject(m)", true, 2},
      {"", false, 0},
      // not a speech message: nothing recorded, the script's value is left to the script
      {"kept = SimpleMessage:create() v.list:addObject(kept)", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    run(std::string("answers['game.sayMsg'] = function(v) deley = v.deley:getString() isDead = v.isDead ") +
        c.answer + " end");
    const size_t before = entries().size();
    m_recorder->setFrameId(4);
    m_recorder->npcSay(&monster, true, &shell);
    EXPECT_EQ(evalString("deley"), "2");
    EXPECT_EQ(evalString("isDead"), "true");
    ASSERT_EQ(entries().size(), before + (c.recorded ? 1 : 0));
    if (!c.recorded) continue;
    auto* speech = lastAs<NPCSayMessage>();
    EXPECT_EQ(speech->m_MessageType, BaseMessage::NPC_SAY_DELAY);
    EXPECT_EQ(speech->m_MessageSenderID, 9);
    EXPECT_EQ(speech->m_TimesTamp, 4);
    EXPECT_EQ(speech->m_BombId, 2);
    EXPECT_FLOAT_EQ(speech->m_delay, c.delay);
    EXPECT_EQ(speech->msg, "grr");
    EXPECT_EQ(speech->retainCount(), 1u);  // the line holds the script's message alone
  }
  lua_getglobal(L, "kept");
  auto* kept = static_cast<BaseMessage*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  ASSERT_NE(kept, nullptr);
  kept->release();
}

TEST_F(RecorderEventsTest, OtherMonsterRecords) {
  TestKind kind(3);
  TestMonster monster(9, 15, 25);
  monster.setDirection(true);
  monster.setAttackAnim("bite");
  monster.setDeadAnim("die");
  auto* anims = engine::Dictionary::create();
  anims->setObject(engine::String::create("roar"), 1);
  monster.setActionAnims(anims);
  // the fighter holds the shell in flight with a reference of its own
  auto* shell = new TestShell(6, &monster, &kind, 0, 0);
  monster.setCurRunBomb(shell);
  shell->release();
  m_recorder->createMessage();

  m_recorder->npcChangeDir(&monster);
  auto* turn = lastAs<NpcMoveMessage>();
  EXPECT_EQ(turn->m_MessageType, BaseMessage::NPC_CHANGE_DIR);
  EXPECT_TRUE(turn->m_IsRight);
  EXPECT_EQ(turn->m_NewPoint, engine::Point(0, 0));
  m_recorder->npcShortAttack(2, &monster, 70, true);
  auto* bite = lastAs<NpcAttackedMessage>();
  EXPECT_EQ(bite->m_attackAnim, "bite");
  EXPECT_EQ(bite->m_PlayerId, 2);
  EXPECT_EQ(bite->m_AttackType, AttackedMessage::Attacked_Crit);
  m_recorder->npcDeath(&monster);
  auto* death = lastAs<NPCAnimationMsg>();
  EXPECT_EQ(death->m_animation, "die");
  EXPECT_EQ(death->m_BombId, 6);
  m_recorder->npcAnim(&monster, 1);
  EXPECT_EQ(lastAs<NPCAnimationMsg>()->m_action, "roar");
  m_recorder->npcTimeWait(1.5f);
  auto* wait = lastAs<NPCTimeWaitMessage>();
  EXPECT_EQ(wait->m_MessageType, BaseMessage::NPC_TIME_WAIT);
  EXPECT_FLOAT_EQ(wait->m_delay, 1.5f);
  m_recorder->npcSayDelay(9, "wait", 3);
  auto* say = lastAs<NPCSayMessage>();
  EXPECT_EQ(say->msg, "wait");
  EXPECT_FLOAT_EQ(say->m_delay, 3);
  m_recorder->SummonNpc(&monster);
  auto* summon = lastAs<CreateNPCMessage>();
  EXPECT_EQ(summon->m_NPCNumber, 88);
  EXPECT_EQ(summon->m_TimesTamp, -1);
  EXPECT_EQ(summon->m_Point, engine::Point(15, 25));
  m_recorder->npcStop(&monster);
  EXPECT_EQ(last()->m_MessageType, BaseMessage::NPC_STOP);

  monster.setMonsterFile("ogre.json");
  m_recorder->addNPC(&monster);  // sent at once, not recorded
  EXPECT_EQ(last()->m_MessageType, BaseMessage::NPC_STOP);
  ASSERT_EQ(eventCount(), 1);
  auto* added = dynamic_cast<CreateNPCMessage*>(eventMessage(1));
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_NpcFile, "ogre.json");
  EXPECT_EQ(added->m_NPCNumber, 88);
}

// Scripts that release the values they were lent inside their handler: each value lives on for
// the recorder and its owners (the answer is read, the record's dictionary stays with it), the
// release is logged, and nothing is freed twice (ASan sees the use after free otherwise).
TEST_F(RecorderEventsTest, ValuesTheScriptsReleaseInsideTheirHandlerLiveOnForTheirOwners) {
  TestFighter shooter(5, 0, 0);
  TestMonster monster(9, 0, 0);
  TestKind kind(3);
  TestShell shell(2, &monster, &kind, 0, 0);
  struct Case {
    const char* event;
    const char* answer;  // Lua statements on the event's value v
    const char* what;    // the released value as the log names it
    std::function<void()> record;
    std::function<void()> check;
  } cases[] = {
      {"game.get.playerEffectStatus",
       "v.dic:setObject(engine.String:create('1'), 'getAtkTimes') "
       "v.dic:setObject(engine.String:create('9'), 'getHitTimes') v.dic:release()",
       "status dictionary", [&] { m_recorder->addEffectMsg(&shooter); },
       [&] {
         auto* bonus = lastAs<BufferDamageBonus>();
         ASSERT_NE(bonus, nullptr);
         EXPECT_EQ(bonus->m_bonusKind, 1);
         EXPECT_EQ(bonus->m_MessageSenderID, 5);
       }},
      {"game.getNpcBeAttackMotion", "v.list:addObject(engine.String:create('hurt_03')) v.list:release()",
       "answer list", [&] { m_recorder->attackNpc(9, 2, 30, false, nullptr); },
       [&] { EXPECT_EQ(lastAs<AttackedMessage>()->m_beAttackMotion, "hurt_03"); }},
      {"game.updateLivingDicInfo",
       "v.dicInfo:setObject(engine.String:create('boss'), 'rank') v.dicInfo:release()",
       "information dictionary", [&] { m_recorder->updateNpcInfo(&monster); },
       [&] {
         auto* info = lastAs<UpdateNPCInfoMsg>();
         ASSERT_NE(info, nullptr);
         EXPECT_EQ(info->getInfoDic()->retainCount(), 1u);  // the record's own reference
         EXPECT_EQ(info->getInfoDic()->valueForKey("rank")->getString(), "boss");
       }},
      {"game.updateLivingDicInfo",
       "v.dicInfo:setObject(engine.String:create('ace'), 'rank') v.dicInfo:release()",
       "information dictionary", [&] { m_recorder->updatePlayerInfo(&shooter); },
       [&] {
         auto* info = lastAs<UpdatePlayerInfoMessage>();  // a fighter's report, made by the fighter
         ASSERT_NE(info, nullptr);
         EXPECT_EQ(info->getInfoDic()->retainCount(), 1u);
         EXPECT_EQ(info->getInfoDic()->valueForKey("rank")->getString(), "ace");
       }},
      {"game.sayMsg",
       "local m = NPCSayMessage:create() m.msg = 'grr' v.list:addObject(m) m:release() "
       "v.list:release() v.deley:release()",
       "answer list", [&] { m_recorder->npcSay(&monster, false, &shell); },
       [&] {
         auto* speech = lastAs<NPCSayMessage>();
         ASSERT_NE(speech, nullptr);
         EXPECT_EQ(speech->msg, "grr");
         EXPECT_FLOAT_EQ(speech->m_delay, 2);  // the delay string was still read
         EXPECT_EQ(speech->retainCount(), 1u);  // the line holds it: the script let go of its own
       }},
  };
  m_recorder->createMessage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    run(std::string("answers = {} answers['") + c.event + "'] = function(v) " + c.answer + " end");
    LogCapture log;
    c.record();
    c.check();
    EXPECT_TRUE(log.contains(std::string(c.event) + ": the scripts released the " + c.what)) << c.event;
  }
}

// A shooter the scripts let go while they answer the effect-status query: no bonus names it,
// and nothing of it is read after the hold that kept it through the query has gone.
TEST_F(RecorderEventsTest, AShooterTheScriptsDropDuringTheStatusQueryGetsNoBonus) {
  auto* shooter = new TestFighter(5, 0, 0);
  m_lua->pushObject(shooter, "zef::Living");
  lua_setglobal(L, "shooter");
  run("answers['game.get.playerEffectStatus'] = function(v) "
      "v.dic:setObject(engine.String:create('1'), 'getAtkTimes') "
      "v.dic:setObject(engine.String:create('9'), 'getHitTimes') shooter:release() end");
  m_recorder->createMessage();
  m_recorder->stopMove(shooter);
  LogCapture log;
  m_recorder->addEffectMsg(shooter);  // frees the shooter once the query is over
  EXPECT_TRUE(log.contains("shooter 5 was let go during the query; no damage bonus"));
  ASSERT_EQ(entries().size(), 1u);
  EXPECT_EQ(last()->m_MessageType, BaseMessage::STOP);
  EXPECT_EQ(evalString("(pcall(function() return shooter:retainCount() end))"), "false");  // emptied
}

// A recorder the scripts made and delete inside one of its own script events: the operation
// stops there with a log, its record is freed with nothing of the recorder touched, and the
// line goes with the recorder (ASan sees a use of the freed recorder otherwise).
TEST_F(RecorderEventsTest, ARecorderTheScriptsDeleteInsideItsEventStopsThere) {
  TestFighter fighter(4, 0, 0);
  TestMonster monster(9, 0, 0);
  TestKind kind(3);
  TestShell shell(2, &fighter, &kind, 0, 0);
  m_lua->pushObject(m_center, "MessageCenter");
  lua_setglobal(L, "center");
  struct Case {
    const char* event;
    std::function<void(TimeActionMessage*)> record;
  } cases[] = {
      {"game.get.playerEffectStatus",
       [&](TimeActionMessage* r) {
         r->stopMove(&fighter);
         r->submit(&fighter);
       }},
      {"game.getNpcBeAttackMotion", [&](TimeActionMessage* r) { r->makeDamage(&monster, 40, false, nullptr); }},
      {"game.getNpcBeAttackMotion", [&](TimeActionMessage* r) { r->attackNpc(9, 4, 30, false, &shell); }},
      {"game.updateLivingDicInfo", [&](TimeActionMessage* r) { r->updateNpcInfo(&monster); }},
      {"game.updateLivingDicInfo", [&](TimeActionMessage* r) { r->updatePlayerInfo(&fighter); }},
      {"game.updateLivingDicInfo", [&](TimeActionMessage* r) { r->fallDown(&fighter, 3, &shell); }},
      {"game.updateLivingDicInfo", [&](TimeActionMessage* r) { r->npcFallDown(&monster, 3); }},
      {"game.sayMsg", [&](TimeActionMessage* r) { r->npcSay(&monster, true, &shell); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    run(std::string("rec = zef.logic.TimeActionMessage:new(center) rec:createMessage() "
                    "answers = {} answers['") +
        c.event + "'] = function(v) rec:delete() end");
    lua_getglobal(L, "rec");
    auto* recorder = static_cast<TimeActionMessage*>(tolua_tousertype(L, -1, nullptr));
    lua_pop(L, 1);
    ASSERT_NE(recorder, nullptr);
    LogCapture log;
    c.record(recorder);
    EXPECT_TRUE(log.contains(std::string("the scripts deleted the recorder during \"") + c.event + "\""));
    EXPECT_EQ(evalString("(pcall(function() return rec:getFrameId() end))"), "false");  // emptied
    const std::vector<std::string> names = eventNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "game.message.fromlogic"), 0);  // nothing sent
  }
}

// A props-use report is the recorder's last act: its script may delete the recorder while it
// hears of the message, and nothing of the recorder is touched after it.
TEST_F(RecorderEventsTest, APropsUseReportWhoseScriptDeletesTheRecorder) {
  TestFighter fighter(4, 0, 0);
  m_lua->pushObject(m_center, "MessageCenter");
  lua_setglobal(L, "center");
  run("rec = zef.logic.TimeActionMessage:new(center) rec:createMessage() heard = 0 "
      "answers = {} answers['game.message.fromlogic'] = function(v) heard = heard + 1 rec:delete() end");
  lua_getglobal(L, "rec");
  auto* recorder = static_cast<TimeActionMessage*>(tolua_tousertype(L, -1, nullptr));
  lua_pop(L, 1);
  ASSERT_NE(recorder, nullptr);
  recorder->UsePropsStatusMsg(&fighter, 7, nullptr);
  EXPECT_EQ(evalString("heard"), "1");
  EXPECT_EQ(evalString("(pcall(function() return rec:getFrameId() end))"), "false");  // deleted
}

// The shell of a fall is read before the fall's player-info report, whose script may let it go.
TEST_F(RecorderEventsTest, AFallKeepsTheIdOfAShellTheScriptsDropDuringItsReport) {
  TestFighter fighter(4, 0, 0);
  TestKind kind(3);
  auto* shell = new TestShell(6, &fighter, &kind, 0, 0);
  m_lua->pushObject(shell, "zef::BombObject");
  lua_setglobal(L, "shell");
  run("answers['game.updateLivingDicInfo'] = function(v) shell:release() end");
  m_recorder->fallDown(&fighter, 3, shell);
  auto* fall = lastAs<FallMessage>();
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(fall->m_BombId, 6);
  EXPECT_EQ(evalString("(pcall(function() return shell:retainCount() end))"), "false");  // freed
}

// A message center the scripts let go while they answer the status query still takes the
// submitted line (it is held across the query), and goes once it has.
TEST_F(RecorderEventsTest, ACenterTheScriptsDropDuringTheStatusQueryStillTakesTheLine) {
  TestFighter shooter(5, 0, 0);
  MessageCenter* center = MessageCenter::create();
  m_lua->pushObject(center, "MessageCenter");
  lua_setglobal(L, "droppedCenter");
  run("answers['game.get.playerEffectStatus'] = function(v) droppedCenter:release() end");
  {
    TimeActionMessage recorder(center);
    recorder.createMessage();
    recorder.stopMove(&shooter);
    TimeLineMessage* line = recorder.getMessage();
    recorder.submit(&shooter);
    const std::vector<std::string> names = eventNames();
    ASSERT_EQ(names.back(), "game.message.fromlogic");
    EXPECT_EQ(eventMessage(eventCount()), line);
  }
  EXPECT_EQ(evalString("(pcall(function() return droppedCenter:retainCount() end))"), "false");  // freed
}

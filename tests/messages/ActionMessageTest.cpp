#include "MessageTestSupport.h"

#include <algorithm>

#include "Classes/Logic/Message/ActionMessage.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"

using namespace zef::logic;
using namespace zef::logic::message;
using msgtest::TestFighter;
using msgtest::TestKind;
using msgtest::TestMonster;
using msgtest::TestShell;

namespace {

class ImmediateSenderTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    m_center = MessageCenter::create();
    m_sender = new ActionMessage(m_center);
  }
  void TearDown() override {
    releaseSentMessages();
    delete m_sender;
    m_center->release();
    ScriptChannelTest::TearDown();
  }
  // The one message sent so far.
  BaseMessage* sent() {
    EXPECT_EQ(eventCount(), 1);
    EXPECT_EQ(eventName(1), "game.message.fromlogic");
    return eventMessage(1);
  }

  MessageCenter* m_center = nullptr;
  ActionMessage* m_sender = nullptr;
};

}  // namespace

TEST_F(ImmediateSenderTest, DamageKinds) {
  TestKind ice(1);
  TestKind plain(7);
  TestShell iceShell(2, nullptr, &ice, 0, 0);
  TestShell plainShell(3, nullptr, &plain, 0, 0);
  struct Case {
    bool critical;
    TestShell* shell;
    AttackedMessage::AttackType type;
    int bombId;
  } cases[] = {
      {true, &iceShell, AttackedMessage::Attacked_Ice, 2},
      {true, nullptr, AttackedMessage::Attacked_Crit, -1},
      {false, &plainShell, AttackedMessage::Attacked_Normal, 3},
  };
  for (const Case& c : cases) {
    m_sender->makeDamage(9, 150, c.critical, c.shell);
    auto* hit = dynamic_cast<AttackedMessage*>(sent());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(eventType(1), "AttackedMessage");
    EXPECT_EQ(hit->m_MessageType, BaseMessage::ATTACK);
    EXPECT_EQ(hit->m_MessageSenderID, 9);
    EXPECT_EQ(hit->m_AttackType, c.type);
    EXPECT_EQ(hit->m_Value, 150);
    EXPECT_EQ(hit->m_BombId, c.bombId);
    EXPECT_EQ(hit->m_TimesTamp, -1);
    releaseSentMessages();
  }
}

TEST_F(ImmediateSenderTest, PropsStatusListsTheUnusableProps) {
  TestFighter fighter(4, 0, 0);
  fighter.setEnergy(80);
  fighter.setMaxEnergy(240);
  struct Case {
    std::vector<int>* list;
    const char* text;
  };
  std::vector<int> none;
  std::vector<int> one{7};
  std::vector<int> three{7, 12, 3};
  for (const Case& c : {Case{&none, ""}, Case{&one, "7,"}, Case{&three, "7,12,3,"}, Case{nullptr, ""}}) {
    m_sender->UsePropsStatusMsg(&fighter, 5, c.list);
    auto* status = dynamic_cast<UsePropsStatusMessage*>(sent());
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->m_MessageType, BaseMessage::USE_PROPS_STATUS);
    EXPECT_EQ(status->m_MessageSenderID, 4);
    EXPECT_EQ(status->m_nUsePropsId, 5);
    EXPECT_EQ(status->m_nEnergy, 80);
    EXPECT_EQ(status->m_nMaxEnergy, 240);
    EXPECT_EQ(status->m_szCannotUsePorps, c.text);
    releaseSentMessages();
  }
}

TEST_F(ImmediateSenderTest, StopAndMoveOfPlayersAndMonsters) {
  TestFighter player(1, 10, 20);
  player.m_angle = 15;
  player.setDirection(true);
  player.setEnergy(30);
  player.setMaxEnergy(100);
  TestMonster monster(2, 300, 40);
  monster.setMoveAnim("walk");

  m_sender->stopMove(&monster);
  EXPECT_EQ(sent()->m_MessageType, BaseMessage::NPC_STOP);
  EXPECT_EQ(sent()->m_MessageSenderID, 2);
  releaseSentMessages();
  m_sender->stopMove(&player);
  EXPECT_EQ(sent()->m_MessageType, BaseMessage::STOP);
  EXPECT_EQ(sent()->m_MessageSenderID, 1);
  releaseSentMessages();

  m_sender->livingMove(&monster);
  auto* npcMove = dynamic_cast<NpcMoveMessage*>(sent());
  ASSERT_NE(npcMove, nullptr);
  EXPECT_EQ(eventType(1), "NpcMoveMessage");
  EXPECT_EQ(npcMove->m_MessageType, BaseMessage::NPC_MOVE);
  EXPECT_EQ(npcMove->m_moveAnim, "walk");
  EXPECT_EQ(npcMove->m_NewPoint, engine::Point(300, 40));
  releaseSentMessages();

  m_sender->livingMove(&player);
  auto* move = dynamic_cast<MoveMessage*>(sent());
  ASSERT_NE(move, nullptr);
  EXPECT_EQ(move->m_MessageType, BaseMessage::MOVE);
  EXPECT_FLOAT_EQ(move->m_Angle, 15);
  EXPECT_TRUE(move->m_IsRight);
  EXPECT_EQ(move->m_currentAp, 30);
  EXPECT_EQ(move->m_maxAp, 100);
}

TEST_F(ImmediateSenderTest, FallReportsTheFighterState) {
  TestFighter fighter(6, 50, 60);
  fighter.m_isLiving = false;
  fighter.setAtkDamage(33);
  run("answers['game.updateLivingDicInfo'] = function(v) v.dicInfo:setObject(engine.String:create('x'), 'shown') end");
  m_sender->fallDown(&fighter, 12, nullptr);
  ASSERT_EQ(eventCount(), 2);
  EXPECT_EQ(eventName(1), "game.updateLivingDicInfo");
  auto* fall = dynamic_cast<FallMessage*>(eventMessage(2));
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(eventType(2), "FallMessage");
  EXPECT_TRUE(fall->m_isDead);
  EXPECT_FLOAT_EQ(fall->m_keepTime, 12);
  auto* info = dynamic_cast<UpdatePlayerInfoMessage*>(fall->m_msg);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->m_MessageType, BaseMessage::UPDATE_PLAYER);
  EXPECT_EQ(info->m_attackDamage, 33);
  EXPECT_EQ(fighter.getAtkDamage(), 0);
  EXPECT_EQ(info->getInfoDic()->count(), 1u);
}

TEST_F(ImmediateSenderTest, FallForTheGameOverIsReturnedNotSent) {
  TestFighter alive(3, 5, 6);
  LogCapture log;
  FallMessage* fall = m_sender->fallDownAndGameOver(&alive, 4);
  ASSERT_NE(fall, nullptr);
  EXPECT_EQ(eventCount(), 0);
  EXPECT_EQ(log.countContaining("Assert failed: p->m_isLiving = false"), 2);  // ours and the engine's line
  EXPECT_FALSE(fall->m_isDead);
  EXPECT_EQ(fall->m_msg, nullptr);
  EXPECT_FLOAT_EQ(fall->m_Angle, 0);
  EXPECT_EQ(fall->m_MessageSenderID, 3);
  fall->release();
}

TEST_F(ImmediateSenderTest, StageMessagesAndTurnBegin) {
  auto* win = engine::Array::create();
  auto* lose = engine::Array::create();
  m_sender->showCopyInfo(win, lose);
  auto* copy = dynamic_cast<UpdateCopyInfo*>(sent());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_MessageSenderID, 0);
  EXPECT_EQ(copy->m_arrWinContent, win);
  EXPECT_EQ(copy->m_arrUpdateContents, nullptr);
  releaseSentMessages();
  m_sender->updateCopyInfo(win);
  copy = dynamic_cast<UpdateCopyInfo*>(sent());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_MessageSenderID, -1);
  EXPECT_EQ(copy->m_arrUpdateContents, win);
  EXPECT_EQ(copy->m_arrWinContent, nullptr);
  releaseSentMessages();

  m_sender->turnBegin(8, true);
  auto* token = dynamic_cast<TokenMessage*>(sent());
  ASSERT_NE(token, nullptr);
  EXPECT_EQ(eventType(1), "TokenMessage");
  EXPECT_EQ(token->m_MessageType, BaseMessage::TOKEN_PASS);
  EXPECT_EQ(token->m_MessageSenderID, 8);
  EXPECT_FALSE(token->m_IsPass);
  EXPECT_TRUE(token->m_isControl);
  releaseSentMessages();

  m_sender->copyOver(true);
  auto* over = dynamic_cast<PVEGameOverMessage*>(sent());
  ASSERT_NE(over, nullptr);
  EXPECT_EQ(eventType(1), "PVEGameOverMessage");
  EXPECT_TRUE(over->m_isWin);
  EXPECT_EQ(over->m_kill, 0);
}

TEST_F(ImmediateSenderTest, ShellEventsAreNotReported) {
  TestKind kind(3);
  TestShell shell(0, nullptr, &kind, 0, 0);
  m_sender->createBomb(&kind, &shell, 45);
  m_sender->bombMove(&shell);
  EXPECT_EQ(m_sender->bombBomb(&shell), nullptr);
  m_sender->bombOutSide(&shell);
  EXPECT_EQ(eventCount(), 0);
}

TEST(ImmediateSenderWithoutCenter, DropsMessagesItCannotSend) {
  ActionMessage sender(nullptr);
  LogCapture log;
  sender.die(1);  // nothing to send through: no crash, no leak
  sender.addBoold(1, 20);
  EXPECT_EQ(log.countContaining("no message center"), 2);
}

// A game the scripts drop inside the player-info query of its own immediate sender, reached
// from the scripts (game:getAction():updatePlayerInfo(p), and fallDown, whose fall carries that
// report): the sender goes with the game mid-call; the operation stops there with a log, the
// message is freed and nothing of the freed sender is read (ASan sees that use otherwise).
// With the game kept, the same calls send their message.
TEST_F(ImmediateSenderTest, AGameTheScriptsDropDuringThePlayerInfoQuery) {
  auto* fighter = new TestFighter(4, 0, 0);
  m_lua->pushObject(fighter, "zef::Living");
  lua_setglobal(L, "p");
  m_lua->pushObject(m_center, "MessageCenter");
  lua_setglobal(L, "center");
  struct Case {
    const char* call;
    const char* operation;
  } cases[] = {
      {"game:getAction():updatePlayerInfo(p)", "ActionMessage::updatePlayerInfo"},
      {"game:getAction():fallDown(p, 3)", "ActionMessage::fallDown"},
  };
  for (const Case& c : cases) {
    for (bool drop : {false, true}) {
      SCOPED_TRACE(std::string(c.call) + (drop ? " (game dropped)" : " (game kept)"));
      run(std::string("game = PVPGame() game:setMessageCenter(center) game:initGame(nil) "
                      "answers['game.updateLivingDicInfo'] = ") +
          (drop ? "function(v) game = nil collectgarbage() collectgarbage() end" : "nil"));
      LogCapture log;
      run(c.call);
      const std::vector<std::string> names = eventNames();
      EXPECT_EQ(std::count(names.begin(), names.end(), "game.message.fromlogic"), drop ? 0 : 1);
      EXPECT_EQ(log.contains(std::string(c.operation) +
                             ": the scripts deleted the sender during \"game.updateLivingDicInfo\""),
                drop);
      EXPECT_EQ(evalString("game == nil"), drop ? "true" : "false");
      releaseSentMessages();
      run("answers['game.updateLivingDicInfo'] = nil game = nil collectgarbage() collectgarbage()");
    }
  }
  fighter->release();
}

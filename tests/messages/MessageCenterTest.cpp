#include "MessageTestSupport.h"

#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Scene/GameMap.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/NotificationCenter.h"

using namespace zef::logic;
using namespace zef::logic::message;

namespace {

class MessageCenterTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    m_center = MessageCenter::create();
  }
  void TearDown() override {
    releaseSentMessages();
    if (m_center != nullptr) m_center->release();
    ScriptChannelTest::TearDown();
  }
  MessageCenter* m_center = nullptr;
};

class NotificationProbe : public engine::Ref {
 public:
  void onNotice(engine::Ref*) { ++count; }
  int count = 0;
};

}  // namespace

TEST_F(MessageCenterTest, LogicMessagesReachTheScriptsTypedWithTheirClass) {
  auto* hit = AttackedMessage::create();
  hit->m_MessageType = BaseMessage::ATTACK;
  hit->m_Value = 77;
  run("answers['game.message.fromlogic'] = function(m) seenValue = m.m_Value; seenType = m.m_MessageType end");
  m_center->msgToClinet(hit);
  m_center->msgToClinet(hit);  // the same object twice
  ASSERT_EQ(eventCount(), 2);
  EXPECT_EQ(eventName(1), "game.message.fromlogic");
  EXPECT_EQ(eventType(1), "AttackedMessage");
  EXPECT_EQ(evalNumber("seenValue"), 77);
  EXPECT_EQ(evalNumber("seenType"), 17);
  EXPECT_EQ(evalString("rawequal(events[1].value, events[2].value)"), "true");
  EXPECT_EQ(hit->retainCount(), 1u);  // neither retained nor destroyed
  EXPECT_EQ(eventMessage(1), hit);

  // classes the scripts do not know travel as BaseMessage
  auto* bonus = BufferDamageBonus::create();
  m_center->msgToClinet(bonus);
  EXPECT_EQ(eventType(3), "BaseMessage");
}

TEST_F(MessageCenterTest, TheTokenFromTheSceneIsReadThenDestroyed) {
  auto* token = TokenMessage::create();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  token->m_IsPass = true;
  token->m_MessageSenderID = 12;
  const unsigned int id = token->getID();
  run("answers['game.message.fromui'] = function(m) pass = m.m_IsPass; sender = m.m_MessageSenderID end");
  LogCapture log;
  m_center->sendMessageFromClient(token);
  EXPECT_EQ(log.countContaining("I got a message>>>>>>>>>"), 1);
  ASSERT_EQ(eventCount(), 1);
  EXPECT_EQ(eventName(1), "game.message.fromui");
  EXPECT_EQ(eventType(1), "TokenMessage");
  EXPECT_EQ(evalString("pass"), "true");
  EXPECT_EQ(evalNumber("sender"), 12);
  EXPECT_FALSE(BaseMessage::isAlive(token, id));
  // the script's value was emptied with the message
  EXPECT_EQ(evalString("pcall(function() return events[1].value.m_IsPass end)"), "false");
  run("events = {}");
}

TEST_F(MessageCenterTest, ATokenTheScriptDeletedItselfIsNotDestroyedAgain) {
  auto* token = TokenMessage::create();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  const unsigned int id = token->getID();
  run("answers['game.message.fromui'] = function(m) m:delete() end");
  m_center->sendMessageFromClient(token);  // a second delete would fail under ASan
  EXPECT_FALSE(BaseMessage::isAlive(token, id));
  // messages made afterwards (maybe at the same address) are left alone
  auto* next = TokenMessage::create();
  run("answers['game.message.fromui'] = nil");
  m_center->sendMessageFromClient(next);
  run("events = {}");
}

TEST_F(MessageCenterTest, NoMessageFromTheScene) {
  LogCapture log;
  m_center->sendMessageFromClient(nullptr);
  EXPECT_EQ(log.countContaining("I got a message>>>>>>>>>"), 1);
  ASSERT_EQ(eventCount(), 1);
  EXPECT_EQ(eventName(1), "game.message.fromui");
  EXPECT_EQ(evalString("events[1].value"), "nil");
}

TEST_F(MessageCenterTest, BareCenterAndItsEnd) {
  EXPECT_FALSE(m_center->init());
  EXPECT_EQ(m_center->getGame(), nullptr);
  auto* message = BaseMessage::create();
  m_center->msgToClinet(message);
  EXPECT_EQ(eventCount(), 1);
  LogCapture log;
  m_center->release();
  m_center = nullptr;
  EXPECT_EQ(log.countContaining("~MessageCenter"), 1);
}

TEST_F(MessageCenterTest, TheLayerKeepsATurnAndPassesTheToken) {
  GameMap* layer = GameMap::create();
  layer->setGameLogicProtocol(m_center);
  TimeActionMessage recorder(m_center);
  recorder.die(3);
  recorder.addBoold(3, 40);
  recorder.submit(nullptr);
  ASSERT_EQ(eventCount(), 1);
  auto* line = dynamic_cast<TimeLineMessage*>(eventMessage(1));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(eventType(1), "TimeLineMessage");
  std::vector<std::pair<BaseMessage*, unsigned int>> watched;
  watched.push_back({line, line->getID()});
  for (BaseMessage* entry : line->m_MessageList) watched.push_back({entry, entry->getID()});
  run("events = {}");

  // the scripts hand the line on, twice by mistake, and one of its messages alone as well
  layer->addMessage(line, false);
  layer->addMessage(line, false);
  layer->addMessage(line->m_MessageList.front(), false);
  EXPECT_EQ(layer->getCurrentTimeLine(), line);
  EXPECT_EQ(layer->getKeptMessageCount(), 3u);
  // the layer is not on the stage, so the shot is not replayed: the scripts pass its token
  // while it still plays, and its messages go with the layer
  run("events = {}");

  NotificationProbe probe;
  engine::NotificationCenter::getInstance()->addObserver(
      &probe, callfuncO_selector(NotificationProbe::onNotice), "kNotiBattleTimeLineAnalysisEnd", nullptr);
  run("answers['game.message.fromui'] = function(m) tokenPass = m.m_IsPass; tokenType = m.m_MessageType end");
  LogCapture log;
  layer->passToken(-1);
  engine::NotificationCenter::getInstance()->removeObserver(&probe, "kNotiBattleTimeLineAnalysisEnd");
  EXPECT_EQ(probe.count, 1);
  EXPECT_EQ(log.countContaining("TOKEN_PASS~"), 1);
  ASSERT_EQ(eventCount(), 1);
  EXPECT_EQ(eventName(1), "game.message.fromui");
  EXPECT_EQ(eventType(1), "TokenMessage");
  EXPECT_EQ(evalNumber("tokenType"), 9);
  EXPECT_EQ(evalString("tokenPass"), "true");
  EXPECT_EQ(eventMessage(1), nullptr);  // the token is gone
  for (auto& entry : watched) EXPECT_TRUE(BaseMessage::isAlive(entry.first, entry.second));
  EXPECT_EQ(layer->getCurrentTimeLine(), line);

  layer->passToken(0);  // only the token, not a pass
  EXPECT_EQ(evalString("tokenPass"), "false");
  run("events = {}");
  engine::AutoreleasePool::getInstance()->clear();
  for (auto& entry : watched) EXPECT_FALSE(BaseMessage::isAlive(entry.first, entry.second));

  // the recorder's handed-over line is gone: it records into a new line from now on
  recorder.npcTimeWait(1.0f);  // needs a line: records nothing
  recorder.die(3);
  recorder.submit(nullptr);
  ASSERT_EQ(eventCount(), 1);
  auto* next = dynamic_cast<TimeLineMessage*>(eventMessage(1));
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->m_MessageList.size(), 1u);
  EXPECT_EQ(next->m_MessageList.front()->m_MessageType, BaseMessage::DEATH);
}

TEST_F(MessageCenterTest, AKeptMessageDestroyedElsewhereIsSkipped) {
  GameMap* layer = GameMap::create();
  layer->setGameLogicProtocol(m_center);
  auto* token = TokenMessage::create();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  layer->addMessage(token, false);
  // the scripts send the kept token back through the center, which destroys it
  m_center->sendMessageFromClient(token);
  layer->deleteMessage();  // must not destroy it a second time
  EXPECT_EQ(layer->getKeptMessageCount(), 0u);
  run("events = {}");
}

TEST_F(MessageCenterTest, ReportsRecordedAfterTheHandOverGoWithTheReplayedLine) {
  GameMap* layer = GameMap::create();
  layer->setGameLogicProtocol(m_center);
  TimeActionMessage recorder(m_center);
  msgtest::TestFighter fighter(3, 0, 0);
  recorder.die(3);
  recorder.submit(nullptr);
  auto* line = dynamic_cast<TimeLineMessage*>(eventMessage(1));
  ASSERT_NE(line, nullptr);
  run("events = {}");
  layer->addMessage(line, false);
  // the closing report of the turn joins the line after the scene took it
  recorder.updatePlayerInfo(&fighter);
  ASSERT_EQ(line->m_MessageList.size(), 2u);
  BaseMessage* report = line->m_MessageList.back();
  const unsigned int reportId = report->getID();
  const unsigned int lineId = line->getID();
  layer->passToken(1.5f);
  engine::AutoreleasePool::getInstance()->clear();  // the shot was not played out: its messages go with the layer
  EXPECT_FALSE(BaseMessage::isAlive(line, lineId));
  EXPECT_FALSE(BaseMessage::isAlive(report, reportId));
  EXPECT_EQ(recorder.getMessage(), nullptr);
  run("events = {}");
}

TEST_F(MessageCenterTest, LineEntriesTheScriptsDestroyedAreNotTouched) {
  GameMap* layer = GameMap::create();
  layer->setGameLogicProtocol(m_center);
  TimeActionMessage recorder(m_center);
  msgtest::TestFighter fighter(3, 0, 0);
  recorder.die(3);
  recorder.fallDown(&fighter, 2, nullptr);
  recorder.submit(nullptr);
  auto* line = dynamic_cast<TimeLineMessage*>(eventMessage(eventCount()));
  ASSERT_NE(line, nullptr);
  run("events = {}");
  // the scripts delete the fall's report before the layer sees the line
  auto* fall = dynamic_cast<FallMessage*>(line->m_MessageList.back());
  ASSERT_NE(fall, nullptr);
  fall->m_msg->release();
  layer->addMessage(line, false);
  // and a report recorded after the hand-over before the token passes
  recorder.updatePlayerInfo(&fighter);
  line->m_MessageList.back()->release();
  layer->passToken(1.5f);  // reading either would be a use after free (ASan)
  engine::AutoreleasePool::getInstance()->clear();
  run("events = {}");
}

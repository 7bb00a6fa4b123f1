#include "MessageTestSupport.h"

#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"

using namespace zef::logic;
using namespace zef::logic::message;
using msgtest::freeLine;
using msgtest::TestFighter;

namespace {

BaseMessage* stamped(BaseMessage::MessageType type, int stamp) {
  auto* message = BaseMessage::create();
  message->m_MessageType = type;
  message->m_TimesTamp = stamp;
  return message;
}

class RecorderTest : public msgtest::ScriptChannelTest {
 protected:
  void SetUp() override {
    ScriptChannelTest::SetUp();
    m_center = MessageCenter::create();
    m_recorder = new TimeActionMessage(m_center);
  }
  void TearDown() override {
    delete m_recorder;
    releaseSentMessages();
    m_center->release();
    ScriptChannelTest::TearDown();
  }
  TimeLineMessage* submittedLine(int index) { return dynamic_cast<TimeLineMessage*>(eventMessage(index)); }

  MessageCenter* m_center = nullptr;
  TimeActionMessage* m_recorder = nullptr;
};

}  // namespace

TEST_F(RecorderTest, StartingLines) {
  EXPECT_EQ(m_recorder->getMessage(), nullptr);
  m_recorder->setFrameId(9);
  m_recorder->createNewLine(BaseMessage::NPC_TIMELINE, 5, 7);
  TimeLineMessage* line = m_recorder->getMessage();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_MessageType, BaseMessage::NPC_TIMELINE);
  EXPECT_EQ(line->m_TimesTamp, 5);
  EXPECT_EQ(line->m_MessageSenderID, 7);
  EXPECT_EQ(line->m_BombId, -1);
  EXPECT_EQ(line->m_kind, TimeLineMessage::TL_MOVE);
  EXPECT_EQ(m_recorder->getFrameId(), 0);

  m_recorder->LazyCreateMsg();  // a line exists: nothing
  EXPECT_EQ(m_recorder->getMessage(), line);
  m_recorder->increaseFrameId();
  m_recorder->createMessage();  // the handed-over line is left to its holder
  EXPECT_NE(m_recorder->getMessage(), line);
  EXPECT_EQ(m_recorder->getMessage()->m_MessageType, BaseMessage::TIMELINE);
  EXPECT_EQ(m_recorder->getFrameId(), 0);
  freeLine(line);
  freeLine(m_recorder->getMessage());
  EXPECT_EQ(m_recorder->getMessage(), nullptr);  // the recorder was told
}

TEST_F(RecorderTest, FramesAndPlainEntries) {
  EXPECT_EQ(m_recorder->increaseFrameId(), 1);
  EXPECT_EQ(m_recorder->getFrameId(), 1);
  m_recorder->updateFrame();
  EXPECT_EQ(m_recorder->getFrameId(), 2);

  auto* mine = stamped(BaseMessage::SAY, 40);
  m_recorder->addMsg(mine);  // no line: nothing
  m_recorder->createMessage();
  m_recorder->addMsg(mine);
  m_recorder->addMsg(mine);
  EXPECT_EQ(mine->m_TimesTamp, 40);  // not stamped
  m_recorder->removMsg(nullptr);
  m_recorder->removMsg(mine);  // every entry, the message stays the caller's
  TimeLineMessage* line = m_recorder->getMessage();
  EXPECT_TRUE(line->m_MessageList.empty());
  mine->release();

  BaseMessage* filler = m_recorder->addTakeTimeLine();
  EXPECT_EQ(filler->m_MessageType, BaseMessage::TAKE_TIME_LINE);
  EXPECT_EQ(filler->m_TimesTamp, -1);
  EXPECT_TRUE(line->m_MessageList.empty());
  filler->release();
  freeLine(line);
}

TEST_F(RecorderTest, TrialMovesAreCutBackToTheMark) {
  m_recorder->createMessage();
  TimeLineMessage* line = m_recorder->getMessage();
  m_recorder->addMsg(stamped(BaseMessage::MOVE, 0));
  m_recorder->addMsg(stamped(BaseMessage::MOVE, 4));
  m_recorder->WillDeleteLine();
  m_recorder->DeleteLine();  // nothing added meanwhile
  EXPECT_EQ(line->m_MessageList.size(), 2u);
  EXPECT_EQ(m_recorder->getFrameId(), 5);

  m_recorder->WillDeleteLine();
  auto* trial = stamped(BaseMessage::STOP, 9);
  const unsigned int trialId = trial->getID();
  m_recorder->addMsg(trial);
  m_recorder->addMsg(trial);  // listed twice: destroyed once
  auto* fall = FallMessage::create();
  fall->m_MessageType = BaseMessage::FALL;
  fall->m_TimesTamp = 12;
  fall->m_msg = UpdatePlayerInfoMessage::create();  // the fall's own report goes with it
  m_recorder->addMsg(fall);
  m_recorder->DeleteLine();
  EXPECT_FALSE(BaseMessage::isAlive(trial, trialId));
  EXPECT_EQ(line->m_MessageList.size(), 2u);
  EXPECT_EQ(m_recorder->getFrameId(), 5);

  m_recorder->createMessage();
  m_recorder->WillDeleteLine();
  m_recorder->addMsg(stamped(BaseMessage::STOP, 3));
  m_recorder->DeleteLine();
  EXPECT_EQ(m_recorder->getFrameId(), 0);  // empty line
  freeLine(line);
}

TEST_F(RecorderTest, ALineNeverHandedOverGoesWithItsMessages) {
  m_recorder->die(1);
  m_recorder->stopMove(nullptr);
  TestFighter fighter(2, 0, 0);
  m_recorder->fallDown(&fighter, 3, nullptr);
  m_recorder->createMessage();  // the first line was never handed over: freed (leak check)
  m_recorder->die(4);
  delete m_recorder;  // and so is this one
  m_recorder = nullptr;
}

TEST_F(RecorderTest, SubmittingEmptyAndMissingLines) {
  m_recorder->submit(nullptr);  // no line: an empty TIMELINE line is sent
  ASSERT_EQ(eventCount(), 1);
  TimeLineMessage* first = submittedLine(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_MessageType, BaseMessage::TIMELINE);
  EXPECT_TRUE(first->m_MessageList.empty());

  TestFighter shooter(5, 0, 0);
  m_recorder->createMessage();
  m_recorder->submit(&shooter);  // empty: sent without frame advance or effect query
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"game.message.fromlogic", "game.message.fromlogic"}));
  EXPECT_EQ(m_recorder->getFrameId(), 0);
}

TEST_F(RecorderTest, SubmittingAShot) {
  TestFighter shooter(5, 0, 0);
  run("answers['game.get.playerEffectStatus'] = function(v) askedFor = v.livingId end");
  m_recorder->stopMove(&shooter);
  m_recorder->setFrameId(6);
  m_recorder->makeDamage(8, 100, false, nullptr);
  m_recorder->makeDamage(3, 50, false, nullptr);
  m_recorder->makeDamage(8, 20, true, nullptr);
  m_recorder->npcAttack(9, 5, 10, false);  // not an ATTACK
  LogCapture log;
  m_recorder->submit(&shooter);
  EXPECT_EQ(log.countContaining("Send timeline message to Client"), 1);
  EXPECT_EQ(m_recorder->getFrameId(), 8);
  EXPECT_EQ(eventNames(),
            (std::vector<std::string>{"game.get.playerEffectStatus", "game.message.fromlogic"}));
  EXPECT_EQ(evalNumber("askedFor"), 5);
  EXPECT_EQ(m_recorder->getAttackedIds(), (std::vector<int>{8, 3}));
  TimeLineMessage* line = submittedLine(2);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->m_MessageList.size(), 5u);

  // a closing report after submit still joins the line the scene replays
  m_recorder->updatePlayerInfo(&shooter);
  EXPECT_EQ(line->m_MessageList.size(), 6u);
  EXPECT_EQ(line->m_MessageList.back()->m_MessageType, BaseMessage::UPDATE_PLAYER);

  // the list is kept across turns
  m_recorder->createMessage();
  m_recorder->makeDamage(3, 1, false, nullptr);
  m_recorder->makeDamage(4, 1, false, nullptr);
  m_recorder->submit(nullptr);
  EXPECT_EQ(m_recorder->getAttackedIds(), (std::vector<int>{8, 3, 4}));
}

TEST_F(RecorderTest, HandedLinesOutliveTheirRecorder) {
  auto* recorder = new TimeActionMessage(m_center);
  recorder->die(1);
  recorder->submit(nullptr);
  TimeLineMessage* line = submittedLine(1);
  ASSERT_NE(line, nullptr);
  delete recorder;  // the scene still holds the line
  line->m_MessageType = BaseMessage::AI_TIMELINE;
  // the scene frees it later (TearDown): the line must not call back into the recorder
}

TEST_F(RecorderTest, LineCopiesShareTheirMessages) {
  m_recorder->createNewLine(BaseMessage::AI_TIMELINE, 3, 6);
  m_recorder->die(6);
  m_recorder->die(7);
  TimeLineMessage* copy = m_recorder->getTimeActionLine();
  ASSERT_NE(copy, nullptr);
  TimeLineMessage* line = m_recorder->getMessage();
  EXPECT_NE(copy, line);
  EXPECT_EQ(copy->m_MessageType, BaseMessage::AI_TIMELINE);
  EXPECT_EQ(copy->m_TimesTamp, 3);
  EXPECT_EQ(copy->m_MessageSenderID, 6);
  EXPECT_EQ(copy->m_MessageList, line->m_MessageList);

  BaseMessage* second = copy->m_MessageList.back();
  copy->m_MessageList.pop_back();
  copy->m_MessageSenderID = 8;
  m_recorder->setTimeActionLine(copy);
  EXPECT_EQ(line->m_MessageSenderID, 8);
  ASSERT_EQ(line->m_MessageList.size(), 1u);
  copy->release();  // a copy frees its list only
  EXPECT_EQ(second->m_MessageType, BaseMessage::DEATH);
  second->release();
  freeLine(line);
  EXPECT_EQ(m_recorder->getMessage(), nullptr);
  EXPECT_EQ(m_recorder->getTimeActionLine(), nullptr);  // needs a line
}

TEST_F(RecorderTest, MessagesDestroyedByTheScriptsAreNotDestroyedAgain) {
  m_recorder->createMessage();
  auto* token = TokenMessage::create();
  token->m_MessageType = BaseMessage::TOKEN_PASS;
  m_recorder->addMsg(token);
  m_recorder->WillDeleteLine();
  auto* trial = TokenMessage::create();
  auto* fall = FallMessage::create();
  fall->m_MessageType = BaseMessage::FALL;
  auto* report = UpdatePlayerInfoMessage::create();
  fall->m_msg = report;
  m_recorder->addMsg(trial);
  m_recorder->addMsg(fall);
  // the scripts send one back through the center and delete the fall's report themselves
  m_center->sendMessageFromClient(trial);
  run("events = {}");
  report->release();
  m_recorder->DeleteLine();  // a second delete of either would fail (ASan)
  ASSERT_EQ(m_recorder->getMessage()->m_MessageList.size(), 1u);
  m_center->sendMessageFromClient(token);
  run("events = {}");
  delete m_recorder;  // the line was never handed over: it goes, the token is not deleted again
  m_recorder = nullptr;
}

TEST_F(RecorderTest, ALineListedInItselfIsNotItsOwnMessage) {
  m_recorder->createMessage();
  TimeLineMessage* line = m_recorder->getMessage();
  m_recorder->WillDeleteLine();
  m_recorder->addMsg(line);  // a script mistake
  m_recorder->die(2);
  m_recorder->DeleteLine();
  ASSERT_EQ(m_recorder->getMessage(), line);  // still there
  EXPECT_TRUE(line->m_MessageList.empty());
  freeLine(line);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "MessageTestSupport.h"

using namespace zef::logic;
using namespace zef::logic::message;
using msgtest::freeLine;

namespace {

// A line entry: type code (C create, M move, F fall, S stop, T filler), stamp, and for moves
// and falls the facing / y, keep time, sender and bomb id.
struct Entry {
  char kind;
  int stamp;
  float value = 0;  // facing (moves) or y (falls)
  float keep = 0;
  int sender = 1;
  int bomb = -1;
};

BaseMessage* make(const Entry& e) {
  BaseMessage* message = nullptr;
  switch (e.kind) {
    case 'C': {
      auto* bomb = BombInfoMessage::create();
      bomb->m_MessageType = BaseMessage::BOMB_CREATE;
      message = bomb;
      break;
    }
    case 'M': {
      auto* move = MoveMessage::create();
      move->m_MessageType = BaseMessage::MOVE;
      move->m_IsRight = e.value != 0;
      message = move;
      break;
    }
    case 'F': {
      auto* fall = FallMessage::create();
      fall->m_MessageType = BaseMessage::FALL;
      fall->m_NewPoint = engine::Point(0, e.value);
      fall->m_keepTime = e.keep;
      message = fall;
      break;
    }
    case 'B': {
      auto* move = BombPointMessage::create();
      move->m_MessageType = BaseMessage::BOMB_MOVE;
      message = move;
      break;
    }
    default:
      message = BaseMessage::create();
      message->m_MessageType = BaseMessage::STOP;
  }
  message->m_TimesTamp = e.stamp;
  message->m_MessageSenderID = e.sender;
  message->m_BombId = e.bomb;
  return message;
}

char kindOf(const BaseMessage* message) {
  switch (message->m_MessageType) {
    case BaseMessage::BOMB_CREATE: return 'C';
    case BaseMessage::MOVE: return 'M';
    case BaseMessage::FALL: return 'F';
    case BaseMessage::BOMB_MOVE: return 'B';
    case BaseMessage::TAKE_TIME_LINE: return 'T';
    default: return 'S';
  }
}

// "C0 B1 T13 ..." of a line.
std::string describe(const TimeLineMessage* line) {
  std::string text;
  for (const BaseMessage* message : line->m_MessageList) {
    if (!text.empty()) text += ' ';
    text += kindOf(message) + std::to_string(message->m_TimesTamp);
  }
  return text;
}

// A shell group: a BOMB_CREATE at `from`, then one BOMB_MOVE per frame up to `to`.
std::vector<Entry> shell(int from, int to) {
  std::vector<Entry> entries{{'C', from}};
  for (int s = from + 1; s <= to; ++s) entries.push_back({'B', s});
  return entries;
}

std::vector<Entry> concat(std::initializer_list<std::vector<Entry>> parts) {
  std::vector<Entry> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class MergeTest : public ::testing::Test {
 protected:
  TimeLineMessage* record(const std::vector<Entry>& entries) {
    m_recorder.createMessage();
    for (const Entry& e : entries) m_recorder.addMsg(make(e));
    return m_recorder.getMessage();
  }
  void TearDown() override { freeLine(m_recorder.getMessage()); }

  TimeActionMessage m_recorder{nullptr};
};

}  // namespace

TEST_F(MergeTest, FallPiecesOfOneFrameBecomeOne) {
  struct Case {
    const char* name;
    std::vector<Entry> line;
    std::string expected;
    std::vector<std::pair<float, float>> falls;  // y and keep time of the falls left, in order
  } cases[] = {
      {"same frame, lower piece stays", {{'S', 0}, {'F', 4, 100, 5}, {'F', 4, 80, 3}}, "S0 F4", {{80, 8}}},
      {"same frame, first piece lower", {{'S', 0}, {'F', 4, 70, 5}, {'F', 4, 80, 3}}, "S0 F4", {{70, 8}}},
      {"equal heights keep the first", {{'S', 0}, {'F', 4, 80, 5, 1, 7}, {'F', 4, 80, 3}}, "S0 F4", {{80, 8}}},
      {"another living's piece stays", {{'S', 0}, {'F', 4, 100, 5}, {'F', 4, 80, 3, 2}}, "S0 F4 F4",
       {{100, 5}, {80, 3}}},
      {"the run ends at another stamp", {{'S', 0}, {'F', 4, 100, 5}, {'S', 5}, {'F', 4, 80, 3}},
       "S0 F4 S5 F4", {{100, 5}, {80, 3}}},
      {"a fall at the head stops the pass", {{'F', 4, 100, 5}, {'F', 4, 80, 3}, {'F', 9, 60, 1}, {'F', 9, 50, 1}},
       "F4 F4 F9 F9", {{100, 5}, {80, 3}, {60, 1}, {50, 1}}},
      {"later shell falls landing lower swap", {{'S', 0}, {'F', 2, 50, 4, 1, 0}, {'F', 8, 90, 6, 1, 1}},
       "S0 F2 F8", {{90, 6}, {50, 4}}},
      {"no swap without bomb ids", {{'S', 0}, {'F', 2, 50, 4}, {'F', 8, 90, 6}}, "S0 F2 F8", {{50, 4}, {90, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeLineMessage* line = record(c.line);
    m_recorder.MergeTheFallDownMsg();
    EXPECT_EQ(describe(line), c.expected);
    std::vector<std::pair<float, float>> falls;
    for (BaseMessage* message : line->m_MessageList) {
      if (auto* fall = dynamic_cast<FallMessage*>(message)) falls.push_back({fall->m_NewPoint.y, fall->m_keepTime});
    }
    EXPECT_EQ(falls, c.falls);
    freeLine(line);
  }
}

// The player-info report of a fall piece that the merge removes is freed with it; the kept
// piece's report stays.
TEST_F(MergeTest, RemovedFallPieceTakesItsPlayerInfoWithIt) {
  auto* removedFall = dynamic_cast<FallMessage*>(make({'F', 4, 100, 5}));
  auto* keptFall = dynamic_cast<FallMessage*>(make({'F', 4, 80, 3}));
  BaseMessage* removedInfo = UpdatePlayerInfoMessage::create();
  BaseMessage* keptInfo = UpdatePlayerInfoMessage::create();
  removedFall->m_msg = removedInfo;
  keptFall->m_msg = keptInfo;
  const unsigned int removedId = removedInfo->getID();
  const unsigned int keptId = keptInfo->getID();
  m_recorder.createMessage();
  m_recorder.addMsg(make({'S', 0}));
  m_recorder.addMsg(removedFall);
  m_recorder.addMsg(keptFall);
  m_recorder.MergeTheFallDownMsg();
  TimeLineMessage* line = m_recorder.getMessage();
  EXPECT_EQ(describe(line), "S0 F4");
  EXPECT_FALSE(BaseMessage::isAlive(removedInfo, removedId)) << "freed (and no leak under ASan)";
  EXPECT_TRUE(BaseMessage::isAlive(keptInfo, keptId));
  EXPECT_EQ(dynamic_cast<FallMessage*>(line->m_MessageList.back())->m_msg, keptInfo);
}

TEST_F(MergeTest, ConsecutiveMovesAreThinned) {
  struct Case {
    std::vector<Entry> line;
    std::vector<int> senders;  // the moves left, by sender
  } cases[] = {
      {{{'M', 0, 1, 0, 1}, {'M', 1, 1, 0, 2}, {'M', 2, 1, 0, 3}}, {2, 3}},
      {{{'M', 0, 1, 0, 1}, {'M', 1, 1, 0, 2}, {'M', 2, 1, 0, 3}, {'M', 3, 1, 0, 4}}, {2, 4}},
      {{{'M', 0, 1, 0, 1}, {'M', 1, 0, 0, 2}, {'M', 2, 0, 0, 3}}, {1, 2, 3}},  // facing changes
      {{{'M', 0, 1, 0, 1}, {'S', 1, 0, 0, 9}, {'M', 2, 1, 0, 3}, {'M', 3, 1, 0, 4}}, {1, 9, 4}},
      {{{'M', 0, 1, 0, 1}}, {1}},
  };
  for (const Case& c : cases) {
    TimeLineMessage* line = record(c.line);
    m_recorder.MergeTheMoveMsg();
    std::vector<int> senders;
    for (BaseMessage* message : line->m_MessageList) senders.push_back(message->m_MessageSenderID);
    EXPECT_EQ(senders, c.senders);
    freeLine(line);
  }
}

TEST_F(MergeTest, ShellGroupsAreRetimed) {
  using Pass = void (TimeActionMessage::*)();
  struct Case {
    const char* name;
    Pass pass;
    std::vector<Entry> line;
    std::string expected;
  } cases[] = {
      // groups of 7 and 5 entries: the second group moves back by 3.5 frames, truncated
      {"bursts", &TimeActionMessage::MergeBombBursts,
       concat({shell(0, 6), {{'C', 2}, {'B', 10}, {'B', 11}, {'B', 12}, {'B', 13}}}),
       "C-1 C0 B1 B2 B3 B4 B5 B6 B6 B7 B8 B9"},
      {"bursts, three groups", &TimeActionMessage::MergeBombBursts,
       concat({shell(0, 1), shell(2, 3), shell(4, 5)}), "C0 B1 C1 B2 C2 B3"},
      {"triadic: every group restarts at 0", &TimeActionMessage::MergeBombTriadic,
       concat({{{'S', 0}}, shell(3, 5), shell(10, 11)}), "S0 C0 C0 B1 B1 B2"},
      {"bursts and triadic: a volley of three side by side, then the next",
       &TimeActionMessage::MergeBombBurstsAndTriadic,
       concat({{{'S', 0}}, shell(0, 2), shell(0, 1), shell(0, 2), shell(0, 1)}),
       "S0 C2 C2 C2 B3 B3 B3 B4 B4 C5 B6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimeLineMessage* line = record(c.line);
    (m_recorder.*c.pass)();
    EXPECT_EQ(describe(line), c.expected);
    freeLine(line);
  }
}

TEST_F(MergeTest, RepeatedShotsArePacedWithFillers) {
  // two shells of 12 frames each, one after the other
  TimeLineMessage* line = record(concat({shell(0, 11), shell(12, 23)}));
  m_recorder.MergeBombBurstsWithFrame();
  std::string expected = "C0";
  for (int s = 1; s <= 11; ++s) expected += " B" + std::to_string(s);
  for (int s = 13; s <= 20; ++s) expected += " T" + std::to_string(s);
  expected += " C30";
  for (int s = 31; s <= 41; ++s) expected += " B" + std::to_string(s);
  EXPECT_EQ(describe(line), expected);
  EXPECT_EQ(m_recorder.getFrameId(), 20);
  freeLine(line);

  // three shells: the third starts 10 frames after the second
  line = record(concat({shell(0, 11), shell(12, 23), shell(24, 35)}));
  m_recorder.MergeBombBurstsWithFrame();
  std::vector<int> starts;
  for (BaseMessage* message : line->m_MessageList) {
    if (message->m_MessageType == BaseMessage::BOMB_CREATE) starts.push_back(message->m_TimesTamp);
  }
  EXPECT_EQ(starts, (std::vector<int>{0, 30, 40}));
  freeLine(line);

  // a short second shell gets fillers up to 10 frames
  line = record(concat({shell(0, 1), shell(2, 3), shell(4, 5)}));
  LogCapture log;
  m_recorder.MergeBombBurstsWithFrame();
  EXPECT_EQ(describe(line),
            "C0 B1 T3 T4 T5 T6 T7 T8 T9 T10 T11 T12 T13 T14 T15 T16 T17 T18 T19 T20 "
            "C30 B31 T33 T34 T35 T36 T37 T38 T39 T40 C40 B41");
  freeLine(line);
}

TEST_F(MergeTest, RepeatedShotsLogTheirFalls) {
  TimeLineMessage* line = record(concat({shell(0, 2), {{'F', 2, 80, 1, 4, 6}}, shell(3, 4)}));
  LogCapture log;
  m_recorder.MergeBombBurstsWithFrame();
  EXPECT_TRUE(log.hasLine(" merge bomb bursts with frame bombId = 6,frame = 2,newpoint = 0.000000,80.000000"));
  EXPECT_EQ(log.countContaining("merge bomb bursts with frame"), 1);
  freeLine(line);
}

TEST_F(MergeTest, RepeatedThreeWayShotsStartEveryTwentyFrames) {
  // one entry before the shells (k = 1), six groups of two entries
  TimeLineMessage* line = record(
      concat({{{'S', 0}}, shell(0, 1), shell(0, 1), shell(0, 1), shell(0, 1), shell(0, 1), shell(0, 1)}));
  m_recorder.MergeBombBurstsAndTriadicWithFrame();
  std::string expected = "S0 C2 C2 C2 B3 B3 B3";
  for (int s = 4; s <= 22; ++s) expected += " T" + std::to_string(s);
  expected += " C22 C22 C22 B23 B23 B23";
  EXPECT_EQ(describe(line), expected);
  freeLine(line);
}

TEST_F(MergeTest, PassesNeedALine) {
  TimeActionMessage bare(nullptr);
  bare.MergeTheFallDownMsg();
  bare.MergeTheMoveMsg();
  bare.MergeBombBursts();
  bare.MergeBombTriadic();
  bare.MergeBombBurstsAndTriadic();
  bare.MergeBombBurstsWithFrame();
  bare.MergeBombBurstsAndTriadicWithFrame();
  bare.WillDeleteLine();
  bare.DeleteLine();
  EXPECT_EQ(bare.getMessage(), nullptr);
}

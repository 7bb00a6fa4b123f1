// The merge passes of the timeline recorder: they re-time the current line so that the shells
// of one shot play one after another or side by side, and thin out falls and moves.

#include <iterator>
#include <list>
#include <vector>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

using message::BaseMessage;
using message::FallMessage;
using message::MoveMessage;
using MessageList = std::list<BaseMessage*>;

namespace {

bool isBombCreate(const BaseMessage* message) {
  return message != nullptr && message->m_MessageType == BaseMessage::BOMB_CREATE;
}

FallMessage* asFall(BaseMessage* message) {
  if (message == nullptr || message->m_MessageType != BaseMessage::FALL) return nullptr;
  return dynamic_cast<FallMessage*>(message);
}

MoveMessage* asMove(BaseMessage* message) {
  if (message == nullptr || message->m_MessageType != BaseMessage::MOVE) return nullptr;
  return dynamic_cast<MoveMessage*>(message);
}

void sortLine(MessageList& list) {
  // std::list::sort is stable: equal stamps keep their recorded order
  list.sort([](const BaseMessage* a, const BaseMessage* b) { return MessageCmp(a, b); });
}

// The start of every shell group (a BOMB_CREATE entry), in line order.
std::vector<MessageList::iterator> groupStarts(MessageList& list) {
  std::vector<MessageList::iterator> starts;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (isBombCreate(*it)) starts.push_back(it);
  }
  return starts;
}

void logAssert(const char* text) {
  engine::log("Assert failed: %s", text);
  engine::assertFailed(__func__, text);
}

}  // namespace

void TimeActionMessage::MergeTheFallDownMsg() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  std::vector<BaseMessage*> removed;
  for (auto p = list.begin(); p != list.end() && *p != nullptr; ++p) {
    FallMessage* fall = asFall(*p);
    if (fall == nullptr) continue;
    if (p == list.begin()) break;
    const int stamp = fall->m_TimesTamp;
    const int sender = fall->m_MessageSenderID;
    // pieces of the same fall at the same frame
    for (auto q = std::next(p); q != list.end() && *q != nullptr && (*q)->m_TimesTamp == stamp;) {
      FallMessage* piece = asFall(*q);
      if (piece == nullptr || piece->m_MessageSenderID != sender) {
        ++q;
        continue;
      }
      FallMessage* kept = asFall(*p);
      FallMessage* other = piece;
      if (piece->m_NewPoint.y < kept->m_NewPoint.y) std::swap(kept, other);
      kept->m_keepTime += other->m_keepTime;
      *p = kept;
      removed.push_back(other);
      q = list.erase(q);
    }
    // later pieces of a shell's fall that land lower swap places with this one
    fall = asFall(*p);
    for (auto r = std::next(p); r != list.end(); ++r) {
      FallMessage* later = asFall(*r);
      if (later == nullptr || later->m_MessageSenderID != sender) continue;
      if (fall->m_NewPoint.y < later->m_NewPoint.y && fall->m_BombId != -1 && later->m_BombId != -1) {
        std::swap(fall->m_NewPoint, later->m_NewPoint);
        std::swap(fall->m_Angle, later->m_Angle);
        std::swap(fall->m_keepTime, later->m_keepTime);
      }
    }
  }
  destroyRemoved(removed);
}

void TimeActionMessage::MergeTheMoveMsg() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  std::vector<BaseMessage*> removed;
  auto it = list.begin();
  while (it != list.end()) {
    MoveMessage* move = asMove(*it);
    if (move == nullptr) {
      ++it;
      continue;
    }
    auto next = std::next(it);
    if (next == list.end()) break;
    MoveMessage* following = asMove(*next);
    if (following != nullptr && following->m_IsRight == move->m_IsRight) {
      removed.push_back(move);
      list.erase(it);
    }
    it = std::next(next);
  }
  destroyRemoved(removed);
}

void TimeActionMessage::MergeBombBursts() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  std::vector<MessageList::iterator> starts = groupStarts(list);
  for (size_t g = 0; g + 1 < starts.size(); ++g) {
    const double shift = static_cast<double>(std::distance(starts[g], starts[g + 1])) * 0.5;
    for (auto it = starts[g + 1]; it != list.end(); ++it) {
      (*it)->m_TimesTamp = static_cast<int>(static_cast<double>((*it)->m_TimesTamp) - shift);
    }
  }
  sortLine(list);
}

void TimeActionMessage::MergeBombTriadic() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  for (auto start = list.begin(); start != list.end(); ++start) {
    if (start == list.begin() || !isBombCreate(*start)) continue;
    const int stamp = (*start)->m_TimesTamp;
    for (auto it = start; it != list.end(); ++it) (*it)->m_TimesTamp -= stamp;
  }
  sortLine(list);
}

void TimeActionMessage::MergeBombBurstsAndTriadic() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  std::vector<MessageList::iterator> starts = groupStarts(list);
  if (!starts.empty()) {
    const int k = static_cast<int>(std::distance(list.begin(), starts[0]));
    int top = k + 1;
    int previousStart = top;
    for (size_t g = 0; g < starts.size(); ++g) {
      const int start = (g % 3 == 0) ? top : previousStart;
      auto end = g + 1 < starts.size() ? starts[g + 1] : list.end();
      int stamp = start;
      for (auto it = starts[g]; it != end; ++it) (*it)->m_TimesTamp = stamp++;
      top = std::max(top, stamp);
      previousStart = start;
    }
  }
  sortLine(list);
}

void TimeActionMessage::MergeBombBurstsWithFrame() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  for (BaseMessage* message : list) {
    if (FallMessage* fall = asFall(message)) {
      engine::log(" merge bomb bursts with frame bombId = %d,frame = %d,newpoint = %f,%f",
                  fall->m_BombId, fall->m_TimesTamp, fall->m_NewPoint.x, fall->m_NewPoint.y);
    }
  }
  std::vector<MessageList::iterator> starts = groupStarts(list);
  for (size_t g = 0; g + 1 < starts.size(); ++g) {
    auto groupStart = starts[g];
    auto next = starts[g + 1];
    int frames = 1;
    for (auto it = std::next(groupStart); it != next; ++it) {
      if ((*it)->m_TimesTamp != (*std::prev(it))->m_TimesTamp) ++frames;
    }
    const int target = g == 0 ? 20 : 10;
    const int shift = (g == 0 ? 30 : 10) - frames;
    const int nextStamp = (*next)->m_TimesTamp;
    m_frame = nextStamp;
    for (int i = frames; i < target; ++i) {
      BaseMessage* filler = addTakeTimeLine();
      filler->m_TimesTamp = ++m_frame;
      list.insert(next, filler);
    }
    for (auto it = next; it != list.end(); ++it) (*it)->m_TimesTamp += shift;
  }
  sortLine(list);
}

void TimeActionMessage::MergeBombBurstsAndTriadicWithFrame() {
  if (m_line == nullptr) return;
  MessageList& list = m_line->m_MessageList;
  std::vector<MessageList::iterator> starts = groupStarts(list);
  if (!starts.empty()) {
    const int k = static_cast<int>(std::distance(list.begin(), starts[0]));
    for (size_t g = 0; g < starts.size(); ++g) {
      const int volley = static_cast<int>(g / 3);
      int stamp = k + 1 + (20 * 3 * volley) / 3;
      auto end = g + 1 < starts.size() ? starts[g + 1] : list.end();
      for (auto it = starts[g]; it != end; ++it) (*it)->m_TimesTamp = stamp++;
    }
  }
  sortLine(list);

  // fill the empty frames before each volley
  auto it = list.begin();
  while (it != list.end()) {
    if (!isBombCreate(*it)) {
      ++it;
      continue;
    }
    for (int skip = 0; skip < 3 && it != list.end(); ++skip) ++it;
    if (it == list.end()) break;
    auto next = it;
    while (next != list.end() && !isBombCreate(*next)) ++next;
    if (next == list.end()) break;
    const int startFrame = next == list.begin() ? -1 : (*std::prev(next))->m_TimesTamp;
    const int endFrame = (*next)->m_TimesTamp;
    if (startFrame < 0 || startFrame > endFrame) logAssert("startFrame>=0&&startFrame<=endFrame");
    for (int stamp = startFrame + 1; stamp <= endFrame; ++stamp) {
      BaseMessage* filler = addTakeTimeLine();
      filler->m_TimesTamp = stamp;
      list.insert(next, filler);
    }
    it = next;
  }
}

}  // namespace logic
}  // namespace zef

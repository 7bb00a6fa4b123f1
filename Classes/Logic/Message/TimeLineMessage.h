#pragma once

#include <list>

#include "Classes/Logic/Message/BaseMessage.h"

namespace zef {
namespace logic {

class TimeActionMessage;

namespace message {

class TimeLineMessage;

// Told when a line it records into is destroyed (the timeline recorder).
class LineRecorder {
 public:
  virtual void lineDestroyed(TimeLineMessage* line) = 0;

 protected:
  ~LineRecorder() = default;
};

// A recorded turn: a header message (type TIMELINE, or the type its line was started with) and
// the messages of the turn in time-stamp order. The line only points to its messages:
// destroying it frees the list, never the listed messages.
class TimeLineMessage : public BaseMessage {
 public:
  enum TimeLineKind : unsigned int { TL_MOVE = 0, TL_BOMB = 1 };

  TimeLineMessage() = default;
  ~TimeLineMessage() override;

  static TimeLineMessage* create() { return new TimeLineMessage(); }

  // Appends the message as it is (no stamp, no sorting). A null message is refused.
  void add(BaseMessage* message);
  // Unlinks every entry holding the message; the message stays alive.
  void remove(BaseMessage* message);

  TimeLineKind m_kind = TL_MOVE;
  std::list<BaseMessage*> m_MessageList;

 private:
  friend class zef::logic::TimeActionMessage;
  // The recorder whose current line this is; told when the line is destroyed.
  LineRecorder* m_recorder = nullptr;
};

}  // namespace message
}  // namespace logic
}  // namespace zef

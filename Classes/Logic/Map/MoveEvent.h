#pragma once

namespace zef {
namespace logic {
namespace event {

// Receiver of the result of a terrain walk or fall (see Map::move). Fighters, the blowfly and the
// aim solver derive from it; a plain MoveEvent made by the scripts forwards to its script
// function.
class MoveEvent {
 public:
  MoveEvent() = default;

  // Calls the script function with {event = "move", x, y, angle, moveStep}, also when no
  // function is set (handler 0).
  virtual void livingMove(int x, int y, float angle, int moveStep);
  // Calls the script function with {event = "fallDown", x, y, angle}; nothing without one.
  virtual void fallDown(int x, int y, float angle, int fallCount);
  virtual ~MoveEvent();

  void setScriptHander(int handler) { m_scriptHandler = handler; }
  int getScriptHander() const { return m_scriptHandler; }

 private:
  int m_scriptHandler = 0;
};

}  // namespace event
}  // namespace logic
}  // namespace zef

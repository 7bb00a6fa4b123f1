#pragma once

#include <vector>

namespace zef {
namespace logic {

class Map;

namespace event {

// Receiver of the result of a terrain walk or fall (see Map::move). Fighters, the blowfly and the
// aim solver derive from it; a plain MoveEvent made by the scripts forwards to its script
// function.
//
// A map and the receiver it names unlink when either goes: a destroyed receiver is never called
// through a map.
class MoveEvent {
 public:
  MoveEvent() = default;
  // Copies the script function (under a handler id of its own), not the maps that name the
  // original.
  MoveEvent(const MoveEvent& other);
  MoveEvent& operator=(const MoveEvent& other);

  // Calls the script function with {event = "move", x, y, angle, moveStep}, also when no
  // function is set (handler 0).
  virtual void livingMove(int x, int y, float angle, int moveStep);
  // Calls the script function with {event = "fallDown", x, y, angle}; nothing without one.
  virtual void fallDown(int x, int y, float angle, int fallCount);
  virtual ~MoveEvent();

  // The receiver owns the handler id: a new one releases the one it replaces, and the
  // receiver releases its own when it goes.
  void setScriptHander(int handler);
  int getScriptHander() const { return m_scriptHandler; }

 private:
  friend class zef::logic::Map;

  int m_scriptHandler = 0;
  std::vector<Map*> m_maps;  // the maps whose receiver this is
};

}  // namespace event
}  // namespace logic
}  // namespace zef

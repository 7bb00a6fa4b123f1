#pragma once

#include <vector>

namespace zef {

class BombInfo;
class BombObject;
class Living;

namespace logic {

namespace message {
class BaseMessage;
class BombInfoMessage;
class FallMessage;
}  // namespace message

// What fighters, shells and monsters report, one operation per kind of event. Implemented by
// the immediate sender (ActionMessage) and the timeline recorder (TimeActionMessage).
class IAction {
 public:
  virtual ~IAction() = default;

  virtual void addBoold(int livingId, int value) = 0;
  virtual void makeDamage(int livingId, int value, bool critical, BombObject* shell) = 0;
  virtual void createBomb(BombInfo* kind, BombObject* shell, float angle) = 0;
  virtual void bombMove(BombObject* shell) = 0;
  virtual message::BombInfoMessage* bombBomb(BombObject* shell) = 0;
  virtual void bombOutSide(BombObject* shell) = 0;
  virtual void fallDown(Living* living, int value, BombObject* shell) = 0;
  virtual void die(int livingId) = 0;
  virtual void livingMove(Living* living) = 0;
  virtual void sendMsg(message::BaseMessage* message) = 0;
  virtual void turnBegin(int livingId, bool control) = 0;
  virtual void stopMove(Living* living) = 0;
  virtual void gameOverMsg(message::BaseMessage* message) = 0;
  virtual void updatePlayerInfo(Living* living) = 0;
  // list: the props that cannot be used (may be null).
  virtual void UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) {
    (void)living;
    (void)propId;
    (void)list;
  }
  virtual message::FallMessage* fallDownAndGameOver(Living* living, int value) {
    (void)living;
    (void)value;
    return nullptr;
  }
};

}  // namespace logic
}  // namespace zef

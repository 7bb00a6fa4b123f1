#include "Classes/Logic/Message/ActionMessage.h"

#include "Classes/Logic/Living.h"
#include "Classes/Logic/Message/MessageBuilders.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/MissingSubject.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Monster.h"
#include "Classes/Logic/PhysicsObject/BombObject.h"
#include "engine/log/Log.h"

namespace zef {
namespace logic {

using message::BaseMessage;

namespace {
// Holds a message center across a script call that may let it go (null: nothing).
class CenterHold {
 public:
  explicit CenterHold(MessageCenter* center) : m_center(center) { ENGINE_SAFE_RETAIN(m_center); }
  ~CenterHold() { ENGINE_SAFE_RELEASE(m_center); }
  CenterHold(const CenterHold&) = delete;
  CenterHold& operator=(const CenterHold&) = delete;

 private:
  MessageCenter* m_center;
};
}  // namespace

ActionMessage::ActionMessage(MessageCenter* center) : m_center(center) {}

ActionMessage::~ActionMessage() = default;

void ActionMessage::send(BaseMessage* message) {
  if (m_center == nullptr) {
    // nobody to hand it to: it would be lost
    engine::log("ActionMessage: no message center, message of type %u dropped",
                static_cast<unsigned int>(message->m_MessageType));
    message->release();
    return;
  }
  m_center->msgToClinet(message);
}

bool ActionMessage::goneDuringQuery(const std::weak_ptr<const bool>& life, BaseMessage* message,
                                    const char* operation) {
  if (!life.expired()) return false;
  engine::log("%s: the scripts deleted the sender during \"game.updateLivingDicInfo\"; the "
              "message is dropped",
              operation);
  message->release();
  return true;
}

void ActionMessage::die(int livingId) {
  send(newSenderMessage(BaseMessage::DEATH, livingId));
}

void ActionMessage::addBoold(int livingId, int value) {
  send(newValueMessage(BaseMessage::ADD_BLOOD, livingId, value));
}

void ActionMessage::turnBegin(int livingId, bool control) {
  auto* message = new message::TokenMessage();
  message->m_MessageType = BaseMessage::TOKEN_PASS;
  message->m_MessageSenderID = livingId;
  message->m_IsPass = false;
  message->m_isControl = control;
  message->m_isNpc = false;
  send(message);
}

void ActionMessage::stopMove(Living* living) {
  if (missingSubject(living, "ActionMessage::stopMove", "living")) return;
  send(newSenderMessage(
      living->getKind() == Living::Enemy_Npc ? BaseMessage::NPC_STOP : BaseMessage::STOP,
      living->getId()));
}

void ActionMessage::livingMove(Living* living) {
  if (missingSubject(living, "ActionMessage::livingMove", "living")) return;
  auto* monster = dynamic_cast<Monster*>(living);
  if (living->getKind() == Living::Enemy_Npc && monster != nullptr) {
    send(newNpcMoveMessage(monster));
    return;
  }
  send(newMoveMessage(living));
}

void ActionMessage::makeDamage(int livingId, int value, bool critical, BombObject* shell) {
  send(newDamageMessage(BaseMessage::ATTACK, livingId, value, critical, shell));
}

void ActionMessage::fallDown(Living* living, int value, BombObject* shell) {
  (void)shell;
  if (missingSubject(living, "ActionMessage::fallDown", "living")) return;
  const std::weak_ptr<const bool> life = m_life;
  const CenterHold hold(m_center);
  // nothing of this sender is touched before the check: the query may have deleted it
  message::FallMessage* fall = newFighterFallMessage(living, value);
  if (goneDuringQuery(life, fall, "ActionMessage::fallDown")) return;
  send(fall);
}

void ActionMessage::updatePlayerInfo(Living* living) {
  if (missingSubject(living, "ActionMessage::updatePlayerInfo", "living")) return;
  const std::weak_ptr<const bool> life = m_life;
  const CenterHold hold(m_center);
  message::UpdatePlayerInfoMessage* info = living->getPlayerInfo();
  if (goneDuringQuery(life, info, "ActionMessage::updatePlayerInfo")) return;
  send(info);
}

void ActionMessage::UsePropsStatusMsg(Living* living, int propId, std::vector<int>* list) {
  if (missingSubject(living, "ActionMessage::UsePropsStatusMsg", "living")) return;
  send(newUsePropsStatusMessage(living, propId, list));
}

message::FallMessage* ActionMessage::fallDownAndGameOver(Living* living, int value) {
  if (missingSubject(living, "ActionMessage::fallDownAndGameOver", "living")) return nullptr;
  if (living->m_isLiving) {
    engine::log("Assert failed: %s", "p->m_isLiving = false");
    engine::assertFailed(__func__, "p->m_isLiving = false");
  }
  // the fall of fallDown at angle 0 and without the player info
  return newFallMessage(BaseMessage::FALL, living, 0.0f, !living->m_isLiving, value);
}

void ActionMessage::addNPC(Monster* monster) {
  if (missingSubject(monster, "ActionMessage::addNPC", "monster")) return;
  send(newCreateNpcMessage(monster));
}

void ActionMessage::copyOver(bool win) {
  send(newPveGameOverMessage(win));
}

void ActionMessage::showCopyInfo(engine::Array* win, engine::Array* lose) {
  auto* message = new message::UpdateCopyInfo();
  message->m_MessageType = BaseMessage::UPDATE_COPY_INFO;
  message->m_MessageSenderID = 0;
  message->m_arrWinContent = win;
  message->m_arrLoseContent = lose;
  send(message);
}

void ActionMessage::updateCopyInfo(engine::Array* list) {
  auto* message = new message::UpdateCopyInfo();
  message->m_MessageType = BaseMessage::UPDATE_COPY_INFO;
  message->m_arrUpdateContents = list;
  send(message);
}

void ActionMessage::sendMsg(BaseMessage* message) {
  if (m_center != nullptr) m_center->msgToClinet(message);
}

void ActionMessage::gameOverMsg(BaseMessage* message) {
  if (m_center != nullptr) m_center->msgToClinet(message);
}

void ActionMessage::createBomb(BombInfo*, BombObject*, float) {}
void ActionMessage::bombMove(BombObject*) {}
message::BombInfoMessage* ActionMessage::bombBomb(BombObject*) { return nullptr; }
void ActionMessage::bombOutSide(BombObject*) {}
void ActionMessage::npcMove() {}
void ActionMessage::npcSay() {}
void ActionMessage::npcAttack() {}

}  // namespace logic
}  // namespace zef

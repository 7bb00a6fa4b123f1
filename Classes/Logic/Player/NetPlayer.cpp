/*
 * Turns the walks and falls reported for a remote fighter into messages and plays them back
 * through the game's current action. livingMove and fallDown change the fighter's own position at
 * once and append a message to m_MoveQuene; PlayerStartMove then adds a STOP message and starts
 * the timer, and ScheduleMove sends one message per tick until the queue is empty. m_isRun keeps a
 * second replay from starting meanwhile. A fall that happens while the game records a timeline
 * goes to the recorder and skips the queue.
 */
#include "Classes/Logic/Player/NetPlayer.h"

#include <algorithm>

#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Message/MoveMessages.h"
#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/events/NotificationCenter.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace zef {

using logic::message::BaseMessage;

NetPlayer::QueneMoveMessage* NetPlayer::QueneMoveMessage::create(BaseMessage* message) {
  auto* entry = new QueneMoveMessage();
  entry->m_message = message;
  // Once added, the queue holds the entry's lasting reference. Removing the entry therefore frees
  // it but leaves the message alive for whoever took the pointer.
  entry->autorelease();
  return entry;
}

NetPlayer::NetPlayer() : m_MoveQuene(new engine::Array()) {
  init();
  onEnter();
}

NetPlayer::~NetPlayer() {
  unscheduleAllSelectors();
  // a queue another holder still keeps (one written from a script) keeps its messages
  if (m_MoveQuene->retainCount() == 1) {
    for (unsigned int i = 0; i < m_MoveQuene->count(); ++i) {
      auto* entry = dynamic_cast<QueneMoveMessage*>(m_MoveQuene->objectAtIndex(i));
      BaseMessage* message = entry != nullptr ? entry->getMessage() : nullptr;
      // The player info of a fall is reached through its message, so it has to be released before
      // the message is.
      if (auto* fall = dynamic_cast<logic::message::FallMessage*>(message)) {
        if (fall->m_msg != nullptr) fall->m_msg->release();
      }
      if (message != nullptr) message->release();
    }
  }
  m_MoveQuene->release();
}

void NetPlayer::setMoveQueue(engine::Array* queue) {
  if (queue == m_MoveQuene) return;
  // An empty array stands in for null because the other methods use m_MoveQuene without testing
  // it.
  if (queue == nullptr) {
    queue = new engine::Array();
  } else {
    queue->retain();
  }
  m_MoveQuene->release();
  m_MoveQuene = queue;
}

NetPlayer* NetPlayer::create() { return new NetPlayer(); }

void NetPlayer::enqueue(BaseMessage* message) { m_MoveQuene->addObject(QueneMoveMessage::create(message)); }

void NetPlayer::PlayerStartMove() {
  FlightHold hold{this};
  engine::NotificationCenter::getInstance()->postNotification("PlayeAminationStart");
  net::XClient::sharedClient()->executeScriptHandler("GameManagerTimeLineFALSE");
  // The notification and the script call above go out even when a replay is running. Returning
  // here keeps a second STOP out of the queue and leaves the timer alone; moves added meanwhile
  // are still played by the running replay.
  if (m_isRun) return;
  m_isRun = true;
  auto* stop = new BaseMessage();
  stop->m_MessageType = BaseMessage::STOP;
  stop->m_MessageSenderID = getId();
  stop->m_TimesTamp = 0;
  enqueue(stop);
  takeGameAction();
  schedule(schedule_selector(NetPlayer::ScheduleMove), kReplayInterval);
}

void NetPlayer::ScheduleMove(float dt) {
  (void)dt;
  FlightHold hold{this};
  if (m_MoveQuene->count() == 0) {
    // The flag and the timer are cleared before anyone is told, so a listener that starts a new
    // replay at once is not refused and keeps its timer. The end comes one tick after the last
    // message: two moves and a STOP take three ticks, and the fourth lands here.
    m_isRun = false;
    unschedule(schedule_selector(NetPlayer::ScheduleMove));
    engine::NotificationCenter::getInstance()->postNotification("PlayeAminationOver");
    net::XClient::sharedClient()->executeScriptHandler("GameManagerTimeLineTURE");
    return;
  }
  logic::IAction* action = takeGameAction();
  // Nothing has been removed yet, so the front message stays queued and is tried again on the next
  // tick.
  if (action == nullptr) return;  // the replay waits for a game
  auto* entry = dynamic_cast<QueneMoveMessage*>(m_MoveQuene->objectAtIndex(0));
  BaseMessage* message = entry != nullptr ? entry->getMessage() : nullptr;
  m_MoveQuene->removeObjectAtIndex(0);
  if (message != nullptr) action->sendMsg(message);
}

void NetPlayer::moveToRight(bool right, int steps) {
  if (m_map != nullptr) m_map->setMoveEvent(this);
  setDirection(right);
  Player::moveToRight(right, steps);
}

void NetPlayer::livingMove(int newX, int newY, float angle, int moveStep) {
  // A fighter without energy ignores the step altogether. With any left the step is taken in full
  // and the cost stops at zero: energy 2 and a moveStep of 5 leave 0.
  if (getEnergy() < 1) return;
  setEnergy(std::max(0, getEnergy() - moveStep));
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  m_angle = angle;
  followGround(angle);
  auto* step = new logic::message::MoveMessage();
  step->m_MessageType = BaseMessage::MOVE;
  step->m_MessageSenderID = getId();
  step->m_Angle = angle;
  step->m_NewPoint = engine::Point(static_cast<float>(newX), static_cast<float>(newY));
  step->m_IsRight = getDirection();
  step->m_moveStep = 1;
  enqueue(step);
}

void NetPlayer::fallDown(int newX, int newY, float angle, int fallCount) {
  FlightHold hold = holdForScripts();
  if (m_aiClac != nullptr) m_aiClac->setPosition(engine::Point(static_cast<float>(newX), static_cast<float>(newY)));
  setXY(static_cast<float>(newX), static_cast<float>(newY));
  m_angle = angle;
  landAtServerPoint();
  followGround(angle);
  // While a timeline is being recorded the fall belongs to the shell that caused it, so it is
  // written there with its own frame and must not be queued as well.
  if (m_game != nullptr && m_game->getStartTimeAction() && m_game->getTimeAction() != nullptr) {
    logic::TimeActionMessage* recorder = m_game->getTimeAction();
    recorder->fallDown(this, fallCount, getCurRunBomb());
    recorder->updateFrame();
    return;
  }
  auto* fall = new logic::message::FallMessage();
  fall->m_MessageType = BaseMessage::FALL;
  fall->m_MessageSenderID = getId();
  fall->m_Angle = angle;
  // landAtServerPoint may have moved the fighter since setXY, so the message takes the current
  // position and not newX and newY.
  fall->m_NewPoint = getPoint();
  fall->m_IsRight = getDirection();
  fall->m_moveStep = 1;
  fall->m_keepTime = 0;
  fall->m_isDead = !m_isLiving;
  fall->m_msg = getPlayerInfo();
  enqueue(fall);
}

void NetPlayer::NetPlayerUserProps(int propsId, engine::Array* unused) {
  (void)unused;
  FlightHold hold = holdForScripts();
  engine::LuaValueDict query;
  query["livingId"] = engine::LuaValue::intValue(getId());
  query["propsId"] = engine::LuaValue::intValue(propsId);
  net::XClient::sharedClient()->executeScriptHandler("game.effectManager.getMessageFromUI",
                                                     engine::LuaValue::dictValue(query));
  if (logic::IAction* action = takeGameAction()) action->UsePropsStatusMsg(this, propsId, getVecCannotUseProps());
}

}  // namespace zef

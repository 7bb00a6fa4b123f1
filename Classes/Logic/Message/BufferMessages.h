#pragma once

#include <list>

#include "Classes/Logic/Message/BaseMessage.h"
#include "engine/base/Point.h"

namespace zef {
namespace logic {
namespace message {

class BufferMessageAddBlood : public BaseMessage {
 public:
  static BufferMessageAddBlood* create() { return new BufferMessageAddBlood(); }

  bool m_isAddAll = false;
  int m_value = 0;
  int m_times = 0;
  std::list<int> m_playerIds;
};

class BufferMessageAttackGain : public BaseMessage {
 public:
  static BufferMessageAttackGain* create() { return new BufferMessageAttackGain(); }

  float m_gain = 0.0f;
};

class BufferMessageAttackRoundAdd : public BaseMessage {
 public:
  static BufferMessageAttackRoundAdd* create() { return new BufferMessageAttackRoundAdd(); }

  int m_roundAdd = 0;
  BufferMessageAttackGain* m_attackGain = nullptr;  // not owned
};

class BufferMessageCloaking : public BaseMessage {
 public:
  static BufferMessageCloaking* create() { return new BufferMessageCloaking(); }

  bool m_isCloakingAll = false;
  int m_times = 0;
  int m_teamID = 0;
};

class BufferMessageFrozen : public BaseMessage {
 public:
  static BufferMessageFrozen* create() { return new BufferMessageFrozen(); }

  bool m_isFrozen = false;
};

class BufferMessageIce : public BaseMessage {
 public:
  static BufferMessageIce* create() { return new BufferMessageIce(); }

  bool m_isFrozen = false;
};

class BufferGuidelineMessage : public BaseMessage {
 public:
  static BufferGuidelineMessage* create() { return new BufferGuidelineMessage(); }

  std::list<engine::Point> m_points;
  float m_power = 0.0f;
  float m_angle = 0.0f;
};

class RemoveEffectMessage : public BaseMessage {
 public:
  static RemoveEffectMessage* create() { return new RemoveEffectMessage(); }

  MessageType m_targetMessageType = STOP;
};

// A damage bonus of a shot (type 37), shown by the scene as a banner. Not known to the scripts.
class BufferDamageBonus : public BaseMessage {
 public:
  static BufferDamageBonus* create() { return new BufferDamageBonus(); }

  int m_bonusKind = 0;
  int m_bonusValue = 0;
};

// Not known to the scripts; nothing creates it.
class TestMessage : public BaseMessage {
 public:
  static TestMessage* create() { return new TestMessage(); }
};

}  // namespace message
}  // namespace logic
}  // namespace zef

#pragma once

#include "engine/base/Ref.h"

namespace zef {
namespace logic {
namespace message {

// A battle message: what happened in a battle (a shell flew, a fighter fell, the turn passed)
// with the values the scene needs to replay it. Subclasses carry the type-specific fields.
//
// Ownership: every message is a plain allocation with a reference count of 1 and is never
// autoreleased; whoever holds it last destroys it. A timeline only points to its messages.
class BaseMessage : public engine::Ref {
 public:
  // The message type numbers; 37, 49, 50 and 67 have no name (37 is the damage-bonus record).
  enum MessageType : unsigned int {
    STOP = 0,
    MOVE = 1,
    SHOOT = 2,
    FLY = 3,
    CHANGE_ANGLE = 4,
    FALL = 5,
    ADD_PLAYER = 6,
    REMOVE_PLAYER = 7,
    TIMELINE = 8,
    TOKEN_PASS = 9,
    NPC_BOMB_CREATE = 10,
    NPC_BOMB_BOMB = 11,
    BOMB_CREATE = 12,
    BOMB_MOVE = 13,
    BOMB_BOMB = 14,
    BOMB_OUTSIDE = 15,
    DEATH = 16,
    ATTACK = 17,
    GAME_OVER = 18,
    PVE_GAME_OVER = 19,
    UPDATE_PLAYER = 20,
    ADD_BLOOD = 21,
    SAY = 22,
    AI_TIMELINE = 23,
    BUFFER_ATTACK_GAIN = 24,
    BUFFER_ATTACK_ROUND_ADD = 25,
    BUFFER_BLOOD_ADD = 26,
    BUFFER_CLOAKING = 27,
    BUFFER_FROZEN = 28,
    BUFFER_ICE = 29,
    BUFFER_FLY = 30,
    BUFFER_GUIDE = 31,
    BUFFER_BIFURCATE = 32,
    BUFFER_UNIQUESKILL = 33,
    BUFFER_GUIDE_LINE = 34,
    BUFFER_ENRAGE = 35,
    BUFFER_REMOVE = 36,
    NPC_TIMELINE = 38,
    NPC_BORN_TIMELINE = 39,
    ADD_NPC = 40,
    NPC_MOVE = 41,
    ATTACK_NPC = 42,
    NPC_UPDATEINFO = 43,
    NPC_CHANGE_DIR = 44,
    NPC_ATTACK = 45,
    NPC_SHORT_ATTACK = 46,
    NPC_SCOPE_ATTACK = 47,
    NPC_LONG_EFFECT_ATTACK = 48,
    NPC_SAY_DELAY = 51,
    NPC_TIME_WAIT = 52,
    NPC_FALL = 53,
    NPC_STOP = 54,
    NPC_BOMB_MSG = 55,
    NPC_BORN = 56,
    NPC_DEATH = 57,
    NPC_CALL = 58,
    NPC_ANIM = 59,
    NPC_REMOVE = 60,
    NPC_TIMELINE_ACTIVATE = 61,
    CHANGE_WIND_POWER = 62,
    TAKE_TIME_LINE = 63,
    USE_PROPS_STATUS = 64,
    UPDATE_COPY_INFO = 65,
    SHOW_TWO_TEAM = 66,
    CameraMove = 68,
    BoxInfo = 69,
    TheOpeningAnimation = 70,
    PLAYER_ADD_BLOOD = 71,
    ADD_REDUCE_BLOOD = 72,
  };
  // The type of the damage-bonus records, which has no name.
  static constexpr unsigned int DAMAGE_BONUS_TYPE = 37;

  BaseMessage();
  ~BaseMessage() override;

  // A new message with the defaults (type not set: 0), reference count 1, not autoreleased.
  static BaseMessage* create() { return new BaseMessage(); }

  // True while the message that had the engine id `id` at `message` has not been destroyed (a
  // new message at the same address has another id).
  static bool isAlive(const BaseMessage* message, unsigned int id);
  // True while some message lives at `message` (the one it once was, or a newer one).
  static bool isAlive(const BaseMessage* message);

  MessageType m_MessageType = STOP;
  int m_MessageSenderID = -1;
  int m_TimesTamp = -1;
  int m_BombId = -1;
  bool m_isUIShowDefaultRight = false;
  bool m_isActivate = true;
};

// The script type name of a message: its own class name when the scripts know that class and
// it is registered in the Lua state, otherwise the nearest registered base ("BaseMessage").
const char* scriptTypeNameOf(const BaseMessage* message);

}  // namespace message

// Sort predicate of timelines: a's stamp is smaller than b's.
bool MessageCmp(const message::BaseMessage* a, const message::BaseMessage* b);

}  // namespace logic
}  // namespace zef

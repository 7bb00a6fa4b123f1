#pragma once

#include <vector>

#include "Classes/Logic/Message/BaseMessage.h"

namespace zef {

class BombInfo;
class BombObject;
class Living;

namespace logic {

class Monster;

namespace message {
class AttackedMessage;
class BombInfoMessage;
class BombPointMessage;
class CreateNPCMessage;
class FallMessage;
class MoveMessage;
class NpcMoveMessage;
class PVEGameOverMessage;
class SimpleMessage;
class UsePropsStatusMessage;
}  // namespace message

// The battle messages that the immediate sender and the timeline recorder both build, each
// from the fighter, monster or shell it reports. Every function returns a new message (count 1)
// owned by the caller; none is stamped or sent.

// A message with only a type and a sender (DEATH, STOP, NPC_STOP).
message::BaseMessage* newSenderMessage(message::BaseMessage::MessageType type, int senderId);

// A message with one value (ADD_BLOOD, BUFFER_UNIQUESKILL).
message::SimpleMessage* newValueMessage(message::BaseMessage::MessageType type, int senderId,
                                        int value);

// A fighter's move (MOVE): position, angle, facing and energy.
message::MoveMessage* newMoveMessage(Living* living);

// A monster's move (NPC_MOVE): position, facing and move animation, angle 0.
message::NpcMoveMessage* newNpcMoveMessage(Monster* monster);

// A hit on livingId (ATTACK, ATTACK_NPC): value, normal or critical, and from a shell its id
// (a shell of resource 1 makes it an ice hit).
message::AttackedMessage* newDamageMessage(message::BaseMessage::MessageType type, int livingId,
                                           int value, bool critical, BombObject* shell);

// A fall (FALL, NPC_FALL) at the living's position and facing, with the given angle, dead flag
// and fall time; no player info (callers that report it set m_msg).
message::FallMessage* newFallMessage(message::BaseMessage::MessageType type, Living* living,
                                     float angle, bool isDead, int time);

// A fighter's fall (FALL): its own angle, dead when no longer living, with its player info.
message::FallMessage* newFighterFallMessage(Living* living, int time);

// The answer to a prop use (USE_PROPS_STATUS); cannotUse (may be null) lists the props that
// cannot be used.
message::UsePropsStatusMessage* newUsePropsStatusMessage(Living* living, int propId,
                                                         const std::vector<int>* cannotUse);

// A monster's arrival (ADD_NPC) with its file and birth animation.
message::CreateNPCMessage* newCreateNpcMessage(Monster* monster);

// A summoned monster's arrival (ADD_NPC): as newCreateNpcMessage without file or animation.
message::CreateNPCMessage* newSummonedNpcMessage(Monster* monster);

// The end of a copy (PVE_GAME_OVER), no kills.
message::PVEGameOverMessage* newPveGameOverMessage(bool win);

// The id of a shell's owner, -1 without one.
int shellOwnerId(BombObject* shell);

// A shell's position (BOMB_MOVE, BOMB_OUTSIDE).
message::BombPointMessage* newShellPointMessage(message::BaseMessage::MessageType type,
                                                BombObject* shell);

// A shell's creation (BOMB_CREATE, NPC_BOMB_CREATE): owner, shell id, position, angle, the
// look from kind (may be null; no voices) and the motion of the shell's own kind; it can dig.
message::BombInfoMessage* newShellCreateMessage(message::BaseMessage::MessageType type,
                                                BombInfo* kind, BombObject* shell, float angle);

}  // namespace logic
}  // namespace zef

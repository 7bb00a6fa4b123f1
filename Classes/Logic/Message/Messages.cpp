#include "Classes/Logic/Message/Messages.h"

#include <lua.hpp>

#include <typeindex>
#include <typeinfo>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace zef {
namespace logic {
namespace message {

UpdatePlayerInfoMessage::UpdatePlayerInfoMessage() : m_infoDic(new engine::Dictionary()) {}

UpdatePlayerInfoMessage::~UpdatePlayerInfoMessage() { m_infoDic->release(); }

NpcTimeLineActivate::NpcTimeLineActivate() : m_timeLines(new engine::Array()) {}

NpcTimeLineActivate::~NpcTimeLineActivate() { m_timeLines->release(); }

void NpcTimeLineActivate::addTimeLine(int id) { m_timeLines->addObject(engine::Integer::create(id)); }

OpeningAnimation::OpeningAnimation() : m_names(new engine::Array()) {}

OpeningAnimation::~OpeningAnimation() { m_names->release(); }

void OpeningAnimation::addName(const std::string& name) {
  m_names->addObject(engine::String::create(name));
}

BloodEffect::BloodEffect() : m_effects(new engine::Dictionary()) {}

BloodEffect::~BloodEffect() { m_effects->release(); }

void BloodEffect::addEffect(int id, int value) {
  m_effects->setObject(engine::Integer::create(value), id);
}

TimeLineMessage::~TimeLineMessage() {
  // the recorder must not record into a line that is gone
  if (m_recorder != nullptr) m_recorder->lineDestroyed(this);
}

void TimeLineMessage::add(BaseMessage* message) {
  if (message == nullptr) {
    engine::log("TimeLineMessage::add: no message, nothing added");
    return;
  }
  m_MessageList.push_back(message);
}

void TimeLineMessage::remove(BaseMessage* message) { m_MessageList.remove(message); }

namespace {

struct ScriptClass {
  std::type_index type;
  const char* name;
  const char* base;  // script name of the base class, null for BaseMessage
};

// The message classes the scripts know, with their script bases.
const ScriptClass kScriptClasses[] = {
    {typeid(BaseMessage), "BaseMessage", nullptr},
    {typeid(ShowTwoTeamMessage), "ShowTwoTeamMessage", "BaseMessage"},
    {typeid(UsePropsStatusMessage), "UsePropsStatusMessage", "BaseMessage"},
    {typeid(SimpleMessage), "SimpleMessage", "BaseMessage"},
    {typeid(TokenMessage), "TokenMessage", "BaseMessage"},
    {typeid(MoveMessage), "MoveMessage", "BaseMessage"},
    {typeid(NpcMoveMessage), "NpcMoveMessage", "MoveMessage"},
    {typeid(SayMessage), "SayMessage", "BaseMessage"},
    {typeid(NPCSayMessage), "NPCSayMessage", "BaseMessage"},
    {typeid(NPCTimeWaitMessage), "NPCTimeWaitMessage", "BaseMessage"},
    {typeid(FallMessage), "FallMessage", "MoveMessage"},
    {typeid(ShootMessage), "ShootMessage", "BaseMessage"},
    {typeid(AddPlayerMessage), "AddPlayerMessage", "BaseMessage"},
    {typeid(RemovePlayerMessage), "RemovePlayerMessage", "BaseMessage"},
    {typeid(TimeLineMessage), "TimeLineMessage", "BaseMessage"},
    {typeid(BombPointMessage), "BombPointMessage", "BaseMessage"},
    {typeid(BombInfoMessage), "BombInfoMessage", "BaseMessage"},
    {typeid(PVPGameOverMessage), "PVPGameOverMessage", "BaseMessage"},
    {typeid(PVEGameOverMessage), "PVEGameOverMessage", "PVPGameOverMessage"},
    {typeid(AttackedMessage), "AttackedMessage", "BaseMessage"},
    {typeid(NpcAttackedMessage), "NpcAttackedMessage", "AttackedMessage"},
    {typeid(UpdatePlayerInfoMessage), "UpdatePlayerInfoMessage", "BaseMessage"},
    {typeid(CreateNPC), "CreateNPC", "BaseMessage"},
    {typeid(BufferMessageAddBlood), "BufferMessageAddBlood", "BaseMessage"},
    {typeid(BufferMessageAttackGain), "BufferMessageAttackGain", "BaseMessage"},
    {typeid(BufferMessageAttackRoundAdd), "BufferMessageAttackRoundAdd", "BaseMessage"},
    {typeid(BufferMessageCloaking), "BufferMessageCloaking", "BaseMessage"},
    {typeid(BufferMessageFrozen), "BufferMessageFrozen", "BaseMessage"},
    {typeid(BufferMessageIce), "BufferMessageIce", "BaseMessage"},
    {typeid(BufferGuidelineMessage), "BufferGuidelineMessage", "BaseMessage"},
    {typeid(RemoveEffectMessage), "RemoveEffectMessage", "BaseMessage"},
    {typeid(CreateNPCMessage), "CreateNPCMessage", "BaseMessage"},
    {typeid(NPCAnimationMsg), "NPCAnimationMsg", "BaseMessage"},
    {typeid(NPCFallMessage), "NPCFallMessage", "BaseMessage"},
    {typeid(UpdateNPCInfoMsg), "UpdateNPCInfoMsg", "UpdatePlayerInfoMessage"},
    {typeid(UpdateCopyInfo), "UpdateCopyInfo", "BaseMessage"},
    {typeid(CameraMoveInfo), "CameraMoveInfo", "BaseMessage"},
    {typeid(UpdateBoxInfo), "UpdateBoxInfo", "BaseMessage"},
    {typeid(OpeningAnimation), "OpeningAnimation", "BaseMessage"},
    {typeid(NpcTimeLineActivate), "NpcTimeLineActivate", "BaseMessage"},
    {typeid(BloodEffect), "BloodEffect", "BaseMessage"},
};

const ScriptClass* findByType(const std::type_index& type) {
  for (const ScriptClass& entry : kScriptClasses) {
    if (entry.type == type) return &entry;
  }
  return nullptr;
}

const ScriptClass* findByName(const char* name) {
  for (const ScriptClass& entry : kScriptClasses) {
    if (std::string(entry.name) == name) return &entry;
  }
  return nullptr;
}

bool isRegistered(lua_State* L, const char* name) {
  if (L == nullptr) return false;
  luaL_getmetatable(L, name);
  bool known = lua_istable(L, -1);
  lua_pop(L, 1);
  return known;
}

}  // namespace

const char* scriptTypeNameOf(const BaseMessage* message) {
  if (message == nullptr) return "BaseMessage";
  // classes the scripts do not know (the damage bonus, the test message) travel as BaseMessage
  const ScriptClass* entry = findByType(typeid(*message));
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  while (entry != nullptr && entry->base != nullptr && !isRegistered(L, entry->name)) {
    entry = findByName(entry->base);
  }
  return entry != nullptr ? entry->name : "BaseMessage";
}

}  // namespace message
}  // namespace logic
}  // namespace zef

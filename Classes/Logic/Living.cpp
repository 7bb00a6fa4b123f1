#include "Classes/Logic/Living.h"

#include "Classes/Logic/Message/PlayerMessages.h"
#include "Classes/net/XClient.h"
#include "engine/base/Dictionary.h"
#include "engine/lua/LuaValue.h"

namespace zef {

Living::Living() = default;

Living::~Living() = default;

logic::message::UpdatePlayerInfoMessage* Living::getPlayerInfo() {
  using logic::message::BaseMessage;
  auto* info = new logic::message::UpdatePlayerInfoMessage();
  info->m_MessageType = BaseMessage::UPDATE_PLAYER;
  info->m_MessageSenderID = getId();
  info->m_MaxHP = getMaxBlood();
  info->m_CurrentHP = getCurrentBlood();
  info->m_IsRight = getDirection();
  info->m_CurrentPower = getAnger();
  info->m_energy = getEnergy();
  info->m_maxEnergy = getMaxEnergy();
  info->m_Angle = m_angle;
  info->m_Point = engine::Point(x, y);
  info->m_armsMinAngle = getArmsMinAngle();
  info->m_armsMaxAngle = getArmsMaxAngle();
  info->m_attackDamage = getAtkDamage();
  setAtkDamage(0);

  engine::LuaValueDict query;
  query["id"] = engine::LuaValue::intValue(getId());
  query["dicInfo"] = engine::LuaValue::objectValue(info->getInfoDic(), "Dictionary");
  net::XClient::sharedClient()->executeScriptHandler("game.updateLivingDicInfo",
                                                     engine::LuaValue::dictValue(query));
  return info;
}

}  // namespace zef

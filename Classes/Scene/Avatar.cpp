/*
 * Keeps the state of a figure without drawing it: takeOn and takeOff edit a map from equipment
 * type to picture name, and getLayerPicture reads it back.
 */
#include "Classes/Scene/Avatar.h"

Avatar* Avatar::create(AvatarStatus status, bool mirror, bool boy, bool baseFlag) {
  auto* avatar = new Avatar();
  if (!avatar->initAvatar(status, mirror, boy, baseFlag)) {
    delete avatar;
    return nullptr;
  }
  avatar->autorelease();
  return avatar;
}

bool Avatar::initAvatar(AvatarStatus status, bool mirror, bool boy, bool baseFlag) {
  if (!Node::init()) return false;
  switch (status) {
    case STATUS_SHOW:
    case STATUS_LOADING:
    case STATUS_ATTACK:
    case STATUS_WIN:
    case STATUS_BAG:
    case STATUS_PEOPLE_ONLY:
      m_status = status;
      break;
    // A value outside the enum becomes STATUS_SHOW, so m_status holds a known status from here on.
    default:
      m_status = STATUS_SHOW;
  }
  m_mirror = mirror;
  m_boy = boy;
  m_baseFlag = baseFlag;
  // Tests the stored status, after the switch has settled it.
  if (m_status == STATUS_PEOPLE_ONLY) setScale(0.85f);
  return true;
}

void Avatar::takeOn(int type, int sex, const std::string& name) {
  (void)sex;
  // A second picture for the same type replaces the first, so a layer has at most one name.
  m_layers[type] = name;
  if (type == 23) m_type23Shown = true;
}

void Avatar::takeOff(AvatarType type) { m_layers.erase(static_cast<int>(type)); }

std::string Avatar::getLayerPicture(int type) const {
  auto it = m_layers.find(type);
  return it != m_layers.end() ? it->second : std::string();
}

engine::Node* Avatar::getHead(bool flag) {
  (void)flag;
  return engine::Node::create();
}

engine::Node* Avatar::getGrayHead() { return getHead(false); }

engine::Node* Avatar::getShowSprite() { return engine::Node::create(); }

void Avatar::releaseResocrces() { m_resourcesReleased = true; }

#pragma once

#include <map>
#include <string>

#include "engine/scene/Node.h"

// A fighter figure drawn from equipment layers. The fighters dress it with takeOn and takeOff;
// drawing the layers comes with the battle scene.
class Avatar : public engine::Node {
 public:
  enum AvatarStatus {
    STATUS_SHOW = 0,
    STATUS_LOADING = 1,
    STATUS_ATTACK = 2,
    STATUS_WIN = 3,
    STATUS_BAG = 4,
    STATUS_PEOPLE_ONLY = 5,
  };
  enum AvatarType { WEAPON = 21 };

  // An autoreleased avatar of the given sex, mirrored when mirror is true; null on failure.
  static Avatar* create(AvatarStatus status, bool mirror, bool boy, bool baseFlag);

  // Dresses the layer of the equipment type with the picture (type, sex, name).
  void takeOn(int type, int sex, const std::string& name);
  // Puts the layer of the category back to its default picture.
  void takeOff(AvatarType type);
  // Bits: 8 head part, 4 glasses, 2 set, 1 wings (a set bit hides the part).
  void setHideEquipment(int flags) { m_hideFlags = flags; }

  AvatarStatus getStatus() const { return m_status; }
  bool isMirrored() const { return m_mirror; }
  bool isBoy() const { return m_boy; }
  int getHideEquipment() const { return m_hideFlags; }
  // The head of the figure as a new autoreleased picture (the flag is passed on by the fighters
  // as false).
  engine::Node* getHead(bool flag);
  // The head as a new autoreleased grey picture.
  engine::Node* getGrayHead();
  // The whole figure as a new autoreleased picture, hidden layers left out.
  engine::Node* getShowSprite();
  // Lets go of the pictures the avatar loaded.
  void releaseResocrces();
  bool getResourcesReleased() const { return m_resourcesReleased; }

  // The picture name dressed on a layer ("" for the default picture).
  std::string getLayerPicture(int type) const;

 private:
  bool initAvatar(AvatarStatus status, bool mirror, bool boy, bool baseFlag);

  AvatarStatus m_status = STATUS_SHOW;
  bool m_mirror = false;
  bool m_boy = true;
  bool m_baseFlag = false;
  int m_hideFlags = 0;
  bool m_type23Shown = false;
  bool m_resourcesReleased = false;
  std::map<int, std::string> m_layers;
};

#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace engine {
class Array;
class ClippingNode;
class RenderTexture;
class TextLabel;
}  // namespace engine

// A player's character picture: a sprite that draws nothing itself and carries one part sprite
// per equipment category (face, effect, hair, head, glasses, cloth, set, weapon) in a part layer
// kept at scale 0.55, two wings, a halo for the rings, a level icon, name and title labels and,
// in the loading form, a progress label. It remembers the pictures it loaded so that a caller
// can drop them from the texture cache. Main thread only.
class Avatar : public engine::Sprite {
 public:
  // Both take any int: scripts hand any number, which reaches these as its low 32 bits.
  enum AvatarType : int {
    HALO = 2,
    LEVEL = 3,
    NAME_AND_TITLE = 4,
    PROCESS = 5,
    WEAPON = 21,
    HEAD = 23,
    CLOTH = 24,
    HAIR = 25,
    GLASS = 26,
    FACE = 27,
    EFF = 28,
    SET = 29,
    WING = 30,
  };
  enum AvatarStatus : int {
    STATUS_SHOW = 0,
    STATUS_LOADING = 1,
    STATUS_ATTACK = 2,
    STATUS_WIN = 3,
    STATUS_BAG = 4,
    STATUS_PEOPLE_ONLY = 5,
  };

  // One equipment item of the older naming scheme. The texts are the record's own copies (a
  // script string may be collected while the record lives on).
  struct AvatarObject {
    std::string id;  // picture name
    int type = 0;    // category
    std::string status;
    bool isShow = false;
    int level = 0;  // HALO: ring kind 0-5
    bool isBoy = true;
    int eqType = 0;
    int sexType = 0;
    std::string picPath;
  };

  // Longest current-scheme path and older-scheme name that are accepted.
  static constexpr size_t kMaxPathLength = 299;
  static constexpr size_t kMaxOldNameLength = 49;

  static Avatar* create(AvatarStatus status, bool flipX, bool isBoy, bool isShow = false);
  static Avatar* create(AvatarStatus status, bool flipX);
  static Avatar* createWithBaseEquipment(bool isBoy, bool isShow = false);

  Avatar();
  ~Avatar() override;
  virtual bool init(bool isBoy, bool isShow = false);
  using engine::Sprite::init;

  // Dressing.
  void takeOn(int type, int sex, const char* picPath);
  void takeOn(AvatarObject object);
  void takeOff(int type);
  void takeOff();
  // "Items/<type>/<sex>/<picPath>/<suffix>"; empty (logged) for a null or too long name.
  std::string getPath(int type, int sex, const char* picPath);
  std::string getEquipmentName(AvatarType type, const char* name, bool isBoy);
  std::string getDefaultEquipment(AvatarType type);
  void setHideEquipment(int mask);
  void showOrHideEquipment(AvatarType type, bool show);
  bool getEquipmentVisibility(int type) const;
  void updateAvatarShow();

  // Display forms; each returns the avatar.
  Avatar* getGameAvatar();
  Avatar* getGameOverAvatar();
  Avatar* getLoadingAvatar();
  Avatar* getBagAvatar();
  Avatar* getPeopleAvatar();

  void setLoadProcess(int percent);
  void setAvatarInfo(int level, const char* name, const char* title);
  engine::Sprite* setAvatarLevel(int level, engine::Sprite* node);
  engine::Sprite* setAvatarBg(int kind, engine::Sprite* node);
  // The frames of a four-frame strip for a status; a new autoreleased array (empty when the
  // picture cannot be loaded or the status has no frames).
  engine::Array* getAnimationArray(const std::string& file, AvatarStatus status);
  void setAvatarFlipX(bool flip);
  void setScale(float scale) override;
  void setOpacity(uint8_t opacity) override;
  // The blink tick; the avatar's own picture is never drawn.
  void draw() override;
  void setWingRunning(bool run);
  void changeHair(bool full);

  virtual engine::Sprite* getWingLeft() const { return m_wingLeft; }
  virtual void setWingLeft(engine::Sprite* wing) { m_wingLeft = wing; }
  virtual engine::Sprite* getWingRight() const { return m_wingRight; }
  virtual void setWingRight(engine::Sprite* wing) { m_wingRight = wing; }
  virtual std::vector<std::string> getallResourcesList() const { return m_allResourcesList; }
  virtual void setallResourcesList(std::vector<std::string> list) { m_allResourcesList = std::move(list); }
  void addResocrces(std::string path);
  void releaseResocrces();
  void setAvatarScale(float scale) { (void)scale; }
  int changeAvatar(AvatarObject object) {
    (void)object;
    return 0;
  }

  // Portraits, composed anew on each call into a 250 x 312 RGBA4444 render texture; null
  // (logged) when the picture cannot be made.
  engine::Sprite* getShowSprite();
  // circular false: the head cut (150 x 170, a sprite); true: the round head-and-shoulders
  // portrait (a clipping node).
  engine::Node* getHead(bool circular);
  // The head cut as a sprite (getHead(false)).
  engine::Sprite* getHeadSprite();
  engine::ClippingNode* getRoundHead(engine::Sprite* sprite);
  // The head portrait in grey; null when the grey sprite cannot be made.
  engine::Sprite* getGrayHead();

  // Read access for the scene and tests.
  int getStatus() const { return m_status; }
  bool getIsBoy() const { return m_isBoy; }
  bool getIsShow() const { return m_isShow; }
  bool getIsHeadOn() const { return m_isHeadOn; }
  bool getIsHairOn() const { return m_isHairOn; }
  bool getIsHairHiddenByHead() const { return m_isHairHiddenByHead; }
  bool getIsHeadShow() const { return m_isHeadShow; }
  bool getIsSetShow() const { return m_isSetShow; }
  bool getIsGlassShow() const { return m_isGlassShow; }
  bool getIsWingShow() const { return m_isWingShow; }
  const std::string& getFaceFile() const { return m_faceFile; }
  const std::string& getSetFile() const { return m_setFile; }
  const std::vector<std::string>& getHairFiles() const { return m_hairFiles; }
  int getBlinkCounter() const { return m_blinkCounter; }
  int getBlinkInterval() const { return m_blinkInterval; }
  engine::Sprite* getEquipLayer() const { return m_equipLayer; }
  engine::Sprite* getHaloSprite() const { return m_haloSprite; }
  engine::Sprite* getLevelSprite() const { return m_levelSprite; }
  engine::TextLabel* getNameLabel() const { return m_nameLabel; }
  engine::TextLabel* getTitleLabel() const { return m_titleLabel; }
  engine::TextLabel* getProcessLabel() const { return m_processLabel; }
  engine::ClippingNode* getHeadClipper() const { return m_headClipper; }
  engine::Node* getHeadStencil() const { return m_headStencil; }

 private:
  // True once init made the form's parts; otherwise logs that the operation is skipped (an
  // avatar a script made with new and never initialised).
  bool hasParts(const char* operation) const;
  // The part sprite of a category tag (null for none).
  engine::Sprite* part(int type) const;
  // Shows the picture on the sprite, keeping its rectangle; false (logged) when it cannot be
  // loaded.
  bool show(engine::Sprite* sprite, const std::string& file);
  // Stops the sprite's actions and runs the frame list of the current status once.
  void play(engine::Sprite* sprite, const std::string& file, float delay);
  // Composes the portrait picture; null (logged) when the render target cannot be made.
  engine::RenderTexture* compose();
  bool setShown() const { return m_isSetShow && !m_setFile.empty(); }

  engine::ClippingNode* m_headClipper = nullptr;
  engine::Node* m_headStencil = nullptr;
  std::string m_faceFile;
  std::string m_setFile;
  bool m_isHeadShow = true;
  bool m_isSetShow = true;
  bool m_isGlassShow = true;
  bool m_isWingShow = true;
  bool m_isHairHiddenByHead = false;
  bool m_isHeadOn = false;
  bool m_isHairOn = false;
  bool m_isShow = false;
  std::vector<std::string> m_hairFiles;
  int m_status = STATUS_SHOW;
  engine::Sprite* m_headSprite = nullptr;
  engine::Sprite* m_hairSprite = nullptr;
  engine::Sprite* m_clothSprite = nullptr;
  engine::Sprite* m_setSprite = nullptr;
  engine::Sprite* m_glassSprite = nullptr;
  engine::Sprite* m_effSprite = nullptr;
  engine::Sprite* m_faceSprite = nullptr;
  engine::Sprite* m_wingLeft = nullptr;
  engine::Sprite* m_wingRight = nullptr;
  engine::Sprite* m_haloSprite = nullptr;
  engine::Sprite* m_levelSprite = nullptr;
  engine::Sprite* m_weaponSprite = nullptr;
  engine::TextLabel* m_nameLabel = nullptr;
  engine::TextLabel* m_titleLabel = nullptr;
  engine::TextLabel* m_processLabel = nullptr;
  int m_blinkCounter = 0;
  int m_blinkInterval = 100;
  bool m_isBoy = true;
  engine::Sprite* m_equipLayer = nullptr;
  std::vector<std::string> m_allResourcesList;
};

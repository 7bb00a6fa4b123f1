/*
 * Builds a dressed figure from stacked sprites: init makes the equipment parts under m_equipLayer
 * and puts the wings, halo, level icon and labels beside that layer. takeOn and takeOff swap the
 * textures, and the versions that take a type number end in updateAvatarShow, which settles what
 * is visible and which hair picture is used. The form methods, such as getGameAvatar, set
 * m_status, and getAnimationArray reads it to choose the face frames, so the status must be set
 * before play is called. draw replays the face or set animation at random intervals.
 */
#include "Classes/Scene/Avatar/Avatar.h"

#include <cstdlib>
#include <cstring>

#include "Classes/App/Storage/SQLiteDB.h"
#include "Classes/App/Storage/UtilityDB.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/OrbitCamera.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Array.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/TextLabel.h"

namespace {

// The picture of a part that has nothing on; taking a part off swaps to it instead of removing the
// sprite.
const char* const kBlank = "Items/23/show.png";
const char* const kDefaultWing = "avatar/wing/default.png";
const char* const kLabelFont = "Marker Felt";
const float kFrameWidth = 250.0f;
const float kFrameHeight = 312.0f;
const float kPlayDelay = 0.06f;
const float kFormDelay = 2.0f;
const float kPartScale = 0.55f;

// Holds the avatar for a scope: the goods query of a head item is a script call, and the
// script may drop the avatar's last holder.
struct AvatarHold {
  explicit AvatarHold(engine::Ref* avatar) : avatar(avatar) { avatar->retain(); }
  ~AvatarHold() { avatar->release(); }
  // A copy would release the avatar a second time.
  AvatarHold(const AvatarHold&) = delete;
  AvatarHold& operator=(const AvatarHold&) = delete;
  engine::Ref* avatar;
};

// A sprite of the picture, or an empty sprite (logged by the cache) when it cannot be loaded.
engine::Sprite* pictureSprite(const std::string& file) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture) : nullptr;
  return sprite ? sprite : engine::Sprite::create();
}

engine::Sprite* pictureSprite(const std::string& file, const engine::Rect& rect) {
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  engine::Sprite* sprite = texture ? engine::Sprite::createWithTexture(texture, rect) : nullptr;
  return sprite ? sprite : engine::Sprite::create();
}

engine::TextLabel* makeLabel(const char* text, float size, const engine::Color3B& colour) {
  engine::TextLabel* label = engine::TextLabel::create(text, kLabelFont, size);
  if (label) label->setColor(colour);
  return label;
}

// The text as an SQL string literal.
std::string sqlString(const char* text) {
  std::string quoted = "'";
  for (const char* p = text; *p; ++p) {
    // A quote inside the text is doubled, as SQL asks: O'Neil becomes 'O''Neil'. The text must not
    // be null; getPath checks that before it calls.
    if (*p == '\'') quoted += '\'';
    quoted += *p;
  }
  return quoted + "'";
}

// True when the field holds a non-zero integer value.
bool isNonZero(const SQLiteField* field) {
  if (field == nullptr) return false;
  // Fractions are cut off, so 0.5 counts as zero. Text counts by its leading number: "12abc" is
  // non-zero, "abc" and "0" are zero.
  switch (field->type) {
    case SQLITE_INTEGER: return field->value.intValue != 0;
    case SQLITE_FLOAT: return static_cast<long long>(field->value.floatValue) != 0;
    case SQLITE_TEXT: return std::strtoll(field->value.textValue, nullptr, 10) != 0;
    default: return false;
  }
}

std::string sexDigit(bool boy) { return boy ? "1" : "2"; }

}  // namespace

Avatar* Avatar::createWithBaseEquipment(bool isBoy, bool isShow) {
  Avatar* avatar = new Avatar();
  if (!avatar->init(isBoy, isShow)) {
    delete avatar;
    return nullptr;
  }
  avatar->autorelease();
  return avatar;
}

Avatar* Avatar::create(AvatarStatus status, bool flipX, bool isBoy, bool isShow) {
  Avatar* avatar = createWithBaseEquipment(isBoy, isShow);
  if (avatar == nullptr) return nullptr;
  // init has already flipped the parts, so a false flipX turns them back here.
  avatar->setAvatarFlipX(flipX);
  switch (status) {
    case STATUS_LOADING: avatar->getLoadingAvatar(); break;
    case STATUS_ATTACK: avatar->getGameAvatar(); break;
    case STATUS_WIN: avatar->getGameOverAvatar(); break;
    case STATUS_BAG: avatar->getBagAvatar(); break;
    case STATUS_PEOPLE_ONLY:
      avatar->setScale(0.85f);
      avatar->getPeopleAvatar();
      break;
    default: break;
  }
  return avatar;
}

Avatar* Avatar::create(AvatarStatus status, bool flipX) { return create(status, flipX, true, false); }

// The four hair slots are: 0 default hair in full (B), 1 default hair under a hat (A), 2 worn hair
// in full, 3 worn hair under a hat. The default pictures are listed at once so that
// releaseResocrces covers them as well.
Avatar::Avatar() : m_hairFiles(4) {
  for (const char* file :
       {kDefaultWing, kBlank, "Items/24/1/default/1/show.png", "Items/27/1/default/1/show.png",
        "Items/25/1/default/1/B/show.png", "Items/24/2/default/1/show.png",
        "Items/27/2/default/1/show.png", "Items/25/2/default/1/B/show.png"}) {
    addResocrces(file);
  }
}

Avatar::~Avatar() {
  ENGINE_SAFE_RELEASE(m_headClipper);
  ENGINE_SAFE_RELEASE(m_headStencil);
  if (isRunning()) onExit();
}

// Makes every equipment sprite up front, so that dressing later only swaps textures or plays
// frames. A false return leaves some part pointers null, which is what hasParts tests for.
bool Avatar::init(bool isBoy, bool isShow) {
  if (!Sprite::init()) return false;
  m_isShow = isShow;
  m_isBoy = isBoy;
  m_equipLayer = engine::Sprite::create();

  m_effSprite = pictureSprite(kBlank);
  m_headSprite = pictureSprite(kBlank);
  m_glassSprite = pictureSprite(kBlank);
  m_weaponSprite = pictureSprite(kBlank);
  m_setSprite = engine::Sprite::create();

  m_haloSprite = engine::Sprite::create();
  m_haloSprite->setPosition(10, 25);
  m_levelSprite = engine::Sprite::create();
  setAvatarLevel(1, m_levelSprite);
  m_levelSprite->setPosition(-30, -100);

  m_nameLabel = makeLabel("测试", 19, engine::Color3B(255, 255, 255));
  m_titleLabel = makeLabel("勇士", 17, engine::Color3B(0, 0, 0));
  if (m_nameLabel == nullptr || m_titleLabel == nullptr) return false;
  m_nameLabel->setPosition(-10, -110);
  m_nameLabel->setAnchorPoint({0, 0});
  m_titleLabel->setVisible(false);
  m_titleLabel->setAnchorPoint({0, 0});
  m_titleLabel->setPosition(-80, 65);

  m_wingLeft = pictureSprite(kDefaultWing);
  m_wingRight = pictureSprite(kDefaultWing);
  // Both wings share one picture and one position. One swings from 0 degrees and the other from
  // 180, each by 90 degrees in 0.6 s and back again, so a full beat takes 1.2 s.
  const float startAngles[] = {0, 180};
  engine::Sprite* wings[] = {m_wingLeft, m_wingRight};
  for (int i = 0; i < 2; ++i) {
    wings[i]->setPosition(15, -60);
    wings[i]->setAnchorPoint({0, 0});
    wings[i]->setScale(0.8f);
    engine::OrbitCamera* swing = engine::OrbitCamera::create(0.6f, 1, 0, startAngles[i], 90, 0, 0);
    wings[i]->runAction(engine::RepeatForever::create(
        engine::Sequence::createWithTwoActions(swing, swing->reverse())));
  }

  m_clothSprite = pictureSprite(getDefaultEquipment(CLOTH));
  m_hairSprite = pictureSprite(getDefaultEquipment(HAIR));
  m_faceFile = getDefaultEquipment(FACE);
  // The face file is a strip of frames, so the sprite is cut to the first one instead of showing
  // the whole strip.
  m_faceSprite = pictureSprite(m_faceFile, engine::Rect(0, 0, kFrameWidth, kFrameHeight));
  play(m_faceSprite, m_faceFile, kPlayDelay);

  for (engine::Node* node : std::initializer_list<engine::Node*>{
           m_haloSprite, m_wingLeft, m_wingRight, m_levelSprite, m_nameLabel, m_titleLabel}) {
    addChild(node, 0);
  }
  // All of these get the same z, so the order of the list is the drawing order: the face lies
  // lowest and the weapon on top. Moving an entry changes what covers what.
  for (engine::Sprite* sprite : {m_faceSprite, m_effSprite, m_hairSprite, m_headSprite,
                                 m_glassSprite, m_clothSprite, m_setSprite, m_weaponSprite}) {
    m_equipLayer->addChild(sprite, 1);
  }
  setScale(kPartScale);
  // Has to follow the addChild loop, because setAvatarFlipX walks the children of the layer.
  setAvatarFlipX(true);
  // part() finds a sprite by these tags; a type without one yields null there, and show then does
  // nothing.
  m_clothSprite->setTag(CLOTH);
  m_effSprite->setTag(EFF);
  m_glassSprite->setTag(GLASS);
  m_faceSprite->setTag(FACE);
  m_hairSprite->setTag(HAIR);
  m_headSprite->setTag(HEAD);
  m_weaponSprite->setTag(WEAPON);
  m_setSprite->setTag(SET);
  m_haloSprite->setVisible(false);
  addChild(m_equipLayer, 0);
  return true;
}

// ---- Pictures ----

engine::Sprite* Avatar::part(int type) const {
  return m_equipLayer ? dynamic_cast<engine::Sprite*>(m_equipLayer->getChildByTag(type)) : nullptr;
}

// Returns false and keeps the old picture when the sprite is null or the file cannot be loaded.
bool Avatar::show(engine::Sprite* sprite, const std::string& file) {
  if (sprite == nullptr) return false;
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
  if (texture == nullptr) return false;
  sprite->setTexture(texture);
  return true;
}

// Plays the frames once; the repeated blinking comes from draw calling this again. The old action
// is stopped first so that two animations don't set frames on the same sprite.
void Avatar::play(engine::Sprite* sprite, const std::string& file, float delay) {
  if (sprite == nullptr) return;
  sprite->stopAllActions();
  engine::Array* frames = getAnimationArray(file, static_cast<AvatarStatus>(m_status));
  if (frames->count() == 0) return;  // nothing to play: the frame stays
  sprite->runAction(engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay)));
}

// Cuts the frames for a status out of a horizontal strip. An unloadable picture or a status
// outside the switch gives an empty array, not null, so callers test the count.
engine::Array* Avatar::getAnimationArray(const std::string& file, AvatarStatus status) {
  engine::Array* frames = engine::Array::createWithCapacity(8);
  engine::Texture2D* texture =
      file.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(file);
  if (texture == nullptr) {
    engine::log("......资源缺少: %s", file.c_str());
    return frames;
  }
  std::vector<int> order;
  switch (status) {
    // Six frames, which at the 0.06 s play delay last 0.36 s.
    case STATUS_SHOW: order = {0, 3, 2, 2, 3, 0}; break;
    case STATUS_LOADING:
    case STATUS_ATTACK: order = {0}; break;
    case STATUS_WIN: order = {1}; break;
    default: break;
  }
  // Frame i starts at x = i * 250, so frame 3 is cut from x 750. The strip must be at least 1000
  // wide for the STATUS_SHOW order.
  for (int index : order) {
    frames->addObject(engine::SpriteFrame::createWithTexture(
        texture, engine::Rect(index * kFrameWidth, 0, kFrameWidth, kFrameHeight)));
  }
  return frames;
}

// For HAIR this also fills slots 0 and 1 of m_hairFiles. init depends on that, since
// updateAvatarShow falls back on those slots whenever no other hair is worn.
std::string Avatar::getDefaultEquipment(AvatarType type) {
  const std::string sex = sexDigit(m_isBoy);
  switch (type) {
    case CLOTH: return "Items/24/" + sex + "/default/1/show.png";
    case HAIR:
      m_hairFiles[0] = "Items/25/" + sex + "/default/1/B/show.png";
      m_hairFiles[1] = "Items/25/" + sex + "/default/1/A/show.png";
      return m_hairFiles[0];
    case FACE: return "Items/27/" + sex + "/default/1/show.png";
    default: return kBlank;
  }
}

// Builds the path and, for two types, changes the avatar as well: HEAD updates
// m_isHairHiddenByHead from the goods table and HAIR fills slots 2 and 3. For CLOTH, sex 2 and the
// name abc the path is Items/, the type number, then /2/abc/1/show.png. An empty result means the
// name was refused.
std::string Avatar::getPath(int type, int sex, const char* picPath) {
  if (picPath == nullptr) {
    engine::log("Avatar::getPath: no picture name for category %d", type);
    return std::string();
  }
  const std::string stem =
      "Items/" + std::to_string(type) + "/" + std::to_string(sex) + "/" + picPath + "/";
  const char* suffix = "";
  switch (type) {
    case WEAPON: suffix = "show.png"; break;
    case HEAD: case CLOTH: case GLASS: case FACE: case EFF: case SET: suffix = "1/show.png"; break;
    case HAIR: suffix = "1/B/show.png"; break;
    case WING: suffix = "icon.png"; break;
    default: break;
  }
  const std::string path = stem + suffix;
  // 12 is the length of "1/A/show.png", the second hair picture built below. The test stands
  // before the changes to members, so a refused name leaves the hair slots and the hat flag as
  // they were.
  if (path.size() > kMaxPathLength || (type == HAIR && stem.size() + 12 > kMaxPathLength)) {
    engine::log("Avatar::getPath: the picture name of category %d is too long (%u characters)",
                type, static_cast<unsigned>(std::strlen(picPath)));
    return std::string();
  }
  if (type == HEAD) {
    const AvatarHold hold(this);  // the query is a script call
    const std::string sql = "SELECT * FROM GoodsData WHERE pic_path = " + sqlString(picPath);
    if (SQLiteRow* row = UtilityDB::sharedUtilityDB()->FetchOne(sql.c_str())) {
      // The field belongs to the row, so its value is read before FreeResult. A result without the
      // column, or with NULL in it, means the head item does not hide the hair.
      auto it = row->find("property1");
      const SQLiteField* field = it != row->end() ? it->second : nullptr;
      m_isHairHiddenByHead = field != nullptr && field->type != SQLITE_NULL && isNonZero(field);
      SQLiteDB::FreeResult(row);
    }
  } else if (type == HAIR) {
    m_hairFiles[3] = stem + "1/A/show.png";
    m_hairFiles[2] = path;
  }
  return path;
}

// Builds names in the avatar/ folder layout and, unlike getPath, changes no member and runs no
// query. CLOTH with the name abc for a boy gives avatar/boy/cloth/abc/1/show.png; WEAPON, SET and
// WING have no folder for the sex. A type outside the switch gives an empty string without a log
// line.
std::string Avatar::getEquipmentName(AvatarType type, const char* name, bool isBoy) {
  if (name == nullptr) {
    engine::log("Avatar::getEquipmentName: no picture name for category %d", type);
    return std::string();
  }
  const std::string sex = isBoy ? "boy" : "girl";
  std::string result;
  switch (type) {
    case WEAPON: result = std::string("avatar/Weapon/") + name + "/1/0/show.png"; break;
    case HEAD: result = "avatar/" + sex + "/head/" + name + "/1/show.png"; break;
    case CLOTH: result = "avatar/" + sex + "/cloth/" + name + "/1/show.png"; break;
    case HAIR: result = "avatar/" + sex + "/hair/" + name + "/1/B/show.png"; break;
    case GLASS: result = "avatar/" + sex + "/glass/" + name + "/1/show.png"; break;
    case FACE: result = "avatar/" + sex + "/face/" + name + "/1/show.png"; break;
    case EFF: result = "avatar/" + sex + "/eff/" + name + "/1/show.png"; break;
    case SET: result = std::string("avatar/set/") + name + "/1/show.png"; break;
    case WING: result = std::string("avatar/Wing/") + name + ".png"; break;
    default: return std::string();
  }
  if (result.size() > kMaxOldNameLength) {
    engine::log("Avatar::getEquipmentName: the name of category %d is too long: %s", type,
                result.c_str());
    return std::string();
  }
  return result;
}

// ---- Dressing ----

void Avatar::takeOn(int type, int sex, const char* picPath) {
  if (!hasParts("takeOn")) return;
  const AvatarHold hold(this);  // getPath asks the scripts
  if (type == HEAD) m_isHeadOn = true;
  const std::string path = getPath(type, sex, picPath);
  if (path.empty()) return;  // refused (logged)
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->isFileExist(files->fullPathForFilename(path))) {
    engine::log("......资源缺少: %s", path.c_str());
    return;
  }
  addResocrces(path);
  switch (type) {
    case CLOTH: show(m_clothSprite, path); break;
    // No texture is set here. getPath has put both pictures of this hair into slots 2 and 3, and
    // updateAvatarShow picks one of them depending on the hat.
    case HAIR: m_isHairOn = true; break;
    case FACE:
      play(m_faceSprite, path, kPlayDelay);
      m_faceFile = path;
      show(m_faceSprite, path);
      break;
    case SET:
      m_setSprite->stopAllActions();
      m_setFile = path;
      play(m_setSprite, m_setFile, kPlayDelay);
      break;
    case WING:
      show(m_wingLeft, path);
      show(m_wingRight, path);
      break;
    default:
      // Types 31 to 37 have their path recorded but change no sprite.
      if (type >= 31 && type <= 37) break;
      show(part(type), path);
      break;
  }
  updateAvatarShow();
}

// Dresses from an object with names from getEquipmentName. It does not end in updateAvatarShow, so
// the cases that need a visibility change make it themselves.
void Avatar::takeOn(AvatarObject object) {
  if (!hasParts("takeOn")) return;
  const AvatarType type = static_cast<AvatarType>(object.type);
  // The pointer stays valid for the whole call because object is a copy owned by this function.
  const char* name = object.id.c_str();
  switch (object.type) {
    case HALO:
      m_haloSprite->setVisible(true);
      setAvatarBg(object.level, m_haloSprite);
      break;
    case CLOTH: show(m_clothSprite, getEquipmentName(type, name, object.isBoy)); break;
    case HAIR: show(m_hairSprite, getEquipmentName(type, name, object.isBoy)); break;
    case FACE:
      m_faceFile = getEquipmentName(type, name, object.isBoy);
      play(m_faceSprite, m_faceFile, kPlayDelay);
      break;
    case SET:
      m_setSprite->stopAllActions();
      m_setFile = getEquipmentName(type, name, object.isBoy);
      if (m_isSetShow) m_setSprite->setVisible(true);
      play(m_setSprite, m_setFile, kPlayDelay);
      break;
    case WING: {
      const std::string wing = getEquipmentName(type, name, object.isBoy);
      show(m_wingLeft, wing);
      show(m_wingRight, wing);
      m_isWingShow = true;
      break;
    }
    case WEAPON:
    case HEAD:
    case GLASS:
    case EFF: {
      engine::Sprite* sprite = part(object.type);
      // While the set is visible it takes the place of the single parts, so their visibility is
      // left alone; otherwise the part follows its show flag.
      if (!m_setSprite->isVisible()) sprite->setVisible(getEquipmentVisibility(object.type));
      show(sprite, getEquipmentName(type, name, object.isBoy));
      break;
    }
    default: break;
  }
}

void Avatar::takeOff(int type) {
  if (!hasParts("takeOff")) return;
  switch (type) {
    case HALO:
      m_haloSprite->setVisible(false);
      m_haloSprite->stopAllActions();
      // Kind 0 has no rings, so this call just removes the old ones.
      setAvatarBg(0, m_haloSprite);
      break;
    case HEAD:
      // Clearing the flag lets updateAvatarShow go back to the full hair picture.
      m_isHeadOn = false;
      show(m_headSprite, kBlank);
      break;
    case CLOTH: show(m_clothSprite, getDefaultEquipment(CLOTH)); break;
    // Only the flag changes; updateAvatarShow then returns to default slot 0 or 1.
    case HAIR: m_isHairOn = false; break;
    case FACE:
      m_faceFile = getDefaultEquipment(FACE);
      play(m_faceSprite, m_faceFile, kPlayDelay);
      break;
    case SET:
      // With an empty name draw no longer replays the set animation.
      m_setFile.clear();
      m_setSprite->stopAllActions();
      break;
    case WING:
      show(m_wingLeft, kDefaultWing);
      show(m_wingRight, kDefaultWing);
      break;
    default: show(part(type), kBlank); break;
  }
  updateAvatarShow();
}

void Avatar::takeOff() {
  if (!hasParts("takeOff")) return;
  // HALO is not in the list, so a halo stays on.
  for (int type : {HEAD, HAIR, CLOTH, SET, GLASS, EFF, FACE, WEAPON, WING}) takeOff(type);
}

// A set bit hides its part and a clear bit shows it, and all four flags are rewritten on each
// call. Mask 5 (4 + 1) hides the glasses and the wings and shows the head item and the set.
void Avatar::setHideEquipment(int mask) {
  m_isHeadShow = (mask & 8) == 0;
  m_isGlassShow = (mask & 4) == 0;
  m_isSetShow = (mask & 2) == 0;
  m_isWingShow = (mask & 1) == 0;
  updateAvatarShow();
}

// Changes one flag and leaves the other three, unlike setHideEquipment. A type without a flag only
// causes a refresh.
void Avatar::showOrHideEquipment(AvatarType type, bool show) {
  switch (type) {
    case HEAD: m_isHeadShow = show; break;
    case GLASS: m_isGlassShow = show; break;
    case SET: m_isSetShow = show; break;
    case WING: m_isWingShow = show; break;
    default: break;
  }
  updateAvatarShow();
}

bool Avatar::getEquipmentVisibility(int type) const {
  switch (type) {
    case HEAD: return m_isHeadShow;
    case GLASS: return m_isGlassShow;
    case SET: return m_isSetShow;
    case WING: return m_isWingShow;
    default: return true;
  }
}

// The one place that derives visibility from the flags, so code that changes a flag should end
// here. A shown set replaces face, hair, effect, clothes, head item and glasses together. The
// weapon is not touched, so its visibility is whatever was last set elsewhere.
void Avatar::updateAvatarShow() {
  if (m_equipLayer == nullptr) return;
  const bool partsShown = !setShown();
  m_faceSprite->setVisible(partsShown);
  m_hairSprite->setVisible(partsShown);
  m_effSprite->setVisible(partsShown);
  m_clothSprite->setVisible(partsShown);
  m_headSprite->setVisible(partsShown && m_isHeadShow);
  m_glassSprite->setVisible(partsShown && m_isGlassShow);
  // The wings are left out in the loading, attack and win forms, whatever their flag says.
  const bool inForm = m_status == STATUS_LOADING || m_status == STATUS_ATTACK || m_status == STATUS_WIN;
  m_wingLeft->setVisible(!inForm && m_isWingShow);
  m_wingRight->setVisible(!inForm && m_isWingShow);
  m_setSprite->setVisible(!partsShown);
  // The flat hair is needed only when the head item hides hair, is worn and is shown. With such a
  // hat over worn hair the index is 3; hiding the hat with mask 8 makes underHat false and brings
  // back index 2. With default hair the same two cases give 1 and 0.
  const bool underHat = m_isHairHiddenByHead && m_isHeadOn && m_isHeadShow;
  show(m_hairSprite, m_hairFiles[underHat ? (m_isHairOn ? 3 : 1) : (m_isHairOn ? 2 : 0)]);
}

// Sets one of the default hair pictures directly; the next updateAvatarShow chooses again from the
// flags.
void Avatar::changeHair(bool full) {
  if (m_hairFiles.empty()) return;
  show(m_hairSprite, m_hairFiles[full ? 0 : 1]);
}

// ---- Forms ----

bool Avatar::hasParts(const char* operation) const {
  // init makes them in this order; the face comes last
  if (m_haloSprite != nullptr && m_levelSprite != nullptr && m_weaponSprite != nullptr &&
      m_nameLabel != nullptr && m_titleLabel != nullptr && m_faceSprite != nullptr) {
    return true;
  }
  engine::log("Avatar: %s skipped: the avatar was not initialised", operation);
  return false;
}

// Keeps the halo visible but stops its rings, while the win and loading forms hide it. The status
// is set before play so that the face gets the single frame 0 and stops blinking.
Avatar* Avatar::getGameAvatar() {
  if (!hasParts("getGameAvatar")) return this;
  m_status = STATUS_ATTACK;
  for (engine::Node* ring : m_haloSprite->getChildren()) ring->stopAllActions();
  m_nameLabel->setVisible(false);
  m_titleLabel->setVisible(false);
  m_levelSprite->setVisible(false);
  play(m_faceSprite, m_faceFile, kFormDelay);
  return this;
}

Avatar* Avatar::getGameOverAvatar() {
  if (!hasParts("getGameOverAvatar")) return this;
  // With this status play picks frame 1 of the face strip, a different face from the other forms.
  m_status = STATUS_WIN;
  m_haloSprite->setVisible(false);
  m_nameLabel->setVisible(false);
  m_titleLabel->setVisible(false);
  m_levelSprite->setVisible(false);
  play(m_faceSprite, m_faceFile, kFormDelay);
  return this;
}

Avatar* Avatar::getLoadingAvatar() {
  if (!hasParts("getLoadingAvatar")) return this;
  m_status = STATUS_LOADING;
  m_haloSprite->setVisible(false);
  m_titleLabel->setVisible(false);
  m_processLabel = makeLabel("100%", 25, engine::Color3B(255, 255, 255));
  if (m_processLabel) {
    m_processLabel->setPosition(-10, -110);
    m_processLabel->setAnchorPoint({0, 0});
    addChild(m_processLabel);
  }
  m_levelSprite->setPosition(-30, -140);
  m_nameLabel->setPosition(-5, -150);
  // Comes back null when the frame is not in the sprite frame cache; the name is then shown
  // without a background, and the move further down is skipped too.
  engine::NineSliceSprite* background =
      engine::NineSliceSprite::createWithSpriteFrameName("avatarinfo_name.png");
  if (background == nullptr) {
    engine::log("Avatar: the sprite frame avatarinfo_name.png is missing; no name background");
  } else {
    // The texture of the label gives the width of the drawn text, and the content size serves when
    // there is no texture. A name 100 wide gets a background of 148 by 38, placed at z -1 behind
    // the text.
    const float width = m_nameLabel->getTexture()
                            ? m_nameLabel->getTexture()->getContentSize().width
                            : m_nameLabel->getContentSize().width;
    background->setContentSize(engine::Size(width + 48, 38));
    background->setAnchorPoint({0, 0});
    background->setPosition(-50, -160);
    addChild(background, -1);
  }
  // Puts the level, the name and its background above the figure instead of below it.
  if (m_isShow) {
    m_levelSprite->setPosition(-30, 75);
    m_nameLabel->setPosition(-5, 75);
    if (background) background->setPosition(-50, 65);
  }
  play(m_faceSprite, m_faceFile, kFormDelay);
  return this;
}

// The status goes to STATUS_SHOW, so the face keeps blinking and the wings may show.
// updateAvatarShow does not touch the weapon, so it stays hidden through later refreshes.
Avatar* Avatar::getBagAvatar() {
  if (!hasParts("getBagAvatar")) return this;
  m_levelSprite->setVisible(false);
  m_weaponSprite->setVisible(false);
  m_nameLabel->setVisible(false);
  m_titleLabel->setVisible(false);
  m_status = STATUS_SHOW;
  return this;
}

// Differs from the bag form in that the weapon stays visible.
Avatar* Avatar::getPeopleAvatar() {
  if (!hasParts("getPeopleAvatar")) return this;
  m_titleLabel->setVisible(false);
  m_nameLabel->setVisible(false);
  m_levelSprite->setVisible(false);
  m_status = STATUS_SHOW;
  return this;
}

// Works only in the loading form, which makes the label. 45 shows "45%", 100 replaces the label
// with the ready mark at the same place, and values above 100 are ignored.
void Avatar::setLoadProcess(int percent) {
  if (m_status != STATUS_LOADING || m_processLabel == nullptr) return;
  if (percent < 100) {
    m_processLabel->setString((std::to_string(percent) + "%").c_str());
  } else if (percent == 100) {
    engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName("avatarinfo_ok-8bit.png");
    if (mark == nullptr) {
      engine::log("Avatar: the sprite frame avatarinfo_ok-8bit.png is missing; no ready mark");
    } else {
      mark->setPosition(m_processLabel->getPosition());
      mark->setAnchorPoint({0, 0.3f});
      addChild(mark);
    }
    m_processLabel->setVisible(false);
  }
}

void Avatar::setAvatarInfo(int level, const char* name, const char* title) {
  if (!hasParts("setAvatarInfo")) return;
  setAvatarLevel(level, m_levelSprite);
  // A null name empties the label, while a null title keeps the old one.
  m_nameLabel->setString(name ? name : "");
  if (title != nullptr) m_titleLabel->setString(title);
}

engine::Sprite* Avatar::setAvatarLevel(int level, engine::Sprite* node) {
  if (node == nullptr) return nullptr;
  node->removeAllChildrenWithCleanup(true);
  // The old icon is already gone at this point, so a level outside 1 to 60 leaves the node empty.
  if (level >= 1 && level <= 60) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(
        "ui/public/icon/" + std::to_string(level) + ".png");
    if (engine::Sprite* icon = texture ? engine::Sprite::createWithTexture(texture) : nullptr) {
      node->addChild(icon);
    }
  }
  return node;
}

// Rebuilds the rings under the node. Kind 0 gives none, 1 and 2 give one ring, and 3 to 5 give two
// that turn against each other: kind 4 uses bg_4_1.png at +360 and bg_4_2.png at -360 degrees per
// 8 s. Any other kind clears the node and returns null.
engine::Sprite* Avatar::setAvatarBg(int kind, engine::Sprite* node) {
  if (node == nullptr) return nullptr;
  node->removeAllChildrenWithCleanup(true);
  if (kind < 0 || kind > 5) return nullptr;
  struct Ring {
    std::string file;
    float turn;
  };
  std::vector<Ring> rings;
  if (kind == 1 || kind == 2) {
    rings.push_back({"avatar/ring/bg_" + std::to_string(kind) + ".png", -360});
  } else if (kind >= 3) {
    const std::string stem = "avatar/ring/bg_" + std::to_string(kind);
    rings.push_back({stem + "_1.png", 360});
    rings.push_back({stem + "_2.png", -360});
  }
  int tag = 1;
  for (const Ring& ring : rings) {
    engine::Sprite* sprite = pictureSprite(ring.file);
    node->addChild(sprite, 0, tag++);
    // Rings made in another form stand still, in line with getGameAvatar, which stops those
    // already turning.
    if (m_status == STATUS_SHOW) {
      sprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(8, ring.turn)));
    }
  }
  return node;
}

// Mirrors the equipment sprites only. The labels and the level icon are outside this layer, so
// they stay readable.
void Avatar::setAvatarFlipX(bool flip) {
  if (m_equipLayer == nullptr) return;
  for (engine::Node* child : m_equipLayer->getChildren()) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) sprite->setFlipX(flip);
  }
}

// Scales the whole avatar but pins the equipment layer at 0.55, and the two multiply: after init
// the parts show at 0.55 * 0.55 = 0.3025 of their size, and with a scale of 0.85 at 0.4675.
void Avatar::setScale(float scale) {
  Sprite::setScale(scale);
  if (m_equipLayer) m_equipLayer->setScale(kPartScale);
}

// Fades the equipment sprites only; wings, halo, level icon and labels keep their opacity. The
// null test allows a call before init has made the parts.
void Avatar::setOpacity(uint8_t opacity) {
  for (engine::Sprite* sprite : {m_faceSprite, m_hairSprite, m_effSprite, m_headSprite,
                                 m_glassSprite, m_clothSprite, m_setSprite, m_weaponSprite}) {
    if (sprite) sprite->setOpacity(opacity);
  }
}

// Uses the per-frame call as a clock and paints nothing itself. Once the counter passes the
// interval, the animation restarts and a new interval is drawn.
void Avatar::draw() {
  if (m_blinkCounter > m_blinkInterval) {
    m_blinkCounter = 0;
    // Where RAND_MAX is 2147483647 this gives 0 to 199; a rand() of 1073741824 gives 100, so the
    // next replay comes on the 102nd call.
    m_blinkInterval = static_cast<int>(std::rand() / 2147483648.0 * 200);
    if (m_faceSprite && m_faceSprite->isVisible()) {
      play(m_faceSprite, m_faceFile, kPlayDelay);
    } else if (!m_setFile.empty()) {
      play(m_setSprite, m_setFile, kPlayDelay);
    }
  } else {
    ++m_blinkCounter;
  }
}

void Avatar::setWingRunning(bool run) {
  for (engine::Sprite* wing : {m_wingLeft, m_wingRight}) {
    if (wing == nullptr) continue;
    // Pausing keeps the place in the swing, so the wings go on from there; stopping the actions
    // would lose the endless swing that init started.
    if (run) wing->resumeSchedulerAndActions();
    else wing->pauseSchedulerAndActions();
  }
}

// ---- Resources ----

void Avatar::addResocrces(std::string path) {
  if (path.empty()) return;
  const size_t dot = path.rfind('.');
  if (dot != std::string::npos) path.erase(dot);
  for (const std::string& known : m_allResourcesList) {
    if (known == path) return;
  }
  m_allResourcesList.push_back(path);
}

// Takes the pictures out of the texture cache, the defaults included, and a later use of one loads
// it from file again. Both lists keep their entries.
void Avatar::releaseResocrces() {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (const std::string& stem : m_allResourcesList) cache->removeTextureForKey(stem + ".png");
  // The hair pictures for wear under a hat reach only m_hairFiles and not the resource list, so
  // they need this second pass. Slots 2 and 3 are empty until some hair has been put on.
  for (const std::string& file : m_hairFiles) {
    if (!file.empty()) cache->removeTextureForKey(file);
  }
}

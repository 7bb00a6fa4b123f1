// The avatar on the Mesa rasteriser with the test pictures and a real GoodsData table: building,
// dressing in both naming schemes, visibility, forms and frame lists, blinking and the picture
// bookkeeping.
#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Array.h"
#include "engine/base/WeakHandle.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/TextLabel.h"
#include "engine/text/TextRenderer.h"
#include "platform/text/JavaTextRenderer.h"
#include "tests/avatar/AvatarSupport.h"

namespace {

using avatar_test::cached;
using avatar_test::AvatarTest;

// The picture of the frames the sprite's running frame animation plays (null: none).
engine::Texture2D* playedPicture(engine::Sprite* sprite) {
  auto* animate = dynamic_cast<engine::Animate*>(
      sprite->getActionManager()->getActionByTag(engine::kActionTagInvalid, sprite));
  if (animate == nullptr || animate->getAnimation()->getFrames().empty()) return nullptr;
  return animate->getAnimation()->getFrames()[0]->getTexture();
}

TEST_F(AvatarTest, ANewAvatarHoldsTheDefaultPicturesAndLayout) {
  Avatar* boy = make();
  const std::vector<std::string> stems = {
      "avatar/wing/default", "Items/23/show", "Items/24/1/default/1/show",
      "Items/27/1/default/1/show", "Items/25/1/default/1/B/show", "Items/24/2/default/1/show",
      "Items/27/2/default/1/show", "Items/25/2/default/1/B/show"};
  EXPECT_EQ(boy->getallResourcesList(), stems);
  EXPECT_EQ(boy->getHairFiles(), (std::vector<std::string>{"Items/25/1/default/1/B/show.png",
                                                           "Items/25/1/default/1/A/show.png", "", ""}));
  Avatar* girl = make(Avatar::STATUS_SHOW, false, false);
  EXPECT_EQ(girl->getallResourcesList(), stems);
  EXPECT_EQ(girl->getHairFiles()[1], "Items/25/2/default/1/A/show.png");
  EXPECT_EQ(girl->getFaceFile(), "Items/27/2/default/1/show.png");

  // The parts in drawing order with their tags, over halo, wings, level and labels.
  const std::vector<int> tags = {Avatar::FACE, Avatar::EFF, Avatar::HAIR, Avatar::HEAD,
                                 Avatar::GLASS, Avatar::CLOTH, Avatar::SET, Avatar::WEAPON};
  std::vector<int> seen;
  for (engine::Node* child : boy->getEquipLayer()->getChildren()) seen.push_back(child->getTag());
  EXPECT_EQ(seen, tags);
  EXPECT_EQ(boy->getChildren().back(), boy->getEquipLayer());
  EXPECT_EQ(picture(boy, Avatar::CLOTH), cached("Items/24/1/default/1/show.png"));
  EXPECT_EQ(picture(boy, Avatar::HAIR), cached("Items/25/1/default/1/B/show.png"));
  EXPECT_EQ(picture(girl, Avatar::CLOTH), cached("Items/24/2/default/1/show.png"));
  for (int type : {Avatar::HEAD, Avatar::GLASS, Avatar::EFF, Avatar::WEAPON}) {
    EXPECT_EQ(picture(boy, type), cached("Items/23/show.png")) << type;
  }
  EXPECT_EQ(picture(boy, Avatar::SET), nullptr);
  EXPECT_EQ(part(boy, Avatar::FACE)->getTextureRect().size.width, 250);
  EXPECT_FALSE(boy->getHaloSprite()->isVisible());
  EXPECT_FALSE(boy->getTitleLabel()->isVisible());
  EXPECT_EQ(boy->getLevelSprite()->getChildrenCount(), 1u);
  EXPECT_FALSE(part(boy, Avatar::FACE)->isFlipX());  // create's flip false comes after init's true
  EXPECT_FLOAT_EQ(boy->getScale(), 0.55f);
  EXPECT_FLOAT_EQ(boy->getEquipLayer()->getScale(), 0.55f);
  EXPECT_EQ(boy->getStatus(), Avatar::STATUS_SHOW);
}

TEST_F(AvatarTest, FactoriesPickTheFormAndScalesKeepThePartLayer) {
  const struct {
    Avatar::AvatarStatus status;
    int held;
    float scale;
  } cases[] = {{Avatar::STATUS_SHOW, 0, 0.55f},    {Avatar::STATUS_LOADING, 1, 0.55f},
               {Avatar::STATUS_ATTACK, 2, 0.55f},  {Avatar::STATUS_WIN, 3, 0.55f},
               {Avatar::STATUS_BAG, 0, 0.55f},     {Avatar::STATUS_PEOPLE_ONLY, 0, 0.85f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    Avatar* avatar = make(c.status, true);
    EXPECT_EQ(avatar->getStatus(), c.held);
    EXPECT_FLOAT_EQ(avatar->getScale(), c.scale);
    EXPECT_FLOAT_EQ(avatar->getEquipLayer()->getScale(), 0.55f);
    EXPECT_TRUE(part(avatar, Avatar::CLOTH)->isFlipX());
    const bool infoHidden = c.status == Avatar::STATUS_ATTACK || c.status == Avatar::STATUS_WIN ||
                            c.status == Avatar::STATUS_BAG || c.status == Avatar::STATUS_PEOPLE_ONLY;
    EXPECT_EQ(avatar->getNameLabel()->isVisible(), !infoHidden);
    EXPECT_EQ(avatar->getLevelSprite()->isVisible(), !infoHidden);
    EXPECT_EQ(part(avatar, Avatar::WEAPON)->isVisible(), c.status != Avatar::STATUS_BAG);
  }
  Avatar* avatar = make();
  for (float s : {0.1f, 1.0f, 3.0f}) {
    avatar->setScale(s);
    EXPECT_FLOAT_EQ(avatar->getScale(), s);
    EXPECT_FLOAT_EQ(avatar->getEquipLayer()->getScale(), 0.55f);
  }
}

TEST_F(AvatarTest, TakeOnEveryCategoryOfTheCurrentScheme) {
  const struct {
    int type;
    const char* name;
    const char* file;
  } cases[] = {
      {Avatar::WEAPON, "gun", "Items/21/1/gun/show.png"},
      {Avatar::HEAD, "hat2", "Items/23/1/hat2/1/show.png"},
      {Avatar::CLOTH, "cloth", "Items/24/1/cloth/1/show.png"},
      {Avatar::GLASS, "glass", "Items/26/1/glass/1/show.png"},
      {Avatar::FACE, "face", "Items/27/1/face/1/show.png"},
      {Avatar::EFF, "eff", "Items/28/1/eff/1/show.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Avatar* avatar = make();
    avatar->takeOn(c.type, 1, c.name);
    ASSERT_NE(cached(c.file), nullptr);
    EXPECT_EQ(picture(avatar, c.type), cached(c.file));
    const std::vector<std::string> list = avatar->getallResourcesList();
    EXPECT_EQ(list.back(), std::string(c.file).substr(0, std::string(c.file).rfind('.')));
    EXPECT_EQ(list.size(), 9u);
    avatar->takeOn(c.type, 1, c.name);  // recorded once
    EXPECT_EQ(avatar->getallResourcesList().size(), 9u);
    avatar->takeOff(c.type);
    const char* back = c.type == Avatar::CLOTH  ? "Items/24/1/default/1/show.png"
                       : c.type == Avatar::FACE ? "Items/27/1/default/1/show.png"
                                                : "Items/23/show.png";
    if (c.type != Avatar::FACE) EXPECT_EQ(picture(avatar, c.type), cached(back));
    if (c.type == Avatar::FACE) EXPECT_EQ(avatar->getFaceFile(), back);
  }
  // Hair: the worn B and A files are kept; the part shows B.
  Avatar* avatar = make();
  avatar->takeOn(Avatar::HAIR, 1, "hair");
  EXPECT_TRUE(avatar->getIsHairOn());
  EXPECT_EQ(avatar->getHairFiles()[2], "Items/25/1/hair/1/B/show.png");
  EXPECT_EQ(avatar->getHairFiles()[3], "Items/25/1/hair/1/A/show.png");
  EXPECT_EQ(picture(avatar, Avatar::HAIR), cached("Items/25/1/hair/1/B/show.png"));
  avatar->takeOff(Avatar::HAIR);
  EXPECT_EQ(picture(avatar, Avatar::HAIR), cached("Items/25/1/default/1/B/show.png"));
  // Set, wing and the categories without a part.
  avatar->takeOn(Avatar::SET, 1, "set");
  EXPECT_EQ(avatar->getSetFile(), "Items/29/1/set/1/show.png");
  EXPECT_EQ(playedPicture(part(avatar, Avatar::SET)), cached("Items/29/1/set/1/show.png"));
  avatar->takeOn(Avatar::WING, 1, "wing");
  EXPECT_EQ(avatar->getWingLeft()->getTexture(), cached("Items/30/1/wing/icon.png"));
  EXPECT_EQ(avatar->getWingRight()->getTexture(), cached("Items/30/1/wing/icon.png"));
  avatar->takeOff();
  EXPECT_EQ(avatar->getSetFile(), "");
  EXPECT_EQ(avatar->getWingLeft()->getTexture(), cached("avatar/wing/default.png"));
  EXPECT_EQ(avatar->getPath(22, 1, "x"), "Items/22/1/x/");
  EXPECT_EQ(avatar->getPath(Avatar::WING, 2, "w"), "Items/30/2/w/icon.png");
}

TEST_F(AvatarTest, MissingAndRefusedPicturesChangeNothingButTheHeadFlag) {
  Avatar* avatar = make();
  engine::Texture2D* head = picture(avatar, Avatar::HEAD);
  LogCapture log;
  avatar->takeOn(Avatar::HEAD, 1, "nothere");
  EXPECT_TRUE(log.contains("......资源缺少: Items/23/1/nothere/1/show.png"));
  EXPECT_TRUE(avatar->getIsHeadOn());
  EXPECT_EQ(picture(avatar, Avatar::HEAD), head);
  EXPECT_EQ(avatar->getallResourcesList().size(), 8u);

  // A face strip that cannot be loaded plays nothing and the face keeps its frame.
  EXPECT_EQ(avatar->getAnimationArray("Items/27/1/nothere/1/show.png", Avatar::STATUS_SHOW)->count(), 0u);
  avatar->takeOn(Avatar::FACE, 1, "nothere");
  EXPECT_EQ(part(avatar, Avatar::FACE)->getTextureRect().size.width, 250);

  // Too long names and null names are refused with a log; nothing is written past a buffer.
  const std::string longName(290, 'n');
  EXPECT_EQ(avatar->getPath(Avatar::HAIR, 1, longName.c_str()), "");
  EXPECT_TRUE(log.contains("too long"));
  EXPECT_EQ(avatar->getHairFiles()[2], "");
  EXPECT_EQ(avatar->getPath(Avatar::CLOTH, 1, std::string(277, 'n').c_str()).size(), 299u);
  EXPECT_EQ(avatar->getPath(Avatar::CLOTH, 1, std::string(278, 'n').c_str()), "");
  EXPECT_EQ(avatar->getPath(Avatar::CLOTH, 1, nullptr), "");
  avatar->takeOn(Avatar::CLOTH, 1, nullptr);
  EXPECT_TRUE(log.contains("no picture name"));
  EXPECT_EQ(avatar->getEquipmentName(Avatar::HEAD, std::string(40, 'n').c_str(), true), "");
  EXPECT_EQ(avatar->getEquipmentName(Avatar::HEAD, "h", false), "avatar/girl/head/h/1/show.png");
  EXPECT_EQ(avatar->getEquipmentName(Avatar::HEAD, nullptr, false), "");
}

TEST_F(AvatarTest, HeadItemsLookUpTheHairCoverInGoodsData) {
  Avatar* avatar = make();
  avatar->takeOn(Avatar::HAIR, 1, "hair");
  avatar->takeOn(Avatar::HEAD, 1, "hat");  // property1 = 1
  EXPECT_TRUE(avatar->getIsHairHiddenByHead());
  EXPECT_EQ(picture(avatar, Avatar::HAIR), cached("Items/25/1/hair/1/A/show.png"));
  avatar->setHideEquipment(8);  // head hidden: the full hair again
  EXPECT_EQ(picture(avatar, Avatar::HAIR), cached("Items/25/1/hair/1/B/show.png"));
  avatar->setHideEquipment(0);
  avatar->takeOff(Avatar::HAIR);  // under the hat: the default A layer
  EXPECT_EQ(picture(avatar, Avatar::HAIR), cached("Items/25/1/default/1/A/show.png"));
  avatar->takeOn(Avatar::HEAD, 1, "hat2");  // property1 = 0
  EXPECT_FALSE(avatar->getIsHairHiddenByHead());
  EXPECT_EQ(picture(avatar, Avatar::HAIR), cached("Items/25/1/default/1/B/show.png"));
  avatar->takeOn(Avatar::HEAD, 1, "o'hat");  // a quote in the name: found as the value it is
  EXPECT_TRUE(avatar->getIsHairHiddenByHead());
  avatar->takeOn(Avatar::HEAD, 1, "nul");  // property1 NULL
  EXPECT_FALSE(avatar->getIsHairHiddenByHead());
  avatar->takeOn(Avatar::HEAD, 1, "hat");
  avatar->takeOn(Avatar::HEAD, 1, "x' OR '1'='1");  // no row: the flag keeps its value
  EXPECT_TRUE(avatar->getIsHairHiddenByHead());
  avatar->takeOn(Avatar::HEAD, 1, "hat2");
  avatar->takeOn(Avatar::HEAD, 1, "x' OR '1'='1");
  EXPECT_FALSE(avatar->getIsHairHiddenByHead());
}

// The goods query of a head item is a script call: a query that drops the avatar's last holder
// (also through getPath, which scripts call too) leaves the avatar alive until the dressing is
// done, and gone after it.
TEST_F(AvatarTest, TheGoodsQueryDroppingTheAvatarWhileItDresses) {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  lua_getglobal(L, "engine");
  const bool opened = lua_istable(L, -1);
  lua_pop(L, 1);
  if (!opened) engine::openEngineBindings(L);
  ASSERT_EQ(luaL_dostring(L, R"(
    realFetchOne = common.UtilityDB.FetchOne
    common.UtilityDB.FetchOne = function(sql)
      if victim then victim:release() victim = nil end
      return realFetchOne(sql)
    end)"), 0) << lua_tostring(L, -1);
  for (bool throughGetPath : {false, true}) {
    SCOPED_TRACE(throughGetPath);
    Avatar* avatar = Avatar::create(Avatar::STATUS_SHOW, false, true, false);
    ASSERT_NE(avatar, nullptr);
    avatar->retain();
    engine::AutoreleasePool::getInstance()->clear();  // the retain above is its only holder
    engine::LuaEngine::getInstance()->pushObject(avatar, "Ref");
    lua_setglobal(L, "victim");
    engine::WeakHandle<Avatar> held(avatar);
    if (throughGetPath) {
      EXPECT_EQ(avatar->getPath(Avatar::HEAD, 1, "hat"), "Items/23/1/hat/1/show.png");
    } else {
      avatar->takeOn(Avatar::HEAD, 1, "hat");
    }
    EXPECT_EQ(held.get(), nullptr) << "released once the call is over";
  }
  ASSERT_EQ(luaL_dostring(L, "common.UtilityDB.FetchOne = realFetchOne"), 0);
}

TEST_F(AvatarTest, VisibilityRules) {
  struct Shown {
    bool face, hair, eff, cloth, head, glass, set, wing, weapon;
  };
  const struct {
    const char* name;
    bool set;
    int mask;
    Avatar::AvatarStatus status;
    Shown want;
  } cases[] = {
      {"plain", false, 0, Avatar::STATUS_SHOW, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"set worn", true, 0, Avatar::STATUS_SHOW, {0, 0, 0, 0, 0, 0, 1, 1, 1}},
      {"mask 8", false, 8, Avatar::STATUS_SHOW, {1, 1, 1, 1, 0, 1, 0, 1, 1}},
      {"mask 4", false, 4, Avatar::STATUS_SHOW, {1, 1, 1, 1, 1, 0, 0, 1, 1}},
      {"mask 2, set kept", true, 2, Avatar::STATUS_SHOW, {1, 1, 1, 1, 1, 1, 0, 1, 1}},
      {"mask 1", false, 1, Avatar::STATUS_SHOW, {1, 1, 1, 1, 1, 1, 0, 0, 1}},
      {"battle form", false, 0, Avatar::STATUS_ATTACK, {1, 1, 1, 1, 1, 1, 0, 0, 1}},
      {"bag form", true, 0, Avatar::STATUS_BAG, {0, 0, 0, 0, 0, 0, 1, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Avatar* avatar = make(c.status);
    avatar->takeOn(Avatar::WEAPON, 1, "gun");
    if (c.set) avatar->takeOn(Avatar::SET, 1, "set");
    avatar->setHideEquipment(c.mask);
    const Shown& w = c.want;
    EXPECT_EQ(part(avatar, Avatar::FACE)->isVisible(), w.face);
    EXPECT_EQ(part(avatar, Avatar::HAIR)->isVisible(), w.hair);
    EXPECT_EQ(part(avatar, Avatar::EFF)->isVisible(), w.eff);
    EXPECT_EQ(part(avatar, Avatar::CLOTH)->isVisible(), w.cloth);
    EXPECT_EQ(part(avatar, Avatar::HEAD)->isVisible(), w.head);
    EXPECT_EQ(part(avatar, Avatar::GLASS)->isVisible(), w.glass);
    EXPECT_EQ(part(avatar, Avatar::SET)->isVisible(), w.set);
    EXPECT_EQ(avatar->getWingLeft()->isVisible(), w.wing);
    EXPECT_EQ(avatar->getWingRight()->isVisible(), w.wing);
    EXPECT_EQ(part(avatar, Avatar::WEAPON)->isVisible(), w.weapon);
    if (c.set) {
      EXPECT_EQ(avatar->getSetFile(), "Items/29/1/set/1/show.png");
      avatar->takeOff(Avatar::SET);
      EXPECT_FALSE(part(avatar, Avatar::SET)->isVisible());
      EXPECT_EQ(part(avatar, Avatar::FACE)->isVisible(), true);
    }
  }
}

TEST_F(AvatarTest, FrameListsPerStatus) {
  Avatar* avatar = make();
  const struct {
    Avatar::AvatarStatus status;
    std::vector<int> xs;
  } cases[] = {{Avatar::STATUS_SHOW, {0, 750, 500, 500, 750, 0}},
               {Avatar::STATUS_LOADING, {0}},
               {Avatar::STATUS_ATTACK, {0}},
               {Avatar::STATUS_WIN, {250}},
               {Avatar::STATUS_BAG, {}},
               {Avatar::STATUS_PEOPLE_ONLY, {}}};
  for (const auto& c : cases) {
    engine::Array* frames = avatar->getAnimationArray("Items/27/1/face/1/show.png", c.status);
    std::vector<int> xs;
    for (unsigned i = 0; i < frames->count(); ++i) {
      auto* frame = static_cast<engine::SpriteFrame*>(frames->objectAtIndex(i));
      xs.push_back(static_cast<int>(frame->getRect().origin.x));
      EXPECT_EQ(frame->getRect().size.width, 250);
      EXPECT_EQ(frame->getRect().size.height, 312);
    }
    EXPECT_EQ(xs, c.xs) << c.status;
  }
  // The forms play their single frame for 2 s; dressing in the show form plays six at 0.06 s.
  Avatar* battle = make(Avatar::STATUS_ATTACK);
  auto* animate = dynamic_cast<engine::Animate*>(
      battle->getActionManager()->getActionByTag(engine::kActionTagInvalid, part(battle, Avatar::FACE)));
  ASSERT_NE(animate, nullptr);
  EXPECT_FLOAT_EQ(animate->getDuration(), 2.0f);
  avatar->takeOn(Avatar::FACE, 1, "face");
  animate = dynamic_cast<engine::Animate*>(
      avatar->getActionManager()->getActionByTag(engine::kActionTagInvalid, part(avatar, Avatar::FACE)));
  ASSERT_NE(animate, nullptr);
  EXPECT_NEAR(animate->getDuration(), 0.36f, 1e-5);
  EXPECT_EQ(animate->getAnimation()->getFrames()[0]->getTexture(), cached("Items/27/1/face/1/show.png"));
}

TEST_F(AvatarTest, TheFirstBlinkComesOnThe102ndDrawnFrame) {
  Avatar* avatar = make();
  avatar->setPosition(30, 30);
  scene->addChild(avatar);
  engine::Sprite* face = part(avatar, Avatar::FACE);
  for (int frame = 1; frame <= 101; ++frame) draw();
  EXPECT_EQ(avatar->getBlinkCounter(), 101);
  EXPECT_EQ(face->numberOfRunningActions(), 0u);  // the opening play is long over
  draw();
  EXPECT_EQ(avatar->getBlinkCounter(), 0);
  EXPECT_EQ(face->numberOfRunningActions(), 1u);
  EXPECT_GE(avatar->getBlinkInterval(), 0);
  EXPECT_LT(avatar->getBlinkInterval(), 200);
  // A worn, shown set blinks instead of the hidden face.
  avatar->takeOn(Avatar::SET, 1, "set");
  face->stopAllActions();
  part(avatar, Avatar::SET)->stopAllActions();
  for (int frame = 0; frame <= avatar->getBlinkInterval() + 1; ++frame) avatar->draw();
  EXPECT_EQ(part(avatar, Avatar::SET)->numberOfRunningActions(), 1u);
  EXPECT_EQ(face->numberOfRunningActions(), 0u);
}

TEST_F(AvatarTest, ReleaseDropsExactlyTheRecordedPictures) {
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  Avatar* avatar = make();
  avatar->takeOn(Avatar::HAIR, 1, "hair");
  avatar->takeOn(Avatar::CLOTH, 1, "cloth");
  cache->addImage("Items/21/1/gun/show.png");  // loaded, not by the avatar
  Avatar::AvatarObject halo;
  halo.type = Avatar::HALO;
  halo.level = 3;
  avatar->takeOn(halo);  // rings are not recorded
  ASSERT_NE(cached("avatar/ring/bg_3_1.png"), nullptr);
  const std::vector<std::string> list = avatar->getallResourcesList();
  avatar->releaseResocrces();
  for (const std::string& stem : list) EXPECT_EQ(cached(stem + ".png"), nullptr) << stem;
  for (const std::string& file : avatar->getHairFiles()) EXPECT_EQ(cached(file), nullptr) << file;
  EXPECT_NE(cached("Items/21/1/gun/show.png"), nullptr);
  EXPECT_NE(cached("avatar/ring/bg_3_1.png"), nullptr);
  EXPECT_NE(cached("ui/public/icon/1.png"), nullptr);
  EXPECT_EQ(avatar->getallResourcesList(), list);
  // The parts still show their pictures.
  EXPECT_NE(picture(avatar, Avatar::CLOTH), nullptr);
}

// Every category of the older naming scheme: the record's picture reaches its part (face and
// set play it, the wings both show it), by the sex of the record.
TEST_F(AvatarTest, OlderSchemeRecordsDressEveryCategory) {
  using namespace avatar_test;
  const std::string root = pictures->path() + "/";
  const struct {
    int type;
    bool boy;
    const char* file;
    bool strip;  // a strip of four frames (played)
  } cases[] = {
      {Avatar::WEAPON, true, "avatar/Weapon/old/1/0/show.png", false},
      {Avatar::HEAD, true, "avatar/boy/head/old/1/show.png", false},
      {Avatar::CLOTH, false, "avatar/girl/cloth/old/1/show.png", false},
      {Avatar::HAIR, false, "avatar/girl/hair/old/1/B/show.png", false},
      {Avatar::GLASS, true, "avatar/boy/glass/old/1/show.png", false},
      {Avatar::EFF, false, "avatar/girl/eff/old/1/show.png", false},
      {Avatar::FACE, true, "avatar/boy/face/old/1/show.png", true},
      {Avatar::SET, true, "avatar/set/old/1/show.png", true},
      {Avatar::WING, true, "avatar/Wing/old.png", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (c.strip) {
      writeStrip(root + c.file, shades(kSet), kFull);
    } else {
      writePicture(root + c.file, kWeapon, kFull);
    }
    Avatar* avatar = make();
    Avatar::AvatarObject object;
    object.id = "old";
    object.type = c.type;
    object.isBoy = c.boy;
    avatar->takeOn(object);
    ASSERT_NE(cached(c.file), nullptr);
    switch (c.type) {
      case Avatar::FACE:
        EXPECT_EQ(avatar->getFaceFile(), c.file);
        EXPECT_EQ(playedPicture(part(avatar, c.type)), cached(c.file));
        break;
      case Avatar::SET:
        EXPECT_EQ(avatar->getSetFile(), c.file);
        EXPECT_EQ(playedPicture(part(avatar, c.type)), cached(c.file));
        break;
      case Avatar::WING:
        EXPECT_EQ(avatar->getWingLeft()->getTexture(), cached(c.file));
        EXPECT_EQ(avatar->getWingRight()->getTexture(), cached(c.file));
        break;
      default: EXPECT_EQ(picture(avatar, c.type), cached(c.file)); break;
    }
  }
  // Categories without a picture of this scheme change nothing.
  Avatar* avatar = make();
  engine::Texture2D* cloth = picture(avatar, Avatar::CLOTH);
  for (int type : {int{Avatar::LEVEL}, int{Avatar::NAME_AND_TITLE}, int{Avatar::PROCESS}, 99, -1}) {
    Avatar::AvatarObject object;
    object.id = "old";
    object.type = type;
    avatar->takeOn(object);
  }
  EXPECT_EQ(picture(avatar, Avatar::CLOTH), cloth);
  EXPECT_FALSE(avatar->getHaloSprite()->isVisible());
}

TEST_F(AvatarTest, OlderSchemeRecordsHaloAndLevel) {
  Avatar* avatar = make();
  Avatar::AvatarObject object;
  {
    std::string name = "item";
    object.id = name;  // the record keeps its own copy
    name.assign("gone");
  }
  object.type = Avatar::CLOTH;
  object.isBoy = false;
  EXPECT_EQ(object.id, "item");
  avatar->takeOn(object);  // missing file: the part keeps its rectangle, nothing else happens
  EXPECT_EQ(avatar->getallResourcesList().size(), 8u);

  const struct {
    int kind;
    unsigned rings;
    bool result;
  } halos[] = {{0, 0, true}, {1, 1, true}, {2, 1, true}, {3, 2, true}, {5, 2, true}, {6, 0, false}, {-1, 0, false}};
  for (const auto& h : halos) {
    engine::Sprite* node = avatar->getHaloSprite();
    engine::Sprite* got = avatar->setAvatarBg(h.kind, node);
    EXPECT_EQ(got != nullptr, h.result) << h.kind;
    EXPECT_EQ(node->getChildrenCount(), h.rings) << h.kind;
    for (engine::Node* ring : node->getChildren()) EXPECT_EQ(ring->numberOfRunningActions(), 1u);
  }
  avatar->takeOff();  // not the halo
  EXPECT_EQ(avatar->getHaloSprite()->getChildrenCount(), 0u);
  avatar->setAvatarBg(3, avatar->getHaloSprite());
  avatar->getHaloSprite()->setVisible(true);
  avatar->takeOff();
  EXPECT_EQ(avatar->getHaloSprite()->getChildrenCount(), 2u);
  avatar->takeOff(Avatar::HALO);
  EXPECT_EQ(avatar->getHaloSprite()->getChildrenCount(), 0u);
  EXPECT_FALSE(avatar->getHaloSprite()->isVisible());

  for (int level : {0, 61}) {
    avatar->setAvatarLevel(level, avatar->getLevelSprite());
    EXPECT_EQ(avatar->getLevelSprite()->getChildrenCount(), 0u) << level;
  }
  avatar->setAvatarInfo(1, "name", nullptr);
  EXPECT_EQ(avatar->getLevelSprite()->getChildrenCount(), 1u);
  EXPECT_STREQ(avatar->getNameLabel()->getString(), "name");
}

TEST_F(AvatarTest, LoadingFormAndProgress) {
  Avatar* plain = make();
  plain->setLoadProcess(50);  // not the loading form
  EXPECT_EQ(plain->getProcessLabel(), nullptr);

  LogCapture log;
  Avatar* bare = make(Avatar::STATUS_LOADING);  // without its two frames: no background, no mark
  EXPECT_TRUE(log.contains("avatarinfo_name.png is missing"));
  bare->setLoadProcess(100);
  EXPECT_TRUE(log.contains("avatarinfo_ok-8bit.png is missing"));

  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  engine::Texture2D* white = cached("ui/public/icon/1.png");
  ASSERT_NE(white, nullptr);
  frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(white, engine::Rect(0, 0, 8, 8)), "avatarinfo_name.png");
  frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(white, engine::Rect(0, 0, 8, 8)), "avatarinfo_ok-8bit.png");
  Avatar* avatar = make(Avatar::STATUS_LOADING);
  ASSERT_NE(avatar->getProcessLabel(), nullptr);
  EXPECT_EQ(avatar->getLevelSprite()->getPosition().y, -140);
  EXPECT_EQ(avatar->getNameLabel()->getPosition().x, -5);
  const unsigned children = avatar->getChildrenCount();
  avatar->setLoadProcess(42);
  EXPECT_STREQ(avatar->getProcessLabel()->getString(), "42%");
  avatar->setLoadProcess(101);
  EXPECT_STREQ(avatar->getProcessLabel()->getString(), "42%");
  avatar->setLoadProcess(100);
  EXPECT_FALSE(avatar->getProcessLabel()->isVisible());
  EXPECT_EQ(avatar->getChildrenCount(), children + 1);
  avatar->setLoadProcess(100);
  EXPECT_EQ(avatar->getChildrenCount(), children + 2);
}

TEST_F(AvatarTest, LabelsInMarkerFeltAreDrawnInAnInstalledFont) {
  engine::TextRenderer* before = engine::TextRenderer::get();
  engine::TextRenderer::install(platform::JavaTextRenderer::install());
  Avatar* avatar = make();
  engine::TextRenderer::install(before);
  EXPECT_EQ(avatar->getNameLabel()->getFontName(), "Marker Felt");
  ASSERT_NE(avatar->getNameLabel()->getTexture(), nullptr);
  EXPECT_GT(avatar->getNameLabel()->getContentSize().width, 0);
  EXPECT_GT(avatar->getTitleLabel()->getContentSize().width, 0);
}

TEST_F(AvatarTest, OpacityReachesThePartsOnly) {
  Avatar* avatar = make();
  avatar->setOpacity(100);
  for (int type : {Avatar::FACE, Avatar::HAIR, Avatar::EFF, Avatar::HEAD, Avatar::GLASS,
                   Avatar::CLOTH, Avatar::SET, Avatar::WEAPON}) {
    EXPECT_EQ(part(avatar, type)->getOpacity(), 100) << type;
  }
  EXPECT_EQ(avatar->getWingLeft()->getOpacity(), 255);
  EXPECT_EQ(avatar->getOpacity(), 255);
}

}  // namespace

// The avatar as the scripts drive it, with its pictures on the search paths: the create, init
// and createWithBaseEquipment forms as they are tried, and takeOn / takeOff in both forms.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <string>
#include <type_traits>

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/EngineExt/sprite/GraySprite.h"
#include "Classes/Logic/Player/Player.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ClippingNode.h"
#include "engine/bindings/EngineBindings.h"
#include "tests/avatar/AvatarSupport.h"
#include "tests/support/LuaCheckHelpers.h"

namespace {

struct AvatarBindings : avatar_test::AvatarTest {
  void SetUp() override {
    AvatarTest::SetUp();
    L = engine::LuaEngine::getInstance()->getLuaState();
    static bool opened = false;
    if (!opened) {
      engine::openEngineBindings(L);
      tolua_EngineExt_open(L);
      tolua_Velmor_open(L);
      ASSERT_EQ(luaL_dostring(L, kLuaCheckHelpers), 0);
      opened = true;
    }
  }
  void lua(const char* chunk) {
    if (luaL_dostring(L, chunk) != 0) {
      ADD_FAILURE() << lua_tostring(L, -1);
      lua_pop(L, 1);
    }
  }
  Avatar* global(const char* name) {
    lua_getglobal(L, name);
    auto* avatar = static_cast<Avatar*>(tolua_tousertype(L, -1, nullptr));
    lua_settop(L, 0);
    return avatar;
  }
  lua_State* L = nullptr;
};

TEST_F(AvatarBindings, FactoryFormsAsTheyAreTried) {
  lua(R"(
    bag = Avatar:create(Avatar.STATUS_BAG, false)
    bag:retain()
    girl = Avatar:create(Avatar.STATUS_ATTACK, true, false)
    girl:retain()
    shown = Avatar:create(Avatar.STATUS_SHOW, false, false, true)
    shown:retain()
    base = Avatar:createWithBaseEquipment(false)
    base:retain()
    own = Avatar:new_local()
    checkEquals(own:init(false), true)
    ownShown = Avatar:new_local()
    checkEquals(ownShown:init(true, true), true)
    checkError(function() Avatar:create(1) end, "error in function 'create'.")
  )");
  struct Case {
    const char* name;
    int status;
    bool boy;
    bool show;
  } cases[] = {
      {"bag", Avatar::STATUS_SHOW, true, false},     {"girl", Avatar::STATUS_ATTACK, false, false},
      {"shown", Avatar::STATUS_SHOW, false, true},  {"base", -1, false, false},
      {"own", -1, false, false},                    {"ownShown", -1, true, true},
  };
  for (const Case& c : cases) {
    Avatar* avatar = global(c.name);
    ASSERT_NE(avatar, nullptr) << c.name;
    if (c.status >= 0) EXPECT_EQ(avatar->getStatus(), c.status) << c.name;
    EXPECT_EQ(avatar->getIsBoy(), c.boy) << c.name;
    EXPECT_EQ(avatar->getIsShow(), c.show) << c.name;
  }
  // the bag form hides the weapon; only the three-boolean call mirrors
  Avatar* bag = global("bag");
  EXPECT_FALSE(part(bag, Avatar::WEAPON)->isVisible());
  EXPECT_FALSE(part(bag, Avatar::CLOTH)->isFlipX());
  EXPECT_TRUE(part(global("girl"), Avatar::CLOTH)->isFlipX());
  lua(R"(
    for _, n in ipairs({'bag', 'girl', 'shown', 'base'}) do _G[n]:release() end
    own, ownShown = nil, nil
    collectgarbage("collect")
  )");
}

// Any number a script hands as a form or a category reaches the avatar as its low 32 bits (the
// enumerations take every int): one that names none gives the plain form, shows or hides
// nothing and wears nothing.
TEST_F(AvatarBindings, FormsAndCategoriesFromAnyNumber) {
  // A fixed int: without one, a value beyond the named ones would be undefined for the type.
  EXPECT_TRUE((std::is_same<std::underlying_type_t<Avatar::AvatarType>, int>::value));
  EXPECT_TRUE((std::is_same<std::underlying_type_t<Avatar::AvatarStatus>, int>::value));
  struct Case {
    const char* number;
    int status;   // the form the avatar ends in
    bool people;  // the people-only form (scale 0.85)
  } cases[] = {
      {"6", Avatar::STATUS_SHOW, false},          {"1000", Avatar::STATUS_SHOW, false},
      {"-1", Avatar::STATUS_SHOW, false},         {"2147483648", Avatar::STATUS_SHOW, false},
      {"4294967298", Avatar::STATUS_ATTACK, false}, {"2.9", Avatar::STATUS_ATTACK, false},
      {"0/0", Avatar::STATUS_SHOW, false},        {"-4294967291", Avatar::STATUS_SHOW, true},
  };
  for (const Case& c : cases) {
    const std::string n = c.number;
    lua(("odd = Avatar:create(" + n + ", false) odd:retain()").c_str());
    Avatar* avatar = global("odd");
    ASSERT_NE(avatar, nullptr) << n;
    EXPECT_EQ(avatar->getStatus(), c.status) << n;
    EXPECT_EQ(avatar->getScale() == 0.85f, c.people) << n;
    const int types[] = {Avatar::HEAD, Avatar::GLASS, Avatar::SET, Avatar::WING};
    bool shown[4];
    for (int k = 0; k < 4; ++k) shown[k] = avatar->getEquipmentVisibility(types[k]);
    lua(("odd:showOrHideEquipment(" + n + ", false) odd:showOrHideEquipment(" + n + ", true)"
         " odd:takeOn(" + n + ", 1, 'hair')").c_str());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(avatar->getEquipmentVisibility(types[k]), shown[k]) << n << " " << types[k];
    EXPECT_FALSE(avatar->getIsHairOn()) << n;
    lua("odd:release() odd = nil");
  }
}

TEST_F(AvatarBindings, TakeOnAndTakeOffInBothForms) {
  lua(R"(
    worn = Avatar:create(Avatar.STATUS_SHOW, false)
    worn:retain()
    worn:takeOn(Avatar.HAIR, 1, "hair")
    worn:takeOn(Avatar.SET, 1, "set")
  )");
  Avatar* avatar = global("worn");
  EXPECT_TRUE(avatar->getIsHairOn());
  EXPECT_EQ(avatar->getSetFile(), "Items/29/1/set/1/show.png");
  lua("worn:takeOff(Avatar.HAIR)");
  EXPECT_FALSE(avatar->getIsHairOn());
  lua("worn:takeOff()");
  EXPECT_EQ(avatar->getSetFile(), "");
  lua(R"(
    checkError(function() worn:takeOff("all") end, "error in function 'takeOff'.")
    checkEquals(worn:getGameAvatar(), worn)
    worn:release()
  )");
}

// The head portraits and the fighter's three pictures come to the scripts as what they are: a
// sprite with the sprite's functions, the round head as a clipping node, an avatar as an avatar.
TEST_F(AvatarBindings, HeadsAndFighterPicturesComeAsWhatTheyAre) {
  lua(R"(
    dressed = Avatar:create(Avatar.STATUS_SHOW, false)
    dressed:retain()
    local head = dressed:getHead(false)
    checkEquals(tolua.type(head), "Sprite")
    head:setFlipX(true)
    checkEquals(head:isFlipX(), true)
    checkEquals(tolua.type(head:getTexture()), "Texture2D")
    local round = dressed:getHead(true)
    checkEquals(tolua.type(round), "ClippingNode")
    checkEquals(tolua.type(round:getStencil()), "Node")

    dressed:release()
  )");
  // pictures made natively, so that the getters push them first
  struct Case {
    void (zef::Living::*set)(engine::Node*);
    const char* getter;
    engine::Node* picture;
    const char* type;
  } cases[] = {
      {&zef::Living::setAvatarHead, "getAvatarHead", engine::Sprite::create(), "Sprite"},
      {&zef::Living::setAvatarGaryHead, "getAvatarGaryHead", GraySprite::create(), "GraySprite"},
      {&zef::Living::setAvatarLeftTop, "getAvatarLeftTop", engine::ClippingNode::create(), "ClippingNode"},
      {&zef::Living::setAvatarHead, "getAvatarHead", Avatar::create(Avatar::STATUS_SHOW, false), "Avatar"},
      {&zef::Living::setAvatarLeftTop, "getAvatarLeftTop", engine::Node::create(), "Node"},
  };
  zef::Player* fighter = zef::Player::create();  // the caller's own
  engine::LuaEngine::pushObject(L, fighter, "zef::Player");
  lua_setglobal(L, "fighter");
  for (const Case& c : cases) {
    (fighter->*c.set)(c.picture);
    lua((std::string("checkEquals(tolua.type(fighter:") + c.getter + "()), '" + c.type + "')").c_str());
  }
  lua(R"(
    fighter:getAvatarHead():setFlipX(true)
    checkEquals(fighter:getAvatarHead():isFlipX(), true)
    fighter:setAvatarHead(nil)
    checkEquals(fighter:getAvatarHead(), nil)
    fighter = nil
  )");
  fighter->release();
  engine::AutoreleasePool::getInstance()->clear();
}

}  // namespace

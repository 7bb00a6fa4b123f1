// The avatar as the scripts drive it, with its pictures on the search paths: the create, init
// and createWithBaseEquipment forms as they are tried, and takeOn / takeOff in both forms.
#include <gtest/gtest.h>

#include <tolua++.h>

#include <string>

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

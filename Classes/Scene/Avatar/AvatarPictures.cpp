/*
 * Turns avatars into the pictures a fighter carries in battle. The two player methods build
 * temporary avatars, settle their outfits, have them rendered to still sprites and hand those to
 * the player's setters; a still shows the outfit at the moment of the call, so every change of
 * clothes has to come before it. The outfit comes either from a list of item dictionaries or from
 * a script handler that receives the live avatar. The owner method instead returns the avatar
 * itself.
 */
#include "Classes/Scene/Avatar/AvatarPictures.h"

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/Logic/PhysicsObject/FlightHold.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/Scene/Avatar/Avatar.h"
#include "Classes/net/XClient.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaValue.h"

namespace {

// The engine integer under the key of an avatar item, or null when absent or of another type.
engine::Integer* itemInteger(engine::Dictionary* item, const char* key) {
  // dynamic_cast passes null through, so an absent key and a value of another class look the same
  // to the caller. The item itself is not checked here and must not be null.
  return dynamic_cast<engine::Integer*>(item->objectForKey(std::string(key)));
}

// Puts the items on the avatar; items that are not dictionaries of "type", "sex" and
// "showPath" are skipped with a log.
void dress(Avatar* avatar, engine::Array* items) {
  // A null list counts as empty: the loop does not run and the avatar keeps what it already wears.
  const unsigned int count = items != nullptr ? items->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<engine::Dictionary*>(items->objectAtIndex(i));
    auto* type = item ? dynamic_cast<engine::Integer*>(item->objectForKey(std::string("type"))) : nullptr;
    auto* sex = item ? dynamic_cast<engine::Integer*>(item->objectForKey(std::string("sex"))) : nullptr;
    auto* path = item ? dynamic_cast<engine::String*>(item->objectForKey(std::string("showPath"))) : nullptr;
    if (type == nullptr || sex == nullptr || path == nullptr) {
      engine::log("createLivingAvatar: item %u is no dictionary of type, sex and showPath; skipped", i);
      continue;
    }
    avatar->takeOn(type->getValue(), sex->getValue(), path->getString().c_str());
  }
}

}  // namespace

void AvatarPictures::install() {
  // A function-local static is built on the first call and lives until the program exits, so the
  // installed pointer stays valid and a repeated call passes the same address.
  static AvatarPictures maker;
  zef::FighterPictures::install(&maker);
}

// The list never dresses the returned avatar; it only reaches the picture the owner already has.
// Null comes back only when the avatar cannot be made.
Avatar* AvatarPictures::createOwnerLivingAvatar(zef::Living& owner, bool flip, engine::Array* items) {
  Avatar* avatar = Avatar::create(Avatar::STATUS_ATTACK, flip, owner.getIsBoy(), false);
  if (avatar == nullptr) {
    engine::log("createOwnerLivingAvatar: the avatar of living %d could not be made", owner.getId());
    return nullptr;
  }
  const unsigned int count = items != nullptr ? items->count() : 0;
  for (unsigned int i = 0; i < count; ++i) {
    auto* item = dynamic_cast<engine::Dictionary*>(items->objectAtIndex(i));
    engine::Integer* position = item ? itemInteger(item, "cur_pos") : nullptr;
    engine::Integer* type = item ? itemInteger(item, "type") : nullptr;
    engine::Integer* sex = item ? itemInteger(item, "sex") : nullptr;
    auto* path = item ? dynamic_cast<engine::String*>(item->objectForKey(std::string("showPath")))
                      : nullptr;
    if (position == nullptr || type == nullptr || sex == nullptr || path == nullptr) {
      engine::log("createOwnerLivingAvatar: item %u is no dictionary of the integers cur_pos, "
                  "type, sex and the string showPath; skipped",
                  i);
      continue;
    }
    // Zero counts as non-negative: an item with cur_pos -1 goes on, one with 0 is passed over
    // without a log.
    if (position->getValue() >= 0) continue;
    // The picture there need not be an Avatar: createLivingAvatar sets a plain sprite from
    // getShowSprite. For such a sprite the cast gives null and the item is dropped silently.
    if (auto* leftTop = dynamic_cast<Avatar*>(owner.getAvatarLeftTop())) {
      leftTop->takeOn(type->getValue(), sex->getValue(), path->getString().c_str());
    }
  }
  avatar->takeOff(Avatar::WEAPON);
  return avatar;
}

void AvatarPictures::createLivingAvatar(zef::Player& player, engine::Array* items, int hideFlags) {
  zef::FlightHold hold{&player};  // the hide setting is asked of the scripts
  const bool online = AppHelper::sharedAppHelper()->m_isOnlineGame;
  if (player.getKind() != zef::Living::AI_Player && !online) {
    hideFlags = AppHelper::sharedAppHelper()->getIntLocalDataFromLua("pub_info.hide_config");
  }
  Avatar* figure = Avatar::create(Avatar::STATUS_WIN, true, player.getIsBoy(), false);
  if (figure == nullptr) {
    engine::log("createLivingAvatar: the figure of living %d could not be made", player.getId());
    return;
  }
  // Flags and items both have to be in place before getHead, because compose() reads the
  // visibility flags and part textures while it draws.
  figure->setHideEquipment(hideFlags);
  dress(figure, items);
  // Each of these two calls composes the outfit again into its own render target. Either may
  // return null, which is then passed on to the setter.
  player.setAvatarHead(figure->getHead(false));
  player.setAvatarGaryHead(figure->getGrayHead());

  // If this second avatar fails, the heads set above stay on the player and only AvatarLeftTop is
  // left as it was.
  Avatar* battle = Avatar::create(Avatar::STATUS_ATTACK, true, player.getIsBoy(), false);
  if (battle == nullptr) {
    engine::log("createLivingAvatar: the battle figure of living %d could not be made", player.getId());
    return;
  }
  dress(battle, items);
  battle->takeOff(Avatar::WEAPON);
  battle->setHideEquipment(hideFlags);
  player.setAvatarLeftTop(battle->getShowSprite());
  // Has to follow getShowSprite, which still draws from the loaded part pictures. The finished
  // still has a texture of its own and no longer needs them.
  battle->releaseResocrces();
}

void AvatarPictures::createLivingAvatar2(zef::Player& player, int playerIndex) {
  zef::FlightHold hold{&player};
  const auto show = [playerIndex](Avatar* figure) {
    engine::LuaValueDict value;
    value["peopleSprite"] = engine::LuaValue::objectValue(figure, "Avatar");
    value["playerIndex"] = engine::LuaValue::intValue(playerIndex);
    zef::net::XClient::sharedClient()->executeScriptHandler("game.showAvatar2",
                                                            engine::LuaValue::dictValue(value));
  };
  Avatar* figure = Avatar::create(Avatar::STATUS_WIN, true, player.getIsBoy(), false);
  if (figure == nullptr) {
    engine::log("createLivingAvatar2: the figure of living %d could not be made", player.getId());
    return;
  }
  // Declared before show() so that the hold spans the script call; it lasts to the end of the
  // function and so covers the portrait calls too.
  zef::FlightHold figureHold{figure};
  show(figure);
  player.setAvatarHead(figure->getHead(false));
  player.setAvatarGaryHead(figure->getGrayHead());

  Avatar* battle = Avatar::create(Avatar::STATUS_ATTACK, true, player.getIsBoy(), false);
  if (battle == nullptr) {
    engine::log("createLivingAvatar2: the battle figure of living %d could not be made", player.getId());
    return;
  }
  zef::FlightHold battleHold{battle};
  show(battle);
  // Comes after the handler so that it also applies to a weapon the script has just put on.
  battle->takeOff(Avatar::WEAPON);
  player.setAvatarLeftTop(battle->getShowSprite());
  battle->releaseResocrces();
}

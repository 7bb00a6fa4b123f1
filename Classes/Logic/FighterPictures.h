#pragma once

class Avatar;

namespace engine {
class Array;
}

namespace zef {

class Living;
class Player;

// Makes the character pictures of fighters. The pictures are nodes of the battle scene, the
// layer above the battle logic: the scene's maker (AvatarPictures, Classes/Scene/Avatar) is
// installed by the program before the battle starts, and the fighters' avatar operations hand
// their work to it. Main thread.
class FighterPictures {
 public:
  virtual ~FighterPictures() = default;

  // The work of Living::createOwnerLivingAvatar, Player::createLivingAvatar and
  // Player::createLivingAvatar2 (see there).
  virtual Avatar* createOwnerLivingAvatar(Living& owner, bool flip, engine::Array* items) = 0;
  virtual void createLivingAvatar(Player& player, engine::Array* items, int hideFlags) = 0;
  virtual void createLivingAvatar2(Player& player, int playerIndex) = 0;

  // The installed maker; null when there is none (the avatar operations then log and make
  // nothing).
  static FighterPictures* installed();
  static void install(FighterPictures* maker);
};

}  // namespace zef

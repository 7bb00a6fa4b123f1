#pragma once

#include "Classes/Logic/FighterPictures.h"

// The fighters' character pictures made of avatars: the battle logic's FighterPictures as the
// scene makes them.
class AvatarPictures : public zef::FighterPictures {
 public:
  // Installs the process's one maker (again: nothing changes).
  static void install();

  // An attack-pose avatar (weapon off); the items with a negative "cur_pos" are put on the
  // owner's AvatarLeftTop when that is an avatar.
  Avatar* createOwnerLivingAvatar(zef::Living& owner, bool flip, engine::Array* items) override;
  // A win-pose figure for the heads and an attack-pose one (weapon off) for AvatarLeftTop, both
  // dressed with the items and showing the hide flags (those of the local settings for a human
  // player offline).
  void createLivingAvatar(zef::Player& player, engine::Array* items, int hideFlags) override;
  // The same two figures undressed, each shown to the scripts first ("game.showAvatar2").
  void createLivingAvatar2(zef::Player& player, int playerIndex) override;
};

#pragma once

#include <string>

// Small helpers of the battle scene.
namespace scene {

// Tells the scripts that the scene loaded a picture: "game.addBattleResources" {"string" = path}.
void reportBattleResource(const std::string& path);

// The integer part of a float (toward zero), held to the int range; NaN gives 0.
int saturatingInt(double value);

}  // namespace scene

/*
 * Passes loaded picture paths to the scripts through the shared client, and narrows doubles to int
 * without overflow; neither helper keeps state.
 */
#include "Classes/Scene/SceneEvents.h"

#include <cmath>
#include <limits>

#include "Classes/net/XClient.h"
#include "engine/lua/LuaValue.h"

namespace scene {

void reportBattleResource(const std::string& path) {
  engine::LuaValueDict table;
  table["string"] = engine::LuaValue::stringValue(path);
  zef::net::XClient::sharedClient()->executeScriptHandler("game.addBattleResources",
                                                          engine::LuaValue::dictValue(table));
}

int saturatingInt(double value) {
  // NaN fails both range comparisons below, so it must be caught before the cast; 3e9 stops at
  // 2147483647.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

}  // namespace scene

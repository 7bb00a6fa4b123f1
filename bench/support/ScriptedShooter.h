#pragma once

// A player's whole shot with LuaJIT answering the channel: the shooter and its weapon as script
// globals, the channel answering the effect status, the weapon, the fighters and the timeline,
// and the line the scripts were handed kept until the benchmark frees it.

#include <lua.hpp>
#include <tolua++.h>

#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Player/Player.h"
#include "BattleBenchSupport.h"

namespace benchsupport {

// The last line the scripts were handed ("game.message.fromlogic").
inline zef::logic::message::TimeLineMessage*& keptLine() {
  static zef::logic::message::TimeLineMessage* line = nullptr;
  return line;
}

// The scripts' keepLine(value): keeps the line for freeKeptLine.
inline int luaKeepLine(lua_State* L) {
  auto* ref = static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr));
  if (auto* line = dynamic_cast<zef::logic::message::TimeLineMessage*>(ref)) keptLine() = line;
  return 0;
}

inline void freeKeptLine() {
  if (keptLine() == nullptr) return;
  freeLine(keptLine());
  keptLine() = nullptr;
}

// A player at (x, y) facing right with its own default kind, as the script global "shooter";
// `weapon` (the player's own kind when null) as "weapon"; and the channel answering its shot.
// Opens the bindings first.
inline zef::Player* scriptedShooter(zef::PVPGame* game, zef::logic::Map* map, float x, float y,
                                    zef::BombInfo* weapon = nullptr) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = openBindings();
  lua_register(L, "keepLine", luaKeepLine);

  zef::Player* shooter = zef::Player::create();
  shooter->setId(1);
  shooter->setXY(x, y);
  shooter->setDirection(true);
  shooter->setGame(game);
  shooter->setMap(map);
  shooter->m_bombInfo = new DefaultKind(1);
  lua->pushObject(shooter, "zef::Player");
  lua_setglobal(L, "shooter");
  lua->pushObject(weapon != nullptr ? weapon : shooter->m_bombInfo, "zef::BombInfo");
  lua_setglobal(L, "weapon");
  luaL_dostring(L,
                "function channel(name, value) "
                "  if name == 'game.get.playerEffectStatus' then "
                "    value.dic:setObject(engine.String:create('1'), 'getAtkTimes') "
                "  elseif name == 'player.get.currentUserBombInfo' then value.array:addObject(weapon) "
                "  elseif name == 'game.getLivingList' then value:addObject(shooter) "
                "  elseif name == 'game.message.fromlogic' then keepLine(value) end "
                "  return 0 end");
  registerChannel("channel");
  return shooter;
}

}  // namespace benchsupport

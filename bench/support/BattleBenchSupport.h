#pragma once

// The battle pieces the benchmarks share: a shell kind with the defaults' physics, a terrain map
// from a picture the benchmark writes, a game on its own message center, the scripts' bindings
// and the stand-in type names they are handed, and the freeing of the timelines handed to the
// scripts. Benchmarks that include it build tests/terrain's TerrainPictures.cpp and have
// tests/terrain on their include path.

#include <lua.hpp>
#include <tolua++.h>

#include <initializer_list>
#include <set>
#include <string>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "ScriptChannel.h"
#include "TerrainPictures.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/lua/LuaEngine.h"

namespace benchsupport {

// A kind made in code with the shell defaults' physics (mass 10, factors 70, 240, 1).
class DefaultKind : public zef::BombInfo {
 public:
  explicit DefaultKind(int resourceId) {
    m_bombResourceId = resourceId;
    m_mass = 10.0f;
    m_gravityFactor = 70.0f;
    m_windFactor = 240.0f;
    m_airFactor = 1.0f;
  }
};

// A fresh temporary folder whose "fore.png" is a w x h terrain with ground in its bottom 100 rows.
inline std::string writeFlatTerrain(int w, int h) {
  const std::string folder = terrain_test::makeTempFolder();
  terrain_test::Picture fore(w, h, true);
  for (int r = h - 100; r < h; ++r)
    for (int c = 0; c < w; ++c) fore.set(c, r, 120, 90, 60, 255);
  terrain_test::writeFile(folder + "/fore.png", terrain_test::encodePng(fore));
  return folder;
}

// The map of the folder's "fore.png".
inline zef::logic::Map* loadMap(const std::string& folder) {
  zef::logic::Map* map = zef::logic::Map::create();
  map->init(folder + "/fore.png", "", true);
  return map;
}

// A game of type Game on the message center, initialised.
template <class Game>
Game* startGame(zef::logic::MessageCenter* center) {
  auto* game = new Game();
  game->setMessageCenter(center);
  game->initGame(nullptr);
  return game;
}

// The engine's and the game's bindings on the shared Lua state.
inline lua_State* openBindings() {
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_Velmor_open(L);
  return L;
}

// The type names pushed to the scripts, as engine objects, until their bindings exist.
inline void registerStandInTypes(lua_State* L, std::initializer_list<const char*> names) {
  tolua_open(L);
  tolua_module(L, nullptr, 0);
  tolua_beginmodule(L, nullptr);
  for (const char* name : names) {
    tolua_usertype(L, name);
    tolua_cclass(L, name, name, "Ref", nullptr);
  }
  tolua_endmodule(L);
}

// Frees a line handed to the scripts, with its messages and the falls' reports.
inline void freeLine(zef::logic::message::TimeLineMessage* line) {
  std::set<zef::logic::message::BaseMessage*> doomed;
  for (zef::logic::message::BaseMessage* m : line->m_MessageList) {
    if (m == nullptr || m == line) continue;
    doomed.insert(m);
    if (auto* fall = dynamic_cast<zef::logic::message::FallMessage*>(m)) {
      if (fall->m_msg != nullptr) doomed.insert(fall->m_msg);
    }
  }
  line->release();
  for (zef::logic::message::BaseMessage* m : doomed) m->release();
}

}  // namespace benchsupport

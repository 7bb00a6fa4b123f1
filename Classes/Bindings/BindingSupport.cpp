#include "Classes/Bindings/BindingSupport.h"

#include "Classes/Logic/Game/AbstractGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/MoveEvent.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/ToluaObjectMaps.h"

namespace velmor {

void pushInnerValue(lua_State* L, engine::Ref* owner, void* inner, const char* type) {
  engine::toluaPushUsertype(L, inner, type);
  if (owner == nullptr || !lua_isuserdata(L, -1)) return;
  if (owner->getScriptID() == 0) {
    // the owner gets its script value, whose emptying also empties this one
    engine::LuaEngine::pushObject(L, owner, "Ref");
    lua_pop(L, 1);
  }
  engine::toluaAddDependent(L, owner->getScriptID(), inner, -1);
}

void pushHeldValue(lua_State* L, void* inner, const char* type) {
  engine::toluaPushUsertype(L, inner, type);
  if (!lua_isuserdata(L, -1) || lua_gettop(L) < 2 || !lua_isuserdata(L, 1)) return;
  // registry["velmor.heldBy"][inner value] = the record's value; weak keys, so the entry goes
  // with the inner value and the record can be collected after it
  lua_getfield(L, LUA_REGISTRYINDEX, "velmor.heldBy");
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_newtable(L);
    lua_newtable(L);
    lua_pushliteral(L, "k");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, "velmor.heldBy");
  }
  lua_pushvalue(L, -2);
  lua_pushvalue(L, 1);
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

}  // namespace velmor

namespace engine {

void toluaDelete(lua_State* L, zef::logic::event::MoveEvent* event) {
  if (event == nullptr) return;
  if (dynamic_cast<Ref*>(event) != nullptr) {
    log("MoveEvent: the move-event part of an object is not deleted on its own");
    return;
  }
  toluaForget(L, event);
  delete event;
}

void toluaDelete(lua_State* L, zef::logic::TimeActionMessage* recorder) {
  if (recorder == nullptr) return;
  // Known by the object itself, whatever value the script reached it through (a game's
  // getTimeAction, a fighter's getAction, a cast). The address is compared as it is, without a
  // conversion: a cast value may be the immediate sender, and the interface is the recorder's
  // first base, at its address.
  const auto* channel =
      reinterpret_cast<const zef::logic::IAction*>(static_cast<const void*>(recorder));
  if (zef::AbstractGame::isGameChannel(channel)) {
    log("TimeActionMessage: a game's recorder is not deleted on its own");
    return;
  }
  if (zef::Living::isActionInUse(channel)) {
    log("TimeActionMessage: a recorder that a fighter reports to is not deleted");
    return;
  }
  toluaForget(L, recorder);
  delete recorder;
}

}  // namespace engine

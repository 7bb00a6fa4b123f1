#pragma once

struct lua_State;

namespace engine {

// The binding module of the second widget set (engine.widgets) and of skeletal animation
// (engine.skeleton). The tables are registered; they fill as those classes come. Returns 1.
int openWidgetsAnimationModule(lua_State* L);

}  // namespace engine

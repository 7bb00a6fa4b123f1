#include "engine/bindings/EngineBindings.h"

namespace engine {

int openEngineBindings(lua_State* L) { return tolua_engine_open(L); }

}  // namespace engine

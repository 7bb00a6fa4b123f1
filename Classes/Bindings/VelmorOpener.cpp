#include "Classes/Bindings/tolua_Velmor.h"

// Opener for a script `require "Velmor"`: the module's registration.
extern "C" int luaopen_Velmor(lua_State* L) { return tolua_Velmor_open(L); }

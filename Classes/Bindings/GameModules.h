#pragma once

struct lua_State;

namespace bindings {

// The game's own binding modules as the application object opens them, after the engine's
// module: the program's classes in the engine's tables (tolua_EngineExt_open), then the game
// module (tolua_Velmor_open). Returns 0.
int openGameModules(lua_State* L);

// Hands openGameModules to the application object (GameApplication::setGameModules), and the
// scene's fighter pictures to the battle logic (AvatarPictures::install): the layers above
// start-up and the battle logic that these call. The program does this once, before it
// launches the application.
void installGameModules();

}  // namespace bindings

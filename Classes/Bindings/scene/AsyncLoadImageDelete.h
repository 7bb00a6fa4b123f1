#pragma once

// The scripts' delete of a picture batch loader, in place of the generated one: the script
// function is forgotten (its handler id released) before the script's claim on the loader is
// dropped, so that no call reaches the scripts after the delete, however many requests are still
// pending (they hold the loader until they end). The collector of a new_local loader is the
// generated one: a loader the scripts merely let go of still calls its function.
//
// Put into the game module's glue by AsyncLoadImage.pkg, after the shared conventions.

#include "Classes/Scene/Loader/AsyncLoadImage.h"

#define TOLUA_DISABLE_tolua_Velmor_AsyncLoadImage_delete00

static int tolua_Velmor_AsyncLoadImage_delete00(lua_State* tolua_S) {
#ifndef TOLUA_RELEASE
  tolua_Error tolua_err;
  if (!tolua_isusertype(tolua_S, 1, "AsyncLoadImage", 0, &tolua_err) ||
      !tolua_isnoobj(tolua_S, 2, &tolua_err)) {
    tolua_error(tolua_S, "#ferror in function 'delete'.", &tolua_err);
    return 0;
  }
#endif
  auto* self = static_cast<AsyncLoadImage*>(engine::toluaToUsertype(tolua_S, 1, nullptr));
#ifndef TOLUA_RELEASE
  if (!self) tolua_error(tolua_S, "invalid 'self' in function 'delete'", nullptr);
#endif
  if (self) self->forgetScriptHandler();
  engine::toluaDelete(tolua_S, self);
  return 0;
}

/*
 * Lets Lua reach a widget's own size object through a pointer.
 */
#include "Classes/Bindings/engine_ext/GuiBindingHelpers.h"

#include <lua.hpp>

#include "Classes/Bindings/BindingSupport.h"

namespace bindings {

int guiImageViewOContentSize(gui::ImageViewO* self, lua_State* L) {
  velmor::pushInnerValue(L, self, const_cast<engine::Size*>(&self->getContentSize()), "Size");
  // The pushed value is on top.
  return lua_gettop(L);
}

}  // namespace bindings

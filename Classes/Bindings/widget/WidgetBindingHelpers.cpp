/*
 * Copies points out of a Lua table into one contiguous array and passes them to the draw node in a
 * single call. The whole table is checked during the copy, so a wrong element ends in a Lua error
 * before the draw node is touched.
 */
#include "Classes/Bindings/widget/WidgetBindingHelpers.h"

#include <vector>

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Point.h"
#include "engine/bindings/ToluaSupport.h"

namespace bindings {

void drawPolygonFromTable(::DrawNode* self, lua_State* L, int points, unsigned int count,
                          const engine::Color4F& fill, float borderWidth,
                          const engine::Color4F& border) {
  if (!lua_istable(L, points)) {
    luaL_error(L, "error in function 'drawPolygon'.\n     argument #2 is '%s'; 'table' expected.",
               luaL_typename(L, points));
    return;
  }
  const size_t length = lua_objlen(L, points);
  if (count > length) {
    luaL_error(L, "error in function 'drawPolygon'.\n     count %u is above the %u points given.",
               count, static_cast<unsigned int>(length));
    return;
  }
  std::vector<engine::Point> list(count);
  for (unsigned int i = 0; i < count; ++i) {
    lua_rawgeti(L, points, static_cast<int>(i + 1));
    tolua_Error err;
    void* point = nullptr;
    // A nil slot, such as a hole in the table, is turned away before the type check and ends in
    // the error below.
    if (!lua_isnil(L, -1) && tolua_isusertype(L, -1, "Point", 0, &err)) {
      point = tolua_tousertype(L, -1, nullptr);
    }
    // Popping before the check leaves the stack level for the next pass, so a negative table index
    // keeps its meaning.
    lua_pop(L, 1);
    if (point == nullptr) {
      luaL_error(L, "error in function 'drawPolygon'.\n     point %u is not a point.", i + 1);
      return;
    }
    list[i] = *static_cast<engine::Point*>(point);
  }
  self->drawPolygon(list.data(), count, fill, borderWidth, border);
}

}  // namespace bindings

/*
 * Turns each question of a table view into a synchronous call of one Lua handler. Every method
 * pushes a fresh event table and runs the handler; the answer comes back by one of three routes:
 * the handler's integer result, a size object it writes into, or an array it fills. Both size
 * questions share askSize().
 */
#include "Classes/UE/Widget/TableViewDataSource.h"

#include <lua.hpp>
#include <tolua++.h>

#include "engine/base/Array.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/ToluaObjectMaps.h"
#include "engine/scroll/TableView.h"
#include "engine/scroll/TableViewCell.h"

using engine::LuaValue;
using engine::LuaValueDict;

engine::Size TableViewDataSource::askSize(const char* event, engine::TableView* table,
                                          const unsigned int* idx) {
  engine::Size answer(0, 0);
  LuaValueDict dict;
  dict["event"] = LuaValue::stringValue(event);
  dict["table"] = LuaValue::objectValue(table, "TableView");
  // Only the per-row question carries an index; the general one passes null and its table has no
  // "idx" key.
  if (idx) dict["idx"] = LuaValue::intValue(static_cast<int>(*idx));
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  lua->pushLuaValueDict(dict);
  // The answer itself goes to the handler, which writes into it; a registry reference keeps
  // hold of its Lua value so that it can be emptied after the call.
  tolua_pushusertype(L, &answer, "Size");
  // luaL_ref pops the copy it stores, so the event table and the size object stay on the stack as
  // the two arguments.
  lua_pushvalue(L, -1);
  const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  lua->executeFunctionByHandler(m_handler.get(), 2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  if (lua_type(L, -1) == LUA_TUSERDATA) {
    void** slot = static_cast<void**>(lua_touserdata(L, -1));
    // The userdata is a box holding the object's address; it is emptied only if it still points at
    // this call's local.
    if (*slot == &answer) {
      // The local's address can be used again by a later call, so tolua's entry for it must go
      // too, or that call could be given the old, emptied box.
      engine::toluaForgetMappedValue(L, &answer, lua_gettop(L));
      *slot = nullptr;
    }
  }
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
  return answer;
}

engine::Size TableViewDataSource::tableCellSizeForIndex(engine::TableView* table,
                                                        unsigned int idx) {
  return askSize("tableCellSizeForIndex", table, &idx);
}

engine::Size TableViewDataSource::cellSizeForTable(engine::TableView* table) {
  return askSize("cellSizeForTable", table, nullptr);
}

engine::TableViewCell* TableViewDataSource::tableCellAtIndex(engine::TableView* table,
                                                             unsigned int idx) {
  engine::Array* ret = engine::Array::create();
  LuaValueDict dict;
  dict["event"] = LuaValue::stringValue("tableCellAtIndex");
  dict["table"] = LuaValue::objectValue(table, "TableView");
  dict["idx"] = LuaValue::intValue(static_cast<int>(idx));
  dict["ret"] = LuaValue::objectValue(ret, "Array");
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushLuaValueDict(dict);
  lua->executeFunctionByHandler(m_handler.get(), 1);
  // An empty array means the handler supplied no cell; this case is not logged.
  if (ret->count() == 0) return nullptr;
  auto* cell = dynamic_cast<engine::TableViewCell*>(ret->objectAtIndex(0));
  if (!cell) engine::log("TableViewDataSource: the cell for row %u is not a table cell", idx);
  return cell;
}

unsigned int TableViewDataSource::numberOfCellsInTableView(engine::TableView* table) {
  LuaValueDict dict;
  dict["event"] = LuaValue::stringValue("numberOfCellsInTableView");
  dict["table"] = LuaValue::objectValue(table, "TableView");
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushLuaValueDict(dict);
  const int count = lua->executeFunctionByHandler(m_handler.get(), 1);
  // Checked before the cast: -1 would otherwise become a huge unsigned row count.
  if (count < 0) {
    engine::log("TableViewDataSource: a row count of %d counts as 0", count);
    return 0;
  }
  return static_cast<unsigned int>(count);
}

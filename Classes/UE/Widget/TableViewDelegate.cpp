/*
 * Forwards scroll and cell callbacks of a table view to Lua. Each override only picks the event
 * name; sendView() and sendCell() build the table, push it and run the handler synchronously. The
 * handler's result is ignored, so a script can react to an event but cannot answer it.
 */
#include "Classes/UE/Widget/TableViewDelegate.h"

#include "engine/lua/LuaEngine.h"
#include "engine/scroll/TableView.h"
#include "engine/scroll/TableViewCell.h"

using engine::LuaValue;
using engine::LuaValueDict;

// The view is handed over under the type name "ScrollView", even when it is a table view. The 1
// passed with the handler is the argument count: the event table alone.
void TableViewDelegate::sendView(const char* event, engine::ScrollView* view) {
  LuaValueDict dict;
  dict["event"] = LuaValue::stringValue(event);
  dict["view"] = LuaValue::objectValue(view, "ScrollView");
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushLuaValueDict(dict);
  lua->executeFunctionByHandler(m_handler.get(), 1);
}

// Table and cell travel under separate keys, so one handler can serve several tables.
void TableViewDelegate::sendCell(const char* event, engine::TableView* table,
                                 engine::TableViewCell* cell) {
  LuaValueDict dict;
  dict["event"] = LuaValue::stringValue(event);
  dict["table"] = LuaValue::objectValue(table, "TableView");
  dict["cell"] = LuaValue::objectValue(cell, "TableViewCell");
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushLuaValueDict(dict);
  lua->executeFunctionByHandler(m_handler.get(), 1);
}

void TableViewDelegate::scrollViewDidScroll(engine::ScrollView* view) {
  sendView("scrollViewDidScroll", view);
}
// Has the same shape as the scroll event, with the view under "view".
void TableViewDelegate::scrollViewDidZoom(engine::ScrollView* view) {
  sendView("scrollViewDidZoom", view);
}
void TableViewDelegate::tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) {
  sendCell("tableCellTouched", table, cell);
}
void TableViewDelegate::tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) {
  sendCell("tableCellHighlight", table, cell);
}
void TableViewDelegate::tableCellUnhighlight(engine::TableView* table,
                                             engine::TableViewCell* cell) {
  sendCell("tableCellUnhighlight", table, cell);
}
void TableViewDelegate::tableCellWillRecycle(engine::TableView* table,
                                             engine::TableViewCell* cell) {
  sendCell("tableCellWillRecycle", table, cell);
}

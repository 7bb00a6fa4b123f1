#pragma once

#include "Classes/UE/Widget/ScriptHandlerSlot.h"
#include "engine/scroll/TableViewDelegate.h"

// Hands a table view's scroll and cell events to one Lua handler, as a table whose "event"
// names the call ("scrollViewDidScroll" with "view"; "tableCellTouched", "tableCellHighlight",
// "tableCellUnhighlight", "tableCellWillRecycle" with "table" and "cell"). A plain object owned
// by whoever creates it; the handler id is released when replaced and with the object.
class TableViewDelegate : public engine::TableViewDelegate {
 public:
  static TableViewDelegate* create() { return new TableViewDelegate(); }

  void setScriptHandler(int handler) { m_handler.set(handler); }
  int getScriptHandler() const { return m_handler.get(); }

  void scrollViewDidScroll(engine::ScrollView* view) override;
  void scrollViewDidZoom(engine::ScrollView* view) override;
  void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellHighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellUnhighlight(engine::TableView* table, engine::TableViewCell* cell) override;
  void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;

 private:
  void sendView(const char* event, engine::ScrollView* view);
  void sendCell(const char* event, engine::TableView* table, engine::TableViewCell* cell);

  ScriptHandlerSlot m_handler;
};

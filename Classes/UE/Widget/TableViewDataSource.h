#pragma once

#include "Classes/UE/Widget/ScriptHandlerSlot.h"
#include "engine/scroll/TableViewDataSource.h"

// Answers a table view's questions through one Lua handler, with a table whose "event" names
// the question and "table" the view:
// - "numberOfCellsInTableView": the handler's result as an integer (true: 1; a negative one
//   counts as 0, logged);
// - "cellSizeForTable", "tableCellSizeForIndex" (with "idx"): a size object follows the table;
//   the answer is the size as the handler left it (0 x 0 untouched). The object is valid only
//   during the call: afterwards it is emptied, so a script that keeps it gets the null-self
//   error;
// - "tableCellAtIndex" (with "idx" and "ret", a new empty array): element 0 of "ret", which
//   must be a table cell (anything else gives no cell, logged).
// A plain object owned by whoever creates it; the handler id is released when replaced and
// with the object.
class TableViewDataSource : public engine::TableViewDataSource {
 public:
  static TableViewDataSource* create() { return new TableViewDataSource(); }

  void setScriptHandler(int handler) { m_handler.set(handler); }
  int getScriptHandler() const { return m_handler.get(); }

  engine::Size tableCellSizeForIndex(engine::TableView* table, unsigned int idx) override;
  engine::Size cellSizeForTable(engine::TableView* table) override;
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int idx) override;
  unsigned int numberOfCellsInTableView(engine::TableView* table) override;

 private:
  engine::Size askSize(const char* event, engine::TableView* table, const unsigned int* idx);

  ScriptHandlerSlot m_handler;
};

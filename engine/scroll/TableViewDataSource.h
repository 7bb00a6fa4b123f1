#pragma once

#include <vector>

#include "engine/base/Size.h"

namespace engine {

class TableView;
class TableViewCell;

// Answers a table view's questions. Not an engine object: its owner keeps it alive while a
// view uses it; when it is destroyed first, the views that refer to it forget it (a table
// without a data source has no cells).
class TableViewDataSource {
 public:
  virtual ~TableViewDataSource();
  // The size of one row; every row the same unless tableCellSizeForIndex says otherwise.
  virtual Size cellSizeForTable(TableView* table) { (void)table; return Size(0, 0); }
  virtual Size tableCellSizeForIndex(TableView* table, unsigned int idx) {
    (void)idx;
    return cellSizeForTable(table);
  }
  // The cell for a row (a dequeued one or a new one), or null.
  virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned int idx) = 0;
  virtual unsigned int numberOfCellsInTableView(TableView* table) = 0;

 private:
  friend class TableView;
  std::vector<TableView*> m_views;
};

}  // namespace engine

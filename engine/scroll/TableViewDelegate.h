#pragma once

#include "engine/scroll/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Told of a table view's scrolling and of its cells: touched (pressed, then lifted inside the
// window without a drag), highlighted while pressed, unhighlighted, about to be recycled (out of sight).
class TableViewDelegate : public ScrollViewDelegate {
 public:
  virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
  virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
  virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
  virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table; (void)cell; }
};

}  // namespace engine

#pragma once

#include "engine/scroll/TableView.h"

// A table view registered for touches at -128, never swallowing.
class ZEFTableView : public engine::TableView {
 public:
  // The rows are laid out at once; null when the view cannot be initialised.
  static ZEFTableView* create(engine::TableViewDataSource* dataSource, const engine::Size& viewSize,
                              engine::Node* container = nullptr);

  void registerWithTouchDispatcher() override;
};

#pragma once

#include "engine/scroll/TableViewCell.h"

// A table-view cell that scripts can create: empty, index 0.
class TableCell : public engine::TableViewCell {
 public:
  static TableCell* create();
};

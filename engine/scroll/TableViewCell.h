#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Index of a cell that stands for no row.
constexpr unsigned int kInvalidCellIndex = static_cast<unsigned int>(-1);

// A row of a table view. A new cell has index 0; a recycled one is reset to no index.
class TableViewCell : public Node {
 public:
  static TableViewCell* create();

  unsigned int getIdx() const { return m_idx; }
  void setIdx(unsigned int idx) { m_idx = idx; }
  void reset() { m_idx = kInvalidCellIndex; }

 private:
  unsigned int m_idx = 0;
};

}  // namespace engine

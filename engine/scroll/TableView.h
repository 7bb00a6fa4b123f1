#pragma once

#include <set>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scroll/ScrollView.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scroll view of rows along its direction (vertical unless set) whose cells come from a data
// source: only the rows in sight have cells in the container; rows that leave the window give
// their cells back to a queue (the delegate hears tableCellWillRecycle), from which the data
// source takes them again with dequeueCell. Row sizes are asked for once per reloadData.
//
// Vertical rows fill from the bottom of the container unless the fill order is top-down.
class TableView : public ScrollView {
 public:
  enum class FillOrder { TopDown, BottomUp };
  // More rows than this are cut (logged): a count from a script cannot make the table
  // allocate without end.
  static constexpr unsigned int kMaxCells = 1000000;
  // Reloads asked for from inside a reload, run one after the other, at most.
  static constexpr int kMaxReloadRounds = 8;
  // Row updates asked for inside recycle reports nested this deep are left out (with a log).
  static constexpr int kMaxNestedRecycleReports = 4;

  static TableView* create(TableViewDataSource* dataSource, const Size& viewSize,
                           Node* container = nullptr);
  ~TableView() override;

  bool initWithViewSize(const Size& viewSize, Node* container) override;

  void setDataSource(TableViewDataSource* dataSource);
  TableViewDataSource* getDataSource() const { return m_dataSource; }
  // The delegate as table delegate, when it is one.
  TableViewDelegate* getTableDelegate() const;

  void setVerticalFillOrder(FillOrder order);
  FillOrder getVerticalFillOrder() const { return m_fillOrder; }

  // Recycles every cell, asks for the rows again and fills the window. Asked for while cells
  // are reported recycled, asked for or laid out, it follows when that is done.
  void reloadData();
  // The cell of the row while in sight, or null.
  TableViewCell* cellAtIndex(unsigned int idx) const;
  // A recycled cell (autoreleased), or null.
  TableViewCell* dequeueCell();
  void updateCellAtIndex(unsigned int idx);
  unsigned int numberOfCells() const { return m_cellCount; }
  // Rows of cells in sight, in increasing order.
  std::vector<unsigned int> visibleIndices() const;

  // Where a row's cell goes in the container (its lower-left corner).
  Point offsetFromIndex(unsigned int idx) const;
  // The row at a point of the container, or kInvalidCellIndex.
  unsigned int indexFromOffset(const Point& offset) const;

  // Row positions and the content size from the data source's sizes.
  void updateCellPositions();
  void updateContentSize();

  bool touchBegan(Touch* touch, Event* event) override;
  void touchMoved(Touch* touch, Event* event) override;
  void touchEnded(Touch* touch, Event* event) override;
  void touchCancelled(Touch* touch, Event* event) override;

 protected:
  void onScrolled() override;
  void moveCellOutOfSight(TableViewCell* cell);
  // tableCellWillRecycle to the delegate, counted so that a reload it asks for waits.
  void reportRecycle(TableViewCell* cell);
  void reloadOnce();
  void runPendingReload();
  // updateCellAtIndex on a held view.
  void placeCellAtIndex(unsigned int idx);
  void unhighlightTouchedCell();
  // Position of a row along the fill direction, from the start of the fill.
  unsigned int indexFromFillPosition(float position) const;

  TableViewDataSource* m_dataSource = nullptr;
  FillOrder m_fillOrder = FillOrder::BottomUp;
  Array* m_cellsUsed = nullptr;   // cells in the container
  Array* m_cellsFreed = nullptr;  // recycled cells
  std::set<unsigned int> m_indices;
  std::vector<float> m_cellsPositions;  // count + 1 edges
  unsigned int m_cellCount = 0;
  TableViewCell* m_touchedCell = nullptr;
  Direction m_oldDirection = Direction::None;
  bool m_inLayout = false;
  int m_recycleReports = 0;  // recycle reports under way
  int m_cellQuestions = 0;   // data-source questions for a row's cell under way
  bool m_reloading = false;
  bool m_reloadPending = false;
  bool m_lastReloadRound = false;  // requests for yet another reload are left out
  int m_reloadsLeftOut = 0;

 private:
  friend class TableViewDataSource;
};

}  // namespace engine

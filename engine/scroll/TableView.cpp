#include "engine/scroll/TableView.h"

#include <algorithm>

#include "engine/input/Touch.h"
#include "engine/log/Log.h"
#include "engine/scroll/TableViewCell.h"
#include "engine/scroll/TableViewDataSource.h"
#include "engine/scroll/TableViewDelegate.h"

namespace engine {

TableViewDataSource::~TableViewDataSource() {
  for (TableView* view : m_views) view->m_dataSource = nullptr;
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize,
                             Node* container) {
  auto* table = new TableView();
  if (!table->initWithViewSize(viewSize, container)) {
    delete table;
    return nullptr;
  }
  table->autorelease();
  table->setDataSource(dataSource);
  table->updateCellPositions();
  table->updateContentSize();
  return table;
}

TableView::~TableView() {
  setDataSource(nullptr);
  ENGINE_SAFE_RELEASE(m_cellsUsed);
  ENGINE_SAFE_RELEASE(m_cellsFreed);
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
  if (!ScrollView::initWithViewSize(viewSize, container)) return false;
  if (!m_cellsUsed) {
    m_cellsUsed = new Array();
    m_cellsFreed = new Array();
  }
  m_fillOrder = FillOrder::BottomUp;
  setDirection(Direction::Vertical);
  return true;
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
  if (dataSource == m_dataSource) return;
  if (m_dataSource) {
    auto& views = m_dataSource->m_views;
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
  }
  m_dataSource = dataSource;
  if (m_dataSource) m_dataSource->m_views.push_back(this);
}

TableViewDelegate* TableView::getTableDelegate() const {
  return dynamic_cast<TableViewDelegate*>(m_delegate);
}

void TableView::setVerticalFillOrder(FillOrder order) {
  if (order == m_fillOrder) return;
  m_fillOrder = order;
  if (m_cellsUsed && m_cellsUsed->count() > 0) reloadData();
}

void TableView::updateCellPositions() {
  unsigned int count = m_dataSource ? m_dataSource->numberOfCellsInTableView(this) : 0;
  if (count > kMaxCells) {
    log("TableView: %u rows asked for, %u shown", count, kMaxCells);
    count = kMaxCells;
  }
  m_cellCount = count;
  m_cellsPositions.assign(count + 1, 0.0f);
  float position = 0;
  for (unsigned int i = 0; i < count && m_dataSource; ++i) {
    m_cellsPositions[i] = position;
    const Size size = m_dataSource->tableCellSizeForIndex(this, i);
    position += (m_direction == Direction::Horizontal) ? size.width : size.height;
  }
  m_cellsPositions[count] = position;
}

void TableView::updateContentSize() {
  const float extent = m_cellsPositions.empty() ? 0 : m_cellsPositions.back();
  Size size = (m_direction == Direction::Horizontal) ? Size(extent, m_viewSize.height)
                                                     : Size(m_viewSize.width, extent);
  setContentSize(size);
  if (m_oldDirection != m_direction) {
    if (m_direction == Direction::Horizontal) {
      setContentOffset(Point(0, 0));
    } else {
      setContentOffset(Point(0, minContainerOffset().y));
    }
    m_oldDirection = m_direction;
  }
}

void TableView::reloadData() {
  // Asked for while the cells are being reported or laid out (a recycle handler, a data-source
  // answer): the reload follows when that work is done, so that no cell is queued twice.
  if (m_recycleReports > 0 || m_cellQuestions > 0 || m_inLayout || m_reloading) {
    if (m_lastReloadRound) {
      ++m_reloadsLeftOut;
    } else {
      m_reloadPending = true;
    }
    return;
  }
  // The scripts may drop the view in any report; it is held until the reload is done.
  retain();
  m_reloading = true;
  m_reloadsLeftOut = 0;
  for (int round = 1;; ++round) {
    m_reloadPending = false;
    m_lastReloadRound = round >= kMaxReloadRounds;
    reloadOnce();
    if (!m_reloadPending) break;
  }
  if (m_reloadsLeftOut > 0) {
    log("TableView: reloadData asked for again in %d reloads running, the last request left out",
        kMaxReloadRounds);
  }
  m_lastReloadRound = false;
  m_reloading = false;
  release();
}

void TableView::reloadOnce() {
  m_oldDirection = Direction::None;
  m_touchedCell = nullptr;
  // Hold the cells while they leave: the container may hold the last reference.
  Array* used = Array::create();
  for (unsigned int i = 0; i < m_cellsUsed->count(); ++i) used->addObject(m_cellsUsed->objectAtIndex(i));
  for (unsigned int i = 0; i < used->count(); ++i) {
    auto* cell = static_cast<TableViewCell*>(used->objectAtIndex(i));
    reportRecycle(cell);
    m_cellsFreed->addObject(cell);
    cell->reset();
    if (cell->getParent() == m_container) m_container->removeChild(cell, true);
  }
  m_cellsUsed->removeAllObjects();
  m_indices.clear();
  updateCellPositions();
  updateContentSize();
  if (m_cellCount > 0) onScrolled();
}

void TableView::reportRecycle(TableViewCell* cell) {
  TableViewDelegate* delegate = getTableDelegate();
  if (!delegate) return;
  ++m_recycleReports;
  delegate->tableCellWillRecycle(this, cell);
  --m_recycleReports;
}

void TableView::runPendingReload() {
  if (m_reloadPending && m_recycleReports == 0 && m_cellQuestions == 0 && !m_inLayout &&
      !m_reloading) {
    reloadData();
  }
}

TableViewCell* TableView::cellAtIndex(unsigned int idx) const {
  if (m_indices.count(idx) == 0) return nullptr;
  for (unsigned int i = 0; i < m_cellsUsed->count(); ++i) {
    auto* cell = static_cast<TableViewCell*>(m_cellsUsed->objectAtIndex(i));
    if (cell->getIdx() == idx) return cell;
  }
  return nullptr;
}

TableViewCell* TableView::dequeueCell() {
  if (m_cellsFreed->count() == 0) return nullptr;
  auto* cell = static_cast<TableViewCell*>(m_cellsFreed->objectAtIndex(0));
  cell->retain();
  m_cellsFreed->removeObjectAtIndex(0);
  cell->autorelease();
  return cell;
}

std::vector<unsigned int> TableView::visibleIndices() const {
  return std::vector<unsigned int>(m_indices.begin(), m_indices.end());
}

Point TableView::offsetFromIndex(unsigned int idx) const {
  if (idx >= m_cellCount) return Point(0, 0);
  if (m_direction == Direction::Horizontal) return Point(m_cellsPositions[idx], 0);
  if (m_fillOrder == FillOrder::TopDown) {
    return Point(0, getContentSize().height - m_cellsPositions[idx + 1]);
  }
  return Point(0, m_cellsPositions[idx]);
}

unsigned int TableView::indexFromFillPosition(float position) const {
  if (m_cellCount == 0) return kInvalidCellIndex;
  if (position < 0 || position > m_cellsPositions[m_cellCount]) return kInvalidCellIndex;
  // The last edge at or below the position.
  auto it = std::upper_bound(m_cellsPositions.begin(), m_cellsPositions.end(), position);
  unsigned int idx = static_cast<unsigned int>(it - m_cellsPositions.begin());
  idx = idx == 0 ? 0 : idx - 1;
  return std::min(idx, m_cellCount - 1);
}

unsigned int TableView::indexFromOffset(const Point& offset) const {
  if (m_direction == Direction::Horizontal) return indexFromFillPosition(offset.x);
  float y = offset.y;
  if (m_fillOrder == FillOrder::TopDown) y = getContentSize().height - y;
  return indexFromFillPosition(y);
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
  if (cell == m_touchedCell) m_touchedCell = nullptr;
  cell->retain();
  // The cell leaves its row before the report: a row update inside it (its own row included)
  // finds the row empty and fills it, and no other work moves or queues this cell meanwhile.
  m_cellsUsed->removeObject(cell);
  if (cellAtIndex(cell->getIdx()) == nullptr) m_indices.erase(cell->getIdx());
  reportRecycle(cell);
  m_cellsFreed->addObject(cell);
  cell->reset();
  if (cell->getParent() == m_container) m_container->removeChild(cell, true);
  cell->release();
}

void TableView::updateCellAtIndex(unsigned int idx) {
  if (idx == kInvalidCellIndex || idx >= m_cellCount || !m_dataSource) return;
  // Asked for inside a reload (from one of its reports): the reload fills every row.
  if (m_reloading) return;
  // Updates from reports whose own updates report again: the nesting is bounded.
  if (m_recycleReports >= kMaxNestedRecycleReports) {
    log("TableView: a row update inside %d nested recycle reports left out", m_recycleReports);
    return;
  }
  // The recycle report and the data source may drop the view (scripts call this directly).
  retain();
  placeCellAtIndex(idx);
  runPendingReload();
  release();
}

void TableView::placeCellAtIndex(unsigned int idx) {
  if (TableViewCell* old = cellAtIndex(idx)) {
    moveCellOutOfSight(old);
    // The old cell's report may have updated the row itself: it keeps that cell.
    if (cellAtIndex(idx) != nullptr) return;
  }
  // A reload asked for in the report follows; the row is filled by it.
  if (m_reloadPending || idx >= m_cellCount || !m_dataSource) return;
  ++m_cellQuestions;
  TableViewCell* cell = m_dataSource->tableCellAtIndex(this, idx);
  --m_cellQuestions;
  if (!cell) {
    log("TableView: no cell for row %u", idx);
    return;
  }
  cell->setAnchorPoint(Point(0, 0));
  cell->setPosition(offsetFromIndex(idx));
  cell->setIdx(idx);
  if (!cell->getParent()) m_container->addChild(cell);
  if (!m_cellsUsed->containsObject(cell)) m_cellsUsed->addObject(cell);
  m_indices.insert(idx);
}

void TableView::onScrolled() {
  if (m_inLayout || m_cellCount == 0 || !m_dataSource || !m_cellsUsed) return;
  m_inLayout = true;
  retain();
  const Point offset = getContentOffset();
  const float scale = m_direction == Direction::Horizontal ? m_container->getScaleX()
                                                           : m_container->getScaleY();
  float low, high;
  if (m_direction == Direction::Horizontal) {
    low = -offset.x / scale;
    high = low + m_viewSize.width / scale;
  } else if (m_fillOrder == FillOrder::TopDown) {
    const float height = getContentSize().height;
    const float bottom = -offset.y / scale;
    low = height - (bottom + m_viewSize.height / scale);
    high = height - bottom;
  } else {
    low = -offset.y / scale;
    high = low + m_viewSize.height / scale;
  }
  const float extent = m_cellsPositions[m_cellCount];
  unsigned int start = indexFromFillPosition(std::max(0.0f, std::min(low, extent)));
  unsigned int end = indexFromFillPosition(std::max(0.0f, std::min(high, extent)));
  if (start == kInvalidCellIndex) start = 0;
  if (end == kInvalidCellIndex) end = m_cellCount - 1;
  // Cells that left the window go back to the queue.
  std::vector<TableViewCell*> out;
  for (unsigned int i = 0; i < m_cellsUsed->count(); ++i) {
    auto* cell = static_cast<TableViewCell*>(m_cellsUsed->objectAtIndex(i));
    if (cell->getIdx() < start || cell->getIdx() > end) out.push_back(cell);
  }
  // Each report may update rows (and move other leaving cells): the cells are held, and one
  // that is no longer out of the window or no longer in the table is passed over.
  for (TableViewCell* cell : out) cell->retain();
  for (TableViewCell* cell : out) {
    if (m_cellsUsed->containsObject(cell) && (cell->getIdx() < start || cell->getIdx() > end)) {
      moveCellOutOfSight(cell);
    }
  }
  for (TableViewCell* cell : out) cell->release();
  for (unsigned int i = start; i <= end && i < m_cellCount && m_dataSource && !m_reloadPending;
       ++i) {
    if (m_indices.count(i) == 0) placeCellAtIndex(i);
  }
  m_inLayout = false;
  runPendingReload();
  release();
}

void TableView::unhighlightTouchedCell() {
  TableViewCell* cell = m_touchedCell;
  m_touchedCell = nullptr;
  if (cell) {
    if (TableViewDelegate* delegate = getTableDelegate()) delegate->tableCellUnhighlight(this, cell);
  }
}

bool TableView::touchBegan(Touch* touch, Event* event) {
  for (Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  const bool taken = ScrollView::touchBegan(touch, event);
  if (taken && m_touches.size() == 1) {
    const unsigned int idx = indexFromOffset(m_container->convertToNodeSpace(touch->getLocation()));
    m_touchedCell = idx == kInvalidCellIndex ? nullptr : cellAtIndex(idx);
    if (m_touchedCell) {
      if (TableViewDelegate* delegate = getTableDelegate()) {
        delegate->tableCellHighlight(this, m_touchedCell);
      }
    }
  } else if (m_touchedCell) {
    unhighlightTouchedCell();
  }
  return taken;
}

void TableView::touchMoved(Touch* touch, Event* event) {
  ScrollView::touchMoved(touch, event);
  if (m_touchedCell && isTouchMoved()) unhighlightTouchedCell();
}

void TableView::touchEnded(Touch* touch, Event* event) {
  if (!isVisible()) return;
  retain();
  if (TableViewCell* cell = m_touchedCell) {
    // Lifted inside the window (a drag has unhighlighted the cell already).
    if (getViewRect().containsPoint(touch->getLocation())) {
      cell->retain();
      unhighlightTouchedCell();
      if (TableViewDelegate* delegate = getTableDelegate()) delegate->tableCellTouched(this, cell);
      cell->release();
    }
    m_touchedCell = nullptr;
  }
  ScrollView::touchEnded(touch, event);
  release();
}

void TableView::touchCancelled(Touch* touch, Event* event) {
  ScrollView::touchCancelled(touch, event);
  unhighlightTouchedCell();
}

}  // namespace engine

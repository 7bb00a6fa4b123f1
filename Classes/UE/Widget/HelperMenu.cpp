/*
 * Runs a menu that reports taps and long presses to Lua handlers. A touch moves the state from
 * waiting to tracking, highlights the item under the finger and starts a one-shot timer; moves
 * shift the highlight, and the end of the touch decides on the tap and returns to waiting. The
 * touch methods share the tracked item, which is retained, and the phase, which the timer checks.
 * Handlers may change the menu while it runs, so the item is fetched through trackedChild. The
 * align methods only position the children.
 */
#include "Classes/UE/Widget/HelperMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Integer.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/menu/MenuItem.h"

using engine::MenuItem;
using engine::Node;
using engine::Point;

namespace {
constexpr float kTapDistance = 10.0f;
constexpr float kLongPressSeconds = 0.3f;

// A row or column size: the larger of the two, a NaN height leaving it as it was.
unsigned int largerSize(unsigned int current, float size) {
  if (std::isnan(size)) return current;
  // The fraction is dropped: a current 30 against 42.7 gives 42. As current is unsigned, a
  // negative size never wins.
  return static_cast<unsigned int>(std::max(static_cast<float>(current), size));
}
}  // namespace

HelperMenu* HelperMenu::create() { return createWithArray(nullptr); }

HelperMenu* HelperMenu::createWithItem(MenuItem* item) {
  return createWithItems(std::vector<MenuItem*>{item});
}

HelperMenu* HelperMenu::createWithItems(const std::vector<MenuItem*>& items) {
  engine::Array* array = engine::Array::create();
  for (MenuItem* item : items) {
    // The first null ends the list and later items are ignored. createWithItem relies on this: a
    // null item gives an empty menu.
    if (!item) break;
    array->addObject(item);
  }
  return createWithArray(array);
}

HelperMenu* HelperMenu::createWithArray(engine::Array* items) {
  auto* menu = new HelperMenu();
  if (!menu->initWithArray(items)) {
    delete menu;
    return nullptr;
  }
  menu->autorelease();
  return menu;
}

HelperMenu::~HelperMenu() { ENGINE_SAFE_RELEASE(m_trackedItem); }

void HelperMenu::setTrackedItem(MenuItem* item) {
  if (item == m_trackedItem) return;
  // The new item is retained before the old one is released, in case the old one holds the last
  // reference to it.
  ENGINE_SAFE_RETAIN(item);
  ENGINE_SAFE_RELEASE(m_trackedItem);
  m_trackedItem = item;
}

MenuItem* HelperMenu::trackedChild() {
  // A handler may have taken the item out of the menu. The retained pointer is still valid then,
  // but the item is no longer this menu's to highlight or report, so it is forgotten.
  if (m_trackedItem && m_trackedItem->getParent() != this) setTrackedItem(nullptr);
  return m_trackedItem;
}

bool HelperMenu::refusesTouch(const engine::Touch* touch, const char* callback) {
  if (touch) return false;
  engine::log("HelperMenu: %s without a touch does nothing", callback);
  return true;
}

bool HelperMenu::init() { return initWithArray(nullptr); }

bool HelperMenu::initWithArray(engine::Array* items) {
  if (!engine::Layer::init()) return false;
  m_touchPriority = -128;
  setTouchEnabled(true);
  m_enabled = true;
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  ignoreAnchorPointForPosition(true);
  setAnchorPoint(Point(0.5f, 0.5f));
  setContentSize(win);
  // The anchor is ignored for positioning, so the menu's origin lies at the middle of the window.
  // The align methods depend on this and lay the items out around (0, 0).
  setPosition(win.width / 2, win.height / 2);
  if (items) {
    for (unsigned int i = 0; i < items->count(); ++i) {
      Node* child = dynamic_cast<Node*>(items->objectAtIndex(i));
      // The first entry that is not a node ends the list. The index becomes the z-order, which
      // keeps the children in array order.
      if (!child) break;
      addChild(child, static_cast<int>(i));
    }
  }
  setTrackedItem(nullptr);
  m_state = kStateWaiting;
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

void HelperMenu::registerWithTouchDispatcher() {
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -129, false);
}

void HelperMenu::addChild(Node* child) { addChild(child, child ? child->getZOrder() : 0); }

void HelperMenu::addChild(Node* child, int zOrder) {
  addChild(child, zOrder, child ? child->getTag() : engine::kNodeTagInvalid);
}

void HelperMenu::addChild(Node* child, int zOrder, int tag) {
  if (!dynamic_cast<MenuItem*>(child)) {
    engine::assertFailed(__func__, "Menu only supports MenuItem objects as children");
  }
  engine::Layer::addChild(child, zOrder, tag);
}

void HelperMenu::removeChild(Node* child, bool cleanup) {
  if (child && !dynamic_cast<MenuItem*>(child)) {
    engine::assertFailed(__func__, "Menu only supports MenuItem objects as children");
  }
  // The tracked reference is dropped before the removal, so a touch in progress carries on without
  // an item and its end reports nothing for it.
  if (child && child == m_trackedItem) setTrackedItem(nullptr);
  engine::Layer::removeChild(child, cleanup);
}

void HelperMenu::onExit() {
  // Leaving the scene in the middle of a touch must remove the highlight and return to waiting,
  // otherwise touchBegan would refuse every touch after the menu comes back.
  if (m_state == kStateTracking) {
    if (MenuItem* item = trackedChild()) item->unselected();
    setTrackedItem(nullptr);
    m_state = kStateWaiting;
  }
  unschedule(schedule_selector(HelperMenu::LongTimePress));
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  engine::Layer::onExit();
}

bool HelperMenu::isVisibleUpToRoot() const {
  // A hidden ancestor hides the menu too, so the whole parent chain is checked and not just the
  // menu's own flag.
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return true;
}

MenuItem* HelperMenu::itemForTouch(engine::Touch* touch) {
  if (!touch) return nullptr;
  const Point location = touch->getLocation();
  // The first match in child order wins where items overlap. Hidden and disabled items are passed
  // over, so an item beneath them can be hit.
  for (Node* child : m_children) {
    auto* item = dynamic_cast<MenuItem*>(child);
    if (!item || !item->isVisible() || !item->isEnabled()) continue;
    const Point local = item->convertToNodeSpace(location);
    engine::Rect r = item->rect();
    // The point has been converted to the item's own space, so the rectangle has to start at zero
    // and not at the item's position in the menu.
    r.origin = Point(0, 0);
    if (r.containsPoint(local)) return item;
  }
  return nullptr;
}

void HelperMenu::callTap(MenuItem* item) {
  // A handler id of 0 means that none is set. Otherwise the script receives the tag and then the
  // item.
  if (m_tapHandler.get() == 0) return;
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushInt(item->getTag());
  lua->pushObject(item, "MenuItem");
  lua->executeFunctionByHandler(m_tapHandler.get(), 2);
}

void HelperMenu::callLongPress(MenuItem* item, bool started) {
  // The boolean passed after the item is true when the press time is reached, and false when the
  // finger leaves the tap distance or is lifted.
  if (m_longPressHandler.get() == 0 || !item) return;
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushObject(item, "MenuItem");
  lua->pushBoolean(started);
  lua->executeFunctionByHandler(m_longPressHandler.get(), 2);
}

bool HelperMenu::touchBegan(engine::Touch* touch, engine::Event*) {
  if (refusesTouch(touch, "touchBegan")) return false;
  // While one touch is tracked the state is not waiting, so a second finger is refused.
  if (m_state != kStateWaiting || !m_enabled || !isVisibleUpToRoot()) return false;
  m_startPoint = touch->getLocationInView();
  setTrackedItem(itemForTouch(touch));
  // With no item under the finger the touch is declined and the state stays waiting.
  if (!m_trackedItem) return false;
  m_state = kStateTracking;
  m_trackedItem->selected();
  m_phase = kPhaseBegan;
  // Fires once after 0.3 seconds unless a far move, the end of the touch or leaving the scene
  // unschedules it first.
  scheduleOnce(schedule_selector(HelperMenu::LongTimePress), kLongPressSeconds);
  return true;
}

void HelperMenu::touchMoved(engine::Touch* touch, engine::Event*) {
  if (refusesTouch(touch, "touchMoved")) return;
  // The handler may remove this menu or the item.
  retain();
  m_currentPoint = touch->getLocationInView();
  // The distance is measured from the start point, not from the previous move: from (100, 100) to
  // (112, 100) is 12, above the limit of 10. Each later move that is still beyond the limit
  // reports false again, even if no long press had started, so the handler must accept repeats.
  if (std::fabs(m_startPoint.x - m_currentPoint.x) > kTapDistance ||
      std::fabs(m_startPoint.y - m_currentPoint.y) > kTapDistance) {
    unschedule(schedule_selector(HelperMenu::LongTimePress));
    if (MenuItem* item = trackedChild()) {
      item->retain();
      callLongPress(item, false);
      item->release();
    }
  }
  MenuItem* current = itemForTouch(touch);
  // Fetched again because the handler called above may have removed the item.
  MenuItem* tracked = trackedChild();
  if (current != tracked) {
    if (tracked) tracked->unselected();
    // Sliding onto empty space sets the tracked item to null while the state stays tracking, so
    // coming back onto an item highlights it again.
    setTrackedItem(current);
    if (current) current->selected();
  }
  m_phase = kPhaseMoved;
  release();
}

void HelperMenu::LongTimePress(float) {
  if (m_phase != kPhaseBegan && m_phase != kPhaseMoved) return;
  // The finger may have slid off all items, or the item may have left the menu, before the timer
  // fired.
  if (!trackedChild()) return;
  retain();
  // The local pointer and its retain keep the item alive through the call even if the handler
  // makes the menu drop its tracked item. Neither state nor phase changes here, so a release close
  // to the start point still counts as a tap after a long press.
  MenuItem* item = m_trackedItem;
  item->retain();
  callLongPress(item, true);
  item->release();
  release();
}

void HelperMenu::touchEnded(engine::Touch* touch, engine::Event*) {
  if (refusesTouch(touch, "touchEnded")) return;
  retain();
  m_currentPoint = touch->getLocationInView();
  engine::log("%f", m_startPoint.y - m_currentPoint.y);
  if (m_state != kStateTracking) {
    engine::assertFailed(__func__, "[Menu touchEnded] -- invalid state");
  }
  if (MenuItem* item = trackedChild()) {
    item->retain();
    // Only one axis decides. With m_tapAxisY set, a finger that moved 40 sideways and 4 vertically
    // still taps, provided an item is tracked at the end.
    const float distance = m_tapAxisY ? std::fabs(m_startPoint.y - m_currentPoint.y)
                                      : std::fabs(m_startPoint.x - m_currentPoint.x);
    if (distance < kTapDistance) {
      // The item's own callback runs before the Lua tap handler. Either may remove the menu or the
      // item, which is why both are retained around this block.
      item->activate();
      callTap(item);
    }
    // With m_unselectAtEnd off, the item stays highlighted after the release.
    if (m_unselectAtEnd) item->unselected();
    callLongPress(item, false);
    item->release();
  }
  // Reset only after the callbacks, so a touch that begins inside one of them is still refused.
  m_state = kStateWaiting;
  m_phase = kPhaseEnded;
  unschedule(schedule_selector(HelperMenu::LongTimePress));
  setTrackedItem(nullptr);
  release();
}

void HelperMenu::touchCancelled(engine::Touch*, engine::Event*) {
  if (MenuItem* item = trackedChild()) item->unselected();
  m_state = kStateWaiting;
  // Unlike a release nothing is reported, but the long-press check and the item go as well.
  m_phase = kPhaseEnded;
  unschedule(schedule_selector(HelperMenu::LongTimePress));
  setTrackedItem(nullptr);
}

void HelperMenu::alignItemsVerticallyWithPadding(float padding) {
  // Starts at minus one padding to cancel the one added after the last item. Heights 40 and 60
  // with padding 10 give 110, so y starts at 55 and the items are placed at 35 and -25.
  float height = -padding;
  for (Node* child : m_children) {
    height += child->getContentSize().height * child->getScaleY() + padding;
  }
  float y = height / 2.0f;
  for (Node* child : m_children) {
    const float h = child->getContentSize().height * child->getScaleY();
    child->setPosition(0, y - h / 2.0f);
    y -= h + padding;
  }
}

void HelperMenu::alignItemsHorizontallyWithPadding(float padding) {
  // The same calculation from left to right: widths 40 and 60 with padding 10 start at -55 and put
  // the items at -35 and 25. Scaled widths are used.
  float width = -padding;
  for (Node* child : m_children) {
    width += child->getContentSize().width * child->getScaleX() + padding;
  }
  float x = -width / 2.0f;
  for (Node* child : m_children) {
    const float w = child->getContentSize().width * child->getScaleX();
    child->setPosition(x + w / 2.0f, 0);
    x += w + padding;
  }
}

std::vector<int> HelperMenu::countsOf(engine::Array* counts) {
  std::vector<int> out;
  if (!counts) return out;
  for (unsigned int i = 0; i < counts->count(); ++i) {
    auto* value = dynamic_cast<engine::Integer*>(counts->objectAtIndex(i));
    // An entry that is not an Integer counts as 0. Here a zero does not end the list as it does in
    // the vector overloads; it reaches the layout and trips its assertion.
    out.push_back(value ? value->getValue() : 0);
  }
  return out;
}

void HelperMenu::alignItemsInColumns(const std::vector<int>& counts) {
  std::vector<int> list;
  for (int c : counts) {
    // A zero ends the list: 3, 2, 0, 4 lays out rows of 3 and 2.
    if (c == 0) break;
    list.push_back(c);
  }
  layoutColumns(list);
}

void HelperMenu::alignItemsInColumnsWithArray(engine::Array* counts) {
  layoutColumns(countsOf(counts));
}

void HelperMenu::alignItemsInRows(const std::vector<int>& counts) {
  std::vector<int> list;
  for (int c : counts) {
    if (c == 0) break;
    list.push_back(c);
  }
  layoutRows(list);
}

void HelperMenu::alignItemsInRowsWithArray(engine::Array* counts) {
  layoutRows(countsOf(counts));
}

// Rows of c[0], c[1] ... items; items past the last row keep their place.
void HelperMenu::layoutColumns(const std::vector<int>& counts) {
  // The first pass adds up the row heights, each the tallest item plus a gap of 5, with -5
  // cancelling the last gap. Heights 30 and 40 in one row and 20 in the next give 65, and integer
  // halving starts the second pass at y = 32.
  int height = -5;
  size_t row = 0;
  unsigned int rowHeight = 0;
  int occupied = 0;
  for (Node* child : m_children) {
    if (row >= counts.size()) {
      engine::assertFailed(__func__, "");
      break;
    }
    const int rowColumns = counts[row];
    if (rowColumns == 0) engine::assertFailed(__func__, "");
    rowHeight = largerSize(rowHeight, child->getContentSize().height);
    ++occupied;
    if (occupied >= rowColumns) {
      height += static_cast<int>(rowHeight) + 5;
      occupied = 0;
      rowHeight = 0;
      ++row;
    }
  }
  // The counts must fill the last used row exactly, since the second pass goes on with the same
  // occupied counter.
  if (occupied != 0) engine::assertFailed(__func__, "");

  const float winWidth = engine::Director::getInstance()->getWinSize().width;
  row = 0;
  int rowColumns = 0;
  rowHeight = 0;
  float w = 0, x = 0;
  float y = static_cast<float>(height / 2);
  for (Node* child : m_children) {
    if (rowColumns == 0) {
      if (row >= counts.size()) break;
      rowColumns = counts[row];
      // Divides the window into one more part than there are columns: at width 480, two columns
      // get a step of 160 and are placed at -80 and 80.
      w = winWidth / (1 + rowColumns);
      x = w;
    }
    rowHeight = largerSize(rowHeight, child->getContentSize().height);
    child->setPosition(x - winWidth / 2, y - child->getContentSize().height / 2);
    x += w;
    ++occupied;
    if (occupied >= rowColumns) {
      // The next row starts below the tallest item of this one, while each item hangs from the
      // row's top edge by half its own height.
      y -= static_cast<float>(rowHeight + 5);
      occupied = 0;
      rowColumns = 0;
      rowHeight = 0;
      ++row;
    }
  }
}

// Columns of c[0], c[1] ... items; items past the last complete column keep their place.
void HelperMenu::layoutRows(const std::vector<int>& counts) {
  // Filled only when a column is complete, so both lists have one entry for each full column. The
  // second pass reads the width and starting height from them.
  std::vector<unsigned int> columnWidths;
  std::vector<int> columnHeights;
  int width = -10;
  int columnHeight = -5;
  unsigned int columnWidth = 0;
  size_t column = 0;
  int occupied = 0;
  for (Node* child : m_children) {
    if (column >= counts.size()) {
      engine::assertFailed(__func__, "");
      break;
    }
    const int columnRows = counts[column];
    if (columnRows == 0) engine::assertFailed(__func__, "");
    columnWidth = largerSize(columnWidth, child->getContentSize().width);
    // Heights 30 and 40 give -5 + 35 + 45 = 75; the initial -5 cancels the gap after the last
    // item.
    columnHeight += static_cast<int>(child->getContentSize().height + 5);
    ++occupied;
    if (occupied >= columnRows) {
      columnWidths.push_back(columnWidth);
      columnHeights.push_back(columnHeight);
      width += static_cast<int>(columnWidth) + 10;
      occupied = 0;
      columnWidth = 0;
      columnHeight = -5;
      ++column;
    }
  }
  if (occupied != 0) engine::assertFailed(__func__, "");

  const float winHeight = engine::Director::getInstance()->getWinSize().height;
  float x = static_cast<float>(-width / 2);
  float y = 0;
  column = 0;
  int columnRows = 0;
  columnWidth = 0;
  for (Node* child : m_children) {
    if (columnRows == 0) {
      // The second check stops at a column the first pass did not complete, which has no recorded
      // height or width to index.
      if (column >= counts.size() || column >= columnHeights.size()) break;
      columnRows = counts[column];
      y = static_cast<float>(columnHeights[column]);
    }
    columnWidth = largerSize(columnWidth, child->getContentSize().width);
    child->setPosition(x + static_cast<float>(columnWidths[column] / 2), y - winHeight / 2);
    y -= child->getContentSize().height + 10;
    ++occupied;
    if (occupied >= columnRows) {
      x += static_cast<float>(columnWidth + 5);
      occupied = 0;
      columnRows = 0;
      columnWidth = 0;
      ++column;
    }
  }
}

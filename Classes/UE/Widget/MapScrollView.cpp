/*
 * Lays out the maps on pages in a scroll view and moves that view from its own touch handlers. A
 * drag shifts the content offset, and the end or cancel of the touch snaps it to a page. Both
 * adjustScrollView overloads choose m_curPage, which counts from 0, and scrollTo then animates and
 * marks the dot; page p rests at offset -550 * p. Taps on maps come from the pages through
 * onLayerClick and go on to the target.
 */
#include "Classes/UE/Widget/MapScrollView.h"

#include <cmath>
#include <cstdlib>

#include "Classes/Control/LayoutAttributes.h"
#include "Classes/UE/Widget/MapItem.h"
#include "Classes/UE/Widget/ScrollDot.h"
#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scroll/ScrollView.h"

namespace {
constexpr int kMapsPerPage = 8;
constexpr float kScrollSpeed = 1200;  // points per second
constexpr float kViewHeight = 450;
}  // namespace

MapScrollView* MapScrollView::create(const std::vector<int>& ids) {
  auto* view = new MapScrollView();
  if (!view->initWithIds(ids)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

MapScrollView* MapScrollView::create(const std::vector<int>& ids, engine::Ref* target,
                                     SEL_MapClick selector) {
  MapScrollView* view = create(ids);
  if (view) {
    view->m_target = target;
    view->m_selector = selector;
  }
  return view;
}

MapScrollView::~MapScrollView() {
  // Balances the retain in initWithIds; the array is still null when init failed before creating
  // it.
  if (m_pages) m_pages->release();
}

bool MapScrollView::initWithIds(const std::vector<int>& ids) {
  if (!initWithColor(engine::Color4B(0, 0, 0, 0), 560, 490)) return false;
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("avatar/backgrounds.plist");
  m_background = engine::NineSliceSprite::createWithSpriteFrameName("waitingroom_4.png");
  engine::Node* background = m_background;
  if (!background) background = engine::Node::create();  // logged by the nine-slice sprite
  background->setContentSize(engine::Size(560, kViewHeight));

  engine::LayerColor* container = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
  const int n = static_cast<int>(ids.size());
  // Rounds up, so 17 maps give (17 + 7) / 8 = 3 pages and an empty list gives 0.
  m_pageCount = (n + kMapsPerPage - 1) / kMapsPerPage;
  m_pages = engine::Array::createWithCapacity(static_cast<unsigned int>(m_pageCount));
  m_pages->retain();
  container->setContentSize(engine::Size(kPageWidth * m_pageCount, kViewHeight));
  std::vector<int> running;
  int built = 0;
  for (int k = 1; k <= n; ++k) {
    m_mapIds.push_back(ids[k - 1]);
    running.push_back(ids[k - 1]);
    // A page is closed at each eighth map and at the last one: 10 maps make pages of 8 and 2.
    if (k % kMapsPerPage != 0 && k != n) continue;
    MapSelectLayer* page =
        MapSelectLayer::create(running, this, map_click_selector(MapScrollView::onLayerClick));
    if (page) {
      m_pages->addObject(page);
      page->setPosition(kPageWidth * built, 0);
      page->setVisibleRect(engine::Rect(57, 100, 557, 445));
      container->addChild(page);
    }
    running.clear();
    ++built;
  }

  m_scrollView = engine::ScrollView::create(engine::Size(kPageWidth, kViewHeight), container);
  if (!m_scrollView) return false;
  m_scrollView->setPosition(5, 0);
  m_scrollView->setAnchorPoint(engine::Point(0, 0));
  m_scrollView->setContentOffset(engine::Point(0, 0), false);
  m_scrollView->setContainer(container);
  m_scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
  m_scrollView->setDelegate(this);
  // The picker alone drags and snaps the pages: a viewport that followed the touch as well
  // would move the content twice as fast and slide on after the snap.
  m_scrollView->setTouchEnabled(false);

  background->addChild(m_scrollView);
  background->setAnchorPoint(engine::Point(0, 0));
  background->setPosition(0, 33);
  addChild(background);

  // One dot per page, in the same order: touchEnded uses a dot's index as the page number.
  m_dots = ScrollDot::create(m_pageCount);
  if (!m_dots) return false;
  m_dots->setPosition(0, -15);
  m_dots->setIndex(0);
  addChild(m_dots);
  return true;
}

void MapScrollView::onEnter() {
  engine::LayerColor::onEnter();
  engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -129, false);
}

void MapScrollView::onExit() {
  engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
  engine::LayerColor::onExit();
}

bool MapScrollView::touchBegan(engine::Touch* touch, engine::Event*) {
  // One finger drags at a time; a second touch is refused until the first has ended or been
  // cancelled.
  if (m_touchActive) return false;
  if (engine::Node* parent = getParent()) {
    engine::Rect box = parent->boundingBox();
    // A parent without a size, such as a plain node, sets no limit; otherwise its empty box would
    // refuse touches.
    if (box.size.width != 0 && box.size.height != 0 && !box.containsPoint(touch->getLocation())) {
      return false;
    }
  }
  m_touchActive = true;
  m_lastX = layout::toInt(touch->getStartLocation().x);
  return true;
}

void MapScrollView::touchMoved(engine::Touch* touch, engine::Event* event) {
  if (!isTouchInside(touch)) {
    // Every holder of the touch gets its cancel (this view's snaps).
    engine::Director::getInstance()->getTouchDispatcher()->touchesCancelled({touch}, event);
    return;
  }
  engine::Point location = touch->getLocation();
  float delta = location.x - m_lastX;
  engine::Point offset = m_scrollView->getContentOffset();
  // At the first page a pull to the right is ignored. m_lastX is left alone, so the content moves
  // again only after the finger has come back past that point.
  if (delta > 0 && offset.x >= 0) return;
  float containerWidth = m_scrollView->getContainer()->getContentSize().width;
  // The last page's offset is the lower limit: three pages are 1650 wide, so it is -1100.
  if (offset.x <= -(containerWidth - kPageWidth) && delta < 0) return;
  m_scrollView->setContentOffset(engine::Point(offset.x + delta, offset.y), false);
  m_lastX = layout::toInt(location.x);
}

void MapScrollView::touchEnded(engine::Touch* touch, engine::Event*) {
  m_touchActive = false;
  retain();  // the page callbacks run from here may let the picker go
  if (isTouchInside(touch)) adjustScrollView(touch);
  engine::Array* dots = m_dots->getDots();
  for (unsigned int i = 0; i < dots->count(); ++i) {
    auto* dot = static_cast<engine::Node*>(dots->objectAtIndex(i));
    engine::Point local = dot->convertToNodeSpace(touch->getLocation());
    engine::Rect area(0, 0, dot->getContentSize().width, dot->getContentSize().height);
    if (area.containsPoint(local)) {
      // The nonzero step moves one page towards the tapped dot, not all the way to it.
      adjustScrollView(static_cast<int>(i), -1);
      break;
    }
  }
  // This may destroy the picker, so no member may be used after it.
  release();
}

void MapScrollView::touchCancelled(engine::Touch* touch, engine::Event*) {
  m_touchActive = false;
  adjustScrollView(touch);
}

void MapScrollView::scrollTo(float x, float seconds) {
  engine::Point offset = m_scrollView->getContentOffset();
  m_scrollView->setContentOffsetInDuration(engine::Point(x, offset.y), seconds);
  // Callers set m_curPage before calling, since the dot follows it and not x.
  m_dots->setIndex(m_curPage);
}

void MapScrollView::adjustScrollView(engine::Touch* touch) {
  m_scrollView->unscheduleAllSelectors();
  // The remainder keeps the offset's sign: -700 gives -150, which is 150 into page 1.
  int r = layout::toInt(m_scrollView->getContentOffset().x) % static_cast<int>(kPageWidth);
  float delta = touch->getLocation().x - touch->getStartLocation().x;
  float seconds = 0;
  if (delta < 0) {
    // The time to cover what is left to the next page at the scroll speed: for r = -150 it is 400
    // / 1200, a third of a second.
    seconds = (r + kPageWidth) / kScrollSpeed;
    // A quarter of a page, 137.5, is enough to turn it. Dragging page 1 from -550 to -700 gives
    // 150 and goes on to page 2; the last page stays.
    if (std::abs(r) > 137.5 && m_curPage < m_pageCount - 1) ++m_curPage;
  } else if (delta > 0) {
    seconds = std::abs(r) / kScrollSpeed;
    // The same quarter seen from the other side, 550 - 137.5 = 412.5. Dragging page 1 from -550 to
    // -400 leaves 400, so page 0 is chosen.
    if (std::abs(r) < 412.5 && m_curPage > 0) --m_curPage;
  }
  // A touch that ended at its starting x has changed neither page nor time, so the current page is
  // set again with duration 0.
  scrollTo(m_curPage * -kPageWidth, seconds);
}

void MapScrollView::adjustScrollView(int page, int step) {
  // Also catches the page past the end that setCurPageByMapId can ask for.
  if (page < 0 || page >= m_pageCount) return;
  m_scrollView->getContainer()->stopAllActions();
  // This step cannot pass the requested page, so the next test never undoes it.
  if (page > m_curPage) ++m_curPage;
  if (page < m_curPage) --m_curPage;
  float x = 0;
  float seconds = 0;
  if (step != 0) {
    x = m_curPage * -kPageWidth;
    seconds = kPageWidth / kScrollSpeed;
  } else {
    // Step 0 overrides the single step above and goes straight to the page in about 0.09 seconds.
    m_curPage = page;
    x = page * -kPageWidth;
    seconds = 110 / kScrollSpeed;
  }
  scrollTo(x, seconds);
}

void MapScrollView::setCurPageByMapId(int id) {
  if (m_mapIds.empty()) return;
  // Positions count from 1 here. An unknown id among 10 maps gets 11 and leads to page 1, the
  // last; among 16 it gets 17, page 2 of 2 pages, which adjustScrollView refuses, so the view
  // stays put.
  int position = static_cast<int>(m_mapIds.size()) + 1;
  for (size_t i = 0; i < m_mapIds.size(); ++i) {
    if (m_mapIds[i] == id) {
      position = static_cast<int>(i) + 1;
      break;
    }
  }
  adjustScrollView((position + kMapsPerPage - 1) / kMapsPerPage - 1, 0);
  // Goes through the items of all pages, so the frame of an earlier choice is hidden too.
  for (unsigned int p = 0; p < m_pages->count(); ++p) {
    engine::Array* items = static_cast<MapSelectLayer*>(m_pages->objectAtIndex(p))->getItems();
    for (unsigned int i = 0; i < items->count(); ++i) {
      auto* item = static_cast<MapItem*>(items->objectAtIndex(i));
      if (engine::Node* frame = item->getSpriteSelect()) frame->setVisible(item->getId() == id);
    }
  }
}

void MapScrollView::setIndexFromContentOffset(float x, bool) {
  float p = -(x / kPageWidth);
  int c = layout::toInt(std::ceil(p));
  int f = layout::toInt(std::floor(p));
  for (int i = 0; i < static_cast<int>(m_pages->count()); ++i) {
    // Between two pages c and f differ: offset -700 gives p = 1.27, c = 2, f = 1, and pages 0 to 2
    // show. At rest they are equal, and the page shows with its two neighbours.
    bool shown = c != f ? (i == c || i == f || i == f - 1) : (i == c - 1 || i == c || i == c + 1);
    static_cast<engine::Node*>(m_pages->objectAtIndex(static_cast<unsigned int>(i)))
        ->setVisible(shown);
  }
  m_dots->setIndex(layout::toInt(p));
}

bool MapScrollView::isTouchInside(engine::Touch* touch) const {
  // Tested in the scroll view's own space, so the result holds wherever the picker is placed.
  engine::Point local = m_scrollView->convertToNodeSpace(touch->getLocation());
  engine::Size size = m_scrollView->getViewSize();
  return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

void MapScrollView::onLayerClick(int mapId) {
  // Without a target and selector, as after the one-argument create, a tap is dropped.
  if (m_target && m_selector) (m_target->*m_selector)(mapId);
}

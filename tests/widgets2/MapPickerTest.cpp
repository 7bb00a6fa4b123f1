// The map picker on the virtual clock with real touches: pages and dots, snapping, dot taps,
// selection by map id, the drag-aware menu and the room's map button.

#include <string>
#include <vector>

#include "Classes/UE/Widget/MapInfoButton.h"
#include "Classes/UE/Widget/MapItem.h"
#include "Classes/UE/Widget/MapScrollView.h"
#include "Classes/UE/Widget/MapSelectLayer.h"
#include "Classes/UE/Widget/MyMenu.h"
#include "Classes/UE/Widget/ScrollDot.h"
#include "engine/base/Array.h"
#include "engine/input/Touch.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/scroll/ScrollView.h"
#include "tests/widgets2/LayoutTestSupport.h"

namespace {

using widgettest::Rgba;

// Map ids heard by the picker's callback.
class Picks : public engine::Ref {
 public:
  // Gets the id of the picked map through map_click_selector, in the order of the picks, so a test
  // can check both which map was picked and that nothing else was.
  void onPick(int id) { ids.push_back(id); }
  // Serves the plain menu item through menu_selector; the sender is ignored and only the number of
  // activations counts.
  void onTap(engine::Ref*) { ++taps; }
  std::vector<int> ids;
  int taps = 0;
};

// Gives consecutive ids: range(1, 3) is 1, 2, 3. A count of 0 gives an empty list, which the case
// without maps relies on.
std::vector<int> range(int from, int count) {
  std::vector<int> ids;
  for (int i = 0; i < count; ++i) ids.push_back(from + i);
  return ids;
}

class MapPickerTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    setScreen(960, 640);
    scene->setContentSize(engine::Size(960, 640));  // the picker takes touches inside its parent
    // The flag outlives the fixture object, so the sheets and pictures are written by the first
    // test of the process and reused by the later ones.
    static bool written = false;
    if (!written) {
      written = true;
      // Both dot frames are cut from one plain picture and look the same; only their frame names
      // and rectangles tell them apart, which is why markedDot compares frames.
      layouttest::writeSheet("avatar/dots.plist", "avatar/dots.png", 20, 10, Rgba{200, 200, 200, 255},
                             {{"dot.png", 0, 0, 10, 10}, {"dot_down.png", 10, 0, 10, 10}});
      layouttest::writeSheet("avatar/backgrounds.plist", "avatar/backgrounds.png", 30, 30,
                             Rgba{40, 40, 40, 255}, {{"waitingroom_4.png", 0, 0, 30, 30}});
      layouttest::writeSheet("common/map_info_button.plist", "common/map_info_button.png", 80, 10,
                             Rgba{90, 90, 90, 255},
                             {{"room_8.png", 0, 0, 10, 10}, {"roomInfoWord.png", 10, 0, 10, 10},
                              {"roomSmallMapInfoPanelBtn.png", 20, 0, 10, 10},
                              {"room_9.png", 30, 0, 10, 10}, {"room_7a.png", 40, 0, 10, 10},
                              {"room_7b.png", 50, 0, 10, 10}, {"room_7c.png", 60, 0, 10, 10}});
      // Ids 1 to 24 get a picture, and the green value stays within a byte: 10 * 24 is 240. Larger
      // ids, such as 500 or the ones up to 40 below, have no file of their own.
      for (int id = 1; id <= 24; ++id) {
        widgettest::writePicture("map/" + std::to_string(id) + "/map.png", 200, 80,
                                 Rgba{0, 10 * id, 0, 255});
      }
      widgettest::writePicture("map/3/zi.png", 60, 20, Rgba{255, 255, 0, 255});
      widgettest::writePicture("avatar/map.png", 200, 80, Rgba{50, 0, 0, 255});
      widgettest::writePicture("avatar/map_kuang.png", 210, 90, Rgba{0, 0, 50, 128});
      widgettest::writePicture("common/select.png", 30, 30, Rgba{255, 255, 255, 255});
      widgettest::writePicture("common/random_map_1.png", 200, 80, Rgba{0, 0, 255, 255});
      widgettest::writePicture("common/random_map_2.png", 40, 40, Rgba{255, 0, 255, 255});
    }
  }
  // A picker placed so that its viewport's lower-left corner is at (57, 100), where the pages'
  // menus take touches.
  MapScrollView* place(const std::vector<int>& ids, Picks* picks = nullptr) {
    // Without a listener the picker is made by the overload that takes only ids, for tests that
    // look at pages and offsets alone.
    MapScrollView* view =
        picks ? MapScrollView::create(ids, picks, map_click_selector(Picks::onPick))
              : MapScrollView::create(ids);
    EXPECT_NE(view, nullptr);
    // The viewport lies (5, 33) inside the picker, so (52, 67) puts its corner at (57, 100). Touch
    // points in the tests are worked out from these numbers.
    view->setPosition(52, 67);
    scene->addChild(view);
    return view;
  }
  // Runs 60 ticks so that a started page movement comes to rest. The current page changes at once,
  // but the offset is exact only after this.
  void settle() {
    for (int i = 0; i < 60; ++i) tick();
  }
  // Builds a touch that is handed straight to adjustScrollView, without going through touch
  // dispatch. Start and end share the height 300, so only the horizontal distance carries meaning.
  static engine::Touch* fakeTouch(float startX, float endX) {
    engine::Touch* touch = engine::Touch::create(9);
    touch->setTouchStart(engine::Point(startX, 300), engine::Point());
    touch->setTouchMove(engine::Point(endX, 300), engine::Point());
    return touch;
  }
  // The content moves left as pages advance, so a picker at rest on page n reads -550 * n.
  static float offsetX(MapScrollView* view) {
    return view->getScrollView()->getContentOffset().x;
  }
  // Finds the dot that shows "dot_down.png" and returns its index, or -1 when none does. A second
  // marked dot fails the test.
  static int markedDot(ScrollDot* dots) {
    engine::SpriteFrame* down = engine::SpriteFrameCache::getInstance()->spriteFrameByName("dot_down.png");
    int marked = -1;
    for (unsigned int i = 0; i < dots->getDots()->count(); ++i) {
      if (static_cast<engine::Sprite*>(dots->getDots()->objectAtIndex(i))->isFrameDisplayed(down)) {
        EXPECT_EQ(marked, -1) << "two dots marked";
        marked = static_cast<int>(i);
      }
    }
    return marked;
  }
};

TEST_F(MapPickerTest, PagesAndDotsFollowTheNumberOfMaps) {
  // A page holds eight maps and the page count rounds up: 9 maps give 2 pages with 1 map on the
  // last. The dots are hidden for a single page, yet stay visible with no pages at all.
  const struct {
    int ids, pages, lastPageItems;
    bool dotsShown;
  } cases[] = {{8, 1, 8, false}, {9, 2, 1, true}, {10, 2, 2, true}, {0, 0, 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids);
    MapScrollView* view = MapScrollView::create(range(1, c.ids));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getPageCount(), c.pages);
    ASSERT_EQ(view->getPages()->count(), static_cast<unsigned int>(c.pages));
    EXPECT_EQ(view->getDots()->getDots()->count(), static_cast<unsigned int>(c.pages));
    EXPECT_EQ(view->getDots()->isVisible(), c.dotsShown);
    EXPECT_FLOAT_EQ(view->getScrollView()->getContainer()->getContentSize().width, 550.0f * c.pages);
    if (c.pages == 0) {
      view->setCurPageByMapId(1);  // nothing to do
      EXPECT_EQ(view->getCurPage(), 0);
      // With no pages there is no last page to look at, so the checks below must be skipped.
      continue;
    }
    auto* last = static_cast<MapSelectLayer*>(view->getPages()->lastObject());
    // Pages stand side by side, 550 apart, so the second of two starts at 550.
    EXPECT_EQ(last->getPositionX(), 550.0f * (c.pages - 1));
    ASSERT_EQ(last->getItems()->count(), static_cast<unsigned int>(c.lastPageItems));
    // A page that is not full is filled from the top left: its first map has the same place as on
    // a full page.
    EXPECT_EQ(static_cast<engine::Node*>(last->getItems()->objectAtIndex(0))->getPosition(),
              engine::Point(140, 385));
    EXPECT_EQ(last->getMenu()->getTouchPriority(), -129);
  }
  // The rows of a full page, and the right column 53 points higher.
  MapSelectLayer* page = MapSelectLayer::create(range(1, 8));
  // Maps fill row by row: index i sits at x = 140 + 270 * (i % 2) and y = 385 - 106 * (i / 2).
  // Index 5 gives (410, 385 - 212) = (410, 173).
  const engine::Point expected[] = {{140, 385}, {410, 385}, {140, 279}, {410, 279},
                                    {140, 173}, {410, 173}, {140, 67},  {410, 67}};
  for (unsigned int i = 0; i < 8; ++i) {
    EXPECT_EQ(static_cast<engine::Node*>(page->getItems()->objectAtIndex(i))->getPosition(),
              expected[i]) << i;
  }
}

TEST_F(MapPickerTest, SnapTurnsThePageOnlyPastAQuarter) {
  // The limit is a quarter of a 550 page, 137.5, measured from the page where the drag began. From
  // page 1 going back it lies at 550 - 137.5 = 412.5. Each pair of offsets stands one point apart,
  // on either side of the limit.
  const struct {
    int startPage;
    float offset;
    float dragX;  // end - start of the touch
    int page;
  } cases[] = {
      {0, -137, -50, 0}, {0, -138, -50, 1},  // leftward: |r| must pass 137.5
      {1, -412, 50, 0},  {1, -413, 50, 1},   // rightward: |r| must stay under 412.5
      {0, 10, 50, 0},    {1, -600, -50, 1},  // never before the first or past the last
      {1, -560, 0, 1},                       // no drag: stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.offset << " drag " << c.dragX);
    MapScrollView* view = place(range(1, 10));
    if (c.startPage == 1) {
      // Steps one page forward, then waits, so that the movement is over before the offset is set
      // by hand below.
      view->adjustScrollView(1, 0);
      settle();
    }
    ASSERT_EQ(view->getCurPage(), c.startPage);
    // The offset is set without animation, independent of the touch; the touch then supplies only
    // the direction of the drag.
    view->getScrollView()->setContentOffset(engine::Point(c.offset, 0), false);
    view->adjustScrollView(fakeTouch(300, 300 + c.dragX));
    EXPECT_EQ(view->getCurPage(), c.page);
    // The page and its dot must be right at once, before the content has moved to its resting
    // place.
    EXPECT_EQ(markedDot(view->getDots()), c.page);
    settle();
    EXPECT_FLOAT_EQ(offsetX(view), -550.0f * c.page);
    view->removeFromParent();
  }
}

TEST_F(MapPickerTest, DotTapMovesOnePageAndMapIdsJumpStraightThere) {
  MapScrollView* view = place(range(1, 24));
  // The third dot, on page 0: one page per tap.
  const float dotY = 67 - 15 + 25;
  // Dots are 30 apart and the row starts 15 points per dot left of 290. With three dots the first
  // is at 52 + 290 - 45 = 297 and the third at 357. Another number of maps would change the 3.
  const float thirdDotX = 52 + 290 - 15 * 3 + 30 * 2;
  tick();
  down(1, thirdDotX, dotY);
  up(1, thirdDotX, dotY);
  EXPECT_EQ(view->getCurPage(), 1);
  settle();
  EXPECT_FLOAT_EQ(offsetX(view), -550);
  // The same dot is tapped again: the first tap went only from page 0 to page 1, although the dot
  // stands for page 2.
  down(1, thirdDotX, dotY);
  up(1, thirdDotX, dotY);
  EXPECT_EQ(view->getCurPage(), 2);

  // Ids 1..24 with 5 again at position 10.
  std::vector<int> ids = range(1, 12);
  // Id 5 now sits at index 4, on page 0, and at index 9, on page 1.
  ids[9] = 5;
  // This picker covers the first one, which does no harm because no touches are sent from here on.
  MapScrollView* picker = place(ids);
  picker->setCurPageByMapId(5);
  EXPECT_EQ(picker->getCurPage(), 0);
  // Counts selection frames over both pages. The jump goes to the first place of the id, but each
  // map with that id has to be framed.
  int framed = 0;
  for (unsigned int p = 0; p < picker->getPages()->count(); ++p) {
    engine::Array* items = static_cast<MapSelectLayer*>(picker->getPages()->objectAtIndex(p))->getItems();
    for (unsigned int i = 0; i < items->count(); ++i) {
      auto* item = static_cast<MapItem*>(items->objectAtIndex(i));
      ASSERT_NE(item->getSpriteSelect(), nullptr);
      if (item->getSpriteSelect()->isVisible()) {
        ++framed;
        EXPECT_EQ(item->getId(), 5);
      }
    }
  }
  EXPECT_EQ(framed, 2);
  picker->setCurPageByMapId(99);  // position 13 of 12: page 1, the last
  EXPECT_EQ(picker->getCurPage(), 1);
  settle();
  EXPECT_FLOAT_EQ(offsetX(picker), -550);

  MapScrollView* sixteen = place(range(1, 16));
  // Id 12 is at index 11, and 11 / 8 is page 1. Being there first shows that the unknown id below
  // leaves the page as it is.
  sixteen->setCurPageByMapId(12);
  EXPECT_EQ(sixteen->getCurPage(), 1);
  sixteen->setCurPageByMapId(99);  // position 17: page 2 does not exist
  EXPECT_EQ(sixteen->getCurPage(), 1);
}

TEST_F(MapPickerTest, DragStartingOnAMapScrollsThePickerAndTapPicksIt) {
  // The test holds its own reference and releases it at the end, after the last look at the ids.
  Picks* picks = new Picks();
  MapScrollView* view = place(range(1, 10), picks);
  tick();
  // The second map of page 0 sits at (57 + 410, 100 + 385).
  down(1, 467, 485);
  // Eleven moves, from 447 down to 217, bring the finger 467 - 217 = 250 points to the left. That
  // is past the 137.5 limit, so letting go turns the page.
  for (int x = 447; x >= 217; x -= 23) move(1, static_cast<float>(x), 485);
  EXPECT_FLOAT_EQ(offsetX(view), -250);
  up(1, 217, 485);
  EXPECT_TRUE(picks->ids.empty());  // the drag did not pick the map
  EXPECT_EQ(view->getCurPage(), 1);
  settle();
  EXPECT_FLOAT_EQ(offsetX(view), -550);
  // Page 1's second map (id 10) is now where page 0's was.
  down(2, 467, 485);
  up(2, 467, 485);
  EXPECT_EQ(picks->ids, std::vector<int>({10}));
  // A drag that leaves the viewport is cancelled and snaps back.
  down(3, 467, 485);
  move(3, 400, 485);
  // The viewport's left edge is at 57, so x = 20 is outside. Page 1 is the last of two, so the
  // leftward drag has no further page to go to.
  move(3, 20, 485);
  EXPECT_EQ(view->getCurPage(), 1);
  settle();
  EXPECT_FLOAT_EQ(offsetX(view), -550);
  // The finger lifts after its drag was already cancelled; this must not add a second pick.
  up(3, 20, 485);
  EXPECT_EQ(picks->ids.size(), 1u);
  picks->release();
}

// A drag that starts between maps (no page menu takes it) moves the content with the finger,
// not faster, and ends on a whole page; so does one that starts on a map.
TEST_F(MapPickerTest, DragBetweenMapsFollowsTheFingerAndEndsOnAPage) {
  // On the page, (330, 430) is (273, 330): between the columns at 140 and 410 and between the rows
  // at 385 and 279. The second point hits the map at (410, 385).
  const struct {
    float x, y;  // where the finger lands
    const char* where;
  } starts[] = {{330, 430, "between maps"}, {467, 485, "on a map"}};
  // 30 points stay under the quarter page of 137.5 and fall back to page 0; 200 points pass it and
  // turn to page 1.
  const struct {
    float distance;  // leftward
    int page;
  } drags[] = {{30, 0}, {200, 1}};
  for (const auto& s : starts) {
    for (const auto& d : drags) {
      SCOPED_TRACE(testing::Message() << s.where << ", " << d.distance << " points");
      MapScrollView* view = place(range(1, 16));
      tick();
      down(1, s.x, s.y);
      const int steps = 2;  // big steps: a fast flick
      for (int i = 1; i <= steps; ++i) move(1, s.x - d.distance * i / steps, s.y);
      // Read before the finger lifts, because the release starts the snap. After 200 points the
      // offset must be -200; content moved twice for each touch move would read -400.
      EXPECT_FLOAT_EQ(offsetX(view), -d.distance) << "the content follows the finger";
      up(1, s.x - d.distance, s.y);
      settle();
      EXPECT_EQ(view->getCurPage(), d.page);
      EXPECT_FLOAT_EQ(offsetX(view), -550.0f * d.page) << "ends on a whole page";
      // Taken out so that the touches of the next case meet only its own picker.
      view->removeFromParent();
    }
  }
}

TEST_F(MapPickerTest, MenuActivatesNoItemAfterAFortyOnePointDrag) {
  Picks* picks = new Picks();
  MyMenu* menu = MyMenu::create();
  auto* item = engine::MenuItemSprite::create(engine::Sprite::create("avatar/map.png"), nullptr,
                                              nullptr, picks, menu_selector(Picks::onTap));
  item->setPosition(300, 300);
  menu->addChild(item);
  menu->setPosition(0, 0);
  scene->addChild(menu);
  tick();
  // The item's picture is 200 wide and centred at 300, so 341 is still on it. The tap is refused
  // for the distance moved, not for leaving the item.
  const struct {
    float away;
    int taps;
  } cases[] = {{41, 0}, {30, 1}, {0, 1}};
  for (const auto& c : cases) {
    picks->taps = 0;
    down(1, 300, 300);
    move(1, 300 + c.away, 300);
    // The finger comes back to its start before it lifts, so the largest distance during the touch
    // must count, not the one at release.
    move(1, 300, 300);
    up(1, 300, 300);
    EXPECT_EQ(picks->taps, c.taps) << c.away;
    // Both a refused and an accepted tap must leave the menu waiting, ready for the next touch.
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
  }
  // A visible rectangle refuses touches outside it.
  menu->setVisibleRect(engine::Rect(0, 0, 100, 100));
  // The last case above left one tap counted, so the counter starts again before the refused
  // touch.
  picks->taps = 0;
  down(1, 300, 300);
  up(1, 300, 300);
  EXPECT_EQ(picks->taps, 0);
  picks->release();
}

TEST_F(MapPickerTest, VisiblePagesDotsAndRoundTimePictures) {
  MapScrollView* view = MapScrollView::create(range(1, 40));  // five pages
  // Writes one character per page from left to right, '1' for visible, so "01110" means pages 1 to
  // 3 are shown.
  auto shown = [&] {
    std::string out;
    for (unsigned int i = 0; i < view->getPages()->count(); ++i) {
      out += static_cast<engine::Node*>(view->getPages()->objectAtIndex(i))->isVisible() ? '1' : '0';
    }
    return out;
  };
  // The offset divided by -550 gives p. Its whole part picks the dot, and that page is shown with
  // its neighbours: -2000 gives 3.6, hence dot 3 and pages 2 to 4, without rounding up to 4.
  view->setIndexFromContentOffset(-1100, false);  // p = 2 exactly
  EXPECT_EQ(shown(), "01110");
  EXPECT_EQ(markedDot(view->getDots()), 2);
  view->setIndexFromContentOffset(-1375, false);  // p = 2.5
  EXPECT_EQ(shown(), "01110");
  view->setIndexFromContentOffset(-2000, false);  // p = 3.6
  EXPECT_EQ(shown(), "00111");
  EXPECT_EQ(markedDot(view->getDots()), 3);
  // Indexes outside the row mark no dot.
  for (int index : {-1, 5, 100}) {
    view->getDots()->setIndex(index);
    EXPECT_EQ(markedDot(view->getDots()), -1) << index;
  }

  MapInfoButton* button = MapInfoButton::create(nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  auto* frames = engine::SpriteFrameCache::getInstance();
  // Kinds 0 and 1 have pictures of their own; 2 and any other tested value, negative ones
  // included, end at "room_7c.png".
  const struct {
    int kind;
    const char* frame;
  } kinds[] = {{0, "room_7a.png"}, {1, "room_7b.png"}, {2, "room_7c.png"}, {7, "room_7c.png"},
               {-1, "room_7c.png"}};
  for (const auto& k : kinds) {
    button->setRoundTime(k.kind);
    EXPECT_TRUE(button->getRoundTimePicture()->isFrameDisplayed(frames->spriteFrameByName(k.frame)))
        << k.kind;
  }
  button->setData(3, 1);
  EXPECT_EQ(button->getMapPicture()->getContentSize(), engine::Size(200, 80));
  engine::Node* overlay = button->getMapPicture()->getChildByTag(MapInfoButton::kOverlayTag);
  ASSERT_NE(overlay, nullptr);
  // (100, 40) is the middle of the 200 by 80 map picture.
  EXPECT_EQ(overlay->getPosition(), engine::Point(100, 40));
  EXPECT_EQ(button->getMapPicture()->getChildrenCount(), 1u);
  button->setMapID(-1);
  // The overlay is looked up again after the map changes, and the count below must still be 1, so
  // overlays do not pile up. For the random map it sits 30 points right of the middle.
  overlay = button->getMapPicture()->getChildByTag(MapInfoButton::kOverlayTag);
  EXPECT_EQ(overlay->getPosition(), engine::Point(130, 40));
  EXPECT_EQ(button->getMapPicture()->getChildrenCount(), 1u);

  // A map without a picture file shows "avatar/map.png"; a negative id the random map.
  MapItem* missing = MapItem::create(nullptr, nullptr, 500);
  MapItem* random = MapItem::create(nullptr, nullptr, -1);
  ASSERT_NE(missing, nullptr);
  ASSERT_NE(random, nullptr);
  auto pictureOf = [](MapItem* item) { return static_cast<engine::Sprite*>(item->getNormalImage()); };
  // Compares texture pointers, not pixels: the cache hands out one texture per path, so equal
  // pointers mean the same picture file.
  EXPECT_EQ(pictureOf(missing)->getTexture(),
            engine::TextureCache::getInstance()->addImage("avatar/map.png"));
  EXPECT_EQ(pictureOf(random)->getTexture(),
            engine::TextureCache::getInstance()->addImage("common/random_map_1.png"));
  EXPECT_EQ(pictureOf(random)->getChildrenCount(), 2u);  // overlay and selection frame
}

}  // namespace

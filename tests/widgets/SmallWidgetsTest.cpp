// Slider menu, touch button, button list, action bar, waiting panel, speech bubble, draw node
// and item pictures, driven by real touches where they take touches.

#include <cstdio>
#include <cstring>

#include "Classes/UE/Widget/BubbleText.h"
#include "Classes/UE/Widget/Button.h"
#include "Classes/UE/Widget/ButtonList.h"
#include "Classes/UE/Widget/DrawNode.h"
#include "Classes/UE/Widget/ItemsHelper.h"
#include "Classes/UE/Widget/MBProgressHUD.h"
#include "Classes/UE/Widget/MenuItemSlider.h"
#include "Classes/UE/Widget/MenuSlider.h"
#include "Classes/UE/Widget/PopBar.h"
#include "WidgetTestSupport.h"
#include "engine/base/PointArray.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/LayerColor.h"
#include "engine/text/TextLabel.h"

namespace widgettest {
namespace {

using engine::Point;
using engine::Size;

// Records what the widgets report.
struct Log : engine::Ref {
  // The log is returned autoreleased. A test that drains the pool, by drawing frames or by
  // clear(), must retain it first and release it at the end.
  static Log* make() {
    auto* log = new Log();
    log->autorelease();
    return log;
  }
  void onItem(engine::Ref*) { ++activations; }
  void onDown(engine::Ref*) { events.push_back("down"); }
  // The event is recorded before the removal, which may drop the last reference to the widget that
  // is still making this call.
  void onUp(engine::Ref*) {
    events.push_back("up");
    if (removeOnUp) removeOnUp->removeFromParent();
  }
  // Receives the tag of the chosen item, or -1 for a touch outside the list.
  void onChoice(ButtonList*, int tag) { choices.push_back(tag); }
  void onClick(int tag) {
    choices.push_back(tag);
    if (removeOnUp) removeOnUp->removeFromParent();
  }
  void onClose(int code) { choices.push_back(code); }
  int activations = 0;
  std::vector<std::string> events;
  // Shared by onChoice, onClick and onClose, so a test that runs several widgets on one log clears
  // it between them.
  std::vector<int> choices;
  // Not retained: the node must still be alive when onUp or onClick runs. Null means that nothing
  // is removed.
  engine::Node* removeOnUp = nullptr;
};

// Registers the one-colour frame first, because the sprite is then looked up by that name.
engine::Sprite* solid(const std::string& name, int w, int h, Rgba c) {
  addSolidFrame(name, w, h, c);
  return engine::Sprite::createWithSpriteFrameName(name);
}

class SmallWidgetsTest : public WidgetTest {};

TEST_F(SmallWidgetsTest, SliderGeometryAndValues) {
  MenuItemSlider* slider = MenuItemSlider::itemFromNormalSprite(
      solid("track", 200, 20, {90, 90, 90}), solid("thumb", 40, 40, {255, 255, 255}));
  // The slider takes the larger extent of its two pictures on each axis: 200 from the track, 40
  // from the thumb. The track is centred across, at (40 - 20) / 2 = 10.
  EXPECT_EQ(slider->getContentSize(), Size(200, 40));
  EXPECT_EQ(slider->getTrack()->getPosition(), Point(0, 10));
  EXPECT_EQ(slider->getValue(), 50);
  EXPECT_EQ(slider->getThumb()->getPosition(), Point(100, 20));
  // The thumb's centre can travel only from 20 to 180, half a thumb from either end, so the value
  // is (x - 20) / 160 * 100, held within 0 to 100. A drag to 190 gives 106, which becomes 100 with
  // the thumb at 180.
  struct Case {
    float x, value, thumbX;
  } drags[] = {{0, 0, 20}, {190, 100, 180}, {100, 50, 100}};
  for (const Case& c : drags) {
    slider->dragToPoint(Point(c.x, 20));
    EXPECT_EQ(slider->getValue(), c.value) << c.x;
    EXPECT_EQ(slider->getThumb()->getPosition(), Point(c.thumbX, 20)) << c.x;
  }
  slider->setValue(150);
  EXPECT_EQ(slider->getValue(), 100);
  slider->setValue(-5);
  EXPECT_EQ(slider->getValue(), 0);

  // A track taller than it is wide makes the slider vertical; the square one below counts as
  // horizontal.
  MenuItemSlider* upright = MenuItemSlider::itemFromNormalSprite(
      solid("vtrack", 20, 200, {90, 90, 90}), solid("vthumb", 40, 40, {255, 255, 255}));
  EXPECT_TRUE(upright->isVertical());
  EXPECT_EQ(upright->getContentSize(), Size(40, 200));
  MenuItemSlider* square = MenuItemSlider::itemFromNormalSprite(
      solid("strack", 50, 50, {90, 90, 90}), solid("sthumb", 10, 10, {255, 255, 255}));
  EXPECT_FALSE(square->isVertical());
  // A track no longer than its thumb has no room: the value stays.
  MenuItemSlider* cramped = MenuItemSlider::itemFromNormalSprite(
      solid("ctrack", 30, 10, {90, 90, 90}), solid("cthumb", 40, 40, {255, 255, 255}));
  // The room for the thumb would be 30 - 40 = -10, so there is no position to turn into a value,
  // and the initial 50 remains.
  cramped->dragToPoint(Point(0, 20));
  EXPECT_EQ(cramped->getValue(), 50);
}

// The finger grabs the thumb: moves set the value and activate the slider, the release once
// more; a touch beside the thumb or a second finger is not claimed.
TEST_F(SmallWidgetsTest, SliderMenuOnRealTouches) {
  Log* log = Log::make();
  MenuItemSlider* slider = MenuItemSlider::itemFromNormalSprite(
      solid("track", 200, 20, {90, 90, 90}), solid("thumb", 40, 40, {255, 255, 255}), log,
      menu_selector(Log::onItem));
  // Menu items are placed from the window's centre, and the slider by its own centre: 240 - 100 =
  // 140 and 160 - 20 = 140.
  slider->setPosition(-100, -20);  // its box: window x 40..240, y 120..160
  MenuSlider* menu = MenuSlider::menuWithItem(slider);
  menu->addChild(engine::MenuItem::create());  // not a slider: skipped by the hit test
  scene->addChild(menu);
  // At the value 50 the thumb covers x = 120 to 160. A touch at 60 is inside the slider but misses
  // the thumb, so it neither moves nor activates anything.
  down(1, 60, 140);  // on the track, not on the thumb
  up(1, 60, 140);
  EXPECT_EQ(log->activations, 0);
  EXPECT_EQ(slider->getValue(), 50);
  down(1, 140, 140);
  // The thumb is darkened while it is held and gets its full colour back at the release.
  EXPECT_EQ(slider->getThumb()->getColor(), engine::Color3B(150, 150, 150));
  down(2, 140, 140);
  EXPECT_EQ(menu->getState(), engine::Menu::State::TrackingTouch);
  // Window x = 40 is the slider's own 0, and 230 is its 190, past the last thumb position, so the
  // two moves reach both ends of the range.
  move(1, 40, 140);
  EXPECT_EQ(slider->getValue(), 0);
  move(1, 230, 140);
  EXPECT_EQ(slider->getValue(), 100);
  up(2, 140, 140);
  up(1, 230, 140);
  // Two moves and one release make three; the press itself and the second finger add nothing.
  EXPECT_EQ(log->activations, 3);
  EXPECT_EQ(slider->getThumb()->getColor(), engine::Color3B(255, 255, 255));
}

// Tests of the touch button, with a ready button that writes "down" and "up" into a log, so that
// the order of its callbacks can be compared as a list.
class TouchButtonTest : public WidgetTest {
 protected:
  // The button comes back autoreleased, so it has to be added to a parent before the pool is
  // drained. The casts turn members of Log into the general callback type, which is valid only
  // because the target passed with them is a Log.
  Button* button(Log* log) {
    auto* b = new Button();
    b->initWithSprite(solid("up", 60, 40, {0, 200, 0}), solid("down", 60, 40, {200, 0, 0}));
    b->autorelease();
    b->setOnTouchDown(log, nullptr, static_cast<SEL_ButtonTouch>(&Log::onDown));
    b->setOnTouchUp(log, nullptr, static_cast<SEL_ButtonTouch>(&Log::onUp));
    b->setPosition(100, 100);  // 100..160 x 100..140
    return b;
  }
};

TEST_F(TouchButtonTest, PressReleaseAndCancel) {
  Log* log = Log::make();
  Button* b = button(log);
  scene->addChild(b);
  down(1, 110, 110);
  EXPECT_TRUE(b->getDownSprite()->isVisible());
  // getTouchBegan() is the touch being followed. It is set by the press and must be null again
  // after a release or a cancel, or the button would appear still held.
  EXPECT_NE(b->getTouchBegan(), nullptr);
  down(2, 120, 120);  // a second finger on the pressed button: not claimed
  up(2, 120, 120);
  up(1, 400, 300);  // released outside: the touch-up callback all the same
  EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_TRUE(b->getUpSprite()->isVisible());
  EXPECT_EQ(b->getTouchBegan(), nullptr);
  // A new finger is accepted, which shows that the release above left the button ready for the
  // next press.
  down(3, 110, 110);
  cancel(3);
  EXPECT_FALSE(b->isPressed());
  EXPECT_TRUE(b->getDownSprite()->isVisible()) << "a cancel leaves the pictures";
  EXPECT_EQ(b->getTouchBegan(), nullptr);
}

// The plain initialiser takes the frames "power.png" and "power_down.png"; priority and
// swallowing take effect at the registration.
TEST_F(TouchButtonTest, DefaultPicturesAndPriority) {
  addSolidFrame("power.png", 50, 30, {0, 200, 0});
  addSolidFrame("power_down.png", 50, 30, {200, 0, 0});
  auto* b = new Button();
  ASSERT_TRUE(b->init());
  b->autorelease();
  EXPECT_EQ(b->getContentSize(), Size(50, 30));
  EXPECT_TRUE(b->getUpSprite()->isVisible());
  EXPECT_FALSE(b->getDownSprite()->isVisible());
  EXPECT_EQ(b->getChildren().at(0), b->getDownSprite()) << "the down picture is added first";
  Log* log = Log::make();
  b->setOnTouchDown(log, nullptr, static_cast<SEL_ButtonTouch>(&Log::onDown));
  // Both buttons start at the window's corner, so the touch at (10, 10) hits both. The front one
  // has only a touch-down callback, and this one has both.
  Button* behind = button(log);
  behind->setPosition(0, 0);
  scene->addChild(behind);
  // Lower priorities hear a touch first. The call comes before addChild so that the registration
  // already finds these settings.
  b->setTouchPri(-10, false);  // before the other button, not swallowing
  scene->addChild(b);
  down(1, 10, 10);
  up(1, 10, 10);
  // The first "down" is from the front button; the second "down" and the "up" can arrive only
  // because it lets the touch through.
  EXPECT_EQ(log->events, (std::vector<std::string>{"down", "down", "up"}));
}

TEST_F(TouchButtonTest, HiddenParentAndRemovalInTheCallback) {
  Log* log = Log::make();
  engine::Node* parent = engine::Node::create();
  scene->addChild(parent);
  Button* b = button(log);
  parent->addChild(b);
  // The button itself stays visible; it has to look at its ancestors to refuse the touch.
  parent->setVisible(false);
  down(1, 110, 110);
  up(1, 110, 110);
  EXPECT_TRUE(log->events.empty());
  parent->setVisible(true);
  log->removeOnUp = b;
  // The test takes its own references to the log and the parent, because the pool's are dropped by
  // clear() and both are still read after the button has gone. They are given back at the end.
  log->retain();
  parent->retain();
  engine::AutoreleasePool::getInstance()->clear();  // the parent holds the button's last reference
  down(1, 110, 110);
  up(1, 110, 110);
  EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
  EXPECT_EQ(parent->getChildrenCount(), 0u);
  parent->release();
  log->release();
}

// The waiting panel at -201 swallows every touch: a button behind it does not react.
TEST_F(TouchButtonTest, WaitingPanelBlocksButtons) {
  Log* log = Log::make();
  scene->addChild(button(log));
  MBProgressHUD* hud = MBProgressHUD::create("Wait", Size(200, 100));
  scene->addChild(hud);
  // The text label is the panel's first child, centred in the 200 x 100 panel at (100, 50).
  auto* label = dynamic_cast<engine::TextLabel*>(hud->getChildren().at(0));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getPosition(), Point(100, 50));
  down(1, 110, 110);
  up(1, 110, 110);
  EXPECT_TRUE(log->events.empty());
  hud->removeFromParent();
  // The same touch as before now reaches the button, so only the panel can have kept it away.
  down(1, 110, 110);
  up(1, 110, 110);
  EXPECT_EQ(log->events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(SmallWidgetsTest, ButtonListLayoutAndChoices) {
  Log* log = Log::make();
  addSolidFrame("list_bg", 100, 50, {30, 30, 30});
  addSolidFrame("item", 80, 40, {0, 0, 200});
  addSolidFrame("item_hi", 80, 40, {0, 200, 200});
  ButtonList* list = ButtonList::createButtonList("list_bg");
  list->setChoiceCallback(log, static_cast<SEL_ButtonListChoice>(&Log::onChoice));
  // With items 40 high, a padding of 10 puts them 50 apart. Three of them are centred on the
  // list's origin, at 50, 0 and -50.
  list->setPadding(10);
  list->addButtonItem("item", "item_hi", 1);
  list->addButtonItem("item", "item_hi", 2);
  // The tag -1 leaves the choice to the list, which gives 3 after 1 and 2.
  list->addButtonItem("item", "item_hi", -1);
  EXPECT_EQ(list->getItemTags(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(list->getChildByTag(1)->getPositionY(), 50);
  EXPECT_EQ(list->getChildByTag(2)->getPositionY(), 0);
  EXPECT_EQ(list->getChildByTag(3)->getPositionY(), -50);
  // The highlighted picture of an item is a child of its own, in the same place, with the item's
  // tag plus 100.
  EXPECT_EQ(list->getChildByTag(103)->getPositionY(), -50);
  // The background is stretched over three rows of 50, from a picture 50 high, with a tenth of its
  // height to spare: 150 / 50 + 0.1 = 3.1.
  EXPECT_FLOAT_EQ(list->getBackground()->getScaleY(), 150.0f / 50 + 0.1f);
  list->setPosition(240, 160);
  scene->addChild(list);
  engine::Layer* behind = engine::Layer::create();
  scene->addChild(behind);
  down(1, 240, 160);  // the middle item
  // Only the pressed item's highlighted picture shows, and it is hidden again at the release.
  EXPECT_TRUE(list->getChildByTag(102)->isVisible());
  EXPECT_FALSE(list->getChildByTag(101)->isVisible());
  up(1, 240, 160);
  EXPECT_FALSE(list->getChildByTag(102)->isVisible());
  down(2, 10, 10);  // far outside: claimed, reported as -1
  up(2, 10, 10);
  EXPECT_EQ(log->choices, (std::vector<int>{2, -1}));

  // Without a background nothing is dereferenced or divided by.
  ButtonList* bare = ButtonList::createButtonList(nullptr);
  // An item without a highlighted frame is still accepted and listed.
  bare->addButtonItem("item", nullptr, 5);
  bare->addButtonItem("", "item_hi", 6);
  EXPECT_EQ(bare->getItemTags(), (std::vector<int>{5}));
}

// The action bar takes every touch at -129: one inside stays and reports button tags, one
// outside closes it; nothing behind it hears either.
TEST_F(SmallWidgetsTest, PopBarTagsAndClosing) {
  // The bars' sheets: each button 60 x 50, pressed brighter; the panel's background.
  auto sheet = [](std::vector<const char*> buttons) {
    std::vector<SheetFrame> frames{{"channel_bg.png", 30, 30, {20, 20, 60}}};
    for (const char* b : buttons) {
      frames.push_back({std::string(b) + ".png", 60, 50, {100, 100, 0}});
      frames.push_back({std::string(b) + "_down.png", 60, 50, {200, 200, 0}});
    }
    return frames;
  };
  writeSheet("common/friend/channel_bar", sheet({"gongliao", "miyu", "gonghui", "dalaba"}));
  writeSheet("common/friend/player_bar",
             sheet({"move_black", "see_equipment", "add_friend", "send_secret", "delete_friend"}));
  Log* log = Log::make();
  log->retain();  // the bars do not retain their target; frames drain the pool
  // A layer behind the bar that counts and claims each touch that gets as far as priority 100. Its
  // count must stay 0, also for the touch that closes the bar.
  struct Ear : engine::Layer {
    bool touchBegan(engine::Touch*, engine::Event*) override { return ++heard, true; }
    int heard = 0;
  };
  auto* ear = new Ear();
  ear->init();
  ear->autorelease();
  ear->setTouchPriority(100);
  ear->setTouchEnabled(true);
  scene->addChild(ear);
  // Each y is the middle of a button 50 high, and tag is what that button must report. The x used
  // below is the bar's 50, an inset of 7 and half of the button's width of 60.
  struct Case {
    int kind;
    float y;
    int tag;
  } cases[] = {{0, 230 + 25, 0}, {1, 20 + 25, 8}};
  for (const Case& c : cases) {
    PopBar* bar = PopBar::create(log, static_cast<SEL_PopBarClick>(&Log::onClick), c.kind);
    ASSERT_NE(bar, nullptr);
    bar->setPosition(50, 0);
    scene->addChild(bar);
    // The reference also keeps the bar alive for the getParent() after the closing touch;
    // release() below gives it back.
    bar->retain();  // to see it leave its parent
    const Frame frame = draw();
    EXPECT_TRUE(near(frame.at(50 + 7 + 30, c.y), Rgba{100, 100, 0, 255}, 2)) << frame.at(87, c.y);
    EXPECT_TRUE(near(frame.at(50 + 200, 10), Rgba{20, 20, 60, 255}, 2)) << "the background";
    down(1, 50 + 7 + 30, c.y);
    up(1, 50 + 7 + 30, c.y);
    down(1, 50 + 200, 10);  // inside the panel, on no button
    up(1, 50 + 200, 10);
    EXPECT_EQ(bar->getParent(), scene);
    down(1, 400, 300);  // outside: closes
    up(1, 400, 300);
    EXPECT_EQ(bar->getParent(), nullptr);
    bar->release();
    // One entry only: neither the touch on the panel's background nor the one that closes the bar
    // reports a tag.
    EXPECT_EQ(log->choices, (std::vector<int>{c.tag})) << "kind " << c.kind;
    log->choices.clear();
  }
  EXPECT_EQ(ear->heard, 0);
  PopBar* silent = PopBar::create(1);
  scene->addChild(silent);
  down(1, 50 + 7 + 30, 45);
  up(1, 50 + 7 + 30, 45);
  EXPECT_TRUE(log->choices.empty());
  log->release();
}

// A click callback that closes the bar: the bar stays alive until its click is done (ASan).
TEST_F(SmallWidgetsTest, PopBarClosedByItsCallback) {
  addSolidFrame("move_black.png", 60, 50, {100, 100, 0});
  addSolidFrame("move_black_down.png", 60, 50, {200, 200, 0});
  Log* log = Log::make();
  log->retain();
  PopBar* bar = PopBar::create(log, static_cast<SEL_PopBarClick>(&Log::onClick), 1);
  scene->addChild(bar);
  log->removeOnUp = bar;
  engine::AutoreleasePool::getInstance()->clear();  // the scene holds the bar's last reference
  // The bar is left at its default position, so the first button's centre is (7 + 30, 20 + 25).
  down(1, 7 + 30, 45);
  up(1, 7 + 30, 45);
  EXPECT_EQ(log->choices, (std::vector<int>{8}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
  log->release();
}

TEST_F(SmallWidgetsTest, BubbleText) {
  Log* log = Log::make();
  // A picture left in the data directory by an earlier run would give the first bubble a
  // background, so it is deleted beforehand.
  std::remove((dataDir() + "/Bubble.png").c_str());
  BubbleText* bare = BubbleText::create("hi", true);
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->getBubble(), nullptr) << "no Bubble.png yet: text only";
  EXPECT_NE(bare->getLabel(), nullptr);
  // Written only now, after the bare bubble was made, so that the next one finds it.
  writePicture("Bubble.png", 180, 130, {250, 250, 250});
  BubbleText* bubble = BubbleText::create(log, static_cast<SEL_BubbleClose>(&Log::onClose), "Hello");
  ASSERT_NE(bubble->getBubble(), nullptr);
  const Size pictureSize = bubble->getBubble()->getContentSize();
  // The label starts 10 from the left edge, half-way up the picture (130 / 2 = 65). The same
  // margin on the right leaves 180 - 2 * 10 = 160 for the text, the limit checked below.
  EXPECT_EQ(bubble->getLabel()->getPosition(), Point(10, 65));
  bubble->setText("a much longer text that wraps inside the box of the bubble", false);
  // A longer text wraps within the bubble and does not stretch the picture.
  EXPECT_EQ(bubble->getBubble()->getContentSize(), pictureSize);
  EXPECT_LE(bubble->getLabel()->getContentSize().width, 160);
  scene->addChild(bubble);
  scene->addChild(bare);
  // Both bubbles leave the scene, but only the one with a callback reports, so the log holds a
  // single 0.
  bubble->onClose(0.5f);
  bare->onClose(0);
  EXPECT_EQ(log->choices, (std::vector<int>{0}));
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// A square drawn from a point array is the same as from a plain list; fewer than 3 corners
// draw nothing.
TEST_F(SmallWidgetsTest, DrawNodePolygons) {
  const Point corners[] = {{100, 100}, {200, 100}, {200, 200}, {100, 200}};
  DrawNode* plain = DrawNode::create();
  plain->drawPolygon(corners, 4, engine::Color4F(1, 0, 0, 1), 2, engine::Color4F(0, 0, 1, 1));
  engine::PointArray* array = engine::PointArray::create();
  for (const Point& p : corners) array->addControlPoint(p);
  DrawNode* fromArray = DrawNode::create();
  fromArray->drawPolygon2(array, engine::Color4F(1, 0, 0, 1), 2, engine::Color4F(0, 0, 1, 1));
  // The sizes must agree before the comparison below, which reads the same number of bytes from
  // both lists; a failed ASSERT ends the test here.
  ASSERT_EQ(plain->getTriangles().size(), fromArray->getTriangles().size());
  EXPECT_EQ(0, std::memcmp(plain->getTriangles().data(), fromArray->getTriangles().data(),
                           plain->getTriangles().size() * sizeof(engine::V2F_C4F)));
  DrawNode* few = DrawNode::create();
  // Two corners of a valid list, and then no array at all: each must return without adding a
  // triangle.
  few->drawPolygon(corners, 2, engine::Color4F(1, 0, 0, 1), 1, engine::Color4F(0, 0, 1, 1));
  few->drawPolygon2(nullptr, engine::Color4F(1, 0, 0, 1), 1, engine::Color4F(0, 0, 1, 1));
  EXPECT_TRUE(few->getTriangles().empty());
  scene->addChild(fromArray);
  const Frame frame = draw();
  // The middle shows the fill and the edge at y = 100 the border. Even a border reaching a full 2
  // points outwards would end at 98, so 97 must be background.
  EXPECT_TRUE(near(frame.at(150, 150), Rgba{255, 0, 0, 255}, 2)) << frame.at(150, 150);
  EXPECT_TRUE(near(frame.at(150, 100), Rgba{0, 0, 255, 255}, 2)) << frame.at(150, 100);
  EXPECT_TRUE(near(frame.at(150, 97), Rgba{0, 0, 0, 255}, 2)) << frame.at(150, 97);
}

TEST_F(SmallWidgetsTest, ItemPicturePaths) {
  // Only the existence of these files matters; the test compares paths and loads no picture.
  for (const char* file : {"Items/99/3/sword.png", "Items/21/1/hat/1.png", "Items/21/1/hat/2.png",
                           "Items/30/2/gem/icon.png", "Items/29/2/coat/icon_1.png"}) {
    writePicture(file, 2, 2, {1, 2, 3});
  }
  const std::string fallback = ItemsHelper::fallbackPicture();
  // The category decides the form of the path. 99 uses the name as the file, while 21, 29 and 30
  // look in a folder of that name: 30 for icon.png, 29 for icon_1.png, and 21 for 1.png with
  // variant 4 but 2.png with 0 or 5. The rows that expect the fallback have no matching file or no
  // name.
  struct Case {
    int category, folder;
    const char* name;
    int variant;
    std::string path;
  } cases[] = {
      {99, 3, "sword", 0, "Items/99/3/sword.png"},
      {21, 1, "hat", 4, "Items/21/1/hat/1.png"},
      {21, 1, "hat", 0, "Items/21/1/hat/2.png"},
      {21, 1, "hat", 5, "Items/21/1/hat/2.png"},
      {30, 2, "gem", 0, "Items/30/2/gem/icon.png"},
      {29, 2, "coat", 0, "Items/29/2/coat/icon_1.png"},
      {4, 3, "sword", 0, fallback},  // no such file
      {22, 3, "sword", 0, fallback},
      {0, 3, "sword", 0, fallback},
      {99, 3, nullptr, 0, fallback},
  };
  ItemsHelper* helper = ItemsHelper::shareItemsHelper();
  EXPECT_EQ(helper, ItemsHelper::shareItemsHelper());
  for (const Case& c : cases) {
    // A null name is replaced in the message, because streaming a null char pointer is undefined.
    EXPECT_EQ(helper->getPic_Path(c.category, c.folder, c.name, c.variant), c.path)
        << c.category << " " << (c.name ? c.name : "(null)") << " " << c.variant;
  }
  // A name of 600 characters must end in the fallback, not in a path cut short.
  const std::string longName(600, 'n');
  EXPECT_EQ(helper->getPic_Path(99, 3, longName.c_str(), 0), fallback);
}

}  // namespace
}  // namespace widgettest

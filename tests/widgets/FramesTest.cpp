// Captured frames of the image strip, progress bar, scrolling text and framed menu button.

#include "Classes/Control/CreateTextScrollView.h"
#include "Classes/Control/MultiLabelTTF.h"
#include "Classes/Control/ProcessBar.h"
#include "Classes/UE/Widget/CMenuItemButton.h"
#include "Classes/UE/Widget/Jigsaw.h"
#include "Classes/Control/ZEFScrollView.h"
#include "WidgetTestSupport.h"
#include "engine/menu/Menu.h"
#include "engine/progress/ProgressTimer.h"
#include "engine/scroll/ScrollView.h"
#include "engine/text/TextLabel.h"

namespace widgettest {
namespace {

using engine::Point;
using engine::Size;

// The tests here put a widget in the scene, capture the window with draw() and compare chosen
// pixels with near(), whose last argument is the tolerance. Pixel rows count upwards from the
// bottom of the window, as node positions do. Pictures and frames have to be written or registered
// before the widget that names them is created.
class FramesTest : public WidgetTest {};

// A picture of 32 x 20, red on its left half and blue on its right, for the strip.
void writeStripPicture() {
  std::vector<unsigned char> data;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool left = x < 16;
      // Four bytes a pixel, red, green, blue and alpha, so the picture holds 32 * 20 * 4 = 2560
      // bytes.
      data.insert(data.end(), {static_cast<unsigned char>(left ? 255 : 0), 0,
                               static_cast<unsigned char>(left ? 0 : 255), 255});
    }
  }
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(data.data(), data.size(), 32, 20, true));
  ASSERT_TRUE(image.saveToFile(dataDir() + "/strip.png"));
}

TEST_F(FramesTest, JigsawOfThreeCopies) {
  writeStripPicture();
  Jigsaw* strip = Jigsaw::create("strip.png", 3, false);
  ASSERT_NE(strip->getStrip(), nullptr);
  EXPECT_EQ(strip->getStrip()->getContentSize(), Size(96, 20));
  strip->setPosition(10, 10);
  scene->addChild(strip);
  const Frame frame = draw();
  // Each sample lies in the middle of a 16-pixel half. For copy 1 they are x = 10 + 32 + 8 = 50
  // (red) and 10 + 32 + 24 = 66 (blue).
  for (int copy = 0; copy < 3; ++copy) {
    EXPECT_TRUE(near(frame.at(10 + copy * 32 + 8, 20), Rgba{255, 0, 0, 255}, 2)) << copy;
    EXPECT_TRUE(near(frame.at(10 + copy * 32 + 24, 20), Rgba{0, 0, 255, 255}, 2)) << copy;
  }
  // The strip ends at 10 + 96 = 106, so x = 110 must show the bare background.
  EXPECT_TRUE(near(frame.at(10 + 100, 20), Rgba{0, 0, 0, 255}, 0));
  // Upright: a copy's bottom row is at the strip's bottom.
  EXPECT_TRUE(near(frame.at(18, 10), Rgba{255, 0, 0, 255}, 2));
  EXPECT_TRUE(near(frame.at(18, 9), Rgba{0, 0, 0, 255}, 0));

  // Stacked upwards, the copies add their heights instead: 3 * 20 = 60, and the width stays 32.
  EXPECT_EQ(Jigsaw::create("strip.png", 3, true)->getStrip()->getContentSize(), Size(32, 60));
  // No copies, a missing picture or an absurd count (32 * 100000000 is beyond a 32-bit int) still
  // give an object, but one without a strip. Callers have to check getStrip().
  EXPECT_EQ(Jigsaw::create("strip.png", 0, false)->getStrip(), nullptr);
  EXPECT_EQ(Jigsaw::create("missing.png", 3, false)->getStrip(), nullptr);
  EXPECT_EQ(Jigsaw::create("strip.png", 100000000, false)->getStrip(), nullptr);
}

// A bar of 30 of 100 shows 30 % after 0.01 s; half-way through the 0.5 s to 60 % it is near
// 45 %. The foreground (red) covers that part of the background (blue) from the left.
TEST_F(FramesTest, ProgressBar) {
  addSolidFrame("bar_fore", 100, 20, {255, 0, 0});
  addSolidFrame("bar_back", 100, 20, {0, 0, 255});
  ProcessBar* bar = ProcessBar::BarWithImage(30, 100, "bar_fore", "bar_back");
  ASSERT_NE(bar, nullptr);
  bar->setPosition(50, 50);
  scene->addChild(bar);
  EXPECT_EQ(bar->getContentSize(), Size(100, 20));
  tick(0.01f);
  Frame frame = draw();
  EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 30);
  // The bar starts at x = 50 and is 100 wide, so one percent is one pixel and the edge is at 80.
  // The samples sit two pixels to either side of it.
  EXPECT_TRUE(near(frame.at(50 + 28, 60), Rgba{255, 0, 0, 255}, 2)) << frame.at(78, 60);
  EXPECT_TRUE(near(frame.at(50 + 32, 60), Rgba{0, 0, 255, 255}, 2)) << frame.at(82, 60);
  bar->setValue(60);
  // The draw() after the loop advances the clock by one more frame, which makes 16/60 s in all.
  // The expected value is 30 + 30 * 0.267 / 0.5 = 46.
  for (int i = 0; i < 15; ++i) tick(1.0f / 60.0f);
  frame = draw();  // 16 frames: 0.267 s of 0.5
  const float half = bar->getBar()->getPercentage();
  EXPECT_NEAR(half, 30 + 30 * (16.0f / 60.0f) / 0.5f, 0.5f);
  EXPECT_TRUE(near(frame.at(50 + static_cast<int>(half) - 2, 60), Rgba{255, 0, 0, 255}, 2));
  EXPECT_TRUE(near(frame.at(50 + static_cast<int>(half) + 2, 60), Rgba{0, 0, 255, 255}, 2));
  // 40 frames are 0.67 s, longer than the whole animation, so the bar must rest exactly on its
  // target.
  for (int i = 0; i < 40; ++i) tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 60);

  // A value above the maximum is held at the maximum, here 100.
  bar->setValue(150);
  EXPECT_EQ(bar->getValue(), 100);
  EXPECT_TRUE(bar->isFull());
  for (int i = 0; i < 40; ++i) tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 100);
  // The percentage is a whole number: 1 of 3 shows 33, not 33.3. Ten frames (0.17 s) are enough
  // after a reset, less than the 0.5 s that setValue takes.
  bar->reset(1, 3);
  for (int i = 0; i < 10; ++i) tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 33);
  bar->reset(5, 0);
  for (int i = 0; i < 10; ++i) tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 0);
  bar->setValue(3);  // maximum 0: no NaN anywhere
  for (int i = 0; i < 40; ++i) tick(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(bar->getBar()->getPercentage(), 0);
  // Nothing is expected of this call but that it returns.
  bar->setForeImage("no such frame");
  EXPECT_EQ(ProcessBar::BarWithImage(1, 2, "bar_fore", "no such frame"), nullptr);
  const std::string longName(400, 'x');
  EXPECT_EQ(ProcessBar::BarWithImage(1, 2, longName, "bar_back"), nullptr);
}

// The first line of a scrolling text is at the top of its box, also after a longer text.
TEST_F(FramesTest, MultiLineTextStartsAtTheTop) {
  MultiLabelTTF* text = MultiLabelTTF::create("Hello", Size(200, 100), 0, "DejaVu Sans", 20);
  ASSERT_NE(text, nullptr);
  text->setPosition(100, 100);
  scene->addChild(text);
  // Finds the lowest and highest rows of the box with a bright pixel. Rows are scanned upwards, so
  // the first hit stays in lowest while topmost is overwritten by each later one. Both are -1 when
  // nothing is lit.
  auto litRows = [&](const Frame& frame, int* topmost, int* lowest) {
    *topmost = -1;
    *lowest = -1;
    for (int y = 100; y < 200; ++y) {
      for (int x = 100; x < 300; ++x) {
        if (frame.at(x, y).r > 128) {
          if (*lowest < 0) *lowest = y;
          *topmost = y;
          break;
        }
      }
    }
  };
  int top = 0, bottom = 0;
  litRows(draw(), &top, &bottom);
  ASSERT_GE(top, 0) << "the text shows";
  EXPECT_GT(top, 200 - 12) << "the first line touches the top of the box";
  EXPECT_GT(bottom, 160) << "one line: nothing in the lower part";

  std::string longer;
  for (int i = 0; i < 20; ++i) longer += "line " + std::to_string(i) + "\n";
  text->setString(longer);
  EXPECT_EQ(text->getString(), longer);
  const float contentHeight = text->getScrollView()->getContentSize().height;
  EXPECT_GT(contentHeight, 100);
  // A negative offset pushes content taller than the box down until the tops meet: a height of 480
  // would need 100 - 480 = -380.
  EXPECT_EQ(text->getScrollView()->getContentOffset().y, 100 - contentHeight);
  litRows(draw(), &top, &bottom);
  EXPECT_GT(top, 200 - 12);
  EXPECT_LT(bottom, 110) << "the box is full";
  // A new font size alone does not change the height of the content already laid out.
  text->setFontSize(40);
  EXPECT_EQ(text->getScrollView()->getContentSize().height, contentHeight);

  EXPECT_EQ(CreateTextScrollView(Size(100, 100), Size(100, 300), nullptr, "DejaVu Sans", 20), nullptr);
  engine::ScrollView* view =
      CreateTextScrollView(Size(100, 100), Size(100, 300), "text", "DejaVu Sans", 20);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->getContentOffset(), Point(0, -150));
}

// A framed button's text title: red in both states, then white and yellow after setLabelColor.
TEST_F(FramesTest, FramedButtonTitleColours) {
  // Both frames are the same dark grey, so a change of colour between the states can come only
  // from the title.
  addSolidFrame("btn", 160, 60, {40, 40, 40});
  addSolidFrame("btn_down", 160, 60, {40, 40, 40});
  CMenuItemButton* button = CMenuItemButton::createWithFrameAndTitle(
      "btn", "btn_down", nullptr, "WWWW", 40, nullptr, nullptr, engine::Color3B(255, 0, 0),
      "DejaVu Sans");
  ASSERT_NE(button, nullptr);
  // The menu's origin is the window's centre (240, 160), and the button is placed by its
  // lower-left corner: 240 - 80 = 160, 160 - 30 = 130.
  button->setPosition(-80, -30);  // window 160..320 x 130..190
  scene->addChild(engine::Menu::createWithItem(button));
  auto titleColour = [&](const Frame& frame) {
    // The brightest pixel above the title's lower-left corner (the button's centre).
    Rgba best{0, 0, 0, 0};
    // The grey background sums to 120 and a red title pixel to 255, so the title wins. Taking the
    // brightest pixel also passes over the blended edges of the letters.
    for (int y = 160; y < 190; ++y) {
      for (int x = 240; x < 320; ++x) {
        Rgba c = frame.at(x, y);
        if (c.r + c.g + c.b > best.r + best.g + best.b) best = c;
      }
    }
    return best;
  };
  EXPECT_TRUE(near(titleColour(draw()), Rgba{255, 0, 0, 255}, 10)) << titleColour(draw());
  down(1, 250, 170);
  EXPECT_TRUE(near(titleColour(draw()), Rgba{255, 0, 0, 255}, 10)) << titleColour(draw());
  up(1, 250, 170);
  button->setLabelColor(engine::Color3B(255, 255, 255), engine::Color3B(255, 255, 0));
  EXPECT_TRUE(near(titleColour(draw()), Rgba{255, 0, 0, 255}, 10)) << "kept until a state change";
  // Pressing applies the second colour and releasing the first, so each needs its own state change
  // before the capture.
  down(1, 250, 170);
  EXPECT_TRUE(near(titleColour(draw()), Rgba{255, 255, 0, 255}, 10)) << titleColour(draw());
  up(1, 250, 170);
  EXPECT_TRUE(near(titleColour(draw()), Rgba{255, 255, 255, 255}, 10)) << titleColour(draw());

  // setTitle with the title it has keeps it; none removes it.
  engine::Node* title = button->getTitle();
  button->setTitle(title);
  EXPECT_EQ(button->getTitle(), title);
  EXPECT_EQ(button->getChildByTag(CMenuItemButton::kTitleTag), title);
  button->setTitle(nullptr);
  EXPECT_EQ(button->getChildByTag(CMenuItemButton::kTitleTag), nullptr);
  button->setTitleString("logged, nothing else");

  CMenuItemButton* plain = CMenuItemButton::createWithFrame("btn", nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->getTitle(), nullptr);
  // A button made without a selected frame stays without one, although "btn_down" is registered.
  plain->setSelectedSpriteImage("btn_down");
  EXPECT_EQ(plain->getSelectedImage(), nullptr);
  EXPECT_EQ(CMenuItemButton::createWithFrame("no frame", nullptr, nullptr, nullptr, nullptr), nullptr);
}

}  // namespace
}  // namespace widgettest

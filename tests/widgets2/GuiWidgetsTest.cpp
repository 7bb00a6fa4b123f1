// The second widget set with the system's changes: the button's title, tiled and grey
// pictures, title positions and lit pressed picture, the plain image view, the scroll view's
// slider, the page view's scroll switch, and both layout-file readers.

#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Classes/EngineExt/gui/Button.h"
#include "Classes/EngineExt/gui/GUIReader.h"
#include "Classes/EngineExt/gui/ImageView.h"
#include "Classes/EngineExt/gui/ImageViewO.h"
#include "Classes/EngineExt/gui/Label.h"
#include "Classes/EngineExt/gui/ScrollView.h"
#include "Classes/EngineExt/sprite/GraySprite.h"
#include "Classes/EngineExt/tiled/GuiTiledSprite.h"
#include "Classes/EngineExt/tiled/TiledSpriteDataManager.h"
#include "Classes/Ext/LabelTTFExt.h"
#include "engine/render/SpriteFrame.h"
#include "engine/scene/NineSliceSprite.h"
#include "tests/support/LogCapture.h"
#include "tests/widgets2/LayoutTestSupport.h"

namespace {

using widgettest::Rgba;

// Collects the touch types a widget reports, in order of arrival. It derives from engine::Ref
// because addTouchEventListener takes such a target, and because the tests that make one with new
// give it back with release().
class Events : public engine::Ref {
 public:
  // The sender is dropped. The type is kept as an int so that a whole gesture can be compared with
  // a plain list of numbers in one EXPECT_EQ.
  void onTouch(engine::Ref*, gui::TouchEventType type) { heard.push_back(static_cast<int>(type)); }
  std::vector<int> heard;
};

// Fixture that registers one-colour frames under fixed names before the test body runs. Widgets
// can then load them with UI_TEX_TYPE_PLIST, and a pixel read back from a draw tells which picture
// was shown and how it was changed.
class GuiWidgetsTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    widgettest::addSolidFrame("green", 40, 20, Rgba{0, 255, 0, 255});
    widgettest::addSolidFrame("blue", 40, 20, Rgba{0, 0, 255, 255});
    widgettest::addSolidFrame("grey100", 40, 20, Rgba{100, 100, 100, 255});
    widgettest::addSolidFrame("tap_blue", 40, 20, Rgba{0, 0, 255, 255});
    widgettest::addSolidFrame("ptj_red", 40, 20, Rgba{255, 0, 0, 255});
    widgettest::addSolidFrame("public/blank.png", 80, 80, Rgba{0, 0, 0, 0});
    widgettest::addSolidFrame("public/light.png", 30, 30, Rgba{255, 255, 0, 255});
    // Nine 10 x 10 pieces, btn1.png to btn9.png. A scale-9 widget is given one piece's file name
    // and works with the shared stem "btn", so the whole set has to be registered.
    for (int i = 1; i <= 9; ++i) {
      widgettest::addSolidFrame("btn" + std::to_string(i) + ".png", 10, 10, Rgba{0, 0, 200, 255});
    }
    // The antialiasing setting is shared by the buttons and kept once read. It is dropped here and
    // again in TearDown, so a value read in one test cannot decide the filtering in the next.
    gui::Button::purgeAntialiasingSetting();
  }
  void TearDown() override {
    gui::Button::purgeAntialiasingSetting();
    WidgetTest::TearDown();
  }
  // A button that is not scale-9, with the 40 x 20 green normal picture. A null name leaves the
  // pressed picture unloaded. The callers never release the result, so it must not be treated like
  // an object made with new.
  static gui::Button* plainButton(const char* pressed = "blue") {
    gui::Button* button = gui::Button::create(false);
    button->loadTextureNormal("green", gui::UI_TEX_TYPE_PLIST);
    if (pressed) button->loadTexturePressed(pressed, gui::UI_TEX_TYPE_PLIST);
    return button;
  }
  // Puts a new antialiasing.conf with the given text where the setting is read from. Call it
  // before the step that reads the setting, such as enableLight. The purge comes last, so the next
  // read finds the new file and not a kept value.
  void writeAntialiasing(const std::string& text) {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/velmor-aa-XXXXXX";
    m_writable = mkdtemp(pattern);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything can read it.
    std::ofstream(m_writable + "/antialiasing.conf") << text;
    engine::FileUtils::getInstance()->setWritablePath(m_writable + "/");
    gui::Button::purgeAntialiasingSetting();
  }
  // Folder made by the latest writeAntialiasing call, without a closing slash; the slash is added
  // where a path is built. Empty until the first call.
  std::string m_writable;
};

// The title's texture pointer serves as the sign of a rendering: the same pointer means nothing
// was drawn again, another pointer means a new rendering.
TEST_F(GuiWidgetsTest, TitleRendersOnlyOnAChangedTextAndStartsHidden) {
  gui::Button* button = plainButton();
  Kestro::Ext::LabelTTFExt* title = button->getTitleRenderer();
  // An empty text leaves the title hidden, and the first real text shows it.
  button->setTitleText("");
  EXPECT_FALSE(title->isVisible());
  button->setTitleText("Go");
  EXPECT_TRUE(title->isVisible());
  engine::Texture2D* first = title->getTexture();
  ASSERT_NE(first, nullptr);
  const engine::Size firstSize = title->getContentSize();
  // A new font size is stored but draws nothing by itself. Setting "Go" again is no change of
  // text, so the old texture stays although getTitleFontSize() already answers 40. The size takes
  // effect with the next different text, "Go!".
  button->setTitleFontSize(40);
  button->setTitleText("Go");
  EXPECT_EQ(title->getTexture(), first);
  EXPECT_FLOAT_EQ(button->getTitleFontSize(), 40);
  button->setTitleText("Go!");
  EXPECT_NE(title->getTexture(), first);
  EXPECT_GT(title->getContentSize().height, firstSize.height);  // drawn at the new size
  EXPECT_EQ(button->getTitleText(), "Go!");
  button->setTitleColor(engine::Color3B(1, 2, 3));
  // Tinting the button must not reach the title's stored colour, which stays (1, 2, 3).
  button->setColor(engine::Color3B(200, 0, 0));
  EXPECT_EQ(button->getTitleColor(), engine::Color3B(1, 2, 3));
}

TEST_F(GuiWidgetsTest, TiledFrameNamesAndScaleNineButtons) {
  // Rule behind the table: a name longer than cut loses its last cut characters, any other name
  // comes back unchanged. "btn1.png" has 8 characters, 8 - 5 = 3, giving "btn"; "b.png" has
  // exactly 5 and stays whole, so a name that is not empty never becomes empty.
  const struct {
    const char* name;
    size_t cut;
    const char* frame;
  } names[] = {{"btn1.png", 5, "btn"},  {"a/b/panel_1.png", 5, "a/b/panel_"}, {"btn", 5, "btn"},
               {"b.png", 5, "b.png"},   {"x.pn", 5, "x.pn"},                  {"btn01.png", 6, "btn"},
               {"b1.png", 6, "b1.png"}, {"", 5, ""}};
  for (const auto& n : names) EXPECT_EQ(gui::tiledFrameName(n.name, n.cut), n.frame) << n.name;

  gui::Button* button = gui::Button::create(true);
  // The size is set before the pictures are loaded, and the three tiled sprites are expected at 60
  // x 30 without a later resize.
  button->setSize(engine::Size(60, 30));
  button->loadTextures("btn1.png", "btn1.png", "btn1.png", gui::UI_TEX_TYPE_PLIST);
  // The normal, pressed and disabled pictures must all be tiled sprites; a plain sprite in one of
  // the states would make the cast null and stop the test.
  for (engine::Node* renderer :
       {button->getNormalRenderer(), button->getPressedRenderer(), button->getDisabledRenderer()}) {
    auto* tiled = dynamic_cast<GuiTiledSprite*>(renderer);
    ASSERT_NE(tiled, nullptr);
    EXPECT_EQ(tiled->getFrameName(), "btn");
    EXPECT_EQ(tiled->getTiledSpriteSize(), engine::Size(60, 30));
  }
  // Back to plain pictures: loaded again from the stored names.
  button->setScale9Enabled(false);
  // The renderer is fetched anew because leaving scale-9 mode puts an object of another type in
  // its place. Pointers taken before the switch must not be used after it.
  EXPECT_EQ(dynamic_cast<GuiTiledSprite*>(button->getNormalRenderer()), nullptr);
  EXPECT_NE(dynamic_cast<engine::Sprite*>(button->getNormalRenderer()), nullptr);
}

// The grey copy is made on the first change to the disabled state, from the normal picture, and
// then kept: later switches change its visibility, and a disabled picture loaded afterwards goes
// into the same object.
TEST_F(GuiWidgetsTest, DisabledButtonShowsAGreyCopyOfItsNormalPicture) {
  gui::Button* button = plainButton();
  EXPECT_EQ(button->getDisabledRenderer(), nullptr);  // made only when needed
  button->setPosition(100, 100);
  scene->addChild(button);
  button->setBright(false);
  auto* grey = dynamic_cast<GraySprite*>(button->getDisabledRenderer());
  ASSERT_NE(grey, nullptr);
  EXPECT_TRUE(grey->isVisible());
  EXPECT_FALSE(button->getNormalRenderer()->isVisible());
  widgettest::Frame frame = draw();
  ASSERT_GT(frame.width, 0);
  // The button's centre lies at (100, 100), so this pixel belongs to the grey copy. Equal channels
  // prove it is grey. The wide range leaves the colour weights open: a green weight of 0.587, for
  // example, would give 0.587 x 255, about 150.
  Rgba c = frame.at(100, 100);
  EXPECT_NEAR(c.r, c.g, 2) << c;
  EXPECT_NEAR(c.g, c.b, 2) << c;
  EXPECT_GT(c.g, 60) << c;
  EXPECT_LT(c.g, 220) << c;
  button->setBright(true);
  EXPECT_FALSE(grey->isVisible());
  EXPECT_TRUE(button->getNormalRenderer()->isVisible());
  button->loadTextureDisabled("blue", gui::UI_TEX_TYPE_PLIST);
  EXPECT_EQ(button->getDisabledRenderer(), grey);  // loaded into the grey copy
  // Without any picture the disabled state shows none.
  gui::Button* bare = gui::Button::create(false);
  // With no normal picture there is nothing to copy, so the renderer stays null. Callers have to
  // expect null even after setBright(false).
  bare->setBright(false);
  EXPECT_EQ(bare->getDisabledRenderer(), nullptr);
}

// The pressed title position is the title position plus the pressed offset, here (10, 0) + (3, -3)
// = (13, -3). Button a sets the offset first and button b the title first; both must reach the
// same sum.
TEST_F(GuiWidgetsTest, PressedTitlePositionFollowsTitleAndOffset) {
  gui::Button* a = plainButton();
  a->setPressedTextureOffset(engine::Point(3, -3));
  a->setTitlePosition(engine::Point(10, 0));
  EXPECT_EQ(a->getPressedTitlePosition(), engine::Point(13, -3));
  gui::Button* b = plainButton();
  b->setTitlePosition(engine::Point(10, 0));
  b->setPressedTextureOffset(engine::Point(3, -3));
  // The repeated call checks that the offset is replaced and not added up. Adding it twice would
  // put the title at (16, -6) and the picture at (6, -6).
  b->setPressedTextureOffset(engine::Point(3, -3));
  EXPECT_EQ(b->getPressedTitlePosition(), engine::Point(13, -3));
  EXPECT_EQ(b->getPressedRenderer()->getPosition(), engine::Point(3, -3));
  // The title moves with the press state.
  b->setBrightStyle(gui::BrightStyle::Highlight);
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Point(13, -3));
  EXPECT_TRUE(b->getPressedRenderer()->isVisible());
  b->setBrightStyle(gui::BrightStyle::Normal);
  EXPECT_EQ(b->getTitleRenderer()->getPosition(), engine::Point(10, 0));
  // A highlight frame resets the offset.
  b->enableHighlight();
  // With the offset back at zero, the pressed title position falls back to the title's own (10,
  // 0). The highlight frame hangs as the single child of the pressed picture.
  EXPECT_EQ(b->getPressedTextureOffset(), engine::Point(0, 0));
  EXPECT_EQ(b->getPressedTitlePosition(), engine::Point(10, 0));
  EXPECT_EQ(b->getPressedRenderer()->getChildrenCount(), 1u);
}

TEST_F(GuiWidgetsTest, LightFiltersByTheAntialiasingSetting) {
  // Here conf is the file's text, litLinear tells whether the lit texture is smoothed, and
  // sourceLinear whether the original texture still is after enableLight.
  const struct {
    const char* conf;
    bool litLinear;
    bool sourceLinear;
  } cases[] = {{"3", true, true}, {"2", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conf);
    writeAntialiasing(c.conf);
    gui::Button* button = plainButton("grey100");
    auto* pressed = static_cast<engine::Sprite*>(button->getPressedRenderer());
    engine::Texture2D* source = pressed->getTexture();
    // Smoothing is switched on first, so that a false answer for "2" can only come from
    // enableLight. It is set again in each round because both rounds use the texture of the same
    // "grey100" frame.
    source->setAntiAliasTexParameters();
    button->enableLight(150);
    EXPECT_EQ(gui::Button::sharedAntialiasingSetting(), std::atoi(c.conf));
    // enableLight gives the pressed sprite a new texture of the same 40 x 20 size, and cancelLight
    // puts back the very texture that was there before, as the pointer comparison shows.
    ASSERT_NE(pressed->getTexture(), source);
    EXPECT_EQ(pressed->getTexture()->isAntiAliased(), c.litLinear);
    EXPECT_EQ(source->isAntiAliased(), c.sourceLinear);
    EXPECT_EQ(pressed->getContentSize(), engine::Size(40, 20));
    button->cancelLight();
    EXPECT_EQ(pressed->getTexture(), source);
  }
  // A pressed picture of no size is left as it was.
  gui::Button* empty = gui::Button::create(false);
  // No picture has been loaded here. The check compares the pointer before and after, so it holds
  // whether or not the empty sprite has a texture.
  auto* pressed = static_cast<engine::Sprite*>(empty->getPressedRenderer());
  engine::Texture2D* before = pressed->getTexture();
  empty->enableLight(150);
  EXPECT_EQ(pressed->getTexture(), before);
}

// Compares a lit and an unlit button in one frame. They stand 200 apart, so their 40 x 20 pictures
// do not touch, and the unlit one proves that the source really shows as grey 100.
TEST_F(GuiWidgetsTest, LitPressedPictureIsTheBlendOfTwoDraws) {
  writeAntialiasing("1");
  gui::Button* plain = plainButton("grey100");
  gui::Button* lit = plainButton("grey100");
  lit->enableLight(150);
  plain->setPosition(100, 100);
  lit->setPosition(300, 100);
  scene->addChild(plain);
  scene->addChild(lit);
  // The light belongs to the pressed picture, so both buttons have to be in the highlight style
  // before the draw.
  plain->setBrightStyle(gui::BrightStyle::Highlight);
  lit->setBrightStyle(gui::BrightStyle::Highlight);
  widgettest::Frame frame = draw();
  ASSERT_GT(frame.width, 0);
  EXPECT_TRUE(widgettest::near(frame.at(100, 100), Rgba{100, 100, 100, 255}, 2)) << frame.at(100, 100);
  // Second draw, blend (GL_ONE, GL_SRC_ALPHA), over the first: the source is the picture tinted
  // by opacity 150 (colours premultiplied by it) x 1, plus the first draw x 150 / 255.
  const int expected = static_cast<int>(100 * 150 / 255.0 + 100 * 150 / 255.0 + 0.5);
  // In numbers: 100 x 150 / 255 is about 58.8, twice that is 117.6, and with 0.5 added it is cut
  // to 118. A missing second draw would leave 100, well outside the tolerance of 3.
  Rgba c = frame.at(300, 100);
  EXPECT_NEAR(c.r, expected, 3) << c;
  EXPECT_NEAR(c.g, expected, 3) << c;
  EXPECT_NEAR(c.b, expected, 3) << c;
}

// Takes one view from plain to scale-9 and back, checking which properties survive the change of
// renderer, and then the tiled view's way of taking its size.
TEST_F(GuiWidgetsTest, PlainImageViewInBothModes) {
  gui::ImageViewO* view = gui::ImageViewO::create();
  EXPECT_EQ(view->getDescription(), "ImageViewO");
  view->loadTexture("green", gui::UI_TEX_TYPE_PLIST);
  EXPECT_EQ(view->getSize(), engine::Size(40, 20));  // ignores its size
  // From here on the widget's size rules and the picture is stretched to it: 80 / 40 = 2 across
  // and 40 / 20 = 2 down.
  view->ignoreContentAdaptWithSize(false);
  view->setSize(engine::Size(80, 40));
  EXPECT_FLOAT_EQ(view->getVirtualRenderer()->getScaleX(), 2);
  EXPECT_FLOAT_EQ(view->getVirtualRenderer()->getScaleY(), 2);
  view->setFlipX(true);
  EXPECT_TRUE(view->isFlipX());
  // The insets are set while the view is still plain and have to be carried over to the nine-slice
  // sprite built by the next call. On the 40 x 20 picture they leave borders of 10 at the sides
  // and 5 at top and bottom.
  view->setCapInsets(engine::Rect(10, 5, 20, 10));
  view->setScale9Enabled(true);
  auto* nine = dynamic_cast<engine::NineSliceSprite*>(view->getVirtualRenderer());
  ASSERT_NE(nine, nullptr);
  EXPECT_EQ(nine->getPreferredSize(), engine::Size(80, 40));
  EXPECT_EQ(nine->getCapInsets(), engine::Rect(10, 5, 20, 10));
  // The flip set in plain mode is not reported in scale-9 mode.
  EXPECT_FALSE(view->isFlipX());
  view->ignoreContentAdaptWithSize(true);  // refused in scale-9 mode
  EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
  view->setScale9Enabled(false);
  EXPECT_EQ(dynamic_cast<engine::NineSliceSprite*>(view->getVirtualRenderer()), nullptr);
  // Leaving scale-9 mode does not bring the refused request back: the view still keeps its own
  // size, which the clone below inherits as 80 x 40.
  EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());
  gui::Widget* copy = view->clone();
  ASSERT_NE(dynamic_cast<gui::ImageViewO*>(copy), nullptr);
  EXPECT_EQ(copy->getSize(), engine::Size(80, 40));

  // The tiled image view builds at its size in scale-9 mode.
  gui::ImageView* tiled = gui::ImageView::create(true);
  tiled->setSize(engine::Size(50, 50));
  tiled->loadTexture("btn1.png", gui::UI_TEX_TYPE_PLIST);
  auto* sprite = dynamic_cast<GuiTiledSprite*>(tiled->getVirtualRenderer());
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getFrameName(), "btn");
  // The size is checked through the sprite pointer taken earlier, so setPrefferedSize has to
  // resize the existing tiled sprite and not replace it.
  tiled->setPrefferedSize(engine::Size(70, 20));
  EXPECT_EQ(sprite->getTiledSpriteSize(), engine::Size(70, 20));
}

TEST_F(GuiWidgetsTest, SliderShowsTheVisibleShareOfTheContainer) {
  {
    // This block must run before the slider frames are registered below. It checks that a scroll
    // view without a slider still accepts being enabled, sized and filled while its thumb is null.
    gui::ScrollView* bare = gui::ScrollView::create();  // no slider frames loaded yet
    EXPECT_EQ(bare->getSliderThumb(), nullptr);
    bare->enableSlider(true);
    bare->setSize(engine::Size(200, 300));
    bare->setInnerContainerSize(engine::Size(200, 900));
  }
  widgettest::addSolidFrame("public/other/gdt-1.png", 10, 30, Rgba{50, 50, 50, 255});
  widgettest::addSolidFrame("public/other/gdt-2.png", 10, 30, Rgba{200, 200, 200, 255});
  gui::ScrollView* view = gui::ScrollView::create();
  ASSERT_NE(view->getSliderThumb(), nullptr);
  EXPECT_EQ(view->getInnerContainer(), view->getChildByTag(gui::ScrollView::kInnerContainerTag));
  EXPECT_EQ(view->getDirection(), gui::ScrollView::DIR_VERTICAL);
  // The thumb starts hidden. It needs both enableSlider(true) and a container higher than the view
  // before it shows.
  EXPECT_FALSE(view->getSliderThumb()->isVisible());
  view->setSize(engine::Size(200, 300));
  view->enableSlider(true);
  view->setInnerContainerSize(engine::Size(200, 900));
  engine::NineSliceSprite* thumb = view->getSliderThumb();
  // The thumb's height is the view's share of the container applied to the view: 300 x 300 / 900 =
  // 100.
  EXPECT_FLOAT_EQ(thumb->getContentSize().height, 100);
  // The container starts with its top at the view's top, so its origin lies at 300 - 900 = -600.
  // The thumb's centre is then half its height below the top, 300 - 50 = 250, and half its width
  // from the right edge, 200 - 5 = 195.
  EXPECT_FLOAT_EQ(view->getInnerContainer()->getPositionY(), -600);
  EXPECT_FLOAT_EQ(thumb->getPositionY(), 250);
  EXPECT_FLOAT_EQ(thumb->getPositionX(), 195);
  // Scrolling by 600 moves the container from -600 to 0, its lowest content. The thumb then rests
  // on the bottom, with its centre at 100 / 2 = 50.
  view->scrollChildren(0, 600);
  EXPECT_FLOAT_EQ(thumb->getPositionY(), 50);
  view->jumpToTop();  // jumps do not move the slider
  EXPECT_FLOAT_EQ(thumb->getPositionY(), 50);
  // The track keeps the frame's width of 10 and takes the view's full height, centred at 300 / 2 =
  // 150.
  EXPECT_EQ(view->getSliderTrack()->getContentSize(), engine::Size(10, 300));
  EXPECT_EQ(view->getSliderTrack()->getPosition(), engine::Point(195, 150));
  // Exactly as high as the view: hidden; a forced size is logged.
  LogCapture log;
  view->setInnerContainerSize(engine::Size(100, 300));
  EXPECT_TRUE(log.hasLine("Inner width <= scrollview width, it will be force sized!"));
  EXPECT_FALSE(thumb->isVisible());
  // Container and view are both 300 high, so the scrollable distance is 0. The position cannot be
  // computed as a share of it and needs a case of its own.
  view->repositionSlider();  // no division by zero: the thumb at the top
  EXPECT_FLOAT_EQ(thumb->getPositionY(), 300 - thumb->getContentSize().height / 2);

  gui::ScrollView* across = gui::ScrollView::create();
  across->setDirection(gui::ScrollView::DIR_HORIZONTAL);
  across->setSize(engine::Size(200, 300));
  across->enableSlider(true);
  // Enabled and visible are separate states: the slider is on, but nothing is higher than the view
  // yet.
  EXPECT_TRUE(across->isSliderEnabled());
  EXPECT_FALSE(across->getSliderThumb()->isVisible());
  across->setInnerContainerSize(engine::Size(400, 600));
  EXPECT_TRUE(across->getSliderThumb()->isVisible());
  // Even for a horizontal view the slider measures height: 300 x 300 / 600 = 150. The doubled
  // width plays no part.
  EXPECT_FLOAT_EQ(across->getSliderThumb()->getContentSize().height, 150);
}

// Runs the same kind of drag twice, with scrolling allowed and then switched off, and compares the
// page offset and the events heard.
TEST_F(GuiWidgetsTest, PageViewThatCannotScrollIgnoresDragsButStillPresses) {
  gui::PageView* pages = gui::PageView::create();
  pages->setSize(engine::Size(200, 100));
  pages->setPosition(50, 50);
  pages->addPage(gui::Layout::create());
  pages->addPage(gui::Layout::create());
  pages->setTouchEnabled(true);
  // The test owns this reference and gives it back at the end, after the last touch has been
  // delivered to the listener.
  Events* events = new Events();
  pages->addTouchEventListener(events, static_cast<gui::SEL_TouchEvent>(&Events::onTouch));
  scene->addChild(pages);
  down(1, 150, 100);
  move(1, 120, 100);
  up(1, 120, 100);
  // The pages follow the finger: 120 - 150 = -30. The offset is read straight after the release,
  // with no frame drawn in between.
  EXPECT_FLOAT_EQ(pages->getPagesOffset(), -30);
  pages->m_scrollEnable = false;
  events->heard.clear();
  down(2, 150, 100);
  move(2, 100, 100);
  up(2, 100, 100);
  EXPECT_FLOAT_EQ(pages->getPagesOffset(), -30);
  // Three touch calls give two events: the press and the release are still reported, the move is
  // not, and the drag of 50 leaves the offset at -30.
  EXPECT_EQ(events->heard, std::vector<int>({0, 2}));
  events->release();
}

// A scale9 image view or button of a layout document asking for a huge size gets a tiled
// picture bounded to the largest composition, not one sprite per piece of that size.
TEST_F(GuiWidgetsTest, HugeScale9SizesOfALayoutDocumentAreBounded) {
  writeAntialiasing("0");
  // The document owns its elements, so it has to stay alive while the reader walks from its root
  // element.
  auto document = layouttest::parse(R"(
    <gui version="1">
      <Layout width="480" height="320">
        <ImageView tag="1" fileName="btn01.png" useMergedTexture="true" scale9Enable="true"
                   scale9Width="1e9" scale9Height="40"/>
        <Button tag="2" normal="btn1.png" pressed="btn1.png" resourceType="1" width="50"
                height="3e8" scale9Enable="true"/>
      </Layout>
    </gui>)");
  gui::Widget* root = gui::GUIReader::widgetFromDocument(document->RootElement());
  ASSERT_NE(root, nullptr);
  // Each side is limited on its own: 1e9 x 40 becomes kMaxSide x 40, and 50 x 3e8 becomes 50 x
  // kMaxSide. The side that is small enough must come through unchanged.
  const float side = static_cast<float>(TiledSpriteDataManager::kMaxSide);
  auto* view = dynamic_cast<gui::ImageView*>(root->getChildByTag(1));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(dynamic_cast<GuiTiledSprite*>(view->getVirtualRenderer())->getTiledSpriteSize(),
            engine::Size(side, 40));
  auto* button = dynamic_cast<gui::Button*>(root->getChildByTag(2));
  ASSERT_NE(button, nullptr);
  auto* normal = dynamic_cast<GuiTiledSprite*>(button->getNormalRenderer());
  ASSERT_NE(normal, nullptr);
  EXPECT_EQ(normal->getTiledSpriteSize(), engine::Size(50, side));
}

TEST_F(GuiWidgetsTest, ReadersOfBothVersionsBuildTheChangedWidgets) {
  // The setting has to be in place before the documents are read, because the reader lights one of
  // the buttons below and the light's filtering depends on it.
  writeAntialiasing("0");
  auto older = layouttest::parse(R"(
    <gui version="1">
      <Layout width="480" height="320">
        <ImageView tag="1" fileName="btn01.png" useMergedTexture="true" scale9Enable="true"
                   scale9Width="60" scale9Height="40"/>
        <ImageView tag="2" fileName="green" useMergedTexture="true"/>
        <Button tag="3" normal="green" pressed="blue" resourceType="1" text="Old"/>
        <Label tag="4" text="hello" fontSize="12"/>
        <Mystery tag="5"/>
      </Layout>
    </gui>)");
  gui::Widget* root = gui::GUIReader::widgetFromDocument(older->RootElement());
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->getDescription(), "Layout");
  auto* tiled = dynamic_cast<gui::ImageView*>(root->getChildByTag(1));
  ASSERT_NE(tiled, nullptr);
  EXPECT_TRUE(tiled->isScale9Enabled());
  // A scale-9 image's name loses six characters, "btn01.png" to "btn", while a button's name such
  // as "btn1.png" loses five. Both lead to the same set of pieces.
  EXPECT_EQ(dynamic_cast<GuiTiledSprite*>(tiled->getVirtualRenderer())->getFrameName(), "btn");
  EXPECT_EQ(tiled->getSize(), engine::Size(60, 40));
  EXPECT_EQ(dynamic_cast<GuiTiledSprite*>(tiled->getVirtualRenderer())->getTiledSpriteSize(),
            engine::Size(60, 40));
  auto* oldButton = dynamic_cast<gui::Button*>(root->getChildByTag(3));
  ASSERT_NE(oldButton, nullptr);
  EXPECT_EQ(oldButton->getPressedTextureOffset(), engine::Point(0, 0));  // older path unchanged
  EXPECT_EQ(oldButton->getTitleText(), "Old");
  auto* label = dynamic_cast<gui::Label*>(root->getChildByTag(4));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getStringValue(), "hello");
  // An unknown element gives no child and does not keep the rest of the layout from being built.
  EXPECT_EQ(root->getChildByTag(5), nullptr);

  auto newer = layouttest::parse(R"(
    <gui version="2">
      <Layout width="480" height="320">
        <Button tag="1" normal="green" pressed="blue" resourceType="1" width="60" height="30" text="Go"/>
        <TextButton tag="2" normal="green" pressed="tap_blue" resourceType="1" width="60" height="30"/>
        <Button tag="3" normal="green" pressed="ptj_red" resourceType="1" width="40" height="20"/>
        <Button tag="4" normal="btn1.png" pressed="btn1.png" resourceType="1" width="50" height="30" scale9Enable="true"/>
        <ScrollView tag="5" width="100" height="100" innerWidth="100" innerHeight="300"/>
      </Layout>
    </gui>)");
  root = gui::GUIReader::widgetFromDocument(newer->RootElement());
  ASSERT_NE(root, nullptr);
  auto* offset = dynamic_cast<gui::Button*>(root->getChildByTag(1));
  ASSERT_NE(offset, nullptr);
  // With version 2, a button with an ordinary pressed picture is shifted by (3, -3) when pressed;
  // the similar button of the version 1 document above stays at (0, 0). The title sits at (0, 0),
  // so its pressed position equals the offset.
  EXPECT_EQ(offset->getPressedTextureOffset(), engine::Point(3, -3));
  EXPECT_EQ(offset->getPressedTitlePosition(), engine::Point(3, -3));
  auto* tap = dynamic_cast<gui::Button*>(root->getChildByTag(2));
  ASSERT_NE(tap, nullptr);
  // This button grows when pressed instead of moving: 60 + 5 by 30 + 5 gives 65 x 35, with no
  // offset.
  EXPECT_EQ(tap->getPressedTextureSize(), engine::Size(65, 35));
  EXPECT_EQ(tap->getPressedTextureOffset(), engine::Point(0, 0));
  auto* light = dynamic_cast<gui::Button*>(root->getChildByTag(3));
  ASSERT_NE(light, nullptr);
  auto* lit = static_cast<engine::Sprite*>(light->getPressedRenderer());
  // The light replaces the sprite's texture, so a texture other than the cached frame's own shows
  // that the reader has lit this button.
  EXPECT_NE(lit->getTexture(), engine::SpriteFrameCache::getInstance()->spriteFrameByName("ptj_red")->getTexture());
  auto* nine = dynamic_cast<gui::Button*>(root->getChildByTag(4));
  ASSERT_NE(nine, nullptr);
  EXPECT_TRUE(nine->isScale9Enabled());
  EXPECT_EQ(dynamic_cast<GuiTiledSprite*>(nine->getNormalRenderer())->getFrameName(), "btn");
  auto* scroll = dynamic_cast<gui::ScrollView*>(root->getChildByTag(5));
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(scroll->getInnerContainerSize(), engine::Size(100, 300));
  // A null element is answered with a null widget, so callers can pass on the root of an empty
  // document.
  EXPECT_EQ(gui::GUIReader::widgetFromDocument(nullptr), nullptr);
}

// Layout numbers are decimal ("010" is 10, "0x10" is 0) and a boolean is "true" or "1", in
// both reader versions.
TEST_F(GuiWidgetsTest, ReadersTakeDecimalNumbersAndBooleansWrittenAsOne) {
  // Both versions get the same document with just the version number exchanged, so a difference
  // between the two readers shows up under the version printed by the trace.
  for (const char* version : {"1", "2"}) {
    SCOPED_TRACE(version);
    auto document = layouttest::parse(std::string(R"(<gui version=")") + version + R"(">
      <Layout width="480" height="320">
        <Label tag="010" x="010" y="0x10" text="a" visible="1" touchAble="1"/>
        <Label tag="0x10" x="7" y="8" text="b" visible="0" touchAble="0"/>
        <Label tag="3" text="c" visible="true" touchAble="true"/>
        <Label tag="4" text="d" visible="yes" touchAble="TRUE"/>
        <ScrollView tag="5" direction="02" width="010" height="0x20"/>
      </Layout>
    </gui>)");
    gui::Widget* root = gui::GUIReader::widgetFromDocument(document->RootElement());
    ASSERT_NE(root, nullptr);
    // Read as octal, "010" would be 8, and no child would be found under tag 10. For "0x10" the
    // reading stops at the x and leaves 0, which gives y = 0 here and tag 0 for the second label.
    gui::Widget* ten = dynamic_cast<gui::Widget*>(root->getChildByTag(10));
    ASSERT_NE(ten, nullptr) << "tag 010 is 10";
    EXPECT_EQ(ten->getPosition(), engine::Point(10, 0));
    EXPECT_TRUE(ten->isVisible());
    EXPECT_TRUE(ten->isTouchEnabled());
    EXPECT_EQ(root->getChildByTag(16), nullptr) << "0x10 is no hexadecimal 16";
    gui::Widget* zero = dynamic_cast<gui::Widget*>(root->getChildByTag(0));
    ASSERT_NE(zero, nullptr);
    EXPECT_FALSE(zero->isVisible());
    EXPECT_FALSE(zero->isTouchEnabled());
    gui::Widget* spelled = dynamic_cast<gui::Widget*>(root->getChildByTag(3));
    ASSERT_NE(spelled, nullptr);
    EXPECT_TRUE(spelled->isVisible());
    EXPECT_TRUE(spelled->isTouchEnabled());
    // Booleans are matched exactly: "yes" and the upper-case "TRUE" both count as false, although
    // the attribute is present.
    gui::Widget* other = dynamic_cast<gui::Widget*>(root->getChildByTag(4));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->isVisible());
    EXPECT_FALSE(other->isTouchEnabled());
    auto* scroll = dynamic_cast<gui::ScrollView*>(root->getChildByTag(5));
    ASSERT_NE(scroll, nullptr);
    // The same number rules hold for the scroll view: "02" is direction 2, width "010" is 10 and
    // height "0x20" is 0.
    EXPECT_EQ(scroll->getDirection(), 2);
    EXPECT_EQ(scroll->getSize(), engine::Size(10, 0));
  }
}

// Touches of a widget: a disabled one takes none; a touch that leaves the widget and is
// released outside it ends as cancelled, one released inside as ended (the click).
TEST_F(GuiWidgetsTest, DisabledWidgetTakesNoTouchAndAReleaseOutsideIsACancel) {
  gui::Button* button = plainButton();
  button->setPosition(100, 100);  // 40 x 20 around it: (80..120, 90..110)
  button->setTouchEnabled(true);
  Events* events = new Events();
  button->addTouchEventListener(events, static_cast<gui::SEL_TouchEvent>(&Events::onTouch));
  scene->addChild(button);
  const int began = static_cast<int>(gui::TouchEventType::Began);
  const int moved = static_cast<int>(gui::TouchEventType::Moved);
  const int ended = static_cast<int>(gui::TouchEventType::Ended);
  const int cancelled = static_cast<int>(gui::TouchEventType::Canceled);
  // One row is one gesture that starts at x = 100 on the button. The picture reaches from 80 to
  // 120, so a release at 105 is inside and one at 200 is outside.
  const struct {
    bool enabled;
    float endX;  // released there, after a move to it
    std::vector<int> heard;
  } cases[] = {
      {true, 105, {began, moved, ended}},
      {true, 200, {began, moved, cancelled}},
      {false, 105, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", released at " << c.endX);
    button->setEnabled(c.enabled);
    // The rows share one button and one listener, so the list is emptied before each gesture.
    events->heard.clear();
    down(1, 100, 100);
    move(1, c.endX, 100);
    up(1, c.endX, 100);
    EXPECT_EQ(events->heard, c.heard);
  }
  // A touch that does not reach the widget is not taken.
  button->setEnabled(true);
  events->heard.clear();
  // The press decides who owns a touch. This one starts far from the button, so releasing it right
  // on the button must not count as a click.
  down(2, 300, 300);
  up(2, 100, 100);
  EXPECT_TRUE(events->heard.empty());
  events->release();
}

}  // namespace

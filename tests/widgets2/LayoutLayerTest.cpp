// Layout layers built from real layout documents parsed with TinyXML: the controls and their
// geometry, the events a Lua handler receives, scenes of layers, err.txt and the frames the
// page manager releases with a layer.

#include <climits>
#include <random>
#include <sstream>

#include "Classes/Control/CreateLayer.h"
#include "Classes/Control/LayerBase.h"
#include "Classes/Control/MultiLabelTTF.h"
#include "Classes/Control/SceneBase.h"
#include "Classes/Control/Tips.h"
#include "Classes/Control/uiPageManager.h"
#include "engine/base/Array.h"
#include "engine/menu/MenuItemLabel.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/menu/MenuItemToggle.h"
#include "engine/scroll/ScrollView.h"
#include "engine/text/TextLabel.h"
#include "tests/support/LogCapture.h"
#include "tests/widgets2/LayoutTestSupport.h"

namespace {

using layouttest::parse;
using widgettest::Rgba;

// Fixture for layers built from XML text. It registers three small frames and a Lua function that
// turns each layout event into one line of text, so that a test can compare a whole build with one
// string.
class LayoutLayerTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    widgettest::addSolidFrame("red50", 50, 50, Rgba{255, 0, 0, 255});
    widgettest::addSolidFrame("btnN", 40, 20, Rgba{0, 255, 0, 255});
    widgettest::addSolidFrame("btnS", 40, 20, Rgba{0, 0, 255, 255});
    // The fields are listed in a fixed order through ipairs, because the order of pairs is
    // undefined in Lua. Userdata is written as its tolua type name, since an object's address
    // would differ from run to run. Missing fields are left out.
    run(R"(
      function onLayout(t)
        local parts = {t.event}
        for _, k in ipairs({'id', 'x', 'y', 'width', 'height', 'obj', 'item'}) do
          local v = t[k]
          if v ~= nil then
            if type(v) == 'userdata' then v = tolua.type(v) end
            parts[#parts + 1] = k .. '=' .. tostring(v)
          end
        end
        record(table.concat(parts, ' '))
      end
    )");
  }
  // The page manager is purged after the base class has torn down, because a layer that is
  // destroyed unloads its frames through it. The next test then starts with a new manager and no
  // frame counts.
  void TearDown() override {
    WidgetTest::TearDown();
    uiPageManager::purgePageManager();
  }
  // A layer built from the document's root element; the test owns the reference.
  LayerBase* build(const std::string& text, int handler = 0, const char* name = "test") {
    // The document ends with this function, so the layer must not keep pointers into it. The layer
    // comes from new with a count of one, and the caller has to release it. Handler 0 means that
    // no Lua function is told about the build.
    auto document = parse(text);
    LayerBase* layer = new LayerBase();
    layer->Init(name, document->RootElement(), handler);
    return layer;
  }
};

// One document holds sound, incomplete and unknown controls side by side. A control that cannot be
// made is left out, and those after it must still be built.
TEST_F(LayoutLayerTest, EveryControlKindWithItsGeometryColoursAndIds) {
  LayerBase* layer = build(R"(
    <layer x="5" y="6" width="400" height="300">
      <Static id="1" normal="red50" x="10" y="200" width="100" height="50"/>
      <Static id="2" normal="red50" x="0" y="100" width="50" height="50" rotate="30"/>
      <Static id="3" normal="missing" x="0" y="0" width="50" height="50"/>
      <Button id="4" normal="btnN" select="btnS" x="20" y="60" width="80" height="20"/>
      <Button id="5" normal="btnN" x="0" y="0" width="40" height="20"/>
      <Button id="6" normal="btnN" select="btnS" disable="nope" x="0" y="0" width="40" height="40"/>
      <ButtonText id="7" title="OK" fontsize="-20" color="65280" align="2" x="0" y="40" width="60" height="40"/>
      <ButtonToggle id="8" normal="btnN" select="btnS" x="100" y="100" width="80" height="40"/>
      <Label id="9" title="Hi" fontname="Sans" fontsize="-20" color="255" x="10" y="300" width="100" height="30"/>
      <Label id="10" fontsize="12" x="0" y="0" width="10" height="10"/>
      <Label id="11" vscroll="1" title="long" x="10" y="100" width="100" height="40"/>
      <List id="12" x="10" y="300" width="200" height="100"/>
      <Static id="20" normal="red50" x="0" y="0" width="50" height="50"/>
      <Static id="20" normal="red50" x="100" y="50" width="50" height="50"/>
      <Static id="abc" normal="red50" x="junk" y="50" width="50" height="50"/>
      <Static id="99999999999" normal="red50" x="0" y="50" width="50" height="50"/>
      <Unknown id="30"/>
      <!-- a comment is skipped -->
    </layer>)");
  EXPECT_EQ(layer->getPosition(), engine::Point(5, 6));
  EXPECT_EQ(layer->getContentSize(), engine::Size(400, 300));
  EXPECT_EQ(layer->getAnchorPoint(), engine::Point(0, 0));

  // The expected place and scale of the node filed under an id. For a control that is not made,
  // the position and scales are placeholders, which the loop skips.
  struct Case {
    int id;
    bool made;
    engine::Point position;
    float scaleX, scaleY;
  };
  // x and y name a box's top left corner with y pointing up, and most nodes sit at its centre.
  // Static 1: 10 + 100 / 2 = 60, 200 - 50 / 2 = 175, scale 100 / 50 = 2 by 50 / 50 = 1. Controls
  // 11 and 12 sit at the lower left corner: 100 - 40 = 60 and 300 - 100 = 200. Unreadable numbers
  // give 0, and an id too large for an int becomes INT_MAX. Button 5 lacks a select picture and is
  // not made.
  const Case cases[] = {
      {1, true, {60, 175}, 2, 1},     {2, true, {25, 75}, 1, 1},   {3, false, {}, 0, 0},
      {4, true, {0, 0}, 2, 1},        {5, false, {}, 0, 0},        {6, true, {0, 0}, 1, 2},
      {8, true, {0, 0}, 2, 2},        {9, true, {60, 285}, 1, 1},  {11, true, {10, 60}, 1, 1},
      {12, true, {10, 200}, 1, 1},    {20, true, {125, 25}, 1, 1}, {0, true, {25, 25}, 1, 1},
      {INT_MAX, true, {25, 25}, 1, 1}, {30, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    engine::Node* node = layer->FindControl(c.id);
    // Compares presence with the expectation first, so a missing node ends the test here instead
    // of being used as a null pointer below.
    ASSERT_EQ(node != nullptr, c.made);
    if (!node) continue;
    EXPECT_EQ(node->getPosition(), c.position);
    EXPECT_FLOAT_EQ(node->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(node->getScaleY(), c.scaleY);
  }
  EXPECT_FLOAT_EQ(layer->FindControl(2)->getRotation(), 30);
  // Buttons: the menu item is filed, its one-item menu sits at the box's centre.
  auto* button = dynamic_cast<engine::MenuItemSprite*>(layer->FindControl(4));
  ASSERT_NE(button, nullptr);
  // For a button the box belongs to the menu around the item: 20 + 80 / 2 = 60, 60 - 20 / 2 = 50.
  // That is why the item itself was expected at (0, 0) in the table.
  EXPECT_EQ(button->getParent()->getPosition(), engine::Point(60, 50));
  // An unknown disable picture does not prevent the button; the item just has no disabled image. A
  // missing select picture, as in button 5, does prevent it.
  EXPECT_EQ(dynamic_cast<engine::MenuItemSprite*>(layer->FindControl(6))->getDisabledImage(),
            nullptr);
  auto* textButton = dynamic_cast<engine::MenuItemLabel*>(layer->FindControl(7));
  ASSERT_NE(textButton, nullptr);
  auto* title = dynamic_cast<engine::TextLabel*>(textButton->getLabel());
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title->getString(), "OK");
  // The sign of the font size is dropped: -20 in the document gives 20.
  EXPECT_FLOAT_EQ(title->getFontSize(), 20);
  // The colour number holds red in its lowest byte, then green, then blue: 65280 is 0xFF00, which
  // is pure green.
  EXPECT_EQ(title->getColor(), engine::Color3B(0, 255, 0));
  // Align 2 puts the text to the right. Label 9 below, without the attribute, gets left; both are
  // centred vertically.
  EXPECT_EQ(title->getAlignment(), engine::kTextAlignRight | engine::kTextAlignMiddle);
  EXPECT_EQ(textButton->getParent()->getPosition(), engine::Point(30, 20));
  auto* toggle = dynamic_cast<engine::MenuItemToggle*>(layer->FindControl(8));
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->getSubItemCount(), 2u);
  // Labels: red 255, black without "color", empty text without "title".
  auto* label = dynamic_cast<engine::TextLabel*>(layer->FindControl(9));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
  EXPECT_FLOAT_EQ(label->getFontSize(), 20);
  EXPECT_EQ(label->getDimensions(), engine::Size(100, 30));
  EXPECT_EQ(label->getAlignment(), engine::kTextAlignLeft | engine::kTextAlignMiddle);
  auto* bare = dynamic_cast<engine::TextLabel*>(layer->FindControl(10));
  ASSERT_NE(bare, nullptr);
  EXPECT_STREQ(bare->getString(), "");
  EXPECT_EQ(bare->getColor(), engine::Color3B(0, 0, 0));
  // vscroll="1" turns a Label element into another class, so code that looks the control up by id
  // must not assume a TextLabel.
  auto* multi = dynamic_cast<MultiLabelTTF*>(layer->FindControl(11));
  ASSERT_NE(multi, nullptr);
  EXPECT_EQ(multi->getString(), "long");
  auto* list = dynamic_cast<engine::ScrollView*>(layer->FindControl(12));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getContentSize(), engine::Size(200, 100));
  EXPECT_EQ(list->getAnchorPoint(), engine::Point(0, 0));
  // A taken id is replaced in the table; the earlier node stays on the layer.
  int sprites = 0;
  // Counts picture sprites that are direct children: 1, 2, both with id 20, "abc" and the one with
  // the oversized id make six. Text labels are ruled out, and the buttons' pictures lie deeper,
  // inside their menus.
  for (engine::Node* child : layer->getChildren()) {
    if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::TextLabel*>(child)) ++sprites;
  }
  EXPECT_EQ(sprites, 6);
  // AddControl refuses a taken id.
  engine::Node* other = engine::Node::create();
  // The two ways of adding differ: building from a document lets the later control take the id,
  // while AddControl returns false and leaves the filed node in place.
  EXPECT_FALSE(layer->AddControl(1, other));
  EXPECT_NE(layer->FindControl(1), other);
  EXPECT_TRUE(layer->AddControl(77, other));
  EXPECT_EQ(layer->getSpriteByKey(77), other);
  layer->release();
}

// "color" keeps its low 24 bits whatever the size of the number; numbers are decimal ("010" is
// 10, "0x10" is 0), for ids and for coordinates alike.
TEST_F(LayoutLayerTest, ColoursAndNumbersAsTheDocumentWritesThem) {
  // Worked examples: 4278190335 is 0xFF0000FF, whose low 24 bits are 0x0000FF, so red. -256 ends
  // in 0xFFFF00, so red is 0 and green and blue are 255. A number too large for the integer type
  // ends at a limit with all its low bits set, hence white.
  const struct {
    const char* color;
    engine::Color3B shown;
  } colours[] = {
      {"255", {255, 0, 0}},         {"65280", {0, 255, 0}},        {"16711680", {0, 0, 255}},
      {"4278190335", {255, 0, 0}},  {"2147483648", {0, 0, 0}},     {"4294967295", {255, 255, 255}},
      {"-1", {255, 255, 255}},      {"-256", {0, 255, 255}},       {"99999999999999999999", {255, 255, 255}},
      {"0x10", {0, 0, 0}},          {"010", {10, 0, 0}},           {"abc", {0, 0, 0}},
  };
  for (const auto& c : colours) {
    SCOPED_TRACE(c.color);
    for (const char* kind : {"Label", "ButtonText"}) {
      LayerBase* layer = build(std::string("<layer><") + kind + " id=\"1\" title=\"a\" color=\"" +
                               c.color + "\" width=\"10\" height=\"10\"/></layer>");
      engine::Node* control = layer->FindControl(1);
      ASSERT_NE(control, nullptr);
      auto* label = dynamic_cast<engine::TextLabel*>(control);
      // A ButtonText is filed as its menu item, so the text label has to be taken out of it. A
      // Label is filed as the text label itself.
      if (auto* item = dynamic_cast<engine::MenuItemLabel*>(control)) {
        label = dynamic_cast<engine::TextLabel*>(item->getLabel());
      }
      ASSERT_NE(label, nullptr) << kind;
      EXPECT_EQ(label->getColor(), c.shown) << kind;
      layer->release();
    }
  }

  LayerBase* layer = build(R"(
    <layer x="010" y="0x10" width="0X20" height="-0x5">
      <Static id="010" normal="red50" x="010" y="100" width="50" height="50"/>
      <Static id="0x10" normal="red50" x="0x10" y="100" width="50" height="50"/>
    </layer>)");
  EXPECT_EQ(layer->getPosition(), engine::Point(10, 0));
  // Reading "0X20" stops at the X and gives 0. "-0x5" likewise reads as zero, so the size has no
  // negative height.
  EXPECT_EQ(layer->getContentSize(), engine::Size(0, 0));
  ASSERT_NE(layer->FindControl(10), nullptr);
  // With x read as 10, the centre is 10 + 50 / 2 = 35 and 100 - 50 / 2 = 75. An octal reading
  // would have filed this picture under 8.
  EXPECT_EQ(layer->FindControl(10)->getPosition(), engine::Point(35, 75));
  EXPECT_EQ(layer->FindControl(16), nullptr);
  ASSERT_NE(layer->FindControl(0), nullptr);
  EXPECT_EQ(layer->FindControl(0)->getPosition(), engine::Point(25, 75));
  layer->release();
}

// Checks the full event sequence: Initialize comes first, then one event for each control made or
// placeholder found, in document order, then FinishInitControls. The button lacks a select
// picture, is not made and so causes no event.
TEST_F(LayoutLayerTest, HandlerHearsEveryStepInOrderWithItsFields) {
  LayerBase* layer = build(R"(
    <layer x="0" y="0" width="100" height="100">
      <Static id="1" normal="red50" x="0" y="50" width="50" height="50"/>
      <Button id="2" normal="btnN" x="0" y="0" width="40" height="20"/>
      <Placeholder id="7" x="10.9" y="-3.7" width="5" height="6.5"/>
      <Placeholder id="7" x="1" y="2" width="3" height="4"/>
      <Placeholder id="8" x="1e20" y="-1e20" width="1" height="1"/>
      <Placeholder id="9" x="nonsense" y="3" width="1" height="1"/>
      <Label id="3" title="t" fontsize="10" x="0" y="0" width="10" height="10"/>
    </layer>)",
                           handler("onLayout"));
  // A placeholder's x and y reach Lua as integers cut towards zero, 10.9 to 10 and -3.7 to -3, and
  // held at the int limits for 1e20 and -1e20. Width and height keep their fraction, as 6.5 shows.
  EXPECT_EQ(heard(),
            "Initialize obj=LayerBase|InitControl id=1 item=Node|"
            "InitPlaceholder id=7 x=10 y=-3 width=5 height=6.5|"
            "InitPlaceholder id=7 x=1 y=2 width=3 height=4|"
            "InitPlaceholder id=8 x=2147483647 y=-2147483648 width=1 height=1|"
            "InitPlaceholder id=9 x=0 y=3 width=1 height=1|"
            "InitControl id=3 item=Node|FinishInitControls");
  // Both placeholders with id 7 are reported, but a lookup finds the first. The stored rectangle
  // keeps the fractions that the event dropped.
  const engine::Rect* first = layer->FindPlaceHolder(7);
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->origin.x, 10.9f);
  EXPECT_FLOAT_EQ(first->origin.y, -3.7f);
  EXPECT_EQ(layer->FindPlaceHolder(99), nullptr);
  layer->release();

  LayerBase* empty = build(R"(<layer x="1" y="2" width="3" height="4"/>)", handler("onLayout"));
  // heard() hands over the lines recorded so far and empties the record, so nothing of the first
  // build appears here. A layer without children still gets its opening and closing events.
  EXPECT_EQ(heard(), "Initialize obj=LayerBase|FinishInitControls");
  empty->release();

  // Without a handler the controls are built just the same and Lua hears nothing.
  LayerBase* silent = build(R"(<layer><Static id="1" normal="red50"/></layer>)");
  EXPECT_EQ(heard(), "");
  silent->release();
}

// The Lua handler removes the last outside reference during the very first event. Init therefore
// has to hold the layer itself until it has finished, or the later steps would work on a destroyed
// object.
TEST_F(LayoutLayerTest, HandlerThatDropsTheLayerFromItsSceneDoesNotEndTheBuild) {
  LayerBase* layer = new LayerBase();
  scene->addChild(layer);
  layer->release();  // the scene holds the only reference
  run(R"(
    function dropper(t)
      record(t.event)
      if t.event == 'Initialize' then t.obj:removeFromParentAndCleanup(true) end
    end
  )");
  // The document is kept in a variable for the whole call, since Init goes on reading its elements
  // after the layer has left the scene.
  auto document = parse(R"(<layer><Static id="1" normal="red50"/></layer>)");
  // The layer may be gone when Init returns, so nothing after this line may use the pointer. The
  // checks look at the recorded events and the scene instead.
  layer->Init("drop", document->RootElement(), handler("dropper"));
  // The layer lived to the end of its build (and went with it: ASan sees no late use).
  EXPECT_EQ(heard(), "Initialize|InitControl|FinishInitControls");
  EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LayoutLayerTest, NullElementIsAnErrorThatBuildsNothing) {
  // The capture has to exist before the calls whose messages it is asked for.
  LogCapture log;
  LayerBase* layer = new LayerBase();
  // The null element is refused before anything starts: the handler does not hear Initialize and
  // the layout name is not stored.
  layer->Init("nothing", nullptr, handler("onLayout"));
  EXPECT_TRUE(log.contains("LayerBase::Init: no layout element for 'nothing'"));
  EXPECT_EQ(heard(), "");
  EXPECT_EQ(layer->getLayoutName(), "");
  layer->release();
  // Unlike a layer made with new, a scene from create() is not released by the test.
  SceneBase* built = SceneBase::create();
  built->Init(CreateLayer, "nothing", nullptr);
  EXPECT_TRUE(log.contains("SceneBase::Init: no scene element for 'nothing'"));
  EXPECT_EQ(built->getLayers()->count(), 0u);
}

TEST_F(LayoutLayerTest, SceneBuildsItsLayersAndWritesStrangeChildrenToErrTxt) {
  // Declared before the scene is built, because Init writes err.txt and the test reads it back
  // through this folder.
  layouttest::WorkingFolder folder;
  auto document = parse(R"(
    <scene>
      <layer name="tips" x="0" y="0" width="10" height="10"/>
      <!-- not a layer -->
      <layer x="5" y="5" width="20" height="20"><Static id="1" normal="red50"/></layer>
    </scene>)");
  SceneBase* built = SceneBase::create();
  ASSERT_NE(built, nullptr);
  built->Init(CreateLayer, "hall", document->RootElement());
  // The comment between the layers gives no layer. It still counts as a strange child and causes
  // the single line in err.txt checked below.
  ASSERT_EQ(built->getLayers()->count(), 2u);
  auto* first = dynamic_cast<LayerBase*>(built->getLayers()->objectAtIndex(0));
  auto* second = dynamic_cast<LayerBase*>(built->getLayers()->objectAtIndex(1));
  EXPECT_NE(dynamic_cast<Tips*>(first), nullptr);
  EXPECT_EQ(dynamic_cast<Tips*>(second), nullptr);
  // A layer takes the scene's name as its layout name. Its own name attribute, "tips", only tells
  // the factory which class to make.
  EXPECT_EQ(first->getLayoutName(), "hall");
  EXPECT_EQ(second->getScriptHandler(), 0);
  EXPECT_EQ(second->getParent(), built);
  EXPECT_NE(second->FindControl(1), nullptr);
  EXPECT_EQ(folder.read("err.txt"), "scene节点下有不可识别的节点\n");
  // The member CreateLayer answers null for every name tried here, even "tips". The layers above
  // came from the free function of the same name passed to Init.
  EXPECT_EQ(SceneBase::create()->CreateLayer("tips"), nullptr);

  // The stock factory: only the exact name "tips" gives a message box.
  const struct {
    const char* name;
    bool tips;
  } names[] = {{"tips", true}, {"Tips", false}, {nullptr, false}, {"", false}};
  for (const auto& n : names) {
    LayerBase* layer = CreateLayer(n.name);
    // The null name is replaced in the message, because writing a null char pointer to a stream is
    // not allowed.
    EXPECT_EQ(dynamic_cast<Tips*>(layer) != nullptr, n.tips) << (n.name ? n.name : "null");
    layer->release();
  }
}

// A sheet and a single picture are loaded under two layer names and released one layer at a time.
// The frames stay in the cache until the last name that uses them is unloaded.
TEST_F(LayoutLayerTest, DestroyedLayerReleasesItsFramesThroughThePageManager) {
  layouttest::writeSheet("sheets/shared.plist", "sheets/shared.png", 20, 10, Rgba{9, 9, 9, 255},
                         {{"left.png", 0, 0, 10, 10}, {"right.png", 10, 0, 10, 10}});
  widgettest::writePicture("pics/one.png", 4, 4, Rgba{1, 2, 3, 255});
  auto resources = parse(R"(
    <res><symbols>
      <item type="0" name="sheet" file="sheets\shared.plist"/>
      <item type="1" name="one" file="pics\one.png"/>
    </symbols></res>)");
  uiFrameCache* cache = uiPageManager::sharedPageManager()->getFrameCache();
  LogCapture log;
  // Each load under a new name raises the count of every frame in the list by one, so both the
  // sheet's frame and the single picture reach 2.
  EXPECT_TRUE(cache->load("layA", resources->RootElement()));
  EXPECT_TRUE(cache->load("layB", resources->RootElement()));
  EXPECT_TRUE(log.hasLine("------>uiFrameCache:: load resource: sheet, sheets\\shared.plist"));
  EXPECT_EQ(cache->frameCount("left.png"), 2);
  EXPECT_EQ(cache->frameCount("one"), 2);
  auto* frames = engine::SpriteFrameCache::getInstance();

  const std::string doc = R"(<layer><Static id="1" normal="left.png" width="10" height="10"/></layer>)";
  // The name given to Init ties a layer to its frames: on destruction it is the key for the
  // unload, so it must match the name used for load().
  LayerBase* a = build(doc, 0, "layA");
  ASSERT_NE(a->FindControl(1), nullptr);
  a->release();
  EXPECT_TRUE(log.hasLine("------>uiFrameCache:: unLoad resource:layA"));
  // The count falls from 2 to 1. The frames stay usable, because "layB" still holds them.
  EXPECT_EQ(cache->frameCount("left.png"), 1);
  EXPECT_NE(frames->spriteFrameByName("left.png"), nullptr);
  EXPECT_NE(frames->spriteFrameByName("one"), nullptr);

  LayerBase* b = build(doc, 0, "layB");
  b->release();
  // The last user is gone, so the sheet's frames leave the cache together, including right.png,
  // which no layer ever showed.
  EXPECT_EQ(frames->spriteFrameByName("left.png"), nullptr);
  EXPECT_EQ(frames->spriteFrameByName("right.png"), nullptr);
  EXPECT_EQ(frames->spriteFrameByName("one"), nullptr);
  // Nothing loaded under a name: the unload is logged and answers false.
  EXPECT_FALSE(uiPageManager::sharedPageManager()->releaseLayer("layB"));
  // The first of the two lines came from the destruction of layer b, the second from the call
  // above, which found nothing left to unload.
  EXPECT_EQ(log.countLines("------>uiFrameCache:: unLoad resource:layB"), 2);
  uiPageManager::purgePageManager();
  EXPECT_TRUE(log.hasLine("delete uiFrameCache"));
}

TEST_F(LayoutLayerTest, LayoutLayerShowsItsPicturesAndTextsWhereTheLayoutPutsThem) {
  LayerBase* layer = build(R"(
    <layer x="20" y="10" width="400" height="300">
      <Static id="1" normal="red50" x="10" y="200" width="100" height="50"/>
      <Button id="2" normal="btnN" select="btnS" x="150" y="60" width="80" height="20"/>
      <Label id="3" title="MMMM" fontsize="40" color="65280" x="200" y="300" width="200" height="60"/>
    </layer>)");
  scene->addChild(layer);
  widgettest::Frame frame = draw();
  ASSERT_GT(frame.width, 0);
  // Turns a point of the layer into one of the frame by adding the layer's position (20, 10), so
  // the numbers below can be compared with the document directly.
  auto at = [&](int x, int y) { return frame.at(x + 20, y + 10); };  // layer space
  EXPECT_TRUE(widgettest::near(at(60, 175), Rgba{255, 0, 0, 255}, 2)) << at(60, 175);
  // The picture's box runs from 10 to 110 across and from 150 to 200 up. The probes lie two units
  // inside or outside its edges, so a shift or a wrong scale would show. The button's box is 150
  // to 230 by 40 to 60 in the same way.
  EXPECT_TRUE(widgettest::near(at(12, 152), Rgba{255, 0, 0, 255}, 2)) << at(12, 152);
  EXPECT_TRUE(widgettest::near(at(8, 175), Rgba{0, 0, 0, 255}, 2)) << at(8, 175);
  EXPECT_TRUE(widgettest::near(at(112, 175), Rgba{0, 0, 0, 255}, 2)) << at(112, 175);
  EXPECT_TRUE(widgettest::near(at(190, 50), Rgba{0, 255, 0, 255}, 2)) << at(190, 50);
  EXPECT_TRUE(widgettest::near(at(152, 42), Rgba{0, 255, 0, 255}, 2)) << at(152, 42);
  EXPECT_TRUE(widgettest::near(at(148, 50), Rgba{0, 0, 0, 255}, 2)) << at(148, 50);
  // The text: green glyph pixels inside its box, nothing green outside it.
  int inside = 0, outside = 0;
  // The scan covers the label's box, 200 to 400 by 240 to 300, and a margin around it. The
  // button's picture is green too, so the scan starts well above it.
  for (int y = 200; y < 305; ++y) {
    for (int x = 180; x < 420; ++x) {
      Rgba c = at(x, y);
      // Counts nearly pure green only; the softened edges of the glyphs are neither inside nor
      // outside hits.
      bool green = widgettest::near(c, Rgba{0, 255, 0, 255}, 2);
      bool inBox = x >= 200 && x < 400 && y >= 240 && y < 300;
      if (green) (inBox ? inside : outside)++;
    }
  }
  EXPECT_GT(inside, 50);
  EXPECT_EQ(outside, 0);
  // Gives back the test's own reference. The scene keeps the layer through the one it took in
  // addChild.
  layer->release();
}

// Damaged controls between sound ones: the sound controls before and after the damage are
// built where the document puts them, the layer lives on with its handler's whole build
// reported, and a document that does not parse is an error (logged) that builds nothing.
TEST_F(LayoutLayerTest, DamagedDocumentsBuildWhatTheyCanAndNothingBreaks) {
  // Seeded: the same damaged documents on every run.
  std::mt19937 random(20261229);
  // Values that are empty, not numbers, beyond int or float (1e39), or names of pictures where a
  // number is wanted and the reverse. The draws below use the table sizes 18, 8 and 14 as plain
  // numbers, so a new entry needs its number changed as well.
  const char* const values[] = {"",     "-1",  "1e39",        "-1e39",       "nan", "inf",
                                "-inf", "abc", "2147483648",  "-2147483649", "0x10", " 7",
                                "3.5e2", "0",  "99999999999", "-0.0",        "red50", "btnN"};
  const char* const names[] = {"Static", "Button", "ButtonText", "ButtonToggle", "Label",
                               "List",   "Placeholder", "Other"};
  const char* const attributes[] = {"id",    "x",     "y",      "width",    "height",  "rotate",
                                    "normal", "select", "disable", "fontsize", "color", "align",
                                    "vscroll", "title"};
  // Ids no damaged value reads as (they read as -1, 0, 1, 3, 7 or a limit).
  const std::string before =
      R"(<Static id="100" normal="red50" x="10" y="200" width="100" height="50"/>)"
      R"(<Label id="101" title="t" fontsize="10" color="255" x="0" y="40" width="20" height="10"/>)";
  // Placed after the damaged controls: it can only be built if none of them ended the build early.
  const std::string after =
      R"(<Button id="102" normal="btnN" select="btnS" x="20" y="60" width="80" height="20"/>)";
  const int heardBuild = handler("onLayout");
  int unparsed = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE(round);
    std::ostringstream xml;
    xml << "<layer x=\"" << values[random() % 18] << "\" width=\"" << values[random() % 18]
        << "\">" << before;
    const int controls = 1 + static_cast<int>(random() % 6);
    for (int c = 0; c < controls; ++c) {
      xml << "<" << names[random() % 8];
      // From two attributes on, the same one can be drawn twice. TinyXML rejects a repeated
      // attribute, and this is how some rounds come to test the document that does not parse.
      const int count = static_cast<int>(random() % 6);
      for (int a = 0; a < count; ++a) {
        xml << " " << attributes[random() % 14] << "=\"" << values[random() % 18] << "\"";
      }
      xml << "/>";
    }
    xml << after << "</layer>";
    TiXmlDocument document;
    document.Parse(xml.str().c_str());
    LogCapture log;
    // Empties the record, so that the text read after Init belongs to this round alone.
    heard();
    // About one round in four builds the message box class, which shares Init with the plain layer
    // but reports its controls differently.
    const bool tips = random() % 4 == 0;
    LayerBase* layer = CreateLayer(tips ? "tips" : "layer");
    // A document that does not parse (a repeated attribute) gives a null element: an error.
    layer->Init("fuzz", document.Error() ? nullptr : document.RootElement(), heardBuild);
    const std::string reported = heard();
    if (document.Error()) {
      ++unparsed;
      EXPECT_TRUE(log.hasLine("LayerBase::Init: no layout element for 'fuzz'"));
      EXPECT_EQ(reported, "");
      EXPECT_EQ(layer->FindControl(100), nullptr);
      layer->release();
      continue;
    }
    // The message box takes the control step over and reports no control.
    EXPECT_EQ(reported.rfind(tips ? "Initialize obj=LayerBase|" : "Initialize obj=LayerBase|"
                                    "InitControl id=100 item=Node|InitControl id=101 item=Node|",
                             0),
              0u)
        << reported;
    // The end of the report shows that the build went through. In a plain layer the control after
    // the damage is reported just before the closing event.
    const std::string last =
        tips ? "|FinishInitControls" : "|InitControl id=102 item=Node|FinishInitControls";
    // Taking the smaller length keeps the start position from going below zero when the report is
    // shorter than the expected end; substr would throw on it.
    EXPECT_EQ(reported.substr(reported.size() - std::min(reported.size(), last.size())), last);
    if (tips) EXPECT_EQ(reported.find("InitControl id="), std::string::npos) << reported;
    // Controls are filed even in the message box, which does not report them, so the checks from
    // here on hold for both classes. The damaged layer position does not matter either, as the
    // controls are placed relative to the layer.
    engine::Node* picture = layer->FindControl(100);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getParent(), layer);
    EXPECT_EQ(picture->getPosition(), engine::Point(60, 175));
    EXPECT_FLOAT_EQ(picture->getScaleX(), 2);
    auto* label = dynamic_cast<engine::TextLabel*>(layer->FindControl(101));
    ASSERT_NE(label, nullptr);
    // The label's centre: 0 + 20 / 2 = 10 and 40 - 10 / 2 = 35.
    EXPECT_EQ(label->getPosition(), engine::Point(10, 35));
    EXPECT_EQ(label->getColor(), engine::Color3B(255, 0, 0));
    auto* button = dynamic_cast<engine::MenuItemSprite*>(layer->FindControl(102));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent()->getPosition(), engine::Point(60, 50));
    // A count above one would mean that Init kept the reference it holds during the build, and the
    // release below would then not destroy the layer.
    EXPECT_EQ(layer->retainCount(), 1u) << "the layer is alive and owned by the test alone";
    layer->release();
  }
  // Both limits guard the test itself: at least one round must have taken the error path and at
  // least one the building path.
  EXPECT_GT(unparsed, 0) << "some documents do not parse";
  EXPECT_LT(unparsed, 120) << "most do";
}

}  // namespace

// The obtained-items pop-up from its layout: four cards at a time at placeholders 5 to 8, the
// confirm button (control 9) showing the next ones and closing the pop-up after the last.

#include <string>
#include <vector>

#include "Classes/Control/uiPageManager.h"
#include "Classes/UE/Widget/ObtainData.h"
#include "Classes/UE/Widget/ObtainItems.h"
#include "Classes/UE/Widget/ObtainView.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/NineSliceSprite.h"
#include "engine/text/TextLabel.h"
#include "tests/widgets2/LayoutTestSupport.h"

namespace {

using widgettest::Rgba;

// Checks that the pop-up pages through its items, fills its cards and closes, by building it from
// a small layout and pressing its confirm control directly. The fixture registers the pictures,
// and open() attaches a user object, initialises the pop-up and hands it to the scene. The tests
// then read results back from the pop-up's children, picked out by their dynamic type. The scene
// holds the pop-up once open() returns, so a test that looks at it after closing must retain it
// first.
const char* const kLayout = R"(
  <layer x="0" y="0" width="480" height="320">
    <Placeholder id="4" x="20" y="300" width="440" height="280"/>
    <Placeholder id="5" x="40" y="280" width="200" height="100"/>
    <Placeholder id="6" x="240" y="280" width="200" height="100"/>
    <Placeholder id="7" x="40" y="160" width="200" height="100"/>
    <Placeholder id="8" x="240" y="160" width="200" height="100"/>
    <Button id="9" normal="ok" select="ok" x="200" y="50" width="80" height="30"/>
  </layer>)";

class ObtainItemsTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    widgettest::addSolidFrame("public_bg4.png", 30, 30, Rgba{20, 20, 80, 255});
    widgettest::addSolidFrame("3.png", 30, 30, Rgba{80, 20, 20, 255});
    widgettest::addSolidFrame("ok", 40, 15, Rgba{0, 200, 0, 255});
    // SetUp runs for every test, but the picture file is written only once per process; the solid
    // frames are added again each time.
    static bool written = false;
    if (!written) {
      written = true;
      widgettest::writePicture("items/gem.png", 40, 40, Rgba{0, 255, 255, 255});
    }
  }
  void TearDown() override {
    WidgetTest::TearDown();
    uiPageManager::purgePageManager();
  }
  // The pop-up over the given user object, in the running scene (which holds it).
  ObtainItems* open(engine::Ref* items) {
    auto document = layouttest::parse(kLayout);
    auto* popup = new ObtainItems();
    popup->setUserObject(items);
    popup->Init("obtain", document->RootElement(), 0);
    scene->addChild(popup);
    // Gives up the reference from new; the returned pointer is borrowed and lasts only while the
    // scene or the caller holds the pop-up.
    popup->release();
    return popup;
  }
  static engine::Array* itemsOf(int n, int count = 1) {
    engine::Array* items = engine::Array::create();
    for (int i = 0; i < n; ++i) {
      auto* data = new ObtainData();
      data->name = "item" + std::to_string(i);
      // Item 1 names a picture that SetUp never writes, so a list of two or more also covers a
      // picture that fails to load.
      data->picturePath = i == 1 ? "items/none.png" : "items/gem.png";
      data->count = count;
      items->addObject(data);
    }
    return items;
  }
  // Keeps the order of the children, which the position check relies on to match card i with its
  // slot.
  static std::vector<ObtainView*> cards(ObtainItems* popup) {
    std::vector<ObtainView*> out;
    for (engine::Node* child : popup->getChildren()) {
      if (auto* card = dynamic_cast<ObtainView*>(child)) out.push_back(card);
    }
    return out;
  }
  static std::vector<std::string> textsOf(ObtainView* card) {
    std::vector<std::string> out;
    for (engine::Node* child : card->getChildren()) {
      if (auto* label = dynamic_cast<engine::TextLabel*>(child)) out.push_back(label->getString());
    }
    return out;
  }
  // Skips touch handling. When this press closes the pop-up, the scene's reference goes, so the
  // pointer may be dead afterwards.
  static void confirm(ObtainItems* popup) {
    dynamic_cast<engine::MenuItem*>(popup->FindControl(9))->activate();
  }
};

TEST_F(ObtainItemsTest, FourCardsAtATimeThenConfirmCloses) {
  const struct {
    int items;
    // Counts are running totals, as earlier cards stay children: nine items give 4, 8, then 9.
    // Exactly four items close on the first confirm, with no empty page between.
    std::vector<int> cardsAfterEachConfirm;  // -1: closed
  } cases[] = {{4, {4, -1}}, {5, {4, 5, -1}}, {0, {0, -1}}, {9, {4, 8, 9, -1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    ObtainItems* popup = open(itemsOf(c.items));
    popup->retain();  // to look at after it closes
    // Placeholder y is the top edge, so the centre of number 5 is (40 + 200/2, 280 - 100/2) =
    // (140, 230).
    EXPECT_EQ(popup->getCardPosition(0), engine::Point(140, 230));
    EXPECT_EQ(popup->getCardPosition(3), engine::Point(340, 110));
    for (size_t step = 0; step < c.cardsAfterEachConfirm.size(); ++step) {
      int expected = c.cardsAfterEachConfirm[step];
      if (expected < 0) {
        EXPECT_EQ(popup->getParent(), nullptr);
        break;
      }
      EXPECT_EQ(popup->getParent(), scene);
      std::vector<ObtainView*> shown = cards(popup);
      ASSERT_EQ(static_cast<int>(shown.size()), expected);
      for (size_t i = 0; i < shown.size(); ++i) {
        // Slots are reused by each group of four: the ninth card, i = 8, sits at slot 0 again.
        EXPECT_EQ(shown[i]->getPosition(), popup->getCardPosition(static_cast<int>(i % 4)));
      }
      confirm(popup);
    }
    popup->release();
  }
}

TEST_F(ObtainItemsTest, CardShowsNameCountAndPictureWhenItLoads) {
  ObtainItems* popup = open(itemsOf(2, 12));
  std::vector<ObtainView*> shown = cards(popup);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(textsOf(shown[0]), std::vector<std::string>({"item0", "X12"}));
  auto pictures = [](ObtainView* card) {
    int n = 0;
    for (engine::Node* child : card->getChildren()) {
      // Labels are ruled out explicitly so that a text which is also a Sprite is not counted as a
      // picture.
      if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<engine::TextLabel*>(child)) ++n;
    }
    return n;
  };
  EXPECT_EQ(pictures(shown[0]), 1);
  EXPECT_EQ(pictures(shown[1]), 0);  // "items/none.png" does not load
  // The background fills placeholder 4.
  engine::NineSliceSprite* background = nullptr;
  for (engine::Node* child : popup->getChildren()) {
    if (auto* b = dynamic_cast<engine::NineSliceSprite*>(child)) background = b;
  }
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background->getPosition(), engine::Point(240, 160));
  EXPECT_EQ(background->getContentSize(), engine::Size(440, 280));
}

TEST_F(ObtainItemsTest, UserObjectThatIsNoListOfItemsCountsAsEmpty) {
  // Two valid items and one string: the whole list is refused, so no cards are expected rather
  // than two.
  engine::Array* mixed = itemsOf(2);
  mixed->addObject(engine::String::create("not an item"));
  engine::Ref* others[] = {engine::String::create("x"), mixed, nullptr};
  for (engine::Ref* other : others) {
    ObtainItems* popup = open(other);
    EXPECT_TRUE(cards(popup).empty());
    confirm(popup);
    // Asks the scene, not the pop-up, which was not retained here.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
  }
}

}  // namespace

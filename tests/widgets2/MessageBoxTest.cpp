// The message box over its own swallowing layer, driven by real touches through the engine's
// dispatcher, and the touch-swallowing layer with a touchable area.

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/Control/CreateLayer.h"
#include "Classes/Control/LayerBase.h"
#include "Classes/Control/SwallowTouchLayer.h"
#include "Classes/Control/Tips.h"
#include "Classes/Control/uiPageManager.h"
#include "engine/input/Touch.h"
#include "engine/text/TextLabel.h"
#include "tests/support/LogCapture.h"
#include "tests/widgets2/LayoutTestSupport.h"

namespace {

using widgettest::Rgba;

// Answers heard by the message box's callbacks.
class Listener : public engine::Ref {
 public:
  void onAnswer(engine::Ref* sender, int answer) {
    answers.push_back(answer);
    senders.push_back(sender);
    if (onHeard) onHeard();
  }
  std::vector<int> answers;
  std::vector<engine::Ref*> senders;
  std::function<void()> onHeard;
};

// A layer at priority 0 that counts the touches it is offered.
class Counter : public engine::Layer {
 public:
  static Counter* create() {
    auto* layer = new Counter();
    layer->init();
    layer->autorelease();
    layer->setTouchEnabled(true);
    return layer;
  }
  bool touchBegan(engine::Touch*, engine::Event*) override {
    ++began;
    return true;
  }
  int began = 0;
};

// Box 300 x 200: confirm (3) and cancel (4) at the lower left and right, text (5) at the top,
// acknowledge (6) in the middle. Shown at the centre of the 480 x 320 window, its lower-left
// corner is at (90, 60).
const char* const kTipsLayout = R"(
  <layer x="0" y="0" width="300" height="200">
    <Static id="1" normal="panel" x="0" y="200" width="300" height="200"/>
    <Button id="3" normal="green" select="green" x="20" y="60" width="40" height="20"/>
    <Button id="4" normal="blue" select="blue" x="200" y="60" width="40" height="20"/>
    <Label id="5" title="" fontsize="30" color="16777215" x="10" y="190" width="280" height="60"/>
    <Button id="6" normal="red" select="red" x="110" y="60" width="40" height="20"/>
  </layer>)";

class MessageBoxTest : public widgettest::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    widgettest::addSolidFrame("panel", 30, 20, Rgba{60, 60, 60, 255});
    widgettest::addSolidFrame("green", 40, 20, Rgba{0, 255, 0, 255});
    widgettest::addSolidFrame("blue", 40, 20, Rgba{0, 0, 255, 255});
    widgettest::addSolidFrame("red", 40, 20, Rgba{255, 0, 0, 255});
  }
  void TearDown() override {
    WidgetTest::TearDown();
    uiPageManager::purgePageManager();
  }
  Tips* makeTips() {
    auto document = layouttest::parse(kTipsLayout);
    auto* tips = dynamic_cast<Tips*>(CreateLayer("tips"));
    EXPECT_NE(tips, nullptr);
    tips->Init("tips", document->RootElement(), 0);
    return tips;
  }
  void settle() {
    for (int i = 0; i < 30; ++i) tick();
  }
  void tap(float x, float y) {
    down(1, x, y);
    up(1, x, y);
  }
  std::string textOf(Tips* tips) {
    auto* label = dynamic_cast<engine::TextLabel*>(tips->FindControl(5));
    return label ? label->getString() : "?";
  }
};

TEST_F(MessageBoxTest, CancelAnswersOneThenTheSecondMessagePopsIn) {
  Tips* tips = makeTips();
  Listener* listener = new Listener();
  EXPECT_FALSE(tips->FindControl(6)->isVisible());
  tips->show();  // nothing queued: nothing happens
  EXPECT_EQ(tips->getParent(), nullptr);

  tips->setText("first", true, false);
  tips->setTarget(listener, tips_answer_selector(Listener::onAnswer));
  tips->setText("", false, false);
  tips->setTarget(listener, tips_answer_selector(Listener::onAnswer));
  tips->show();
  ASSERT_EQ(tips->getParent(), scene);
  EXPECT_EQ(tips->getZOrder(), INT_MAX);
  EXPECT_EQ(tips->getPosition(), engine::Point(240, 160));
  EXPECT_FLOAT_EQ(tips->getScale(), 0.5f);
  EXPECT_TRUE(tips->FindControl(3)->isVisible());
  EXPECT_TRUE(tips->FindControl(4)->isVisible());
  EXPECT_FALSE(tips->FindControl(6)->isVisible());
  EXPECT_EQ(textOf(tips), "first");
  // Ease-out of rate 0.4 around the scale: slow at first, 1.0 at 0.3 s.
  tick(0.15f);
  EXPECT_NEAR(tips->getScale(), 0.5f + 0.5f * std::pow(0.5f, 2.5f), 1e-3);
  settle();
  EXPECT_FLOAT_EQ(tips->getScale(), 1.0f);

  // Something under the box does not see touches while it is open.
  Counter* under = Counter::create();
  scene->addChild(under, -1);
  tap(400, 300);
  EXPECT_EQ(under->began, 0);

  tap(310, 110);  // cancel
  EXPECT_EQ(listener->answers, std::vector<int>({1}));
  EXPECT_EQ(listener->senders[0], tips);
  EXPECT_EQ(tips->pendingCount(), 1u);
  EXPECT_EQ(tips->getParent(), scene);
  EXPECT_FLOAT_EQ(tips->getScale(), 0.5f);
  EXPECT_FALSE(tips->FindControl(3)->isVisible());
  EXPECT_FALSE(tips->FindControl(4)->isVisible());
  EXPECT_TRUE(tips->FindControl(6)->isVisible());
  EXPECT_EQ(textOf(tips), "");
  settle();
  tap(130, 110);  // where confirm was: hidden now
  EXPECT_EQ(listener->answers.size(), 1u);
  tap(220, 110);  // acknowledge
  EXPECT_EQ(listener->answers, std::vector<int>({1, 0}));
  EXPECT_EQ(tips->getParent(), nullptr);
  tap(400, 300);
  EXPECT_EQ(under->began, 1);
  tips->release();
  listener->release();
}

TEST_F(MessageBoxTest, BoxOutlivesACallbackThatDropsItOrQueuesMore) {
  Tips* tips = makeTips();
  Listener* listener = new Listener();
  tips->setText("untargeted", false, false);
  tips->setText("dropping", false, false);
  tips->setTarget(listener, tips_answer_selector(Listener::onAnswer));
  tips->show();
  tips->release();  // the running scene holds the only reference now
  settle();
  tap(220, 110);  // no target: removed silently, the next one shows
  EXPECT_TRUE(listener->answers.empty());
  EXPECT_EQ(textOf(tips), "dropping");
  listener->onHeard = [&] {
    tips->setText("queued from the callback", true, false);
    tips->removeFromParentAndCleanup(true);  // the last outside reference goes
  };
  settle();
  tap(220, 110);
  EXPECT_EQ(listener->answers, std::vector<int>({0}));
  // The queued message was shown once more by the box it went to, which is still whole; it
  // left the scene with the callback and the test let go of it, so it is gone (ASan watches).
  listener->release();
}

TEST_F(MessageBoxTest, OpenBoxShowsItsPicturesAndText) {
  Tips* tips = makeTips();
  tips->setText("MMM", true, false);
  tips->show();
  settle();
  widgettest::Frame frame = draw();
  ASSERT_GT(frame.width, 0);
  auto at = [&](int x, int y) { return frame.at(x + 90, y + 60); };  // box space
  EXPECT_TRUE(widgettest::near(at(40, 50), Rgba{0, 255, 0, 255}, 2)) << at(40, 50);
  EXPECT_TRUE(widgettest::near(at(220, 50), Rgba{0, 0, 255, 255}, 2)) << at(220, 50);
  EXPECT_TRUE(widgettest::near(at(130, 50), Rgba{60, 60, 60, 255}, 2)) << at(130, 50);
  EXPECT_TRUE(widgettest::near(at(5, 5), Rgba{60, 60, 60, 255}, 2)) << at(5, 5);
  EXPECT_TRUE(widgettest::near(frame.at(80, 50), Rgba{0, 0, 0, 255}, 2)) << frame.at(80, 50);
  int white = 0;
  for (int y = 130; y < 190; ++y) {
    for (int x = 10; x < 290; ++x) white += widgettest::near(at(x, y), Rgba{255, 255, 255, 255}, 2);
  }
  EXPECT_GT(white, 50);
  tips->removeFromParentAndCleanup(true);
  tips->release();
}

TEST_F(MessageBoxTest, SwallowingLayerLetsTouchableAreasThrough) {
  Counter* under = Counter::create();
  scene->addChild(under);
  SwallowTouchLayer* swallow = SwallowTouchLayer::create(480, 320, engine::Color4B(0, 0, 0, 0));
  ASSERT_NE(swallow, nullptr);
  EXPECT_EQ(swallow->getTouchPriority(), -128);
  swallow->setTouchableArea(engine::Rect(0, 0, 100, 100));
  scene->addChild(swallow);
  const struct {
    float x, y;
    bool visible;
    int reached;
  } cases[] = {{50, 50, true, 1}, {150, 50, true, 0}, {150, 50, false, 1}, {50, 150, true, 0}};
  for (const auto& c : cases) {
    swallow->setVisible(c.visible);
    under->began = 0;
    tap(c.x, c.y);
    EXPECT_EQ(under->began, c.reached) << c.x << "," << c.y << " visible " << c.visible;
  }
}

}  // namespace

// A translated message takes its text from the language texts that start-up installs; without
// them it shows an empty text, with a log line.
TEST_F(MessageBoxTest, TranslatedMessagesTakeTheInstalledLanguageTexts) {
  Tips* tips = makeTips();
  Tips::setTranslator([](const std::string& key) { return "text of " + key; });
  tips->setText("key.ok", false, true);
  tips->show();
  EXPECT_EQ(textOf(tips), "text of key.ok");
  tips->removeFromParentAndCleanup(true);
  tips->release();

  Tips* plain = makeTips();
  Tips::setTranslator(nullptr);
  LogCapture log;
  plain->setText("key.ok", false, true);
  plain->show();
  EXPECT_EQ(textOf(plain), "");
  EXPECT_TRUE(log.contains("no language texts"));
  plain->removeFromParentAndCleanup(true);
  plain->release();
}

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/scene/Scene.h"

namespace {

using engine::AutoreleasePool;
using engine::Director;
using engine::ResolutionPolicy;
using engine::Scene;

struct DirectorTest : ::testing::Test {
  void SetUp() override { Director::getInstance()->purge(); }
  void TearDown() override { Director::getInstance()->purge(); }
  Director* director = Director::getInstance();
  std::vector<std::string> journal;  // outlives the scenes, which die in TearDown at the latest
};

struct Counter : engine::Ref {
  Counter() = default;
  void update(float dt) override {
    ++frames;
    dts.push_back(dt);
    if (onUpdate) onUpdate();
  }
  int frames = 0;
  std::vector<float> dts;
  std::function<void()> onUpdate;
};

struct Dying : engine::Ref {
  explicit Dying(int* deaths) : deaths(deaths) {}
  ~Dying() override { ++*deaths; }
  int* deaths;
};

// A scene that records its life.
struct LoggingScene : Scene {
  static LoggingScene* make(const char* name, std::vector<std::string>* journal) {
    auto* scene = new LoggingScene();
    scene->init();
    scene->name = name;
    scene->journal = journal;
    scene->autorelease();
    return scene;
  }
  ~LoggingScene() override { journal->push_back(name + " dies"); }
  void onEnter() override {
    Scene::onEnter();
    journal->push_back(name + " enters");
  }
  void onExit() override {
    Scene::onExit();
    journal->push_back(name + " exits");
  }
  void tick(float) {
    journal->push_back(name + " ticks");
    if (onTick) onTick();
  }
  std::string name;
  std::vector<std::string>* journal = nullptr;
  std::function<void()> onTick;
};

TEST_F(DirectorTest, FrameRunsSchedulerThenDrainsThePool) {
  Counter counter;
  director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
  int deaths = 0;
  // Objects autoreleased during a frame (and before it) die at its end.
  counter.onUpdate = [&] { (new Dying(&deaths))->autorelease(); };
  (new Dying(&deaths))->autorelease();
  EXPECT_TRUE(director->tick(0.02f));
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(AutoreleasePool::getInstance()->size(), 0u);
  EXPECT_TRUE(director->tick(0.03f));
  EXPECT_EQ(deaths, 3);
  EXPECT_EQ(counter.dts, (std::vector<float>{0.02f, 0.03f}));
  EXPECT_EQ(director->getTotalFrames(), 2u);
  EXPECT_NEAR(director->getTotalTime(), 0.05, 1e-6);
  director->getScheduler()->unscheduleAllForTarget(&counter);
}

// The frame observer hears of every drawn frame, whether the host's loop or a script's tick ran
// it, with the frame's number; it may remove itself (or end the director) while it runs.
TEST_F(DirectorTest, FrameDrawnObserverSeesEveryDrawnFrame) {
  director->runWithScene(Scene::create());
  director->tick(1 / 60.0f);
  if (!director->wasLastFrameDrawn()) GTEST_SKIP() << "no OpenGL ES context: frames are not drawn";
  std::vector<unsigned long> seen;
  director->setFrameDrawnObserver([&](unsigned long frame) { seen.push_back(frame); });
  director->tick(1 / 60.0f);
  director->mainLoop();
  director->runLoop(2);
  EXPECT_EQ(seen, (std::vector<unsigned long>{2, 3, 4, 5}));

  // An observer that removes itself (and what it captured) on its first call, and one that ends
  // the director: the frame still finishes, no later frame runs.
  struct Capture {
    std::vector<unsigned long>* seen;
    std::string padding = std::string(64, 'x');
  };
  seen.clear();
  Capture capture{&seen};
  director->setFrameDrawnObserver([this, capture](unsigned long frame) {
    director->setFrameDrawnObserver(nullptr);
    capture.seen->push_back(frame);
    EXPECT_EQ(capture.padding.size(), 64u);
  });
  director->tick(1 / 60.0f);
  director->tick(1 / 60.0f);
  EXPECT_EQ(seen, (std::vector<unsigned long>{6}));
  director->setFrameDrawnObserver([this](unsigned long) { director->end(); });
  EXPECT_TRUE(director->tick(1 / 60.0f));
  EXPECT_FALSE(director->tick(1 / 60.0f));
  EXPECT_EQ(director->getTotalFrames(), 8u);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
  Counter counter;
  director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
  director->stopAnimation();
  EXPECT_FALSE(director->isAnimationRunning());
  int deaths = 0;
  (new Dying(&deaths))->autorelease();
  EXPECT_FALSE(director->tick(1.0f / 60));
  EXPECT_TRUE(director->mainLoop());  // the loop goes on, without frames
  EXPECT_EQ(director->runLoop(10), 0u);
  EXPECT_EQ(counter.frames, 0);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(director->getTotalFrames(), 0u);

  director->startAnimation();
  EXPECT_TRUE(director->tick(1.0f / 60));
  EXPECT_EQ(counter.frames, 1);
  EXPECT_EQ(deaths, 1);
  director->getScheduler()->unscheduleAllForTarget(&counter);
}

TEST_F(DirectorTest, VirtualClockSteps) {
  Counter counter;
  director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
  EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(director->runLoop(5), 5u);
  director->setAnimationInterval(0.1);
  director->setAnimationInterval(0);  // refused
  EXPECT_EQ(director->runLoop(0, 1.0), 10u);
  ASSERT_EQ(counter.dts.size(), 15u);
  EXPECT_FLOAT_EQ(counter.dts[0], 1.0f / 60);
  EXPECT_FLOAT_EQ(counter.dts[14], 0.1f);
  EXPECT_EQ(director->getTotalFrames(), 15u);
  director->getScheduler()->unscheduleAllForTarget(&counter);
}

TEST_F(DirectorTest, RealtimePacesByTheWallClock) {
  Counter counter;
  director->getScheduler()->scheduleUpdateForTarget(&counter, 0, false);
  director->setRealtime(true);
  director->setAnimationInterval(0.02);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(director->runLoop(6), 6u);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Six frames wait for five intervals at least; the frame times add up to the time waited.
  EXPECT_GE(wall, 0.1 - 1e-3);
  EXPECT_GE(director->getTotalTime(), 0.1 - 1e-3);
  EXPECT_LE(director->getTotalTime(), wall + 0.02 + 1e-3);
  director->getScheduler()->unscheduleAllForTarget(&counter);
}

TEST_F(DirectorTest, RunningSceneEntersAndReplacementWaitsForTheNextFrame) {
  LoggingScene* first = LoggingScene::make("first", &journal);
  director->runWithScene(first);
  EXPECT_EQ(director->getRunningScene(), first);
  EXPECT_TRUE(first->isRunning());
  first->schedule(schedule_selector(LoggingScene::tick));
  director->tick(0.01f);

  LoggingScene* second = LoggingScene::make("second", &journal);
  second->schedule(schedule_selector(LoggingScene::tick));
  // Replaced from inside the old scene's own callback: it finishes its frame first.
  first->onTick = [&] { director->replaceScene(second); };
  director->tick(0.01f);
  EXPECT_EQ(director->getRunningScene(), first);
  director->tick(0.01f);
  EXPECT_EQ(director->getRunningScene(), second);
  EXPECT_EQ(journal, (std::vector<std::string>{"first enters", "first ticks", "first ticks",
                                                "first exits", "first dies", "second enters",
                                                "second ticks"}));
}

TEST_F(DirectorTest, EndFromInsideAFrameFinishesTheFrame) {
  LoggingScene* scene = LoggingScene::make("scene", &journal);
  director->runWithScene(scene);
  scene->schedule(schedule_selector(LoggingScene::tick), 0.05f);
  scene->onTick = [&] {
    director->end();
    journal.push_back("after end");
  };
  EXPECT_EQ(director->runLoop(100), 3u);
  EXPECT_TRUE(director->isEnded());
  EXPECT_EQ(director->getRunningScene(), nullptr);
  EXPECT_FALSE(director->tick(0.1f));
  EXPECT_FALSE(director->mainLoop());
  EXPECT_EQ(journal, (std::vector<std::string>{"scene enters", "scene ticks", "after end",
                                                "scene exits", "scene dies"}));
}

struct ShowAllCase {
  float frameWidth, frameHeight;
  float scale;
  float viewportX, viewportY, viewportWidth, viewportHeight;
};

TEST_F(DirectorTest, ShowAllFitsTheDesignIntoTheFrame) {
  const std::vector<ShowAllCase> cases = {
      {960, 640, 1.0f, 0, 0, 960, 640},
      {1920, 1280, 2.0f, 0, 0, 1920, 1280},
      {1920, 1080, 1.6875f, 150, 0, 1620, 1080},     // wider: borders left and right
      {1024, 768, 1024.0f / 960, 0, 42.6667f, 1024, 682.6667f},  // taller: top and bottom
      {480, 800, 0.5f, 0, 240, 480, 320},
  };
  director->setProjection(engine::Projection::k2D);
  director->setOpenGLView(engine::RenderView::getInstance());
  director->setDesignResolutionSize(960, 640, ResolutionPolicy::SHOW_ALL);
  for (const ShowAllCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frameWidth << "x" << c.frameHeight);
    director->setFrameSize(c.frameWidth, c.frameHeight);
    engine::RenderView* view = director->getOpenGLView();
    EXPECT_NEAR(view->getScaleX(), c.scale, 1e-4);
    EXPECT_NEAR(view->getScaleY(), c.scale, 1e-4);
    EXPECT_NEAR(view->getViewportOrigin().x, c.viewportX, 1e-3);
    EXPECT_NEAR(view->getViewportOrigin().y, c.viewportY, 1e-3);
    EXPECT_NEAR(view->getViewportSize().width, c.viewportWidth, 1e-3);
    EXPECT_NEAR(view->getViewportSize().height, c.viewportHeight, 1e-3);
    // The whole design area is visible, whatever the frame.
    EXPECT_FLOAT_EQ(director->getVisibleSize().width, 960);
    EXPECT_FLOAT_EQ(director->getVisibleSize().height, 640);
    EXPECT_FLOAT_EQ(director->getVisibleOrigin().x, 0);
    EXPECT_FLOAT_EQ(director->getVisibleOrigin().y, 0);
    EXPECT_FLOAT_EQ(director->getWinSize().width, 960);
    EXPECT_FLOAT_EQ(director->getWinSize().height, 640);
  }
  director->setFrameSize(0, 100);  // refused
  EXPECT_FLOAT_EQ(director->getOpenGLView()->getFrameSize().width, 480);
}

TEST_F(DirectorTest, ContentScaleFactor) {
  EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 1.0f);
  director->setContentScaleFactor(640.0f / 640.0f);
  director->setContentScaleFactor(2.0f);
  director->setContentScaleFactor(-1.0f);  // refused
  EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 2.0f);
  EXPECT_FLOAT_EQ(director->getWinSizeInPixels().width, 1920);
  EXPECT_FLOAT_EQ(director->getWinSize().width, 960);
}

struct TestApp : engine::Application {
  bool applicationDidFinishLaunching() override { return true; }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}
};

TEST(Application, InstanceIsTheOneConstructed) {
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
  {
    TestApp app;
    EXPECT_EQ(engine::Application::getInstance(), &app);
    EXPECT_TRUE(engine::Application::getInstance()->applicationDidFinishLaunching());
  }
  EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace

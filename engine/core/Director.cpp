#include "engine/core/Director.h"

#include <thread>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/MatrixStack.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"

namespace engine {

Director* Director::getInstance() {
  static Director* director = new Director();
  return director;
}

Director::Director()
    : m_scheduler(new Scheduler()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(new TouchDispatcher()),
      m_view(RenderView::getInstance()) {
  m_scheduler->scheduleUpdateForTarget(m_actionManager, kPrioritySystem, false);
}

Director::~Director() {
  m_scheduler->unscheduleAll();
  m_actionManager->release();
}

bool Director::tick(float dt) {
  if (m_ended || !m_animating || m_inFrame) return false;
  if (!(dt >= 0)) dt = 0;
  m_inFrame = true;
  if (m_nextScene) setNextScene();
  m_deltaTime = dt;
  ++m_totalFrames;
  m_totalTime += dt;
  m_scheduler->update(dt);
  drawScene();
  if (m_lastFrameDrawn && m_frameDrawnObserver) {
    // a copy: the observer may replace or remove itself while it runs
    const FrameDrawnObserver observer = m_frameDrawnObserver;
    observer(m_totalFrames);
  }
  m_inFrame = false;
  if (m_teardownPending) releaseScenes();
  AutoreleasePool::getInstance()->clear();
  return true;
}

bool Director::mainLoop() {
  if (m_ended) return false;
  if (!m_animating) {
    // No frame; a paced loop still waits one interval instead of spinning.
    if (m_realtime) std::this_thread::sleep_for(std::chrono::duration<double>(m_animationInterval));
    return true;
  }
  double dt = m_animationInterval;
  if (m_realtime) {
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(m_animationInterval));
    auto now = Clock::now();
    if (!m_clockValid) {
      m_clockValid = true;
      m_nextFrame = now;
    } else {
      if (now < m_nextFrame) {
        std::this_thread::sleep_until(m_nextFrame);
        now = Clock::now();
      }
      dt = std::chrono::duration<double>(now - m_lastFrame).count();
    }
    m_lastFrame = now;
    m_nextFrame += step;
    if (m_nextFrame < now) m_nextFrame = now + step;  // late: no burst of frames
  }
  tick(static_cast<float>(dt));
  return !m_ended;
}

unsigned long Director::runLoop(unsigned long maxFrames, double maxSeconds) {
  const unsigned long startFrames = m_totalFrames;
  const double startTime = m_totalTime;
  while (!m_ended && m_animating) {
    const unsigned long ran = m_totalFrames - startFrames;
    if (maxFrames > 0 && ran >= maxFrames) break;
    if (maxSeconds > 0 && m_totalTime - startTime + 1e-9 >= maxSeconds) break;
    mainLoop();
  }
  return m_totalFrames - startFrames;
}

void Director::setAnimationInterval(double seconds) {
  if (!(seconds > 0)) {
    log("Director: invalid animation interval %g", seconds);
    return;
  }
  m_animationInterval = seconds;
  m_clockValid = false;
}

void Director::setRealtime(bool realtime) {
  m_realtime = realtime;
  m_clockValid = false;
}

void Director::startAnimation() {
  m_animating = true;
  m_clockValid = false;  // the pause does not count as frame time
}

void Director::stopAnimation() { m_animating = false; }

void Director::runWithScene(Scene* scene) {
  ENGINE_ASSERT(scene != nullptr, "This command can only be used to start the Director. There is already a scene present.");
  if (!scene) return;
  if (m_runningScene) {
    ENGINE_ASSERT(false, "runWithScene: a scene is already running; replacing it");
    replaceScene(scene);
    return;
  }
  scene->retain();
  m_runningScene = scene;
  scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
  ENGINE_ASSERT(scene != nullptr, "the scene should not be null");
  if (!scene) return;
  if (!m_runningScene && !m_nextScene) {
    runWithScene(scene);
    return;
  }
  scene->retain();
  if (m_nextScene) m_nextScene->release();
  m_nextScene = scene;
}

void Director::setNextScene() {
  Scene* next = m_nextScene;
  m_nextScene = nullptr;
  Scene* old = m_runningScene;
  m_runningScene = next;
  if (old) {
    old->onExit();
    old->cleanup();
    old->release();
  }
  if (next && next == m_runningScene) next->onEnter();
}

void Director::loadScreenMatrices() {
  const Size win = getWinSize();
  MatrixStack* stack = MatrixStack::getInstance();
  stack->reset();
  stack->loadProjection(Mat4::orthographic(0, win.width, 0, win.height, -1024, 1024));
}

void Director::drawScene() {
  m_lastFrameDrawn = false;
  if (m_ended || !GLContext::getInstance()->ensure()) return;
  Renderer* renderer = Renderer::getInstance();
  renderer->flush();  // quads drawn into render textures between frames
  if (!m_view->beginFrame()) return;
  renderer->resetDrawCalls();
  loadScreenMatrices();
  if (m_runningScene) {
    Scene* scene = m_runningScene;
    scene->retain();
    scene->visit();
    scene->release();
  }
  renderer->flush();
  m_drawCalls = renderer->getDrawCalls();
  m_lastFrameDrawn = true;
}

void Director::releaseScenes() {
  m_teardownPending = false;
  if (m_nextScene) {
    m_nextScene->release();
    m_nextScene = nullptr;
  }
  if (Scene* scene = m_runningScene) {
    m_runningScene = nullptr;
    scene->onExit();
    scene->cleanup();
    scene->release();
  }
}

void Director::setOpenGLView(RenderView* view) {
  ENGINE_ASSERT(view != nullptr, "the view should not be null");
  if (view) m_view = view;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
  m_view->setDesignResolutionSize(width, height, policy);
}

void Director::setFrameSize(float width, float height) { m_view->setFrameSize(width, height); }

Size Director::getWinSize() const { return m_view->getDesignResolutionSize(); }

Size Director::getWinSizeInPixels() const {
  const Size win = getWinSize();
  return Size{win.width * m_contentScaleFactor, win.height * m_contentScaleFactor};
}

Point Director::getVisibleOrigin() const { return m_view->getVisibleOrigin(); }

Size Director::getVisibleSize() const { return m_view->getVisibleSize(); }

void Director::setContentScaleFactor(float scale) {
  if (!(scale > 0)) {
    log("Director: invalid content scale factor %g", scale);
    return;
  }
  m_contentScaleFactor = scale;
}

void Director::end() {
  if (m_ended) return;
  m_ended = true;
  if (m_inFrame) {
    m_teardownPending = true;
  } else {
    releaseScenes();
  }
}

void Director::purge() {
  ENGINE_ASSERT(!m_inFrame, "Director::purge must not be called from inside a frame");
  releaseScenes();
  m_scheduler->unscheduleAll();
  m_actionManager->removeAllActions();
  m_scheduler->scheduleUpdateForTarget(m_actionManager, kPrioritySystem, false);
  m_touchDispatcher->removeAllDelegates();
  AutoreleasePool::getInstance()->clear();
  m_view = RenderView::getInstance();
  m_view->reset();
  m_projection = Projection::k2D;
  m_animationInterval = 1.0 / 60.0;
  m_contentScaleFactor = 1.0f;
  m_realtime = false;
  m_animating = true;
  m_ended = false;
  m_teardownPending = false;
  m_totalFrames = 0;
  m_totalTime = 0;
  m_deltaTime = 0;
  m_drawCalls = 0;
  m_lastFrameDrawn = false;
  m_frameDrawnObserver = nullptr;
  m_clockValid = false;
  Renderer::getInstance()->flush();
  MatrixStack::getInstance()->reset();
}

}  // namespace engine

#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "engine/base/Point.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/core/RenderView.h"
#include "engine/core/Scheduler.h"

namespace engine {

class ActionManager;
class Scene;
class TouchDispatcher;

enum class Projection {
  k2D,
};

// The frame loop of the main thread, driven by the host.
//
// One frame (tick(dt)): a scene given to replaceScene takes over, the scheduler runs with dt,
// the frame is drawn (the screen cleared, the running scene visited, the batched quads drawn,
// the draw calls counted), then the autorelease pool is drained. Without a GL context frames
// run undrawn. While the animation is stopped no frame runs.
// The host calls mainLoop() once per frame (or runLoop): it ticks with the fixed step of the
// virtual clock (the animation interval, default 1/60 s), or, in real-time mode, waits for the
// wall clock and ticks with the time that really passed.
class Director : public Ref {
 public:
  static Director* getInstance();

  Scheduler* getScheduler() const { return m_scheduler.get(); }
  // Runs every node's actions: an update entry of the scheduler, before all others.
  ActionManager* getActionManager() const { return m_actionManager; }
  // Receives the touches of the view (RenderView::handleTouches*).
  TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }

  // Frames.
  // One frame of dt seconds; false (and nothing happens) while the animation is stopped or after
  // end().
  bool tick(float dt);
  // One frame by the clock; false once the director has ended. While the animation is stopped
  // it runs no frame (in real-time mode it waits one interval) and returns true.
  bool mainLoop();
  // Frames until end(), until the animation stops (nothing in the loop could start it again),
  // or until maxFrames frames or maxSeconds seconds of frame time have run (0 = no limit).
  // Returns the number of frames run.
  unsigned long runLoop(unsigned long maxFrames = 0, double maxSeconds = 0);

  // Seconds per frame, positive.
  void setAnimationInterval(double seconds);
  double getAnimationInterval() const { return m_animationInterval; }
  // Wall-clock pacing instead of the virtual clock.
  void setRealtime(bool realtime);
  bool isRealtime() const { return m_realtime; }

  void startAnimation();
  void stopAnimation();
  bool isAnimationRunning() const { return m_animating; }

  unsigned long getTotalFrames() const { return m_totalFrames; }
  // Sum of the dt of every frame run.
  double getTotalTime() const { return m_totalTime; }
  // dt of the last frame.
  float getDeltaTime() const { return m_deltaTime; }
  // Draw calls of the last drawn frame.
  unsigned int getDrawCalls() const { return m_drawCalls; }
  // Whether the last frame was drawn (a GL context exists).
  bool wasLastFrameDrawn() const { return m_lastFrameDrawn; }
  // Called after every drawn frame, whoever runs it (mainLoop, runLoop or a script's tick), with
  // the frame's number, while the frame is still in the back buffer (a capture reads it there).
  // An empty function removes the observer.
  using FrameDrawnObserver = std::function<void(unsigned long frame)>;
  void setFrameDrawnObserver(FrameDrawnObserver observer) { m_frameDrawnObserver = std::move(observer); }

  // Scenes. runWithScene makes the first scene run at once (it enters); replaceScene takes
  // effect at the start of the next frame: the old scene exits and is cleaned up, the new one
  // enters. The director retains the running scene.
  void runWithScene(Scene* scene);
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return m_runningScene; }

  // View and resolution.
  void setOpenGLView(RenderView* view);
  RenderView* getOpenGLView() const { return m_view; }
  void setProjection(Projection projection) { m_projection = projection; }
  // Loads the screen's projection (design area, 2D) and an identity model-view into the matrix
  // stack: what a frame starts with, and what a render texture drawn outside a frame uses.
  void loadScreenMatrices();
  Projection getProjection() const { return m_projection; }
  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  void setFrameSize(float width, float height);
  // The design size (what scenes are laid out in).
  Size getWinSize() const;
  Size getWinSizeInPixels() const;
  Point getVisibleOrigin() const;
  Size getVisibleSize() const;
  // Positive.
  void setContentScaleFactor(float scale);
  float getContentScaleFactor() const { return m_contentScaleFactor; }

  // Ends the director: no more frames; the running scene exits and is released (after the
  // current frame when called from inside one). The host then exits.
  void end();
  bool isEnded() const { return m_ended; }

  // Back to the state of a fresh director (tests): scenes released, scheduler and action
  // manager emptied, touch delegates and touches dropped, pool drained, counters zero,
  // animation running, virtual clock at 1/60 s, view reset.
  void purge();

 private:
  Director();
  ~Director() override;
  void setNextScene();
  void releaseScenes();
  void drawScene();

  std::unique_ptr<Scheduler> m_scheduler;
  ActionManager* m_actionManager;
  std::unique_ptr<TouchDispatcher> m_touchDispatcher;
  RenderView* m_view = nullptr;
  Scene* m_runningScene = nullptr;
  Scene* m_nextScene = nullptr;
  Projection m_projection = Projection::k2D;
  double m_animationInterval = 1.0 / 60.0;
  float m_contentScaleFactor = 1.0f;
  bool m_realtime = false;
  bool m_animating = true;
  bool m_ended = false;
  bool m_inFrame = false;
  bool m_teardownPending = false;
  unsigned long m_totalFrames = 0;
  double m_totalTime = 0;
  float m_deltaTime = 0;
  unsigned int m_drawCalls = 0;
  bool m_lastFrameDrawn = false;
  FrameDrawnObserver m_frameDrawnObserver;
  // Wall clock of real-time mode.
  bool m_clockValid = false;
  std::chrono::steady_clock::time_point m_lastFrame;
  std::chrono::steady_clock::time_point m_nextFrame;
};

}  // namespace engine

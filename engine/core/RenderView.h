#pragma once

#include <vector>

#include "engine/base/Point.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"

namespace engine {

class Touch;

// How the design area is fitted into the frame.
enum class ResolutionPolicy {
  // The whole design area is visible, scaled uniformly, letter-boxed where the aspect ratio of
  // the frame differs.
  SHOW_ALL,
};

class Image;

// The screen the director draws into: holds the frame size (pixels) and the design resolution
// with its policy, and computes the fitting. The screen itself is a GL frame buffer of the frame
// size (RGBA, 8 bits a channel, with an 8-bit stencil), made when the first frame is drawn.
// Touches of the platform come in here and go to the director's touch dispatcher.
class RenderView : public Ref {
 public:
  // The shared view (lives for the process).
  static RenderView* getInstance();

  RenderView();

  // Both sides must be positive; otherwise the call is refused with a log line.
  void setFrameSize(float width, float height);
  const Size& getFrameSize() const { return m_frameSize; }

  void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
  const Size& getDesignResolutionSize() const { return m_designSize; }
  ResolutionPolicy getResolutionPolicy() const { return m_policy; }

  // In design units: with show-all the whole design area, from (0, 0).
  Size getVisibleSize() const;
  Point getVisibleOrigin() const;

  // Frame pixels per design unit.
  float getScaleX() const { return m_scaleX; }
  float getScaleY() const { return m_scaleY; }
  // Where the design area lies in the frame (pixels, from the lower left corner).
  Point getViewportOrigin() const { return m_viewportOrigin; }
  Size getViewportSize() const { return m_viewportSize; }

  // Frame and design 960 x 640, show-all; touches in progress are forgotten (no cancel).
  void reset();

  // Drawing (GL context needed; false without one). Binds the screen frame buffer (made or
  // resized to the frame size first), sets the viewport to the design area and clears colour
  // (opaque black) and stencil.
  bool beginFrame();
  // Binds the screen frame buffer and the design-area viewport again (after drawing elsewhere).
  bool bindScreen();
  // The screen's pixels as a picture (RGB, rows from the top). False without a drawn screen.
  bool readPixels(Image* out, bool withAlpha = false);

  // The design point (from the lower left corner) of a frame pixel (from the upper left).
  Point convertToDesign(float frameX, float frameY) const;

  // Touches of the platform: num fingers, each with its id and frame pixel (from the upper
  // left corner). A finger lands with Begin and keeps its id until End or Cancel; at most
  // kMaxTouches are down at once. Begin for an id already down, and Move, End or Cancel for one
  // that is not, are logged and skipped; a null array or num <= 0 does nothing.
  static constexpr int kMaxTouches = 10;
  void handleTouchesBegin(int num, const int ids[], const float xs[], const float ys[]);
  void handleTouchesMove(int num, const int ids[], const float xs[], const float ys[]);
  void handleTouchesEnd(int num, const int ids[], const float xs[], const float ys[]);
  void handleTouchesCancel(int num, const int ids[], const float xs[], const float ys[]);
  // Fingers down now.
  unsigned int getTouchCount() const { return static_cast<unsigned int>(m_touches.size()); }

 private:
  enum class TouchPhase { Moved, Ended, Cancelled };
  void updateFitting();
  bool makeFramebuffer();

  unsigned int m_framebuffer = 0;
  unsigned int m_colorBuffer = 0;
  unsigned int m_stencilBuffer = 0;
  int m_bufferWidth = 0;
  int m_bufferHeight = 0;

  // The touches of the arrays that are down, updated to the new pixels; ended ones are taken
  // out of the view's list (the caller releases them).
  std::vector<Touch*> collectTouches(TouchPhase phase, int num, const int ids[], const float xs[],
                                     const float ys[]);
  void finishTouches(TouchPhase phase, int num, const int ids[], const float xs[],
                     const float ys[]);
  void forgetTouches();
  Touch* findTouch(int id) const;

  Size m_frameSize{960, 640};
  Size m_designSize{960, 640};
  ResolutionPolicy m_policy = ResolutionPolicy::SHOW_ALL;
  float m_scaleX = 1.0f;
  float m_scaleY = 1.0f;
  Point m_viewportOrigin{0, 0};
  Size m_viewportSize{960, 640};
  std::vector<Touch*> m_touches;  // retained, in landing order
};

}  // namespace engine

#pragma once

#include <vector>

#include "engine/base/Rect.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollViewDelegate;

// A layer that shows a part of a larger container node through a window of the view size and
// lets one finger drag the container along the allowed directions. When the finger is lifted
// after a drag the container keeps moving and slows down (each frame 0.95 of the last step);
// with bouncing on it may go a fifth of the view past its ends while dragged and sliding, and
// slides back inside afterwards. Children added to the view go into the container.
//
// Offsets: the content offset is the container's position; with the container's lower-left
// corner at the view's, the offset is (0, 0), the largest allowed. The smallest (the minimum
// container offset) is view size - container size (scaled): the container's upper-right
// corner at the view's.
//
// Touches: the view takes a touch that lands inside its window (visible, not while another
// finger drags it), not swallowing, at its layer priority (0 unless set). The touch-moved mark
// says that the finger moved since it landed; widgets inside the view read it to tell a tap
// from a drag, and may set it.
class ScrollView : public Layer {
 public:
  enum class Direction { None = -1, Horizontal = 0, Vertical = 1, Both = 2 };

  static ScrollView* create();
  static ScrollView* create(const Size& viewSize, Node* container = nullptr);
  ~ScrollView() override;

  bool init() override;
  // A null container makes an empty layer the container.
  virtual bool initWithViewSize(const Size& viewSize, Node* container);

  void setContainer(Node* container);
  Node* getContainer() const { return m_container; }
  void setViewSize(const Size& size);
  const Size& getViewSize() const { return m_viewSize; }
  // The container's size (scroll extent).
  void setContentSize(const Size& size) override;
  const Size& getContentSize() const;
  void setDirection(Direction direction) { m_direction = direction; }
  Direction getDirection() const { return m_direction; }
  void setBounceable(bool bounceable) { m_bounceable = bounceable; }
  bool isBounceable() const { return m_bounceable; }
  void setClippingToBounds(bool clipping) { m_clippingToBounds = clipping; }
  bool isClippingToBounds() const { return m_clippingToBounds; }

  // Without bouncing the offset is kept between the minimum and maximum offsets. Animated: the
  // container moves there in 0.15 s.
  void setContentOffset(const Point& offset, bool animated = false);
  void setContentOffsetInDuration(const Point& offset, float seconds);
  Point getContentOffset() const;
  Point minContainerOffset() const;
  Point maxContainerOffset() const;

  bool isDragging() const { return m_dragging; }
  bool isTouchMoved() const { return m_touchMoved; }
  void setTouchMoved(bool moved) { m_touchMoved = moved; }

  // The delegate is not owned (see ScrollViewDelegate).
  virtual void setDelegate(ScrollViewDelegate* delegate);
  ScrollViewDelegate* getDelegate() const { return m_delegate; }

  // The window in world coordinates.
  Rect getViewRect() const;

  void addChild(Node* child) override { addChild(child, child->getZOrder(), child->getTag()); }
  void addChild(Node* child, int zOrder) override { addChild(child, zOrder, child->getTag()); }
  void addChild(Node* child, int zOrder, int tag) override;
  void onExit() override;
  void cleanup() override;
  void visit() override;

  bool touchBegan(Touch* touch, Event* event) override;
  void touchMoved(Touch* touch, Event* event) override;
  void touchEnded(Touch* touch, Event* event) override;
  void touchCancelled(Touch* touch, Event* event) override;

  // A registration that ends (touch switched off, or made again for a new setting) takes the
  // view's touches with it: the view forgets them as a cancel would.
  void setTouchEnabled(bool enabled) override;
  void setTouchPriority(int priority) override;
  void setSwallowsTouches(bool swallows) override;

 protected:
  void forgetTouches();
  // After every change of the offset, before the delegate hears of it.
  virtual void onScrolled() {}
  void notifyScrolled();
  // Moves the container back between the offsets (animated or not).
  void relocateContainer(bool animated);
  void deaccelerateScrolling(float dt);
  void performedAnimatedScroll(float dt);
  void stoppedAnimatedScroll();
  bool ownsTouch(const Touch* touch) const;

  Node* m_container = nullptr;  // held; a child unless a script took it out
  Size m_viewSize;
  Direction m_direction = Direction::Both;
  bool m_bounceable = true;
  bool m_clippingToBounds = true;
  bool m_dragging = false;
  bool m_touchMoved = false;
  Point m_touchPoint;
  Point m_scrollDistance;
  std::vector<Touch*> m_touches;  // held by the dispatcher while claimed
  ScrollViewDelegate* m_delegate = nullptr;
  int m_slideFrames = 0;

 private:
  friend class ScrollViewDelegate;
};

}  // namespace engine

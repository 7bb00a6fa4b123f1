#pragma once

namespace engine {

class Event;
class Touch;

// A receiver of single touches (see TouchDispatcher). touchBegan claims the touch by returning
// true; the claimer then gets its moves and its end or cancel.
class TouchDelegate {
 public:
  virtual ~TouchDelegate() = default;
  virtual bool touchBegan(Touch* touch, Event* event) = 0;
  virtual void touchMoved(Touch* touch, Event* event) = 0;
  virtual void touchEnded(Touch* touch, Event* event) = 0;
  virtual void touchCancelled(Touch* touch, Event* event) = 0;
};

}  // namespace engine

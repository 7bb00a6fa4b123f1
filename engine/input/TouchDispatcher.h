#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Event;
class Ref;
class Touch;
class TouchDelegate;

// Hands touches to targeted delegates. Main thread only.
//
// Order: lower priority first; among equal priorities the later registration first.
// Began: each delegate in order is offered the touch until one that swallows claims it; every
// delegate that claims it (returns true) keeps it. Moved, ended, cancelled: go to the delegates
// that claimed the touch, in order, and stop after a claimer that swallows. A claimed touch
// stays with its claimer wherever it goes; its end or cancel releases the claim.
//
// Changes made during a dispatch (adding, removing, new priorities) take effect when the
// dispatch ends, except that a removed delegate is not called again from the moment it is
// removed (a delegate added during a dispatch gets later touches only).
//
// Delegates are not retained: a delegate removes itself before it is destroyed (engine::Layer
// does so on exit and in its destructor). While a delegate that is an engine object runs one of
// its handlers it is retained, so a handler may remove and release its own delegate (or node);
// the dispatcher does not call it again.
class TouchDispatcher {
 public:
  TouchDispatcher();
  ~TouchDispatcher();

  // A delegate registered already keeps its registration (logged).
  void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
  void removeDelegate(TouchDelegate* delegate);
  void removeAllDelegates();
  // The delegate's place among its new equals follows its registration.
  void setPriority(int priority, TouchDelegate* delegate);
  bool hasDelegate(const TouchDelegate* delegate) const;
  // Registered delegates (after the changes waiting for the end of a dispatch).
  unsigned int delegateCount() const;

  // Entries of the view (RenderView::handleTouches*); several touches go one after the other.
  void touchesBegan(const std::vector<Touch*>& touches, Event* event);
  void touchesMoved(const std::vector<Touch*>& touches, Event* event);
  void touchesEnded(const std::vector<Touch*>& touches, Event* event);
  void touchesCancelled(const std::vector<Touch*>& touches, Event* event);

 private:
  enum class Phase { Began, Moved, Ended, Cancelled };
  struct Handler {
    TouchDelegate* delegate;
    Ref* object;  // the delegate as an engine object, or null
    int priority;
    bool swallows;
    uint64_t order;  // registration order
    bool removed;
    std::vector<Touch*> claimed;  // retained until the touch ends or the handler goes
  };
  struct Change {
    enum Kind { Add, Remove, RemoveAll, Priority } kind;
    TouchDelegate* delegate;
    int priority;
    bool swallows;
  };

  void dispatch(Phase phase, const std::vector<Touch*>& touches, Event* event);
  void dispatchOne(Phase phase, Touch* touch, Event* event);
  void applyChange(const Change& change);
  void applyPending();
  Handler* find(const TouchDelegate* delegate) const;
  void sortHandlers();
  void markRemoved(Handler& handler);

  std::vector<std::unique_ptr<Handler>> m_handlers;
  std::vector<Change> m_pending;
  uint64_t m_nextOrder = 1;
  int m_dispatching = 0;
};

}  // namespace engine

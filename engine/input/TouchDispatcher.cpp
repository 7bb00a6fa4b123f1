#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/log/Log.h"

namespace engine {

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
  for (auto& handler : m_handlers) {
    for (Touch* touch : handler->claimed) touch->release();
  }
}

TouchDispatcher::Handler* TouchDispatcher::find(const TouchDelegate* delegate) const {
  for (const auto& handler : m_handlers) {
    if (handler->delegate == delegate && !handler->removed) return handler.get();
  }
  return nullptr;
}

void TouchDispatcher::sortHandlers() {
  std::sort(m_handlers.begin(), m_handlers.end(),
            [](const std::unique_ptr<Handler>& a, const std::unique_ptr<Handler>& b) {
              if (a->priority != b->priority) return a->priority < b->priority;
              return a->order > b->order;  // the later registration first
            });
}

void TouchDispatcher::markRemoved(Handler& handler) {
  handler.removed = true;
  for (Touch* touch : handler.claimed) touch->release();
  handler.claimed.clear();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
  ENGINE_ASSERT(delegate != nullptr, "addTargetedDelegate: delegate must not be null");
  if (!delegate) return;
  Change change{Change::Add, delegate, priority, swallowsTouches};
  if (m_dispatching > 0) {
    m_pending.push_back(change);
  } else {
    applyChange(change);
  }
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
  if (!delegate) return;
  if (m_dispatching > 0) {
    if (Handler* handler = find(delegate)) markRemoved(*handler);
    m_pending.push_back(Change{Change::Remove, delegate, 0, false});
  } else {
    applyChange(Change{Change::Remove, delegate, 0, false});
  }
}

void TouchDispatcher::removeAllDelegates() {
  if (m_dispatching > 0) {
    for (auto& handler : m_handlers) {
      if (!handler->removed) markRemoved(*handler);
    }
    m_pending.push_back(Change{Change::RemoveAll, nullptr, 0, false});
  } else {
    applyChange(Change{Change::RemoveAll, nullptr, 0, false});
  }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
  if (!delegate) return;
  Change change{Change::Priority, delegate, priority, false};
  if (m_dispatching > 0) {
    m_pending.push_back(change);
  } else {
    applyChange(change);
  }
}

void TouchDispatcher::applyChange(const Change& change) {
  switch (change.kind) {
    case Change::Add: {
      if (find(change.delegate)) {
        log("TouchDispatcher: delegate already registered");
        return;
      }
      m_handlers.push_back(std::unique_ptr<Handler>(
          new Handler{change.delegate, dynamic_cast<Ref*>(change.delegate), change.priority,
                      change.swallows, m_nextOrder++, false, {}}));
      sortHandlers();
      return;
    }
    case Change::Remove:
      for (auto it = m_handlers.begin(); it != m_handlers.end();) {
        if ((*it)->delegate == change.delegate) {
          markRemoved(**it);
          it = m_handlers.erase(it);
        } else {
          ++it;
        }
      }
      return;
    case Change::RemoveAll:
      for (auto& handler : m_handlers) markRemoved(*handler);
      m_handlers.clear();
      return;
    case Change::Priority:
      if (Handler* handler = find(change.delegate)) {
        handler->priority = change.priority;
        sortHandlers();
      }
      return;
  }
}

void TouchDispatcher::applyPending() {
  // Applying a change calls no delegate, so no new changes arrive meanwhile.
  std::vector<Change> pending;
  pending.swap(m_pending);
  for (const Change& change : pending) applyChange(change);
}

bool TouchDispatcher::hasDelegate(const TouchDelegate* delegate) const {
  bool registered = find(delegate) != nullptr;
  for (const Change& change : m_pending) {
    if (change.kind == Change::RemoveAll) registered = false;
    if (change.delegate != delegate) continue;
    if (change.kind == Change::Add) registered = true;
    if (change.kind == Change::Remove) registered = false;
  }
  return registered;
}

unsigned int TouchDispatcher::delegateCount() const {
  std::vector<const TouchDelegate*> registered;
  for (const auto& handler : m_handlers) {
    if (!handler->removed) registered.push_back(handler->delegate);
  }
  for (const Change& change : m_pending) {
    auto it = std::find(registered.begin(), registered.end(), change.delegate);
    if (change.kind == Change::RemoveAll) registered.clear();
    if (change.kind == Change::Add && it == registered.end()) registered.push_back(change.delegate);
    if (change.kind == Change::Remove && it != registered.end()) registered.erase(it);
  }
  return static_cast<unsigned int>(registered.size());
}

void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches, Event* event) {
  dispatch(Phase::Began, touches, event);
}

void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches, Event* event) {
  dispatch(Phase::Moved, touches, event);
}

void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches, Event* event) {
  dispatch(Phase::Ended, touches, event);
}

void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches, Event* event) {
  dispatch(Phase::Cancelled, touches, event);
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches, Event* event) {
  ++m_dispatching;
  for (Touch* touch : touches) {
    if (touch) dispatchOne(phase, touch, event);
  }
  if (--m_dispatching == 0) applyPending();
}

void TouchDispatcher::dispatchOne(Phase phase, Touch* touch, Event* event) {
  // No handler is added or erased while dispatching (changes wait), so the list stays put;
  // removed handlers are skipped.
  touch->retain();
  for (size_t i = 0; i < m_handlers.size(); ++i) {
    Handler* handler = m_handlers[i].get();
    if (handler->removed) continue;
    TouchDelegate* delegate = handler->delegate;
    Ref* object = handler->object;
    const bool swallows = handler->swallows;

    if (phase == Phase::Began) {
      ENGINE_SAFE_RETAIN(object);
      const bool claimed = delegate->touchBegan(touch, event);
      if (claimed && !handler->removed) {
        touch->retain();
        handler->claimed.push_back(touch);
      }
      ENGINE_SAFE_RELEASE(object);  // may destroy the delegate: not used again
      if (claimed && swallows) break;
      continue;
    }

    auto it = std::find(handler->claimed.begin(), handler->claimed.end(), touch);
    if (it == handler->claimed.end()) continue;
    const bool finished = phase == Phase::Ended || phase == Phase::Cancelled;
    if (finished) {
      handler->claimed.erase(it);
      touch->release();  // the claim's reference; the dispatch holds its own
    }
    ENGINE_SAFE_RETAIN(object);
    if (phase == Phase::Moved) {
      delegate->touchMoved(touch, event);
    } else if (phase == Phase::Ended) {
      delegate->touchEnded(touch, event);
    } else {
      delegate->touchCancelled(touch, event);
    }
    ENGINE_SAFE_RELEASE(object);
    if (swallows) break;
  }
  touch->release();
}

}  // namespace engine

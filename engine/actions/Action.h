#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Tag of an action that has none.
constexpr int kActionTagInvalid = -1;

// Something a node does over time, run by the action manager (Node::runAction).
//
// Time: step(dt) advances an action by dt seconds of the director's clock. When the action
// finishes during a step it returns the part of dt it did not need, so that a sequence hands
// that time to its next member (0.15 + 0.5 + 0.2 s in sequence end after exactly 0.85 s); an
// action of zero duration finishes in its first step without using any time.
//
// Lifetime: the manager keeps a reference while the action runs and stops it when it is done or
// removed; stop() forgets the target. A step may run call-backs that remove the node or stop
// the action itself: an action never touches its target after it was stopped.
class Action : public Ref {
 public:
  // A fresh copy that has not started.
  virtual Action* clone() const = 0;

  virtual void startWithTarget(Node* target);
  virtual void stop();
  // Seconds not needed when the action finished during this step, else 0.
  virtual double step(double dt) = 0;
  bool isDone() const { return m_done; }

  // The node the action runs on; null before it started and after it stopped.
  Node* getTarget() const { return m_target; }
  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }

 protected:
  Action() = default;

  Node* m_target = nullptr;
  bool m_done = false;
  int m_tag = kActionTagInvalid;
};

}  // namespace engine

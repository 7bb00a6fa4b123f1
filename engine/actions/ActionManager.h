#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

// Runs the actions of every node: an update entry of the director's scheduler, first of all
// entries. Main thread only.
//
// One frame (update(dt)) steps the nodes in the order they got their first action, and the
// actions of a node in the order they were started. An action started during a frame takes its
// first step in the next frame, so it lasts exactly its duration from the frame it was started
// in; an action stopped during a frame (also from inside its own call-back) takes no further
// step. A paused node keeps its actions; they do not advance.
//
// The manager retains the actions, not the nodes: a node's destructor removes its actions. While
// a node's actions step the node is retained, so a call-back may remove (and release) the node:
// when the step returns, the manager touches neither the node nor its actions again.
class ActionManager : public Ref {
 public:
  ActionManager();
  ~ActionManager() override;

  // Starts the action on the target (paused applies when the target has no actions yet;
  // otherwise the action takes the target's state) and returns it. An action that is already
  // running runs as a fresh copy, which is returned. Null for a null action or target.
  Action* addAction(Action* action, Node* target, bool paused);

  void removeAllActions();
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  // The first action of the target with the tag (in start order).
  void removeActionByTag(int tag, Node* target);
  Action* getActionByTag(int tag, Node* target) const;
  unsigned int numberOfRunningActionsInTarget(Node* target) const;

  void pauseTarget(Node* target);
  void resumeTarget(Node* target);
  bool isTargetPaused(Node* target) const;

  void update(float dt) override;

 private:
  struct Running {
    Action* action;  // null once removed (the slot is dropped after the frame)
    uint64_t pass;   // the frame it was started in (0: outside a frame)
  };
  struct Element {
    Node* target;
    std::vector<Running> actions;
    bool paused;
    bool dead;
  };

  Element* find(Node* target) const;
  // Stops and releases the action in the slot.
  void dropSlot(Element& element, size_t index);
  void dropElement(Element* element);
  void purge();

  std::vector<std::unique_ptr<Element>> m_elements;  // first-action order
  std::unordered_map<Node*, Element*> m_index;
  uint64_t m_pass = 0;
  bool m_inUpdate = false;
  bool m_needsPurge = false;
};

}  // namespace engine

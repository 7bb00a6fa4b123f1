/*
 * Keeps one live element per node: m_elements owns them in order, and m_index finds them by node.
 * Adding an action appends a slot, while removing one just empties the slot or marks the element
 * dead, because the request may come from a call-back while update() walks the same vectors.
 * purge() erases what was emptied, at the end of the pass or at once when none is running.
 * Elements are held by pointer, so they stay in place when m_elements grows.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(Node* target) const {
  auto it = m_index.find(target);
  return it == m_index.end() ? nullptr : it->second;
}

Action* ActionManager::addAction(Action* action, Node* target, bool paused) {
  ENGINE_ASSERT(action != nullptr, "addAction: action must not be null");
  ENGINE_ASSERT(target != nullptr, "addAction: target must not be null");
  if (!action || !target) return nullptr;
  // One action runs on one node at a time: a running one (or a member of one) is copied.
  if (action->getTarget()) action = action->clone();

  Element* element = find(target);
  if (!element) {
    auto created = std::unique_ptr<Element>(new Element{target, {}, paused, false});
    element = created.get();
    m_elements.push_back(std::move(created));
    m_index[target] = element;
  }
  action->retain();
  // The slot is stamped with the current pass, and update() skips slots carrying its own number:
  // an action added in pass 7 is first stepped in pass 8. The stamp 0 never matches, as passes
  // count from 1.
  element->actions.push_back(Running{action, m_inUpdate ? m_pass : 0});
  action->startWithTarget(target);
  return action;
}

// Empties the slot before stopping and releasing, so a nested call for the same slot finds null
// and the reference is given back once. The vector keeps its length, which leaves the indices of
// running loops valid.
void ActionManager::dropSlot(Element& element, size_t index) {
  Action* action = element.actions[index].action;
  if (!action) return;
  element.actions[index].action = nullptr;
  m_needsPurge = true;
  action->stop();
  action->release();
}

// The element leaves the index first, so an action added to the node from here on gets a new
// element. Outside a pass the purge destroys the element, and the caller must not use the pointer
// again.
void ActionManager::dropElement(Element* element) {
  element->dead = true;
  m_index.erase(element->target);
  m_needsPurge = true;
  // Slots are emptied one by one: stopping an action runs no call-back, but releasing one may
  // release objects it retains.
  for (size_t i = 0; i < element->actions.size(); ++i) dropSlot(*element, i);
  if (!m_inUpdate) purge();
}

void ActionManager::removeAllActions() {
  // The pointers are collected first, because dropElement() may purge and so shrink m_elements
  // during the loop.
  std::vector<Element*> elements;
  for (auto& element : m_elements) {
    if (!element->dead) elements.push_back(element.get());
  }
  for (Element* element : elements) {
    if (!element->dead) dropElement(element);
  }
  if (!m_inUpdate) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  if (Element* element = find(target)) dropElement(element);
}

// The element is found through the action's own target. An action that has not started, was
// stopped or has no slot of its own is left as it is.
void ActionManager::removeAction(Action* action) {
  if (!action) return;
  Node* target = action->getTarget();
  Element* element = target ? find(target) : nullptr;
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    if (element->actions[i].action == action) {
      dropSlot(*element, i);
      break;
    }
  }
  if (!m_inUpdate) purge();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  Element* element = find(target);
  if (!element) return;
  for (size_t i = 0; i < element->actions.size(); ++i) {
    Action* action = element->actions[i].action;
    if (action && action->getTag() == tag) {
      dropSlot(*element, i);
      break;
    }
  }
  if (!m_inUpdate) purge();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
  Element* element = find(target);
  if (!element) return nullptr;
  for (const Running& running : element->actions) {
    if (running.action && running.action->getTag() == tag) return running.action;
  }
  return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(Node* target) const {
  Element* element = find(target);
  if (!element) return 0;
  unsigned int count = 0;
  for (const Running& running : element->actions) {
    if (running.action) ++count;
  }
  return count;
}

// A node without actions has no element, so its pause is not remembered here; addAction() takes
// that state as an argument.
void ActionManager::pauseTarget(Node* target) {
  if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
  if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
  Element* element = find(target);
  return element && element->paused;
}

void ActionManager::update(float dt) {
  ENGINE_ASSERT(!m_inUpdate, "ActionManager::update must not be called from an action");
  if (m_inUpdate) return;
  m_inUpdate = true;
  const uint64_t pass = ++m_pass;
  // A negative or NaN dt becomes 0, so time does not run backwards; actions are still stepped and
  // those without duration finish.
  const double step = dt > 0 ? dt : 0.0;

  // Elements made during the pass are beyond this count; the vector may grow, so index it.
  const size_t count = m_elements.size();
  for (size_t i = 0; i < count; ++i) {
    Element* element = m_elements[i].get();  // kept until the pass ends, even when dropped
    if (element->dead || element->paused) continue;
    Node* target = element->target;
    target->retain();
    // The size is read again each time round, since a call-back may append actions to this node.
    for (size_t j = 0; j < element->actions.size(); ++j) {
      if (element->dead || element->paused) break;
      // Copied, because an append during the step may move the vector's storage.
      const Running running = element->actions[j];
      if (!running.action || running.pass == pass) continue;
      Action* action = running.action;
      // This extra reference keeps the action alive when its own call-back removes it, so isDone()
      // can still be asked afterwards.
      action->retain();
      action->step(step);
      // The call-backs of the step may have removed this action, others, or the whole node.
      if (!element->dead && j < element->actions.size() && element->actions[j].action == action &&
          action->isDone()) {
        dropSlot(*element, j);
      }
      action->release();
    }
    target->release();  // may destroy the node, whose destructor drops its element
  }

  m_inUpdate = false;
  purge();
}

void ActionManager::purge() {
  if (!m_needsPurge) return;
  m_needsPurge = false;
  for (auto& element : m_elements) {
    auto& actions = element->actions;
    actions.erase(std::remove_if(actions.begin(), actions.end(),
                                 [](const Running& r) { return r.action == nullptr; }),
                  actions.end());
    // An element left without actions is retired as well, and with it the node's place in the
    // order. Elements already dead are passed over: their index entry is gone, and the key may by
    // now belong to a newer element of the same node.
    if (actions.empty() && !element->dead) {
      element->dead = true;
      m_index.erase(element->target);
    }
  }
  m_elements.erase(std::remove_if(m_elements.begin(), m_elements.end(),
                                  [](const std::unique_ptr<Element>& e) { return e->dead; }),
                   m_elements.end());
}

}  // namespace engine

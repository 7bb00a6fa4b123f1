/*
 * Builds the member lists of actions made from other actions: the two filters keep the order of
 * their input, and the copier expects a list already filtered.
 */
#include "engine/actions/CompositeMembers.h"

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

namespace engine {

std::vector<FiniteTimeAction*> membersOf(const std::vector<FiniteTimeAction*>& actions,
                                         const char* kind) {
  std::vector<FiniteTimeAction*> members;
  members.reserve(actions.size());
  for (FiniteTimeAction* action : actions) {
    if (action) {
      members.push_back(action);
    } else {
      log("%s: a null action is left out", kind);
    }
  }
  return members;
}

std::vector<FiniteTimeAction*> membersOf(Array* actions, const char* kind) {
  std::vector<FiniteTimeAction*> members;
  if (!actions) {
    log("%s: no array of actions", kind);
    return members;
  }
  for (unsigned int i = 0; i < actions->count(); ++i) {
    // The cast gives null for a null element as well as for an object of another type, so one
    // branch handles both.
    auto* action = dynamic_cast<FiniteTimeAction*>(actions->objectAtIndex(i));
    if (action) {
      members.push_back(action);
    } else {
      log("%s: element %u is not a finite-time action; left out", kind, i);
    }
  }
  return members;
}

std::vector<FiniteTimeAction*> clonesOf(const std::vector<FiniteTimeAction*>& actions) {
  std::vector<FiniteTimeAction*> copies;
  copies.reserve(actions.size());
  for (FiniteTimeAction* action : actions) {
    // Entries are not checked for null here. The copies are not retained either, so a caller that
    // keeps them must retain them.
    copies.push_back(static_cast<FiniteTimeAction*>(action->clone()));
  }
  return copies;
}

}  // namespace engine

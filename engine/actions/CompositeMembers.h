#pragma once

#include <vector>

namespace engine {

class Array;
class FiniteTimeAction;

// Members of sequences and groups: null entries (and, from an array, objects that are not
// finite-time actions) are left out with a log line naming the kind.
std::vector<FiniteTimeAction*> membersOf(const std::vector<FiniteTimeAction*>& actions,
                                         const char* kind);
std::vector<FiniteTimeAction*> membersOf(Array* actions, const char* kind);
// Fresh copies (autoreleased) of the members.
std::vector<FiniteTimeAction*> clonesOf(const std::vector<FiniteTimeAction*>& actions);

}  // namespace engine

#pragma once

#include "engine/log/Log.h"

namespace zef {
namespace logic {

// For the reporting interfaces' events, which scripts may call with nil: true, after one log
// line "<operation>: no <what>, nothing reported", when the object the event is about is
// missing. The caller then returns without reporting anything.
inline bool missingSubject(const void* subject, const char* operation, const char* what) {
  if (subject != nullptr) return false;
  engine::log("%s: no %s, nothing reported", operation, what);
  return true;
}

}  // namespace logic
}  // namespace zef

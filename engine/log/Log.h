#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style engine log to standard error, safe from any thread. Every line also reaches the
// listeners (the library's log handlers, tests). A line is given without its trailing newline.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(const std::string& line);

using LogListener = std::function<void(const std::string& line)>;
// Returns an id for removeLogListener. Listeners are called outside the log's own lock order
// guarantees: one line at a time, in the order lines were written.
int addLogListener(LogListener listener);
void removeLogListener(int id);

// Standard error output can be silenced (tests that expect many error lines); listeners still run.
void setLogToStderr(bool enabled);

void assertFailed(const char* function, const char* message);

}  // namespace engine

// Assertions log and continue.
#define ENGINE_ASSERT(cond, msg)                    \
  do {                                              \
    if (!(cond)) engine::assertFailed(__func__, msg); \
  } while (0)

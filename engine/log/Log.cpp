#include "engine/log/Log.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::recursive_mutex mutex;  // a listener may log again
  std::map<int, LogListener> listeners;
  int nextId = 1;
  bool toStderr = true;
};

LogState& state() {
  static LogState* s = new LogState();  // never destroyed: logging works during exit
  return *s;
}

}  // namespace

void logText(const std::string& line) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  // copy: a listener may remove itself
  std::vector<LogListener> listeners;
  listeners.reserve(s.listeners.size());
  for (auto& kv : s.listeners) listeners.push_back(kv.second);
  for (auto& l : listeners) l(line);
}

void log(const char* format, ...) {
  char stackBuf[1024];
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, args);
  va_end(args);
  std::string line;
  if (n < 0) {
    line = format;
  } else if (static_cast<size_t>(n) < sizeof stackBuf) {
    line.assign(stackBuf, static_cast<size_t>(n));
  } else {
    line.resize(static_cast<size_t>(n) + 1);
    std::vsnprintf(&line[0], line.size(), format, copy);
    line.resize(static_cast<size_t>(n));
  }
  va_end(copy);
  if (!line.empty() && line.back() == '\n') line.pop_back();
  logText(line);
}

int addLogListener(LogListener listener) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  int id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void removeLogListener(int id) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.listeners.erase(id);
}

void setLogToStderr(bool enabled) {
  LogState& s = state();
  std::lock_guard<std::recursive_mutex> lock(s.mutex);
  s.toStderr = enabled;
}

void assertFailed(const char* function, const char* message) {
  log("Assert failed: %s (in %s)", message ? message : "", function ? function : "?");
}

}  // namespace engine

#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log/Log.h"

// Collects the engine log lines written (from any thread) while it lives.
class LogCapture {
 public:
  LogCapture() {
    m_id = engine::addLogListener([this](const std::string& line) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_lines.push_back(line);
    });
  }
  ~LogCapture() { engine::removeLogListener(m_id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
  }
  // Some line holds the text.
  bool contains(const std::string& text) const { return countContaining(text) > 0; }
  // Some line is exactly the text.
  bool hasLine(const std::string& line) const { return countLines(line) > 0; }
  // Lines that are exactly the text.
  int countLines(const std::string& line) const {
    return countIf([&](const std::string& l) { return l == line; });
  }
  int countContaining(const std::string& text) const {
    return countIf([&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  int countStartingWith(const std::string& prefix) const {
    return countIf([&](const std::string& l) { return l.compare(0, prefix.size(), prefix) == 0; });
  }
  // Index of the first line that starts with the prefix, -1 when none.
  int indexOfPrefix(const std::string& prefix) const {
    const std::vector<std::string> all = lines();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
    return -1;
  }

 private:
  template <typename Pred>
  int countIf(Pred pred) const {
    int n = 0;
    for (const std::string& l : lines()) n += pred(l) ? 1 : 0;
    return n;
  }

  int m_id = 0;
  mutable std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

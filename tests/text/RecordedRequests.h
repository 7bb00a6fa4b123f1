#pragma once

#include <string>
#include <vector>

#include "tests/android/AndroidSide.h"

// The text requests the Java side recorded (host setting "recordTextRequests"): one list of
// fields per request, the method name first, then its arguments as Java prints them.
namespace text_test {

inline std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return out;
}

// The arguments of the requests recorded by the Java side since the last reset.
inline std::vector<std::vector<std::string>> recorded() {
  std::vector<std::vector<std::string>> out;
  for (const std::string& line : android_side::calls()) out.push_back(fields(line));
  return out;
}

inline void startRecording() { android_side::setSetting("recordTextRequests", "true"); }

}  // namespace text_test

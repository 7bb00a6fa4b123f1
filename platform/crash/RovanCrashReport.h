#pragma once

#include <string>

// The crash-report kit's reporting functions as the scripts call them. The kit's Android agent
// files a report; this stand-in writes it to the engine log.
class RovanCrashReport {
 public:
  // A script error the scripts caught themselves: its kind, its text and its stack traceback.
  static void reportException(const char* name, const char* reason, const char* traceback);
};

#include "platform/crash/RovanCrashReport.h"

#include "engine/log/Log.h"

namespace {
std::string g_lastReport;
}

void RovanCrashReport::reportException(const char* name, const char* reason, const char* traceback) {
  g_lastReport = std::string(name ? name : "") + ": " + (reason ? reason : "");
  if (traceback && *traceback) g_lastReport += std::string("\n") + traceback;
  engine::log("[CRASH REPORT] %s", g_lastReport.c_str());
}

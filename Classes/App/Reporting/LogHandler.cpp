#include "Classes/App/Reporting/LogHandler.h"

#include <atomic>
#include <mutex>
#include <string>

#include "engine/log/Log.h"

namespace {

std::atomic<LogHandlerFunc> g_info{nullptr};
std::atomic<LogHandlerFunc> g_error{nullptr};
std::atomic<LogHandlerFunc> g_cash{nullptr};
std::once_flag g_listenerOnce;

std::atomic<LogHandlerFunc>* slotFor(int level) {
  if (level > 1) return &g_info;
  if (level == 1) return &g_error;
  if (level == 0) return &g_cash;
  return nullptr;
}

}  // namespace

void SetLogHandler(LogHandlerFunc handler, int level) {
  std::atomic<LogHandlerFunc>* slot = slotFor(level);
  if (!slot) return;
  slot->store(handler);
  std::call_once(g_listenerOnce, [] {
    engine::addLogListener([](const std::string& line) {
      LogHandlerFunc info = g_info.load();
      if (!info) return;
      if (line.size() > kLogHandlerTextMax) {
        info(line.substr(0, kLogHandlerTextMax).c_str());
      } else {
        info(line.c_str());
      }
      info("\n");
    });
  });
}

LogHandlerFunc GetLogHandler(int level) {
  std::atomic<LogHandlerFunc>* slot = slotFor(level);
  return slot ? slot->load() : nullptr;
}

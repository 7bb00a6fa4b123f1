#include "Classes/App/Reporting/CrashSignals.h"

#include <signal.h>

#include <atomic>
#include <cstring>
#include <mutex>

const int kCrashSignals[] = {SIGILL, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGSTKFLT};
const int kCrashSignalCount = sizeof(kCrashSignals) / sizeof(kCrashSignals[0]);

namespace {

// Read from the signal hook: plain function pointers, written before the hooks are installed
// or atomically afterwards.
std::atomic<void (*)()> g_onNativeCrashed{nullptr};
std::atomic<void (*)(const char*)> g_setLogUploadUrl{nullptr};

struct sigaction g_savedActions[NSIG];
std::once_flag g_installOnce;

void android_sigaction(int signum, siginfo_t* info, void* context) {
  if (void (*notice)() = g_onNativeCrashed.load()) notice();

  if (signum > 0 && signum < NSIG) {
    const struct sigaction& saved = g_savedActions[signum];
    if (saved.sa_flags & SA_SIGINFO) {
      // an action installed with SA_SIGINFO expects its three arguments
      if (saved.sa_sigaction) saved.sa_sigaction(signum, info, context);
    } else if (saved.sa_handler != SIG_DFL && saved.sa_handler != SIG_IGN && saved.sa_handler) {
      saved.sa_handler(signum);
    }
  }
  // The disposition is back to the default (SA_RESETHAND): a fault repeats on return and gets it.
  // A signal sent by kill or raise would not repeat, so it is sent again for the default action.
  if (info && info->si_code <= 0) {
    signal(signum, SIG_DFL);
    raise(signum);
  }
}

void installHooks() {
  for (int i = 0; i < kCrashSignalCount; ++i) {
    int signum = kCrashSignals[i];
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_sigaction = &android_sigaction;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_SIGINFO | SA_RESETHAND;
    sigaction(signum, &action, &g_savedActions[signum]);
  }
}

}  // namespace

void setCrashReportBridge(const CrashReportBridge& bridge) {
  g_onNativeCrashed.store(bridge.onNativeCrashed);
  g_setLogUploadUrl.store(bridge.setLogUploadUrl);
}

CrashReportBridge getCrashReportBridge() {
  CrashReportBridge bridge;
  bridge.onNativeCrashed = g_onNativeCrashed.load();
  bridge.setLogUploadUrl = g_setLogUploadUrl.load();
  return bridge;
}

void InitCrashReport(const char* url) {
  std::call_once(g_installOnce, installHooks);
  if (void (*pass)(const char*) = g_setLogUploadUrl.load()) pass(url);
}

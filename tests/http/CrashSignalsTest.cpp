#include "Classes/App/Reporting/CrashSignals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

int g_pipe = -1;

void note(const char* text) {
  ssize_t ignored = write(g_pipe, text, std::strlen(text));
  (void)ignored;
}

void crashNotice() { note("notice;"); }

void savedThreeArgs(int sig, siginfo_t* info, void* context) {
  // the saved SA_SIGINFO action gets the real siginfo and context
  if (sig == SIGSEGV && info && info->si_signo == SIGSEGV && info->si_addr == reinterpret_cast<void*>(16) && context)
    note("saved3;");
  else
    note("saved3-bad-args;");
}

void savedOneArg(int sig) { note(sig == SIGFPE ? "saved1;" : "saved1-bad;"); }

struct ChildResult {
  std::string notes;
  int status = 0;
};

// Runs body in a forked child that reports through the pipe; returns what it wrote and how it ended.
ChildResult runChild(const std::function<void()>& body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    g_pipe = fds[1];
    body();
    note("survived;");
    _exit(0);
  }
  close(fds[1]);
  ChildResult result;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) result.notes.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  waitpid(pid, &result.status, 0);
  return result;
}

void installSaved(int sig, bool threeArgs) {
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  sigemptyset(&action.sa_mask);
  if (threeArgs) {
    action.sa_sigaction = savedThreeArgs;
    action.sa_flags = SA_SIGINFO;
  } else {
    action.sa_handler = savedOneArg;
  }
  sigaction(sig, &action, nullptr);
}

void plugNotice() {
  CrashReportBridge bridge;
  bridge.onNativeCrashed = crashNotice;
  setCrashReportBridge(bridge);
}

// A real fault at address 16 (kept out of line so the compiler cannot see the address).
__attribute__((noinline)) void faultAt16() {
  static volatile uintptr_t address = 16;
  *reinterpret_cast<volatile int*>(address) = 1;
}

bool diedBy(int status, int sig) { return WIFSIGNALED(status) && WTERMSIG(status) == sig; }

}  // namespace

TEST(CrashSignals, SegvNoticeThenSavedHandlerThenDefaultDeath) {
  ChildResult r = runChild([] {
    installSaved(SIGSEGV, true);
    plugNotice();
    InitCrashReport("http://127.0.0.1/log?id=1");
    faultAt16();  // a real fault, repeated after the handlers return
  });
  EXPECT_EQ(r.notes, "notice;saved3;");
  EXPECT_TRUE(diedBy(r.status, SIGSEGV)) << r.status;
}

TEST(CrashSignals, RaisedSignalStillEndsTheProcess) {
  // A signal sent by kill does not repeat on return: the hook sends it again for the default action.
  ChildResult r = runChild([] {
    installSaved(SIGFPE, false);
    plugNotice();
    InitCrashReport(nullptr);
    kill(getpid(), SIGFPE);
  });
  EXPECT_EQ(r.notes, "notice;saved1;");
  EXPECT_TRUE(diedBy(r.status, SIGFPE)) << r.status;
}

TEST(CrashSignals, AbortWithoutSavedHandlerAndWithoutBridge) {
  ChildResult r = runChild([] {
    setCrashReportBridge(CrashReportBridge());
    InitCrashReport(nullptr);
    std::abort();
  });
  EXPECT_EQ(r.notes, "");
  EXPECT_TRUE(diedBy(r.status, SIGABRT)) << r.status;
}

TEST(CrashSignals, SigpipeIsNotACrash) {
  ChildResult r = runChild([] {
    signal(SIGPIPE, SIG_IGN);
    plugNotice();
    InitCrashReport(nullptr);
    struct sigaction now;
    sigaction(SIGPIPE, nullptr, &now);
    if (now.sa_handler == SIG_IGN) note("pipe-untouched;");
    int p[2];
    if (pipe(p) != 0) return;
    close(p[0]);
    if (write(p[1], "x", 1) < 0) note("epipe;");  // no crash notice
  });
  EXPECT_EQ(r.notes, "pipe-untouched;epipe;survived;");
  EXPECT_TRUE(WIFEXITED(r.status));
}

TEST(CrashSignals, HooksInstalledOnceUrlPassedEveryTime) {
  ChildResult r = runChild([] {
    static std::string* urls = new std::string();
    CrashReportBridge bridge;
    bridge.onNativeCrashed = crashNotice;
    bridge.setLogUploadUrl = [](const char* url) { *urls += url ? url : "<null>"; *urls += ","; };
    setCrashReportBridge(bridge);
    installSaved(SIGSEGV, true);
    InitCrashReport("http://a/?id=7");
    // The second call must keep the first saved action (the process's own), not save our hook.
    InitCrashReport(nullptr);
    note(urls->c_str());
    note(";");
    struct sigaction now;
    sigaction(SIGSEGV, nullptr, &now);
    if ((now.sa_flags & SA_SIGINFO) && now.sa_sigaction != savedThreeArgs && (now.sa_flags & SA_RESETHAND))
      note("hooked;");
    faultAt16();
  });
  EXPECT_EQ(r.notes, "http://a/?id=7,<null>,;hooked;notice;saved3;");
  EXPECT_TRUE(diedBy(r.status, SIGSEGV)) << r.status;
}

// Requests sent just before the process ends: the HTTP workers may still be setting up or
// transferring while the exit handlers run. Each case runs a small program (exit/SendAndExit.cpp)
// many times; every run must end normally.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ChildRun {
  bool exited = false;  // ended by itself within the hang guard
  int status = 0;
};

// Runs the program with the arguments, killed after `guardSeconds` (a hang).
ChildRun runSendAndExit(const std::vector<std::string>& args, int guardSeconds = 30) {
  std::vector<char*> argv;
  std::string program = HTTP_SEND_AND_EXIT;
  argv.push_back(&program[0]);
  std::vector<std::string> copy = args;
  for (std::string& a : copy) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  // Under the thread sanitizer a process sleeps a second at its end by default: not here.
  std::vector<std::string> environment;
  bool tsanOptions = false;
  for (char** e = environ; *e != nullptr; ++e) {
    environment.emplace_back(*e);
    if (environment.back().rfind("TSAN_OPTIONS=", 0) == 0) {
      environment.back() += ":atexit_sleep_ms=0";
      tsanOptions = true;
    }
  }
  if (!tsanOptions) environment.emplace_back("TSAN_OPTIONS=atexit_sleep_ms=0");
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  ChildRun run;
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (pid < 0) return run;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
  for (;;) {
    pid_t done = waitpid(pid, &run.status, WNOHANG);
    if (done == pid) {
      run.exited = true;
      return run;
    }
    if (std::chrono::steady_clock::now() > until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &run.status, 0);
  return run;
}

std::string describe(const ChildRun& run) {
  if (!run.exited) return "hung";
  if (WIFSIGNALED(run.status)) return "killed by signal " + std::to_string(WTERMSIG(run.status));
  return "exit status " + std::to_string(WEXITSTATUS(run.status));
}

bool endedNormally(const ChildRun& run) {
  return run.exited && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

// Runs the program `runs` times, four at a time; the description of the first run that did not
// end normally, or empty.
std::string runManyTimes(const std::vector<std::string>& args, int runs) {
  std::mutex mutex;
  std::string failure;
  std::atomic<int> next{0};
  std::vector<std::thread> runners;
  for (int r = 0; r < 4; ++r) {
    runners.emplace_back([&] {
      for (int i = next++; i < runs; i = next++) {
        ChildRun run = runSendAndExit(args);
        if (endedNormally(run)) continue;
        std::lock_guard<std::mutex> lock(mutex);
        if (failure.empty()) failure = "run " + std::to_string(i) + ": " + describe(run);
        next = runs;  // the others stop after their current run
      }
    });
  }
  for (std::thread& t : runners) t.join();
  return failure;
}

// A loopback port that takes connections and never answers.
class SilentServer {
 public:
  SilentServer() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    if (bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_fd, 64) != 0 ||
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
      close(m_fd);
      m_fd = -1;
      return;
    }
    m_port = ntohs(addr.sin_port);
  }
  ~SilentServer() {
    if (m_fd >= 0) close(m_fd);
  }
  bool ok() const { return m_fd >= 0; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

 private:
  int m_fd = -1;
  int m_port = 0;
};

}  // namespace

// The worker used to set up libcurl (and the TLS library) itself while the exit handlers tore
// the TLS library down: about one run in fifty crashed.
TEST(HttpExit, RequestsSentJustBeforeTheEndNeverCrashTheProcess) {
  struct Case {
    const char* clients;
    int runs;
  } cases[] = {{"x", 400}, {"all", 100}};
  for (const Case& c : cases) {
    EXPECT_EQ(runManyTimes({"http://127.0.0.1:9/", c.clients, "0"}, c.runs), "") << c.clients;
  }
}

// Transfers still waiting for an answer when the process ends are aborted and waited for.
TEST(HttpExit, TransfersRunningAtTheEndAreAbortedAndTheProcessEnds) {
  SilentServer server;
  ASSERT_TRUE(server.ok());
  EXPECT_EQ(runManyTimes({server.url(), "all", "200"}, 4), "");
}

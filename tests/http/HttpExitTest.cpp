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

#include <chrono>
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
  ChildRun run;
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], argv.data());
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
  } cases[] = {{"x", 200}, {"all", 60}};
  for (const Case& c : cases) {
    for (int i = 0; i < c.runs; ++i) {
      ChildRun run = runSendAndExit({"http://127.0.0.1:9/", c.clients, "0"});
      ASSERT_TRUE(endedNormally(run)) << c.clients << ", run " << i << ": " << describe(run);
    }
  }
}

// Transfers still waiting for an answer when the process ends are aborted and waited for.
TEST(HttpExit, TransfersRunningAtTheEndAreAbortedAndTheProcessEnds) {
  SilentServer server;
  ASSERT_TRUE(server.ok());
  for (int i = 0; i < 3; ++i) {
    ChildRun run = runSendAndExit({server.url(), "all", "200"});
    ASSERT_TRUE(endedNormally(run)) << "run " << i << ": " << describe(run);
  }
}

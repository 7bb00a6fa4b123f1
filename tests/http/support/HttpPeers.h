#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

namespace velmortest {

// A temporary folder, removed with everything in it at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& data);
// Deterministic pseudo-random bytes.
std::string randomBytes(size_t size, unsigned seed);
std::string sha256Hex(const std::string& data);
int freePort();
long long fileSize(const std::string& path);  // -1 when missing

// nginx on loopback with a configuration of its own in a temporary folder:
//   /files/...     static files of www/ (ranges, ETag, Last-Modified)
//   /slow/...      the same files at `slowRate` bytes per second (limit_rate)
//   /chunked/...   the same files answered chunked, without a length (also for HEAD)
//   /missing       404 for every method
//   /upload        takes POST bodies; each request is one line in uploads(): "uri|body" (JSON-escaped)
// plus the same on TLS (https://localhost:<tlsPort>/...) with a certificate of a test authority
// made with the openssl command; caFile() is that authority.
class Nginx {
 public:
  explicit Nginx(long slowRate = 512 * 1024);
  ~Nginx();
  bool ok() const { return m_pid > 0; }
  std::string url(const std::string& path) const;
  std::string tlsUrl(const std::string& path) const;
  std::string www(const std::string& name) const { return m_dir.file("www/" + name); }
  const std::string& caFile() const { return m_caFile; }
  std::vector<std::string> uploads() const;
  int port() const { return m_port; }

 private:
  TempDir m_dir;
  std::string m_caFile;
  int m_port = 0;
  int m_tlsPort = 0;
  pid_t m_pid = -1;
};

// A small HTTP/1.1 server of the tests' own that ignores Range: every GET gets the whole file
// with status 200; HEAD gets the headers. Serves one body for every path.
class RangeIgnoringServer {
 public:
  explicit RangeIgnoringServer(std::string body);
  ~RangeIgnoringServer();
  std::string url(const std::string& path) const;
  int rangeRequests() const { return m_rangeRequests.load(); }

 private:
  void serve();
  std::string m_body;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_quit{false};
  std::atomic<int> m_rangeRequests{0};
  std::thread m_thread;
};

}  // namespace velmortest

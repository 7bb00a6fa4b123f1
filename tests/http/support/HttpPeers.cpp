#include "tests/http/support/HttpPeers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace velmortest {

TempDir::TempDir() {
  char templ[] = "/tmp/velmor-http-XXXXXX";
  char* made = mkdtemp(templ);
  if (!made) throw std::runtime_error("mkdtemp failed");
  m_path = made;
}

TempDir::~TempDir() {
  std::string cmd = "rm -rf '" + m_path + "'";
  int rc = std::system(cmd.c_str());
  (void)rc;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string randomBytes(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::string out(size, '\0');
  size_t i = 0;
  for (; i + 4 <= size; i += 4) {
    uint32_t v = gen();
    std::memcpy(&out[i], &v, 4);
  }
  for (; i < size; ++i) out[i] = static_cast<char>(gen());
  return out;
}

std::string sha256Hex(const std::string& data) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(data.data(), data.size(), md, &len, EVP_sha256(), nullptr);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < len; ++i) {
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 15]);
  }
  return out;
}

int freePort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
  close(s);
  return ntohs(addr.sin_port);
}

long long fileSize(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<long long>(st.st_size);
}

namespace {

bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

bool canConnect(int port) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = htons(static_cast<uint16_t>(port));
  bool ok = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(s);
  return ok;
}

}  // namespace

Nginx::Nginx(long slowRate) {
  const std::string d = m_dir.path();
  mkdir((d + "/www").c_str(), 0755);
  mkdir((d + "/logs").c_str(), 0755);
  mkdir((d + "/tmp").c_str(), 0755);
  // A test certificate authority and a server certificate for localhost / 127.0.0.1.
  m_caFile = d + "/ca.pem";
  bool certs =
      run("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=Velmor Test CA' -keyout " + d +
          "/ca.key -out " + m_caFile) &&
      run("openssl req -newkey rsa:2048 -nodes -subj '/CN=localhost' -keyout " + d + "/server.key -out " + d +
          "/server.csr") &&
      (writeFile(d + "/ext.cnf", "subjectAltName=DNS:localhost,IP:127.0.0.1\n"), true) &&
      run("openssl x509 -req -in " + d + "/server.csr -CA " + m_caFile + " -CAkey " + d +
          "/ca.key -CAcreateserial -days 2 -extfile " + d + "/ext.cnf -out " + d + "/server.pem");
  if (!certs) return;

  m_port = freePort();
  m_tlsPort = freePort();
  while (m_tlsPort == m_port) m_tlsPort = freePort();
  std::ostringstream conf;
  conf << "daemon off;\nmaster_process off;\nerror_log " << d << "/logs/error.log warn;\npid " << d
       << "/logs/nginx.pid;\nevents { worker_connections 256; }\nhttp {\n"
       << "  access_log off;\n"
       << "  client_body_temp_path " << d << "/tmp/body;\n  proxy_temp_path " << d << "/tmp/proxy;\n"
       << "  fastcgi_temp_path " << d << "/tmp/fcgi;\n  uwsgi_temp_path " << d << "/tmp/uwsgi;\n"
       << "  scgi_temp_path " << d << "/tmp/scgi;\n"
       << "  types { application/octet-stream bin; text/plain txt; application/zip zip; }\n"
       << "  default_type application/octet-stream;\n  sendfile on;\n  keepalive_timeout 5;\n"
       << "  log_format uploads escape=json '$request_uri|$request_body';\n";
  for (int tls = 0; tls < 2; ++tls) {
    conf << "  server {\n";
    if (tls)
      conf << "    listen 127.0.0.1:" << m_tlsPort << " ssl;\n    ssl_certificate " << d
           << "/server.pem;\n    ssl_certificate_key " << d << "/server.key;\n";
    else
      conf << "    listen 127.0.0.1:" << m_port << ";\n";
    conf << "    server_name localhost;\n"
         << "    location /files/ { alias " << d << "/www/; }\n"
         << "    location /slow/ { alias " << d << "/www/; limit_rate " << slowRate << "; }\n"
         << "    location /chunked/ { alias " << d
         << "/www/; sub_filter_types *; sub_filter 'never-in-the-files' 'x'; sub_filter_once off; }\n"
         << "    location = /missing { return 404 \"no such page\\n\"; }\n"
         << "    location = /upload { client_max_body_size 16m; client_body_buffer_size 16m; access_log " << d
         << "/logs/uploads.log uploads; proxy_pass http://127.0.0.1:" << m_port << "/sink; }\n"
         << "    location = /sink { return 200 \"stored\\n\"; }\n"
         << "  }\n";
  }
  conf << "}\n";
  writeFile(d + "/nginx.conf", conf.str());

  const pid_t parent = getpid();
  pid_t pid = fork();
  if (pid == 0) {
    // The server ends with the test process, even when the test crashes: an orphan would hold
    // the test runner's output open, and the run would never end.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(127);
    std::string prefix = d + "/";
    std::string confPath = d + "/nginx.conf";
    execl("/usr/sbin/nginx", "nginx", "-p", prefix.c_str(), "-c", confPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  m_pid = pid;
  for (int i = 0; i < 500; ++i) {
    if (canConnect(m_port) && canConnect(m_tlsPort)) return;
    int status;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) break;
    usleep(10000);
  }
  std::fprintf(stderr, "nginx did not start:\n%s\n", readFile(d + "/logs/error.log").c_str());
  if (m_pid > 0) {
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
  }
  m_pid = -1;
}

Nginx::~Nginx() {
  if (m_pid > 0) {
    kill(m_pid, SIGTERM);
    int status;
    for (int i = 0; i < 300; ++i) {
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) return;
      usleep(10000);
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
  }
}

std::string Nginx::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string Nginx::tlsUrl(const std::string& path) const {
  return "https://localhost:" + std::to_string(m_tlsPort) + path;
}

std::vector<std::string> Nginx::uploads() const {
  std::vector<std::string> lines;
  std::istringstream in(readFile(m_dir.file("logs/uploads.log")));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// ---- RangeIgnoringServer ----

RangeIgnoringServer::RangeIgnoringServer(std::string body) : m_body(std::move(body)) {
  m_listen = socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
  m_port = ntohs(addr.sin_port);
  listen(m_listen, 16);
  m_thread = std::thread(&RangeIgnoringServer::serve, this);
}

RangeIgnoringServer::~RangeIgnoringServer() {
  m_quit = true;
  shutdown(m_listen, SHUT_RDWR);
  if (m_thread.joinable()) m_thread.join();
  close(m_listen);
}

std::string RangeIgnoringServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void RangeIgnoringServer::serve() {
  while (!m_quit) {
    pollfd p{m_listen, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    int c = accept(m_listen, nullptr, nullptr);
    if (c < 0) continue;
    std::string request;
    char buf[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) break;
      request.append(buf, static_cast<size_t>(n));
    }
    std::string lower = request;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (lower.find("\r\nrange:") != std::string::npos) ++m_rangeRequests;
    bool head = request.compare(0, 5, "HEAD ") == 0;
    std::string answer = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                         std::to_string(m_body.size()) + "\r\nConnection: close\r\n\r\n";
    if (!head) answer += m_body;
    size_t sent = 0;
    while (sent < answer.size()) {
      ssize_t n = send(c, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<size_t>(n);
    }
    close(c);
  }
}

}  // namespace velmortest

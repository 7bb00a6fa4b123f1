#include "tests/net/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <stdexcept>

namespace loopback {

std::string be32(uint32_t v) {
  std::string out(4, '\0');
  out[0] = static_cast<char>(v >> 24);
  out[1] = static_cast<char>(v >> 16);
  out[2] = static_cast<char>(v >> 8);
  out[3] = static_cast<char>(v);
  return out;
}

uint32_t readBe32(const std::string& b, size_t o) {
  return (static_cast<uint32_t>(static_cast<unsigned char>(b[o])) << 24) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[o + 1])) << 16) |
         (static_cast<uint32_t>(static_cast<unsigned char>(b[o + 2])) << 8) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[o + 3]));
}

std::string serverFrame(uint32_t id, uint32_t param, const std::string& payload) {
  return be32(id) + be32(static_cast<uint32_t>(payload.size() + 4)) + be32(param) + payload;
}

std::string header(uint32_t id, uint32_t bodyLength) { return be32(id) + be32(bodyLength); }

// ---- Peer ------------------------------------------------------------------------------------

Peer::Peer(int fd) : m_fd(fd) {
  int on = 1;
  setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

Peer::~Peer() { close(); }

bool Peer::sendAll(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool Peer::sendSlowly(const std::string& bytes, int pauseMs) {
  for (char c : bytes) {
    if (::send(m_fd, &c, 1, MSG_NOSIGNAL) != 1) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
  }
  return true;
}

static bool waitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  int r;
  do {
    r = ::poll(&p, 1, timeoutMs);
  } while (r < 0 && errno == EINTR);
  return r > 0;
}

bool Peer::readExact(size_t n, std::string& out, int timeoutMs) {
  out.clear();
  out.reserve(n);
  char buffer[65536];
  while (out.size() < n) {
    if (!waitReadable(m_fd, timeoutMs)) return false;
    size_t want = n - out.size();
    if (want > sizeof buffer) want = sizeof buffer;
    ssize_t got = ::recv(m_fd, buffer, want, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out.append(buffer, static_cast<size_t>(got));
  }
  return true;
}

bool Peer::readFrame(ClientFrame& frame, int timeoutMs) {
  std::string head;
  if (!readExact(8, head, timeoutMs)) return false;
  frame.id = readBe32(head, 0);
  frame.length = readBe32(head, 4);
  if (frame.length < 4) return false;
  std::string body;
  if (!readExact(frame.length, body, timeoutMs)) return false;
  frame.sequence = readBe32(body, 0);
  frame.payload = body.substr(4);
  frame.raw = head + body;
  return true;
}

std::string Peer::readSome(size_t n, int timeoutMs) {
  if (!waitReadable(m_fd, timeoutMs)) return std::string();
  std::string out(n, '\0');
  ssize_t got = ::recv(m_fd, &out[0], n, 0);
  out.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return out;
}

bool Peer::waitForClose(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  char buffer[65536];
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    if (!waitReadable(m_fd, static_cast<int>(left))) return false;
    ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return true;
  }
}

void Peer::close() {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
}

void Peer::abort() {
  if (m_fd >= 0) {
    linger l{1, 0};
    setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    close();
  }
}

// ---- Server ----------------------------------------------------------------------------------

Server::Server() {
  m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (m_listenFd < 0) throw std::runtime_error("socket");
  int on = 1;
  setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) throw std::runtime_error("bind");
  if (::listen(m_listenFd, 16) != 0) throw std::runtime_error("listen");
  socklen_t len = sizeof a;
  getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&a), &len);
  m_port = ntohs(a.sin_port);
}

Server::~Server() {
  stopEcho();
  closeListener();
}

bool Server::hasPending(int timeoutMs) { return m_listenFd >= 0 && waitReadable(m_listenFd, timeoutMs); }

std::unique_ptr<Peer> Server::accept(int timeoutMs) {
  if (!hasPending(timeoutMs)) return nullptr;
  int fd = ::accept(m_listenFd, nullptr, nullptr);
  if (fd < 0) return nullptr;
  return std::unique_ptr<Peer>(new Peer(fd));
}

void Server::closeListener() {
  if (m_listenFd >= 0) {
    ::close(m_listenFd);
    m_listenFd = -1;
  }
}

void Server::startEcho() {
  m_echoStop = false;
  m_echoThread = std::thread(&Server::echoLoop, this);
}

void Server::stopEcho() {
  m_echoStop = true;
  if (m_echoThread.joinable()) m_echoThread.join();
  for (std::thread& t : m_echoPeers) t.join();
  m_echoPeers.clear();
}

// Accepts connections and serves each on its own thread.
void Server::echoLoop() {
  while (!m_echoStop.load()) {
    std::unique_ptr<Peer> peer = accept(20);
    if (!peer) continue;
    m_echoConnections++;
    m_echoPeers.emplace_back([this](std::unique_ptr<Peer> p) { echoPeer(*p); }, std::move(peer));
  }
}

void Server::echoPeer(Peer& peer) {
  while (!m_echoStop.load()) {
    if (!waitReadable(peer.fd(), 20)) continue;
    ClientFrame frame;
    if (!peer.readFrame(frame, 1000)) break;
    if (!peer.sendAll(serverFrame(frame.id, frame.sequence, frame.payload))) break;
    m_echoedFrames++;
  }
}

uint16_t unusedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

}  // namespace loopback

#include "Classes/net/XSocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/log/Log.h"

namespace zef {
namespace net {

XSocket::XSocket(bool create) {
  if (create) Create();
}

XSocket::XSocket(const std::string& host, uint16_t port) : m_host(host), m_port(port) { Create(); }

XSocket::~XSocket() { Close(); }

bool XSocket::Create() {
  m_handle = 0;
  return true;
}

bool XSocket::Connect(const std::string& host, uint16_t port) {
  m_connected = false;
  char portText[16];
  std::snprintf(portText, sizeof portText, "%d", static_cast<int>(port));

  addrinfo hints;
  std::memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* list = nullptr;
  int rc = getaddrinfo(host.c_str(), portText, &hints, &list);
  if (rc != 0) {
    engine::log("getaddrinfo() failed!, errno=%s\n", gai_strerror(rc));
    return false;
  }
  for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
    int fd = m_handle.load();
    if (fd <= 0) {
      int created = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
      if (created < 0) continue;
      std::lock_guard<std::mutex> lock(m_handleMutex);
      m_handle = created;
      fd = created;
    }
    if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0) {
      m_connected = true;
      break;
    }
    std::lock_guard<std::mutex> lock(m_handleMutex);
    closeLocked();
  }
  freeaddrinfo(list);
  return m_connected.load();
}

long XSocket::Send(const void* bytes, size_t length) {
  return static_cast<long>(::send(m_handle.load(), bytes, length, MSG_NOSIGNAL));
}

long XSocket::Receive(void* buffer, size_t length) {
  if (length == 0) return 0;
  return static_cast<long>(::recv(m_handle.load(), buffer, length, 0));
}

bool XSocket::isConnected() const {
  if (m_handle.load() < 0) return false;
  return m_connected.load();
}

int XSocket::closeLocked() {
  int fd = m_handle.load();
  if (fd != -1) {
    if (fd > 0) ::close(fd);
    m_handle = -1;
  }
  m_connected = false;
  return -1;
}

int XSocket::Close() {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  return closeLocked();
}

int XSocket::LastError() const { return errno; }

bool XSocket::isWouldBlock() const { return LastError() == EAGAIN; }

bool XSocket::Bind(const std::string& host, uint16_t port) {
  if (!host.empty()) m_host = host;
  if (port != 0) m_port = port;
  if (m_handle.load() <= 0) {
    int created = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (created < 0) {
      int err = errno;
      engine::log("NetListener::start(), bind error, errno=%d\n", err);
      throw err;
    }
    std::lock_guard<std::mutex> lock(m_handleMutex);
    m_handle = created;
  }
  sockaddr_in address;
  std::memset(&address, 0, sizeof address);
  address.sin_family = AF_INET;
  address.sin_port = htons(m_port);
  if (m_host.empty()) {
    address.sin_addr.s_addr = htonl(INADDR_ANY);
  } else if (inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1) {
    engine::log("NetListener::start(), bind error, errno=%d\n", EINVAL);
    throw static_cast<int>(EINVAL);
  }
  if (::bind(m_handle.load(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    int err = errno;
    engine::log("NetListener::start(), bind error, errno=%d\n", err);
    throw err;
  }
  return true;
}

bool XSocket::Listen(int backlog) {
  if (::listen(m_handle.load(), backlog) != 0) {
    int err = errno;
    engine::log("NetListener::start(), listen error, errno=%d\n", err);
    throw err;
  }
  return true;
}

XSocket* XSocket::Accept() {
  int fd = ::accept(m_handle.load(), nullptr, nullptr);
  if (fd < 0) {
    engine::log("NetListener::run(), accept, invalid socket, errno=%d\n", errno);
    return nullptr;
  }
  XSocket* accepted = new XSocket(true);
  accepted->m_port = m_port;
  accepted->Attach(fd);
  return accepted;
}

void XSocket::Attach(int handle) {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  int old = m_handle.load();
  if (old > 0 && old != handle) ::close(old);
  m_handle = handle;
  m_connected = true;
  m_connectTime = time(nullptr);
}

int XSocket::Dettach() {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  int fd = m_handle.exchange(-1);
  m_connected = false;
  return fd;
}

void XSocket::Shutdown(int how) {
  std::lock_guard<std::mutex> lock(m_handleMutex);
  int fd = m_handle.load();
  if (fd > 0) ::shutdown(fd, how);
  m_connected = false;
}

uint32_t XSocket::PeerIP(bool hostOrder) const {
  sockaddr_in address;
  socklen_t length = sizeof address;
  std::memset(&address, 0, sizeof address);
  if (::getpeername(m_handle.load(), reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      address.sin_family != AF_INET) {
    return 0;
  }
  return hostOrder ? ntohl(address.sin_addr.s_addr) : address.sin_addr.s_addr;
}

static bool setTimeout(int fd, int option, long microseconds) {
  timeval tv;
  tv.tv_sec = 0;
  tv.tv_usec = microseconds;
  return ::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) == 0;
}

bool XSocket::SetRecvTimeout(long microseconds) {
  return setTimeout(m_handle.load(), SO_RCVTIMEO, microseconds);
}

bool XSocket::SetSendTimeout(long microseconds) {
  return setTimeout(m_handle.load(), SO_SNDTIMEO, microseconds);
}

bool XSocket::SetReuseAddr() {
  int on = 1;
  return ::setsockopt(m_handle.load(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) == 0;
}

bool XSocket::SetReusePort() {
  int on = 1;
  return ::setsockopt(m_handle.load(), SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) == 0;
}

bool XSocket::SetNonblocking(bool on) {
  int fd = m_handle.load();
  int flags = ::fcntl(fd, F_GETFL, 0);
  if (flags < 0) return false;
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0;
}

}  // namespace net
}  // namespace zef

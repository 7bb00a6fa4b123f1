#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <string>

namespace zef {
namespace net {

// TCP socket wrapper. The handle is 0 before any socket is made, -1 once closed, positive while
// open. Connect, Send and Receive belong to one thread (the network thread); Shutdown may be
// called from another thread at any time: handle changes and Shutdown are serialised by a
// small lock that is never held across a blocking call, so a shutdown never reaches a handle
// number that was closed and reused meanwhile.
class XSocket {
 public:
  explicit XSocket(bool create = true);
  // Listening side: keeps host and port, then Create.
  XSocket(const std::string& host, uint16_t port);
  virtual ~XSocket();

  // Sets the handle to 0; no system socket is made before Connect.
  bool Create();

  // Resolves host and port and connects (blocking) to the first address that accepts. Leaves the
  // socket in blocking mode. False (logged) when resolution fails or no address connects.
  bool Connect(const std::string& host, uint16_t port);
  // One system send / receive; the system's result. Writing to a closed peer gives -1 (EPIPE),
  // it never raises a signal.
  long Send(const void* bytes, size_t length);
  long Receive(void* buffer, size_t length);

  bool isConnected() const;
  // Closes the handle (when not -1), sets it to -1, clears the connected flag; returns -1.
  int Close();

  int LastError() const;
  bool isWouldBlock() const;

  int getHandle() const { return m_handle.load(); }

  // Listening operations.
  bool Bind(const std::string& host, uint16_t port);  // throws the errno on failure
  bool Listen(int backlog);                           // throws the errno on failure
  XSocket* Accept();                                  // new socket owned by the caller, or null
  void Attach(int handle);
  int Dettach();
  void Shutdown(int how);
  uint32_t PeerIP(bool hostOrder) const;
  bool SetRecvTimeout(long microseconds);
  bool SetSendTimeout(long microseconds);
  bool SetReuseAddr();
  bool SetReusePort();
  bool SetNonblocking(bool on);

  const std::string& getHost() const { return m_host; }
  uint16_t getPort() const { return m_port; }
  time_t getConnectTime() const { return m_connectTime; }

 private:
  int closeLocked();

  std::atomic<int> m_handle{0};
  std::atomic<bool> m_connected{false};
  mutable std::mutex m_handleMutex;
  std::string m_host;
  uint16_t m_port = 0;
  time_t m_connectTime = 0;
};

}  // namespace net
}  // namespace zef

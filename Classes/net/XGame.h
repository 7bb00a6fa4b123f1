#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
class Array;
}

namespace zef {
namespace net {

class XEventMgr;
class XRequest;
class XSocket;

// Pauses of the reconnection series. The shipped values are the defaults; tests shorten them.
struct XReconnectTiming {
  // Pause after a failed attempt before the next one.
  unsigned int retryDelayMs = 5000;
  // A connection that ends after this long or less turns automatic reconnection off.
  unsigned int shortConnectionMs = 2000;
};

// The game-server connection: address, switches, the send queue and its writer, the receive
// parser and the connection loop run by the network thread.
//
// Threads: the scripts' operations (connect, disconnect, addRequest, the switches) run on the
// main thread; run, send and recv on the network thread. The network thread alone closes the
// socket and touches the receive state and the request in progress; a disconnect asked for on
// another thread shuts the socket down at once (the peer sees the close, a blocked send or
// receive returns) and leaves the close itself to the network thread's next pass.
class XGame {
 public:
  // sequenceNumbering: frames carry sequence numbers and incoming bodies start with a
  // parameter (on in the game).
  explicit XGame(bool sequenceNumbering = true);
  virtual ~XGame();

  // Stores host and port, arms running and automatic reconnection, resets the reconnect
  // counter. An open connection stays as it is.
  void connect(const std::string& host, uint16_t port);
  // Ends the connection: queues the disconnected event; a connection that lasted the short
  // connection time or less turns automatic reconnection off. Any thread.
  void disconnect();
  // Drops waiting incoming events when their lock is free at once, then queues "connected".
  void onConnected();
  // Takes over the caller's reference. While connected: index -1 appends (a frame equal to
  // the last queued one is dropped with a log), 0..length inserts there; another index is
  // appended with a log. While not connected the request is dropped and the queue emptied when
  // its lock is free at once.
  void addRequest(XRequest* request, int index);
  // Network thread: the writer (the socket is writable) and the receive parser (readable).
  void send();
  void recv();
  // Network thread: the connection loop. Returns after a poll error, when a failed first
  // attempt (never logged in) turns reconnection off, or after stop().
  void run();

  // Makes run() return at its next pass and cuts its pauses short (client shutdown, tests).
  void stop();

  // Empties the send queue when its lock is free at this instant; false when it was busy.
  bool clearSendQueueIfFree();

  bool isConnected() const;
  bool isRunning() const { return m_running.load(); }
  void setAutoReconnect(bool on) { m_autoReconnect = on; }
  bool getAutoReconnect() const { return m_autoReconnect.load(); }
  void setHasLoginOneTime(bool on) { m_hasLoginOneTime = on; }
  bool getHasLoginOneTime() const { return m_hasLoginOneTime.load(); }
  bool getSequenceNumbering() const { return m_sequenceNumbering; }
  std::string getHost() const;
  uint16_t getPort() const;
  int getReconnectCounter() const { return m_reconnectCounter.load(); }
  // Seconds since the epoch of the last successful connect, 0 before the first.
  long long getConnectTime() const { return m_connectTime.load(); }

  void setReconnectTiming(const XReconnectTiming& timing);
  XReconnectTiming getReconnectTiming() const;

  unsigned int getSendQueueLength();
  // Size of the receive body buffer (only grows).
  uint32_t getReceiveCapacity() const { return m_capacity.load(); }

  // Body limits of a server frame.
  static constexpr uint32_t kMaxPayload = 1048576;
  static constexpr uint32_t kChunk = 1024;

 private:
  bool onLoopThread() const;
  // Network thread: closes the socket, forgets a half-read frame and the request in progress.
  void closeOnLoop();
  // Network thread: the connection broke (error, end of stream, bad frame).
  void lostConnection();
  void queueDisconnected();
  void applyShortConnectionRule();
  void resetReceiveState();
  // False (and the connection ended) for a length outside the frame limits.
  bool parseHeader();
  void completeMessage();
  void pause(unsigned int milliseconds);

  const bool m_sequenceNumbering;

  std::mutex m_sendMutex;
  engine::Array* m_sendQueue;
  XSocket* m_socket;
  XEventMgr* m_eventMgr;

  std::atomic<bool> m_hasLoginOneTime{false};
  std::atomic<bool> m_running{false};
  std::atomic<bool> m_autoReconnect{true};
  mutable std::mutex m_addressMutex;
  std::string m_host;
  uint16_t m_port = 0;

  // Receive state (network thread only). The header is "parsed" by its own flag, so a message
  // id of 0 is an ordinary id.
  char m_header[8];
  uint32_t m_headerCount = 0;
  bool m_headerParsed = false;
  uint32_t m_parsedId = 0;
  uint32_t m_parsedLength = 0;
  char* m_body;
  std::atomic<uint32_t> m_capacity{1024};
  uint32_t m_bodyCount = 0;

  // Writer state (network thread only).
  XRequest* m_requestInProgress = nullptr;
  uint32_t m_bytesSent = 0;

  std::atomic<long long> m_connectTime{0};
  std::atomic<long long> m_connectSteadyMs;
  std::atomic<int> m_reconnectCounter{0};
  // True from a successful connect until the connection's end is reported.
  std::atomic<bool> m_linkUp{false};
  // A disconnect asked for off the network thread, waiting for the network thread's close.
  std::atomic<bool> m_closePending{false};
  std::atomic<std::thread::id> m_loopThread{std::thread::id()};

  std::atomic<unsigned int> m_retryDelayMs{5000};
  std::atomic<unsigned int> m_shortConnectionMs{2000};

  std::atomic<bool> m_stop{false};
  std::mutex m_pauseMutex;
  std::condition_variable m_pauseCondition;
};

}  // namespace net
}  // namespace zef

#pragma once

// A game server on 127.0.0.1 for the tests and the benchmark, speaking the game frame format:
// client frames are (id, length, sequence, payload), server frames (id, length, parameter,
// payload), every integer 32-bit big-endian. Each accepted connection is a Peer that the test
// drives byte by byte: single bytes with pauses, oversized headers, closes at chosen moments.
// An echo mode answers every client frame with a server frame of the same id and payload and
// the client's sequence number as parameter.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace loopback {

std::string be32(uint32_t value);
uint32_t readBe32(const std::string& bytes, size_t offset);
// Server frame with the parameter (the body length counts it).
std::string serverFrame(uint32_t id, uint32_t param, const std::string& payload);
// Just a header: id and a body length of one's choice.
std::string header(uint32_t id, uint32_t bodyLength);

struct ClientFrame {
  uint32_t id = 0;
  uint32_t length = 0;
  uint32_t sequence = 0;
  std::string payload;
  std::string raw;  // the frame's exact bytes
};

class Peer {
 public:
  explicit Peer(int fd);
  ~Peer();
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  int fd() const { return m_fd; }
  bool sendAll(const std::string& bytes);
  // One byte per write with a pause after each.
  bool sendSlowly(const std::string& bytes, int pauseMs);
  // Exactly n bytes, or false at end of stream, on error or after timeoutMs without data.
  bool readExact(size_t n, std::string& out, int timeoutMs = 5000);
  // One client frame with a sequence number (length >= 4).
  bool readFrame(ClientFrame& frame, int timeoutMs = 5000);
  // Reads and discards until end of stream; true when the client closed within the time.
  bool waitForClose(int timeoutMs = 5000);
  // Reads up to n bytes (whatever arrives first).
  std::string readSome(size_t n, int timeoutMs = 5000);
  void close();
  // Close with a reset (RST) instead of an orderly end.
  void abort();

 private:
  int m_fd;
};

class Server {
 public:
  // Listens on 127.0.0.1 with a port chosen by the system.
  Server();
  ~Server();

  uint16_t port() const { return m_port; }
  // The next connection, or null after timeoutMs.
  std::unique_ptr<Peer> accept(int timeoutMs = 5000);
  // True when a connection is waiting to be accepted within timeoutMs.
  bool hasPending(int timeoutMs);
  // Stops listening: later connection attempts are refused.
  void closeListener();

  // Echo mode: a thread accepts connections and echoes the frames of each on its own thread.
  void startEcho();
  void stopEcho();
  int echoConnections() const { return m_echoConnections.load(); }
  long echoedFrames() const { return m_echoedFrames.load(); }

 private:
  void echoLoop();
  void echoPeer(Peer& peer);

  int m_listenFd = -1;
  uint16_t m_port = 0;
  std::thread m_echoThread;
  std::vector<std::thread> m_echoPeers;  // touched by the accepting thread, then by stopEcho
  std::atomic<bool> m_echoStop{false};
  std::atomic<int> m_echoConnections{0};
  std::atomic<long> m_echoedFrames{0};
};

// A port on 127.0.0.1 where nothing listens (bound once, then closed).
uint16_t unusedPort();

}  // namespace loopback

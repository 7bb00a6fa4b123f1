#include "Classes/net/XGame.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <ctime>

#include "Classes/net/XEvent.h"
#include "Classes/net/XEventMgr.h"
#include "Classes/net/XRequest.h"
#include "Classes/net/XSocket.h"
#include "engine/base/Array.h"
#include "engine/log/Log.h"

namespace zef {
namespace net {

namespace {

constexpr long long kNever = LLONG_MIN;
constexpr unsigned int kPassMs = 5;

long long steadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void sleepMilliseconds(unsigned int milliseconds) {
  timespec delay;
  delay.tv_sec = milliseconds / 1000;
  delay.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  nanosleep(&delay, nullptr);
}

int processorClock() { return static_cast<int>(clock()); }

}  // namespace

XGame::XGame(bool sequenceNumbering)
    : m_sequenceNumbering(sequenceNumbering),
      m_sendQueue(engine::Array::create()),
      m_socket(new XSocket(true)),
      m_eventMgr(XEventMgr::sharedEventMgr()),
      m_body(new char[1024]),
      m_connectSteadyMs(kNever) {
  m_sendQueue->retain();
}

XGame::~XGame() {
  stop();
  {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    m_sendQueue->removeAllObjects();
  }
  m_sendQueue->release();
  ENGINE_SAFE_RELEASE_NULL(m_requestInProgress);
  delete m_socket;
  delete[] m_body;
}

void XGame::connect(const std::string& host, uint16_t port) {
  {
    std::lock_guard<std::mutex> lock(m_addressMutex);
    m_host = host;
    m_port = port;
  }
  m_running = true;
  m_autoReconnect = true;
  m_reconnectCounter = 0;
}

std::string XGame::getHost() const {
  std::lock_guard<std::mutex> lock(m_addressMutex);
  return m_host;
}

uint16_t XGame::getPort() const {
  std::lock_guard<std::mutex> lock(m_addressMutex);
  return m_port;
}

bool XGame::isConnected() const { return m_socket->isConnected(); }

void XGame::setReconnectTiming(const XReconnectTiming& timing) {
  m_retryDelayMs = timing.retryDelayMs;
  m_shortConnectionMs = timing.shortConnectionMs;
}

XReconnectTiming XGame::getReconnectTiming() const {
  XReconnectTiming timing;
  timing.retryDelayMs = m_retryDelayMs.load();
  timing.shortConnectionMs = m_shortConnectionMs.load();
  return timing;
}

bool XGame::onLoopThread() const { return m_loopThread.load() == std::this_thread::get_id(); }

void XGame::queueDisconnected() {
  m_eventMgr->addEvent(new XEvent(kXEventDisconnected, 0, nullptr, 0));
}

void XGame::applyShortConnectionRule() {
  long long since = m_connectSteadyMs.load();
  if (since == kNever) return;
  if (steadyMilliseconds() - since <= static_cast<long long>(m_shortConnectionMs.load())) {
    m_autoReconnect = false;
  }
}

void XGame::disconnect() {
  if (onLoopThread()) {
    closeOnLoop();
    m_linkUp = false;
  } else {
    // The network thread may be polling, reading or writing this handle: shut it down (safe
    // while in use) and let the network thread close it. The link is marked down first, so
    // that the network thread, failing on the shut-down handle, does not report it again.
    m_closePending = true;
    m_linkUp = false;
    m_socket->Shutdown(SHUT_RDWR);
  }
  queueDisconnected();
  applyShortConnectionRule();
}

void XGame::lostConnection() {
  closeOnLoop();
  // A connection the scripts already ended has been reported by them.
  if (m_linkUp.exchange(false)) {
    queueDisconnected();
    applyShortConnectionRule();
  }
}

void XGame::closeOnLoop() {
  m_closePending = false;
  m_socket->Close();
  resetReceiveState();
  if (m_requestInProgress != nullptr) {
    // Its first bytes went to the old connection; the rest must not start a frame on the next.
    engine::log("request %u dropped: the connection ended while it was written",
                m_requestInProgress->getId());
    m_requestInProgress->release();
    m_requestInProgress = nullptr;
  }
  m_bytesSent = 0;
}

void XGame::resetReceiveState() {
  m_headerCount = 0;
  m_headerParsed = false;
  m_parsedId = 0;
  m_parsedLength = 0;
  m_bodyCount = 0;
}

void XGame::onConnected() {
  m_eventMgr->clearIncomingIfFree();
  m_eventMgr->addEvent(new XEvent(kXEventConnected, 0, nullptr, 0));
}

void XGame::addRequest(XRequest* request, int index) {
  if (request == nullptr) return;
  if (m_socket->isConnected()) {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    const unsigned int count = m_sendQueue->count();
    if (index != -1) {
      if (index < 0 || static_cast<unsigned int>(index) > count) {
        engine::log("addRequest: index %d is outside the send queue (0..%u), request %u appended",
                    index, count, request->getId());
        m_sendQueue->addObject(request);
      } else {
        m_sendQueue->insertObject(request, static_cast<unsigned int>(index));
      }
    } else {
      XRequest* last =
          count > 0 ? dynamic_cast<XRequest*>(m_sendQueue->objectAtIndex(count - 1)) : nullptr;
      if (last != nullptr && last->getId() == request->getId() &&
          last->getLength() == request->getLength() &&
          std::memcmp(last->getBytes(), request->getBytes(),
                      static_cast<size_t>(request->getLength())) == 0) {
        engine::log("same request at the same time request=%d", static_cast<int>(request->getId()));
      } else {
        m_sendQueue->addObject(request);
      }
    }
    // Released under the lock: the network thread may take the request out at once.
    request->release();
    return;
  }
  request->release();
  clearSendQueueIfFree();
}

bool XGame::clearSendQueueIfFree() {
  std::unique_lock<std::mutex> lock(m_sendMutex, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  m_sendQueue->removeAllObjects();
  return true;
}

unsigned int XGame::getSendQueueLength() {
  std::lock_guard<std::mutex> lock(m_sendMutex);
  return m_sendQueue->count();
}

void XGame::send() {
  if (m_requestInProgress == nullptr) {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (m_sendQueue->count() > 0) {
      engine::Ref* first = m_sendQueue->objectAtIndex(0);
      XRequest* request = dynamic_cast<XRequest*>(first);
      if (request != nullptr) request->retain();
      m_sendQueue->removeObjectAtIndex(0);
      m_requestInProgress = request;
      m_bytesSent = 0;
    }
  }
  if (m_requestInProgress == nullptr) return;

  const uint32_t length = static_cast<uint32_t>(m_requestInProgress->getLength());
  for (;;) {
    uint32_t chunk = length - m_bytesSent;
    if (chunk > kChunk) chunk = kChunk;
    long written = m_socket->Send(m_requestInProgress->getBytes() + m_bytesSent, chunk);
    if (written > 0) {
      m_bytesSent += static_cast<uint32_t>(written);
      if (m_bytesSent >= length) {
        m_requestInProgress->release();
        m_requestInProgress = nullptr;
        m_bytesSent = 0;
        return;
      }
      continue;
    }
    if (m_socket->isWouldBlock()) return;
    engine::log("disconnect when send data code: %d", static_cast<int>(m_requestInProgress->getId()));
    lostConnection();
    return;
  }
}

void XGame::recv() {
  if (m_headerCount < 8) {
    engine::log("start receive %d", processorClock());
    long got = m_socket->Receive(m_header + m_headerCount, 8 - m_headerCount);
    if (got <= 0) {
      lostConnection();
      return;
    }
    m_headerCount += static_cast<uint32_t>(got);
    // The body is read from the next readable pass on. The header is looked at now, so that a
    // bad length ends the connection and an empty body completes without waiting for bytes
    // that may never come.
    if (m_headerCount == 8 && parseHeader() && m_parsedLength == 0) completeMessage();
    return;
  }
  if (!m_headerParsed && !parseHeader()) return;

  const uint32_t wanted = m_parsedLength - m_bodyCount;
  if (wanted == 0) {
    completeMessage();
    return;
  }
  long got = m_socket->Receive(m_body + m_bodyCount, wanted);
  if (got <= 0) {
    lostConnection();
    return;
  }
  m_bodyCount += static_cast<uint32_t>(got);
  if (m_bodyCount == m_parsedLength) completeMessage();
}

bool XGame::parseHeader() {
  m_parsedId = readBigEndian32(m_header);
  m_parsedLength = readBigEndian32(m_header + 4);
  m_headerParsed = true;
  m_bodyCount = 0;
  engine::log("receive event =>%d time:%d!", static_cast<int>(m_parsedId), processorClock());
  const bool tooLong =
      m_sequenceNumbering ? m_parsedLength > kMaxPayload + 4 : m_parsedLength > kMaxPayload;
  const bool tooShort = m_sequenceNumbering && m_parsedLength < 4;
  if (tooLong || tooShort) {
    engine::log("receive event =>%d: body length %u outside the frame limits, disconnecting",
                static_cast<int>(m_parsedId), m_parsedLength);
    lostConnection();
    return false;
  }
  if (m_parsedLength > m_capacity.load()) {
    const uint32_t capacity = (m_parsedLength & ~1023u) + 1024u;
    delete[] m_body;
    m_body = new char[capacity];
    m_capacity = capacity;
  }
  return true;
}

void XGame::completeMessage() {
  uint32_t param = 0;
  const char* payload = m_body;
  uint32_t size = m_parsedLength;
  if (m_sequenceNumbering) {
    param = readBigEndian32(m_body);
    payload = m_body + 4;
    size = m_parsedLength - 4;
  }
  // After the scripts ended the connection nothing more of it is delivered. The test and the
  // append happen under the queue lock, so a disconnect from the scripts either drops the
  // message or queues its event after it.
  XEvent* event = new XEvent(m_parsedId, param, payload, size);
  {
    std::lock_guard<std::recursive_mutex> lock(m_eventMgr->getQueueMutex());
    if (m_linkUp.load()) {
      m_eventMgr->addEvent(event);
      event = nullptr;
    }
  }
  if (event != nullptr) event->release();
  m_headerCount = 0;
  m_headerParsed = false;
  m_parsedId = 0;
}

void XGame::stop() {
  {
    std::lock_guard<std::mutex> lock(m_pauseMutex);
    m_stop = true;
  }
  m_pauseCondition.notify_all();
}

void XGame::pause(unsigned int milliseconds) {
  std::unique_lock<std::mutex> lock(m_pauseMutex);
  m_pauseCondition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                            [this] { return m_stop.load(); });
}

void XGame::run() {
  m_loopThread = std::this_thread::get_id();
  m_reconnectCounter = 0;
  while (!m_stop.load()) {
    // A disconnect asked for by the scripts. Normally they have reported it already; when it
    // met a connect that was just completing, the connection is reported as ended here.
    if (m_closePending.load()) lostConnection();
    if (!m_running.load()) {
      sleepMilliseconds(kPassMs);
      continue;
    }

    if (m_socket->isConnected() && m_socket->getHandle() > 0) {
      bool wantWrite;
      {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        wantWrite = m_sendQueue->count() > 0 || m_requestInProgress != nullptr;
      }
      pollfd entry;
      entry.fd = m_socket->getHandle();
      entry.events = static_cast<short>(POLLIN | (wantWrite ? POLLOUT : 0));
      entry.revents = 0;
      int ready;
      do {
        ready = ::poll(&entry, 1, 0);
      } while (ready < 0 && errno == EINTR);
      if (ready < 0) {
        lostConnection();
        break;
      }
      if (ready > 0) {
        if (entry.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) recv();
        if (wantWrite && (entry.revents & POLLOUT) && m_socket->isConnected() &&
            !m_closePending.load()) {
          send();
        }
      }
      sleepMilliseconds(kPassMs);
      continue;
    }

    if (!m_autoReconnect.load()) {
      sleepMilliseconds(kPassMs);
      continue;
    }

    const int counter = m_reconnectCounter.load();
    if (counter <= 30) {
      // Whatever was left of the last connection goes before a new one is made.
      if (m_closePending.load() || m_socket->getHandle() > 0) lostConnection();
      std::string host;
      uint16_t port;
      {
        std::lock_guard<std::mutex> lock(m_addressMutex);
        host = m_host;
        port = m_port;
      }
      if (m_socket->Connect(host, port)) {
        if (m_closePending.load()) {
          // The scripts disconnected while the attempt was under way.
          closeOnLoop();
          continue;
        }
        resetReceiveState();
        // The connect time is in place before the scripts can react to "connected".
        const long long now = static_cast<long long>(time(nullptr));
        m_connectTime = now;
        m_connectSteadyMs = steadyMilliseconds();
        onConnected();
        // Marked up only once "connected" is queued: a disconnect from the scripts that meets
        // this moment either finds the link up (and is reported again after the close below)
        // or queues its event after "connected".
        m_linkUp = true;
        m_reconnectCounter = 0;
        engine::log("connected! time:%d", static_cast<int>(now));
        sleepMilliseconds(kPassMs);
      } else if (m_hasLoginOneTime.load()) {
        closeOnLoop();
        m_eventMgr->addEvent(new XEvent(kXEventReconnecting, 0, nullptr, 0));
        engine::log("try to reconnect");
        pause(m_retryDelayMs.load());
        m_reconnectCounter += 5;
      } else {
        closeOnLoop();
        m_autoReconnect = false;
        m_reconnectCounter = 0;
        engine::log("donot needReconnect！");
        break;
      }
    } else if (counter == 35) {
      m_eventMgr->addEvent(new XEvent(kXEventReconnectGaveUp, 0, nullptr, 0));
      m_reconnectCounter = 40;
      engine::log("reconnect timeout！");
      sleepMilliseconds(kPassMs);
    } else {
      sleepMilliseconds(kPassMs);
    }
  }
  m_loopThread = std::thread::id();
}

}  // namespace net
}  // namespace zef

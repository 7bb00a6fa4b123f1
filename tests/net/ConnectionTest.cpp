// The game connection against the loopback server: receive parser, writer, send queue,
// disconnection and the reconnection series.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Classes/net/XRequest.h"
#include "Classes/net/XSocket.h"
#include "engine/log/Log.h"
#include "tests/net/LoopbackServer.h"
#include "tests/net/NetHarness.h"
#include "tests/support/LogCapture.h"

using namespace zef::net;
using loopback::be32;
using nettest::Harness;

namespace {

// The size is passed beside the data, so payloads may contain zero bytes. The result starts with
// one reference: tests that keep the request release it themselves, while those that give it to
// addRequest do not touch it again.
XRequest* request(uint32_t id, uint32_t sequence, const std::string& payload) {
  return new XRequest(id, sequence, payload.data(), static_cast<uint32_t>(payload.size()));
}

// Holds the event queue's lock on a thread of its own, as a producer does while it appends,
// and runs work on that thread while holding it.
class QueueLockHolder {
 public:
  // The constructor returns once the thread has the queue lock, so from the first statement after
  // it the queue is known to be busy.
  QueueLockHolder() : m_thread([this] { loop(); }) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_holding; });
  }
  ~QueueLockHolder() { release(); }

  // Hands the work over and waits until it is done. The work runs with the queue lock and m_mutex
  // both held, so it must not call run or release on this holder, which would wait for m_mutex
  // without end.
  void run(const std::function<void()>& work) {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_work = work;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return !m_work; });
  }
  // Can be called by hand and again by the destructor: the second call finds the thread no longer
  // joinable. On return the queue lock is free, because the thread has ended.
  void release() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_quit = true;
    }
    m_changed.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void loop() {
    // The mutex is recursive, so work running on this thread may lock the queue again, for
    // instance to add an event. The lock is held until loop returns.
    std::lock_guard<std::recursive_mutex> queueLock(XEventMgr::sharedEventMgr()->getQueueMutex());
    std::unique_lock<std::mutex> lock(m_mutex);
    m_holding = true;
    m_changed.notify_all();
    for (;;) {
      // Waiting gives up m_mutex but not the queue lock, so run can hand over work while the queue
      // stays busy.
      m_changed.wait(lock, [this] { return m_quit || m_work; });
      if (m_work) {
        m_work();
        // Clearing the work is the signal run waits for, so it comes after the work has finished.
        // Work is also looked at before the quit flag, so work already handed over is not lost.
        m_work = nullptr;
        m_changed.notify_all();
        continue;
      }
      return;
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::function<void()> m_work;
  bool m_holding = false;
  bool m_quit = false;
  // Declared last because members are initialised in this order: the thread starts at once and
  // uses the mutex, the condition and the flags above.
  std::thread m_thread;
};

class ConnectionTest : public ::testing::Test {
 protected:
  // Connects the harness to the server and returns the accepted peer.
  std::unique_ptr<loopback::Peer> connect(Harness& h) {
    // Counting first lets a harness that has already been connected wait for the new event instead
    // of being satisfied by an earlier one.
    size_t before = h.count(kXEventConnected);
    h.game().connect("127.0.0.1", server.port());
    std::unique_ptr<loopback::Peer> peer = server.accept();
    EXPECT_TRUE(peer != nullptr);
    EXPECT_TRUE(h.waitForCount(kXEventConnected, before + 1));
    return peer;
  }

  loopback::Server server;
};

}  // namespace

TEST(XRequestTest, EncodesTheFrameBytes) {
  // Sequence 0 means no sequence field at all: "abc" then has the length 3 instead of 7, and the
  // frame is four bytes shorter.
  struct Case {
    uint32_t id, sequence;
    std::string payload, expected;
  } cases[] = {
      {0x01020304, 7, "abc", be32(0x01020304) + be32(7) + be32(7) + "abc"},
      {0x01020304, 0, "abc", be32(0x01020304) + be32(3) + "abc"},
      {9, 1, "", be32(9) + be32(4) + be32(1)},
      {0xFFFFFFFF, 0x80000000, std::string("\0\1\0", 3),
       be32(0xFFFFFFFF) + be32(7) + be32(0x80000000) + std::string("\0\1\0", 3)},
  };
  for (const Case& c : cases) {
    XRequest* r = request(c.id, c.sequence, c.payload);
    EXPECT_EQ(static_cast<size_t>(r->getLength()), c.expected.size());
    EXPECT_EQ(std::string(r->getBytes(), r->getLength()), c.expected);
    EXPECT_EQ(r->getId(), c.id);
    EXPECT_EQ(r->getSequence(), c.sequence);
    r->release();
  }
  XRequest* r = request(1, 7, "abc");
  // getLength covers the whole frame, 4 + 4 + 4 + 3 bytes, unlike the length field inside it,
  // which holds 7.
  EXPECT_EQ(r->getLength(), 15);
  r->release();
}

TEST_F(ConnectionTest, MessageSentOneByteAtATimeArrivesWhole) {
  Harness h;
  auto peer = connect(h);
  ASSERT_TRUE(peer->sendSlowly(loopback::serverFrame(7, 0xA1B2C3D4, "hello"), 7));
  ASSERT_TRUE(h.waitForCount(7, 1));
  const nettest::Event& e = h.events.back();
  EXPECT_EQ(e.param, 0xA1B2C3D4u);
  EXPECT_EQ(e.payload, "hello");
  // A parser that took a partly received header or body for an error would have ended the
  // connection by now.
  EXPECT_EQ(h.count(kXEventDisconnected), 0u);
}

TEST_F(ConnectionTest, EmptyPayloadsZeroBytesAndIdZeroArriveWhole) {
  Harness h;
  auto peer = connect(h);
  const std::string zeros("\0a\0\0b\0", 6);
  ASSERT_TRUE(peer->sendAll(loopback::serverFrame(12, 5, "") + loopback::serverFrame(0, 6, zeros) +
                            loopback::serverFrame(0, 7, "") +
                            loopback::serverFrame(0x80000001, 0x90000000, "x")));
  // Four messages and the connected event at index 0 make five.
  ASSERT_TRUE(h.waitFor([&] { return h.events.size() >= 5; }));
  ASSERT_EQ(h.events.size(), 5u);
  EXPECT_EQ(h.events[1].id, 12u);
  EXPECT_EQ(h.events[1].param, 5u);
  EXPECT_EQ(h.events[1].payload, "");
  EXPECT_EQ(h.events[2].id, 0u);  // an ordinary id, not "no header yet"
  EXPECT_EQ(h.events[2].param, 6u);
  EXPECT_EQ(h.events[2].payload, zeros);
  EXPECT_EQ(h.events[3].id, 0u);
  EXPECT_EQ(h.events[3].payload, "");
  EXPECT_EQ(h.events[4].id, 0x80000001u);
  EXPECT_EQ(h.events[4].param, 0x90000000u);
}

TEST_F(ConnectionTest, LargestBodyIsDeliveredAndOneMoreByteEndsTheConnection) {
  Harness h;
  auto peer = connect(h);
  // With the four parameter bytes this payload gives a body of 1048580 bytes, the largest one
  // accepted.
  std::string payload(1048576, '\0');
  // The product alone repeats every 256 bytes. Adding i >> 9 shifts the pattern every 512 bytes,
  // so a block that was lost or put in the wrong place changes the comparison.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 131 + (i >> 9));
  ASSERT_TRUE(peer->sendAll(loopback::serverFrame(3, 77, payload)));
  ASSERT_TRUE(h.waitForCount(3, 1, 20000));
  EXPECT_TRUE(h.events.back().payload == payload);
  // 1048580 is 4 above a multiple of 1024, so the capacity is 1048580 - 4 + 1024 = 1049600.
  EXPECT_EQ(h.game().getReceiveCapacity(), 1048580u - (1048580u % 1024) + 1024);

  h.game().setAutoReconnect(false);  // the end's event is not raced by a new connection
  // Just the header is sent: the connection must end on the announced length, without waiting for
  // a body.
  ASSERT_TRUE(peer->sendAll(loopback::header(4, 1048581)));
  ASSERT_TRUE(h.waitForCount(kXEventDisconnected, 1));
  EXPECT_TRUE(peer->waitForClose());
  EXPECT_EQ(h.count(4), 0u);
  EXPECT_EQ(h.game().getReceiveCapacity(), 1048580u - (1048580u % 1024) + 1024);  // never buffered
}

TEST_F(ConnectionTest, BodyShorterThanTheParameterEndsTheConnectionAndTheNextStartsFresh) {
  Harness h;
  auto peer = connect(h);
  // The body has to hold the four-byte parameter, so the lengths 0 to 3 are all invalid.
  for (uint32_t length = 0; length < 4; ++length) {
    SCOPED_TRACE(length);
    // A header with a bad length, followed by bytes that must not be read as the next frame.
    ASSERT_TRUE(peer->sendAll(loopback::header(5, length) + "garbage!"));
    ASSERT_TRUE(h.waitForConnectionEnd());
    EXPECT_TRUE(peer->waitForClose());
    // Automatic reconnection: the new connection parses from a fresh header.
    peer = server.accept();
    ASSERT_TRUE(peer != nullptr);
    ASSERT_TRUE(h.waitFor([&] { return h.events.back().id == kXEventConnected; }));
    ASSERT_TRUE(peer->sendAll(loopback::serverFrame(6, length, "ok")));
    // Each round adds one message with id 6, so round `length` expects length + 1 of them in
    // total.
    ASSERT_TRUE(h.waitForCount(6, length + 1));
    EXPECT_EQ(h.events.back().payload, "ok");
  }
  EXPECT_EQ(h.count(5), 0u);
}

TEST_F(ConnectionTest, BodyBufferGrowsInSteps) {
  Harness h;
  auto peer = connect(h);
  // The capacity is the body length rounded up to a multiple of 1024, with exact multiples kept:
  // 1500 needs 2048 and 2049 needs 3072. It does not shrink, so the later bodies of 2048 and 100
  // bytes still find 3072.
  struct Step {
    uint32_t bodyLength, capacity;
  } steps[] = {{1024, 1024}, {1500, 2048}, {2048, 2048}, {2049, 3072}, {2048, 3072}, {100, 3072}};
  uint32_t id = 100;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.bodyLength);
    // The body length includes the parameter, so the payload is four bytes shorter.
    ASSERT_TRUE(peer->sendAll(loopback::serverFrame(id, 1, std::string(s.bodyLength - 4, 'q'))));
    ASSERT_TRUE(h.waitForCount(id, 1));
    EXPECT_EQ(h.events.back().payload.size(), s.bodyLength - 4);
    EXPECT_EQ(h.game().getReceiveCapacity(), s.capacity);
    ++id;
  }
}

TEST_F(ConnectionTest, WithoutSequenceNumberingTheWholeBodyIsThePayload) {
  // The second argument turns sequence numbering off. Bodies then carry no parameter: events
  // report 0, and the limit of 1048576 applies to the payload alone.
  Harness h(Harness::fastTiming(), false);
  auto peer = connect(h);
  ASSERT_TRUE(peer->sendAll(loopback::header(3, 5) + "abcde" + loopback::header(4, 1048576) +
                            std::string(1048576, 'z')));
  ASSERT_TRUE(h.waitForCount(4, 1, 20000));
  // A body of length 0 is complete as soon as its header is, so the message must be delivered
  // although no further byte arrives.
  ASSERT_TRUE(peer->sendAll(loopback::header(6, 0)));  // an empty body, nothing after it
  ASSERT_TRUE(h.waitForCount(6, 1));
  EXPECT_EQ(h.events.back().payload, "");
  EXPECT_EQ(h.events[1].id, 3u);
  EXPECT_EQ(h.events[1].param, 0u);
  EXPECT_EQ(h.events[1].payload, "abcde");
  EXPECT_EQ(h.events[2].payload.size(), 1048576u);
  h.game().setAutoReconnect(false);  // the end's event is not raced by a new connection
  // One byte over the limit for this mode, again announced by a header alone.
  ASSERT_TRUE(peer->sendAll(loopback::header(5, 1048577)));
  EXPECT_TRUE(h.waitForCount(kXEventDisconnected, 1));
}

TEST_F(ConnectionTest, RequestsAreWrittenWithTheirExactBytes) {
  Harness h;
  auto peer = connect(h);
  h.game().addRequest(request(0x0A0B0C0D, 7, "abc"), -1);
  std::string big(5000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i);
  // Longer than the small requests around it, so the next frame is found in the right place only
  // if all 5000 bytes were written.
  h.game().addRequest(request(2, 8, big), -1);
  h.game().addRequest(request(3, 9, ""), -1);

  std::string raw;
  ASSERT_TRUE(peer->readExact(15, raw));
  EXPECT_EQ(raw, be32(0x0A0B0C0D) + be32(7) + be32(7) + "abc");
  loopback::ClientFrame f;
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.id, 2u);
  EXPECT_EQ(f.sequence, 8u);
  EXPECT_TRUE(f.payload == big);
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.raw, be32(3) + be32(4) + be32(9));
}

TEST_F(ConnectionTest, SendQueueInsertsAppendsAndDropsDuplicates) {
  Harness h;
  auto peer = connect(h);
  // A frame far larger than the socket buffers keeps the writer busy while the server reads
  // nothing, so the next requests wait in the queue.
  const std::string blocker(32 * 1024 * 1024, 'b');
  h.game().addRequest(request(1, 1, blocker), -1);
  // An empty queue means that the writer has taken the blocker, so the indexes below count from an
  // empty queue.
  ASSERT_TRUE(h.waitFor([&] { return h.game().getSendQueueLength() == 0; }));
  LogCapture log;
  // The queue grows as A, then B A, then B A C. The second C is dropped, and D and E are appended
  // because their indexes lie outside the queue.
  h.game().addRequest(request(10, 0, "A"), -1);
  h.game().addRequest(request(11, 0, "B"), 0);   // before A
  h.game().addRequest(request(12, 0, "C"), 2);   // after A (the end)
  h.game().addRequest(request(12, 0, "C"), -1);  // the same frame as the last: dropped
  h.game().addRequest(request(13, 0, "D"), 9);   // outside the queue: appended, logged
  h.game().addRequest(request(14, 0, "E"), -7);  // likewise
  // With sequence numbers two sends of the same message differ, so both are queued.
  h.game().addRequest(request(15, 20, "F"), -1);
  h.game().addRequest(request(15, 21, "F"), -1);
  // B, A, C, D and E plus the two F requests make seven.
  EXPECT_EQ(h.game().getSendQueueLength(), 7u);
  EXPECT_TRUE(log.contains("same request at the same time request=12"));
  EXPECT_TRUE(log.contains("index 9 is outside the send queue"));
  EXPECT_TRUE(log.contains("index -7 is outside the send queue"));

  std::string raw;
  // The blocker was sent with a sequence number, so its frame is 12 bytes longer than its payload.
  // Reading it away frees the writer for the queued requests.
  ASSERT_TRUE(peer->readExact(12 + blocker.size(), raw, 20000));
  std::string order;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(peer->readExact(9, raw));  // id, length 1, payload (no sequence)
    EXPECT_EQ(loopback::readBe32(raw, 4), 1u);
    order += raw[8];
  }
  EXPECT_EQ(order, "BACDE");
  for (uint32_t sequence : {20u, 21u}) {
    loopback::ClientFrame f;
    ASSERT_TRUE(peer->readFrame(f));
    EXPECT_EQ(f.id, 15u);
    EXPECT_EQ(f.sequence, sequence);
    EXPECT_EQ(f.payload, "F");
  }
}

// Events still waiting when a connection is made (say the end of the last one, not delivered
// yet) are dropped before "connected" is queued.
TEST_F(ConnectionTest, NewConnectionDropsEventsStillWaiting) {
  Harness h;
  // Both events are queued before the connection starts, and no frame runs that could deliver
  // them.
  XEventMgr::sharedEventMgr()->addEvent(new XEvent(kXEventDisconnected, 0, nullptr, 0));
  XEventMgr::sharedEventMgr()->addEvent(new XEvent(41, 1, "old", 3));
  h.game().connect("127.0.0.1", server.port());
  auto peer = server.accept();
  ASSERT_TRUE(peer != nullptr);
  // No frame runs until the connection is reported.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The count goes from the two old events to the one connected event. The loop sleeps instead of
  // running frames, since a frame would deliver the old events and hide whether they were dropped.
  while (XEventMgr::sharedEventMgr()->getIncomingCount() != 1 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  nettest::frame();
  ASSERT_EQ(h.events.size(), 1u);
  EXPECT_EQ(h.events[0].id, kXEventConnected);
}

TEST_F(ConnectionTest, RequestWhileNotConnectedIsDroppedAndEmptiesTheQueue) {
  Harness h;
  // Neither appending nor inserting at the front may leave a request waiting for a later
  // connection.
  h.game().addRequest(request(1, 1, "x"), -1);
  h.game().addRequest(request(1, 2, "y"), 0);
  EXPECT_EQ(h.game().getSendQueueLength(), 0u);
}

TEST_F(ConnectionTest, HalfWrittenRequestIsNotContinuedOnTheNextConnection) {
  Harness h;
  auto peer = connect(h);
  h.game().addRequest(request(1, 1, std::string(32 * 1024 * 1024, 'b')), -1);
  std::string some;
  // Having read 64 KiB of a 32 MiB frame, the server knows that the writer is in the middle of it.
  ASSERT_TRUE(peer->readExact(64 * 1024, some, 5000));
  peer->abort();  // reset: the writer's next send fails
  ASSERT_TRUE(h.waitForConnectionEnd());

  peer = server.accept();
  ASSERT_TRUE(peer != nullptr);
  ASSERT_TRUE(h.waitForCount(kXEventConnected, 2));
  h.game().addRequest(request(2, 2, "fresh"), -1);
  loopback::ClientFrame f;
  // The first bytes on the new connection must be a fresh header. Leftover bytes of the old frame
  // would be read as its id and length.
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.id, 2u);
  EXPECT_EQ(f.payload, "fresh");
}

TEST_F(ConnectionTest, DisconnectFromTheMainThreadWhileTheWriterIsBlocked) {
  Harness h;
  auto peer = connect(h);
  h.game().addRequest(request(1, 1, std::string(32 * 1024 * 1024, 'b')), -1);
  // The writer has taken the request but cannot finish it, because the server is not reading.
  ASSERT_TRUE(h.waitFor([&] { return h.game().getSendQueueLength() == 0; }));
  // Switched off before the disconnect, so that the connection stays down for the checks that
  // follow.
  h.game().setAutoReconnect(false);
  h.game().disconnect();
  // The state has to change by the time disconnect returns, even with a write still in progress;
  // the request added next depends on it.
  EXPECT_FALSE(h.game().isConnected());
  h.game().addRequest(request(5, 5, "late"), -1);  // not connected any more: dropped
  EXPECT_TRUE(peer->waitForClose(20000));
  h.settle(100);
  // The disconnect and the interrupted write both end the same connection, but the scripts must
  // hear of it once.
  EXPECT_EQ(h.count(kXEventDisconnected), 1u);

  // Turning reconnection on is enough for a new connection to be made, with no call to connect.
  h.game().setAutoReconnect(true);
  peer = server.accept();
  ASSERT_TRUE(peer != nullptr);
  ASSERT_TRUE(h.waitForCount(kXEventConnected, 2));
  h.game().addRequest(request(2, 2, "fresh"), -1);
  loopback::ClientFrame f;
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.id, 2u);
  EXPECT_EQ(f.payload, "fresh");
}

TEST_F(ConnectionTest, DisconnectOfALongConnectionReconnects) {
  Harness h;
  auto peer = connect(h);
  std::this_thread::sleep_for(std::chrono::milliseconds(5));  // longer than the short time (0)
  h.game().disconnect();
  EXPECT_TRUE(peer->waitForClose());
  // Ending a connection by hand does not switch reconnection off if it has lasted longer than the
  // short time.
  EXPECT_TRUE(h.game().getAutoReconnect());
  auto second = server.accept();
  ASSERT_TRUE(second != nullptr);
  ASSERT_TRUE(h.waitForCount(kXEventConnected, 2));
  ASSERT_TRUE(second->sendAll(loopback::serverFrame(8, 0, "again")));
  ASSERT_TRUE(h.waitForCount(8, 1));
  EXPECT_EQ(h.events.back().payload, "again");
}

// Disconnects that meet a connect at any stage: the last event the scripts see always tells the
// state the connection ends in.
TEST_F(ConnectionTest, DisconnectDuringConnectLeavesTheEventsTellingTheTruth) {
  server.startEcho();
  Harness h;
  std::mt19937 random(99);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    h.game().connect("127.0.0.1", server.port());
    // A pause of 0 to 3999 microseconds lets the disconnect fall on different stages of the
    // connect.
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
    h.game().setAutoReconnect(false);
    h.game().disconnect();
    ASSERT_TRUE(h.waitFor([&] { return !h.game().isConnected(); }));
    h.settle(15);
    EXPECT_FALSE(h.game().isConnected());
    // The events pile up over the rounds, so the scan covers them all. A round that reports
    // nothing leaves the disconnected event of an earlier round as the last one.
    uint32_t last = 0;
    for (const nettest::Event& e : h.events)
      if (e.id == kXEventConnected || e.id == kXEventDisconnected) last = e.id;
    EXPECT_EQ(last, kXEventDisconnected);
  }
  server.stopEcho();
}

TEST_F(ConnectionTest, ServerClosingWithinTwoSecondsTurnsReconnectionOff) {
  XReconnectTiming shipped;
  EXPECT_EQ(shipped.retryDelayMs, 5000u);
  EXPECT_EQ(shipped.shortConnectionMs, 2000u);
  // The default timing is used here, so a connection closed at once counts as short. That
  // outweighs the login flag: the result is one disconnected event and no reconnection series.
  Harness h(shipped);
  h.game().setHasLoginOneTime(true);
  auto peer = connect(h);
  peer->close();
  ASSERT_TRUE(h.waitForCount(kXEventDisconnected, 1));
  EXPECT_FALSE(h.game().getAutoReconnect());
  EXPECT_FALSE(server.hasPending(300));
  h.settle(50);
  // Connected and disconnected, with neither a reconnecting nor a give-up event after them.
  EXPECT_EQ(h.events.size(), 2u);
}

TEST_F(ConnectionTest, RefusedConnectionAfterLoginRunsTheReconnectionSeries) {
  XReconnectTiming timing = Harness::fastTiming();
  timing.shortConnectionMs = 50;
  Harness h(timing);
  auto peer = connect(h);
  h.game().setHasLoginOneTime(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(120));  // longer than a short connection
  // The listener goes first. With it still open, the client could reconnect before the refusals
  // begin.
  server.closeListener();
  peer->close();
  ASSERT_TRUE(h.waitForCount(kXEventReconnectGaveUp, 1));
  h.settle(200);  // then silence
  // Ten events in all: connected, disconnected, seven times reconnecting, then the give-up event.
  std::vector<uint32_t> expected = {kXEventConnected, kXEventDisconnected};
  for (int i = 0; i < 7; ++i) expected.push_back(kXEventReconnecting);
  expected.push_back(kXEventReconnectGaveUp);
  std::vector<uint32_t> got;
  for (const nettest::Event& e : h.events) {
    got.push_back(e.id);
    EXPECT_EQ(e.param, 0u);
    EXPECT_EQ(e.payload, "");
  }
  EXPECT_EQ(got, expected);
  EXPECT_EQ(h.game().getReconnectCounter(), 40);

  // A new connect starts a new series.
  h.game().connect("127.0.0.1", server.port());
  ASSERT_TRUE(h.waitForCount(kXEventReconnectGaveUp, 2));
  // The second series reports its own seven attempts, which makes 14 with the first, although no
  // connection was made in between.
  EXPECT_EQ(h.count(kXEventReconnecting), 14u);
}

// A connection that ends within the short-connection time turns reconnection off; a longer one
// reconnects.
TEST_F(ConnectionTest, ShortConnectionTimeDecidesWhetherAnEndReconnects) {
  struct Case {
    unsigned int shortMs;
    int livedMs;
    bool reconnects;
  } cases[] = {{300, 40, false}, {300, 500, true}, {0, 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shortMs) + " ms short, lived " + std::to_string(c.livedMs) + " ms");
    XReconnectTiming timing = Harness::fastTiming();
    timing.shortConnectionMs = c.shortMs;
    Harness h(timing);
    h.game().setHasLoginOneTime(true);
    auto peer = connect(h);
    std::this_thread::sleep_for(std::chrono::milliseconds(c.livedMs));
    peer->close();
    ASSERT_TRUE(h.waitForConnectionEnd());
    EXPECT_EQ(h.game().getAutoReconnect(), c.reconnects);
    // The wait is long where a connection must come and short where none may, as the second kind
    // has to run out in full.
    auto again = server.accept(c.reconnects ? 5000 : 400);
    EXPECT_EQ(again != nullptr, c.reconnects);
    // The server is shared by the cases, so the client is taken offline before the next case waits
    // for its own connection.
    h.game().setAutoReconnect(false);
    h.game().disconnect();
    h.settle(20);
  }
}

// Failed attempts of a series are the retry delay apart.
TEST_F(ConnectionTest, AttemptsOfASeriesAreTheRetryDelayApart) {
  for (unsigned int retryMs : {150u, 450u}) {
    SCOPED_TRACE(retryMs);
    // Each round closes its listener, so it needs a server of its own. The fixture's connect is
    // not usable here because it goes to the shared one.
    loopback::Server refusing;
    XReconnectTiming timing = Harness::fastTiming();
    timing.retryDelayMs = retryMs;
    Harness h(timing);
    std::vector<std::chrono::steady_clock::time_point> attempts;
    // The times are taken when events are delivered in a frame, not when the attempts are made, so
    // a gap can be off by a little.
    h.onEvent = [&](const nettest::Event& e) {
      if (e.id == kXEventReconnecting) attempts.push_back(std::chrono::steady_clock::now());
    };
    h.game().setHasLoginOneTime(true);
    size_t before = h.count(kXEventConnected);
    h.game().connect("127.0.0.1", refusing.port());
    auto peer = refusing.accept();
    ASSERT_TRUE(peer != nullptr);
    ASSERT_TRUE(h.waitForCount(kXEventConnected, before + 1));
    refusing.closeListener();
    peer->close();
    // Four reconnecting events give the three gaps measured below.
    ASSERT_TRUE(h.waitForCount(kXEventReconnecting, 4, 10000));
    for (size_t i = 1; i < 4; ++i) {
      const long long gap =
          std::chrono::duration_cast<std::chrono::milliseconds>(attempts[i] - attempts[i - 1]).count();
      // For a delay of 150 ms a gap must be at least 110 ms and below 1650 ms. The upper bound is
      // wide to leave room for a slow machine.
      EXPECT_GE(gap, static_cast<long long>(retryMs) - 40) << "attempt " << i;  // a frame's slack
      EXPECT_LT(gap, static_cast<long long>(retryMs) + 1500) << "attempt " << i;
    }
    h.game().setAutoReconnect(false);
    h.game().disconnect();
  }
}

TEST_F(ConnectionTest, RefusedFirstConnectionWithoutLoginReportsNothing) {
  Harness h;
  LogCapture log;
  h.game().connect("127.0.0.1", loopback::unusedPort());
  // With no event to wait for, the switch going off is the sign that the attempt has failed. The
  // login flag is not set, so no reconnection series starts.
  ASSERT_TRUE(h.waitFor([&] { return !h.game().getAutoReconnect(); }));
  h.settle(100);
  EXPECT_TRUE(h.events.empty());
  EXPECT_TRUE(log.contains("donot needReconnect"));
}

TEST_F(ConnectionTest, UnresolvableHostIsOneFailedAttempt) {
  Harness h;
  LogCapture log;
  // The empty name fails at the lookup, before any socket could reach the server, and is then
  // treated like a refused first connection.
  h.game().connect("", server.port());
  ASSERT_TRUE(h.waitFor([&] { return !h.game().getAutoReconnect(); }));
  EXPECT_TRUE(log.contains("getaddrinfo() failed!, errno="));
  EXPECT_FALSE(server.hasPending(50));
  EXPECT_TRUE(h.events.empty());
}

TEST(XEventMgrTest, ConsecutiveConnectedEventsCollapse) {
  Harness h;
  XEventMgr* mgr = XEventMgr::sharedEventMgr();
  for (int i = 0; i < 3; ++i) mgr->addEvent(new XEvent(kXEventConnected, 0, nullptr, 0));
  nettest::frame();
  EXPECT_EQ(h.events.size(), 1u);
  h.events.clear();
  // This connected event follows one delivered in the frame before and still arrives, so repeats
  // are merged within the waiting queue and not against events already delivered.
  mgr->addEvent(new XEvent(kXEventConnected, 0, nullptr, 0));
  mgr->addEvent(new XEvent(kXEventDisconnected, 0, nullptr, 0));
  mgr->addEvent(new XEvent(kXEventConnected, 0, nullptr, 0));
  nettest::frame();
  EXPECT_EQ(h.events.size(), 3u);
}

TEST(XEventMgrTest, BusyQueueLockPostponesDeliveryAndLosesNothing) {
  Harness h;
  XEventMgr* mgr = XEventMgr::sharedEventMgr();
  {
    QueueLockHolder holder;
    // The events are added on the holder's thread, as it owns the lock. Adding them from the main
    // thread would wait for the lock that the holder keeps.
    holder.run([&] {
      mgr->addEvent(new XEvent(21, 1, "a", 1));
      mgr->addEvent(new XEvent(22, 2, "", 0));
    });
    // These frames must return without delivering. A frame that waited for the lock would hang
    // here, because the release comes after it.
    for (int i = 0; i < 3; ++i) nettest::frame();
    EXPECT_TRUE(h.events.empty());
    holder.release();
    nettest::frame();
  }
  ASSERT_EQ(h.events.size(), 2u);
  EXPECT_EQ(h.events[0].id, 21u);
  EXPECT_EQ(h.events[0].payload, "a");
  EXPECT_EQ(h.events[1].id, 22u);
}

// The scripts disconnect while the network thread is reporting a connection it has just made
// (it waits for the queue lock to queue "connected"): the events must still end with
// "disconnected", and the connection must be closed.
TEST_F(ConnectionTest, DisconnectWhileConnectedIsBeingReported) {
  Harness h;
  std::unique_ptr<loopback::Peer> peer;
  {
    QueueLockHolder holder;
    h.game().connect("127.0.0.1", server.port());
    peer = server.accept();
    ASSERT_TRUE(peer != nullptr);
    // Let the network thread run into the busy queue lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The disconnect runs on the thread that owns the queue lock, so it happens before the network
    // thread can queue its connected event. The holder's destructor then frees the lock and lets
    // that thread go on.
    holder.run([&] {
      h.game().setAutoReconnect(false);
      h.game().disconnect();
    });
  }
  EXPECT_TRUE(peer->waitForClose());
  h.settle(100);
  EXPECT_FALSE(h.game().isConnected());
  uint32_t last = 0;
  for (const nettest::Event& e : h.events)
    if (e.id == kXEventConnected || e.id == kXEventDisconnected) last = e.id;
  EXPECT_EQ(last, kXEventDisconnected);
}

// A message completed while the scripts disconnect: it is either delivered before the
// disconnected event or not at all.
TEST_F(ConnectionTest, MessageMeetingADisconnectIsNotDeliveredAfterIt) {
  Harness h;
  auto peer = connect(h);
  {
    QueueLockHolder holder;
    // The holder already has the lock when the message is sent, so the message cannot be queued
    // before the disconnect.
    ASSERT_TRUE(peer->sendAll(loopback::serverFrame(31, 0, "late")));
    // Let the network thread complete the message and run into the busy queue lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    holder.run([&] {
      h.game().setAutoReconnect(false);
      h.game().disconnect();
    });
  }
  h.settle(100);
  ASSERT_FALSE(h.events.empty());
  // Checking the last event allows both outcomes: the message came before the disconnected event,
  // or it was dropped.
  EXPECT_EQ(h.events.back().id, kXEventDisconnected);
}

TEST(XEventMgrTest, EventQueuedDuringDeliveryArrivesNextFrame) {
  Harness h;
  XEventMgr* mgr = XEventMgr::sharedEventMgr();
  // The event is added from inside a delivery. Putting it off to the next frame keeps a handler
  // that queues an event each time from holding up a frame without end.
  h.onEvent = [&](const nettest::Event& e) {
    if (e.id == 1) mgr->addEvent(new XEvent(2, 0, "b", 1));
  };
  mgr->addEvent(new XEvent(1, 0, "a", 1));
  nettest::frame();
  ASSERT_EQ(h.events.size(), 1u);
  nettest::frame();
  ASSERT_EQ(h.events.size(), 2u);
  EXPECT_EQ(h.events[1].payload, "b");
}

TEST(XSocketTest, ListeningOperations) {
  XSocket listener("127.0.0.1", 0);
  EXPECT_EQ(listener.getHandle(), 0);
  // Port 0 lets the system choose a free port, which getsockname then reads back in network byte
  // order.
  ASSERT_TRUE(listener.Bind("", 0));
  ASSERT_TRUE(listener.Listen(4));
  sockaddr_in a;
  socklen_t len = sizeof a;
  getsockname(listener.getHandle(), reinterpret_cast<sockaddr*>(&a), &len);
  const uint16_t port = ntohs(a.sin_port);

  XSocket client(true);
  ASSERT_TRUE(client.Connect("127.0.0.1", port));
  EXPECT_TRUE(client.isConnected());
  XSocket* accepted = listener.Accept();
  ASSERT_TRUE(accepted != nullptr);
  EXPECT_TRUE(accepted->isConnected());
  EXPECT_EQ(accepted->PeerIP(true), 0x7F000001u);
  EXPECT_EQ(client.Send("hi", 2), 2);
  char buffer[4];
  EXPECT_EQ(accepted->Receive(buffer, sizeof buffer), 2);
  EXPECT_EQ(std::string(buffer, 2), "hi");
  // Detaching hands the descriptor to the caller, and the object then reports itself as not
  // connected. Attaching the same descriptor makes it usable again for the steps below.
  int fd = accepted->Dettach();
  EXPECT_GT(fd, 0);
  EXPECT_FALSE(accepted->isConnected());
  accepted->Attach(fd);
  EXPECT_TRUE(accepted->SetNonblocking(true));
  // In non-blocking mode an empty connection gives -1 with the would-block state. That differs
  // from the 0 further down, which means that the other side has finished sending.
  EXPECT_EQ(accepted->Receive(buffer, sizeof buffer), -1);
  EXPECT_TRUE(accepted->isWouldBlock());
  accepted->Shutdown(SHUT_RDWR);
  EXPECT_FALSE(accepted->isConnected());
  EXPECT_EQ(client.Receive(buffer, sizeof buffer), 0);
  delete accepted;
  EXPECT_EQ(client.Close(), -1);
  EXPECT_EQ(client.getHandle(), -1);
  // Sending on a closed peer fails without a signal.
  XSocket again(true);
  ASSERT_TRUE(again.Connect("127.0.0.1", port));
  XSocket* other = listener.Accept();
  delete other;
  std::string big(1 << 20, 'x');
  long rc = 0;
  // The first sends may still succeed, because the system buffers them before it learns that the
  // peer is gone. The loop offers up to 64 MiB until one fails; a signal raised instead would end
  // the whole test program.
  for (int i = 0; i < 64 && rc >= 0; ++i) rc = again.Send(big.data(), big.size());
  EXPECT_LT(rc, 0);
  XSocket bad("", 0);
  // 300 is not a valid part of an IPv4 address. Bind reports this by throwing an int, not by
  // returning false.
  EXPECT_THROW(bad.Bind("300.1.1.1", 1), int);
}

// Round trips of small game messages against the echoing loopback server: through XClient
// (queue, network thread with its 5 ms passes, event queue delivered by frames) and through a
// plain blocking socket client writing and reading the same frames.
//
// Bound set by the pass: the network thread reads once per pass and a message needs a header
// pass and a body pass, so at most one message per two passes reaches the event queue, about
// 100 per second with 5 ms passes, pipelined or not. A sequential round trip also waits for
// the pass that writes the request.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "Classes/net/XClient.h"
#include "Classes/net/XEvent.h"
#include "Classes/net/XEventMgr.h"
#include "Classes/net/XGame.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "tests/net/LoopbackServer.h"

using namespace zef::net;

namespace {

const std::string kPayload(16, 'p');

loopback::Server& echoServer() {
  static loopback::Server* server = [] {
    auto* s = new loopback::Server();
    s->startEcho();
    return s;
  }();
  return *server;
}

void frame() { engine::Director::getInstance()->tick(1.0f / 60.0f); }

XClient* connectedClient() {
  engine::setLogToStderr(false);
  XClient* client = XClient::sharedClient();
  if (!client->getGame()->isConnected()) {
    client->game_connect("127.0.0.1", echoServer().port());
    while (!client->getGame()->isConnected()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return client;
}

// `inFlight` messages outstanding at any time; every echo is answered with a new message.
void BM_XClientRoundTrip(benchmark::State& state) {
  const int inFlight = static_cast<int>(state.range(0));
  XClient* client = connectedClient();
  long received = 0;
  XEventMgr::sharedEventMgr()->setConsumer([&](const XEvent& e) {
    if (e.getId() == 7) ++received;
  });
  for (int i = 0; i < 10; ++i) frame();
  received = 0;
  for (int i = 0; i < inFlight; ++i) client->game_send(7, kPayload, 16);
  long done = 0;
  for (auto _ : state) {
    while (received == done) {
      frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ++done;
    client->game_send(7, kPayload, 16);
  }
  // drain what is still under way
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (received < done + inFlight && std::chrono::steady_clock::now() < end) frame();
  XEventMgr::sharedEventMgr()->setConsumer(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_XClientRoundTrip)->Arg(1)->Arg(8)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PlainSocketRoundTrip(benchmark::State& state) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a;
  std::memset(&a, 0, sizeof a);
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(echoServer().port());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    state.SkipWithError("connect failed");
    return;
  }
  int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  loopback::Peer peer(fd);
  uint32_t sequence = 1;
  std::string reply;
  for (auto _ : state) {
    std::string frame = loopback::be32(7) + loopback::be32(20) + loopback::be32(sequence++) + kPayload;
    if (!peer.sendAll(frame) || !peer.readExact(frame.size(), reply)) {
      state.SkipWithError("echo failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainSocketRoundTrip)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

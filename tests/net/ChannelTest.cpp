// The script channel and the client's script operations on real LuaJIT, with the game module's
// bindings, against the loopback server.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <random>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/net/XClient.h"
#include "Classes/net/XEvent.h"
#include "Classes/net/XEventMgr.h"
#include "Classes/net/XGame.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/String.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/LuaValue.h"
#include "engine/scene/Node.h"
#include "tests/net/LoopbackServer.h"
#include "tests/support/LogCapture.h"

using namespace zef::net;
using engine::LuaValue;

namespace {

lua_State* state() { return engine::LuaEngine::getInstance()->getLuaState(); }

// Runs a chunk and fails the test on a Lua error; returns the chunk's first result as text.
std::string lua(const std::string& code) {
  lua_State* L = state();
  // The stack height is kept so that each way out below can restore it. Several tests expect
  // lua_gettop to be 0 afterwards, which a value left here would break.
  int top = lua_gettop(L);
  // If either loading or running fails, the error message is the value on top of the stack.
  // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with an empty
  // string.
  if (luaL_loadbuffer(L, code.data(), code.size(), "test") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    ADD_FAILURE() << "Lua error: " << lua_tostring(L, -1);
    lua_settop(L, top);
    return std::string();
  }
  // lua_tolstring gives null for a boolean, so booleans are spelled out here. A nil result, or a
  // chunk without a return, ends as the empty string below.
  if (lua_isboolean(L, -1)) {
    std::string b = lua_toboolean(L, -1) ? "true" : "false";
    lua_settop(L, top);
    return b;
  }
  // The length comes from Lua so that results with zero bytes stay whole. The text is copied
  // before the stack is restored, because the pointer belongs to a Lua string that may be
  // collected once popped.
  size_t len = 0;
  const char* s = lua_tolstring(L, -1, &len);
  std::string out = s ? std::string(s, len) : std::string();
  lua_settop(L, top);
  return out;
}

// Queued network events are delivered during a tick, so a test that merely sleeps sees nothing new
// in `events`.
void frame() { engine::Director::getInstance()->tick(1.0f / 60.0f); }

// The condition is Lua source, evaluated after each frame, and it is tested at least once even
// with a timeout of 0. A condition that raises a Lua error fails the test, so one that indexes the
// last event must first be sure that `events` is not empty.
bool waitFor(const std::string& condition, int timeoutMs = 5000) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    frame();
    if (lua("return tostring(" + condition + ")") == "true") return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// The condition "false" cannot become true, so this runs frames until the time is up; the result
// is ignored on purpose.
void settle(int ms) { waitFor("false", ms); }

// The game module open once for the whole run, and a handler that records every network event
// in the Lua table `events` and answers named events through the Lua function `answer`.
class ChannelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine::openEngineBindings(state());
    tolua_Velmor_open(state());
  }

  void SetUp() override {
    // The event manager is shared by the tests. Events left over from the previous one are dropped
    // before the new handler is registered, or they would be recorded as this test's own.
    XEventMgr::sharedEventMgr()->clearIncomingIfFree();
    // The type of the first argument tells the two uses of the handler apart: a number is a
    // network event, anything else a named call. The variables are globals so that later chunks
    // can reach them, and `answer` is looked up at each call, so a test can replace it without
    // registering again. `n` holds the true argument count, trailing nils included.
    lua(R"(
      __G__TRACKBACK__ = nil
      client = XClient:sharedClient()
      events = {}
      calls = {}
      answer = function() return nil end
      client:registerScriptHandler(function(...)
        local first = ...
        if type(first) == "number" then
          local id, param, payload = ...
          events[#events + 1] = {id = id, param = param, payload = payload, n = select("#", ...)}
          return 0
        end
        calls[#calls + 1] = {n = select("#", ...), ...}
        return answer(...)
      end)
    )");
    XGame* game = XClient::sharedClient()->getGame();
    XReconnectTiming timing;
    timing.retryDelayMs = 250;  // see Harness::fastTiming
    // With 0, a connection that ends right after it was made still reconnects. Tests that
    // disconnect early and then wait for a second connection depend on this.
    timing.shortConnectionMs = 0;
    game->setReconnectTiming(timing);
  }

  void TearDown() override {
    // Leave the client offline for the next test.
    lua("client:setReconnect(false) client:game_disConnect()");
    // Reconnection was switched off before the disconnect, so no new connection follows. The wait
    // is bounded so that a connection that does not end cannot hang the whole run.
    XGame* game = XClient::sharedClient()->getGame();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (game->isConnected() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // These frames deliver what is still queued to this test's handler, before the next test
    // replaces it.
    settle(30);
  }

  // Connects the client through the script operation; returns the server side.
  std::unique_ptr<loopback::Peer> connect() {
    lua("client:game_connect('127.0.0.1', " + std::to_string(server.port()) + ")");
    std::unique_ptr<loopback::Peer> peer = server.accept();
    EXPECT_TRUE(peer != nullptr);
    // Once this holds, events[1] is the connected event, and tests count on the first server
    // message being events[2]. The checks are EXPECT because gtest's ASSERT macros need a function
    // returning void; callers may therefore get a null peer.
    EXPECT_TRUE(waitFor("#events > 0 and events[#events].id == 0x40000002"));
    return peer;
  }

  // Enters the channel from the C++ side, without the Lua binding, and returns the handler's
  // answer converted to an int.
  int channel(const char* name, const LuaValue& value) {
    return XClient::sharedClient()->executeScriptHandler(name, value);
  }

  // Each test gets its own server. As a member it is destroyed after TearDown, when the client has
  // already been told to disconnect.
  loopback::Server server;
};

}  // namespace

TEST_F(ChannelTest, FirstSendsOfTheClientCarrySequenceOneTwoThreeAndTheExactBytes) {
  // The counter belongs to the shared client and goes on from test to test, so the literal numbers
  // 1 to 7 below hold only if nothing was sent before.
  ASSERT_EQ(XClient::sharedClient()->getNextSequence(), 1u) << "runs first on a fresh client";
  auto peer = connect();
  LogCapture log;
  EXPECT_EQ(lua("return client:game_send(0x01020304, 'abc', 3)"), "1");
  // The doubled backslash leaves \0 for Lua to interpret, so the payload is the four bytes a, 0,
  // b, 0.
  EXPECT_EQ(lua("return client:game_send(5, 'a\\0b\\0', 4)"), "2");
  // A length below the payload size cuts the payload, here to "ab".
  EXPECT_EQ(lua("return client:game_send(6, 'abcdef', 2)"), "3");
  EXPECT_EQ(lua("return client:game_send(7, 'xyz', 10)"), "4");   // longer than the payload
  EXPECT_EQ(lua("return client:game_send(-3, 'q', -1)"), "5");    // negative: 0
  EXPECT_EQ(lua("return client:game_send(8, '', 0)"), "6");

  std::string raw;
  // 15 bytes are 4 of id, 4 of length, 4 of sequence and 3 of payload. The length field holds 7:
  // it counts the sequence and the payload but not the eight header bytes.
  ASSERT_TRUE(peer->readExact(15, raw));
  EXPECT_EQ(raw, loopback::be32(0x01020304) + loopback::be32(7) + loopback::be32(1) + "abc");
  loopback::ClientFrame f;
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.sequence, 2u);
  // The explicit count is needed because a std::string built from the bare literal would stop at
  // the first zero byte.
  EXPECT_EQ(f.payload, std::string("a\0b\0", 4));
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.sequence, 3u);
  EXPECT_EQ(f.payload, "ab");
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.payload, "xyz");
  EXPECT_TRUE(log.contains("game_send: length 10 of request 7 is longer than its 3 payload bytes"));
  ASSERT_TRUE(peer->readFrame(f));
  // Both the id -3 and the length -1 became 0, so the payload 'q' is gone and the length field
  // counts just the four sequence bytes.
  EXPECT_EQ(f.id, 0u);
  EXPECT_EQ(f.length, 4u);
  EXPECT_EQ(f.sequence, 5u);
  ASSERT_TRUE(peer->readFrame(f));
  EXPECT_EQ(f.raw, loopback::be32(8) + loopback::be32(4) + loopback::be32(6));

  // Numbering goes on across connections.
  lua("client:game_disConnect()");
  auto second = server.accept();
  ASSERT_TRUE(second != nullptr);
  ASSERT_TRUE(waitFor("events[#events].id == 0x40000002"));
  // Six sends came before, so this one is number 7: a new connection does not restart the count.
  EXPECT_EQ(lua("return client:game_send(9, 'z', 1)"), "7");
  ASSERT_TRUE(second->readFrame(f));
  EXPECT_EQ(f.sequence, 7u);
}

TEST_F(ChannelTest, SendWhileDisconnectedReturnsASequenceAndQueuesNothing) {
  // This is the number the next send will take. The offline send must still return it, although
  // its request is not kept for a later connection.
  uint32_t next = XClient::sharedClient()->getNextSequence();
  EXPECT_EQ(lua("return client:game_send(1, 'x', 1)"), std::to_string(next));
  EXPECT_EQ(XClient::sharedClient()->getGame()->getSendQueueLength(), 0u);
}

TEST_F(ChannelTest, ServerMessagesReachTheHandlerAsSignedNumbersAndExactStrings) {
  auto peer = connect();
  // The frames go out in one write, so the receiver has to split them by their length fields.
  ASSERT_TRUE(peer->sendAll(loopback::serverFrame(0x80000000u, 0xFFFFFFFFu, std::string("a\0b", 3)) +
                            loopback::serverFrame(0x7FFFFFFFu, 0x80000001u, "") +
                            loopback::serverFrame(0, 0, "zero id")));
  ASSERT_TRUE(waitFor("#events >= 4"));
  // Ids and parameters are read as signed 32-bit numbers: 0x80000000 arrives as -2147483648 and
  // 0xFFFFFFFF as -1, while 0x7FFFFFFF in the next event stays 2147483647. The payload length of 3
  // shows that the zero byte did not end the string.
  EXPECT_EQ(lua("local e = events[2] return e.id .. ' ' .. e.param .. ' ' .. #e.payload .. ' ' .. e.n"),
            "-2147483648 -1 3 3");
  EXPECT_EQ(lua("return events[2].payload == 'a\\0b'"), "true");
  EXPECT_EQ(lua("local e = events[3] return e.id .. ' ' .. e.param .. ' [' .. e.payload .. ']'"),
            "2147483647 -2147483647 []");
  EXPECT_EQ(lua("local e = events[4] return e.id .. ' ' .. e.payload"), "0 zero id");
  // The connected event also comes with three arguments, a zero parameter and an empty string. A
  // nil payload would make the concatenation raise an error.
  EXPECT_EQ(lua("local e = events[1] return e.param .. ' [' .. e.payload .. '] ' .. e.n"), "0 [] 3");
}

TEST_F(ChannelTest, ResultConversions) {
  // Fractions are cut towards zero, so -2.9 gives -2. Large numbers keep their low 32 bits, read
  // as signed: 4294967301 is 2^32 + 5 and gives 5, and 2147483648 becomes the smallest int. That
  // int is written as a subtraction because its positive literal does not fit an int. A string
  // gives 0 even if it looks like a number, and of several results the first counts.
  struct Case {
    const char* answer;
    int expected;
  } cases[] = {
      {"return true", 1},        {"return false", 0},       {"return 2.9", 2},
      {"return -2.9", -2},       {"return '5'", 0},         {"return {}", 0},
      {"return nil", 0},         {"return", 0},             {"return 4294967301", 5},
      {"return 2147483648", -2147483647 - 1},               {"return 7, 8", 7},
      {"error('boom')", 0},      {"return 0/0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    lua(std::string("answer = function(name) ") + c.answer + " end");
    // Both overloads, with and without a value, have to convert alike and leave the Lua stack
    // empty, also after an answer that raises an error.
    EXPECT_EQ(channel("game.test", LuaValue::intValue(1)), c.expected);
    EXPECT_EQ(XClient::sharedClient()->executeScriptHandler("game.test"), c.expected);
    EXPECT_EQ(lua_gettop(state()), 0);
  }
  // Later calls still work after an error.
  lua("answer = function() return 3 end");
  EXPECT_EQ(channel("game.after", LuaValue::booleanValue(true)), 3);
}

// Request ids and lengths from the scripts: negative numbers and NaN give 0; every other
// number follows the engine's rule for script numbers (truncated, its low 32 bits kept,
// infinities 0), numbers at and above 2^64 included.
TEST(XClientNumbers, UnsignedConversionKeepsTheLowBits) {
  const double inf = std::numeric_limits<double>::infinity();
  // 18446744073709555712 is the first double above 2^64, as doubles lie 4096 apart there, so its
  // low 32 bits are 4096. In 2^70 + 2^40 + 2^20 the two larger terms are multiples of 2^32 and
  // drop out, which leaves 1048576.
  struct Case {
    double value;
    uint32_t expected;
  } cases[] = {
      {0, 0},
      {-3, 0},
      {-0.5, 0},
      {std::nan(""), 0},
      {-inf, 0},
      {inf, 0},
      {2.9, 2},
      {2147483648.0, 0x80000000u},
      {4294967295.0, 0xFFFFFFFFu},
      {4294967296.0, 0},
      {4294967301.0, 5},
      {9223372036854775808.0, 0},           // 2^63
      {18446744073709551616.0, 0},          // 2^64
      {18446744073709555712.0, 4096},       // 2^64 + 4096
      {1e20, 1661992960u},                  // 10^20 mod 2^32
      {1180591621816923979776.0, 1048576},  // 2^70 + 2^40 + 2^20
      {1e300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(XClient::toUnsigned32(c.value), c.expected);
    // The engine's rule is compared for positive values alone, since negative ones are forced to 0
    // here. NaN fails this test too, because each ordered comparison with NaN is false.
    if (c.value > 0) {
      EXPECT_EQ(XClient::toUnsigned32(c.value),
                static_cast<uint32_t>(engine::LuaEngine::toInteger(c.value)));
    }
  }
}

TEST_F(ChannelTest, ArgumentsArePushedInOrder) {
  engine::LuaValueDict dict;
  dict["livingId"] = LuaValue::intValue(12);
  dict["string"] = LuaValue::stringValue("pic.png");
  channel("game.dict", LuaValue::dictValue(dict));
  // The expected text is the argument count 2, the channel name, then the two dictionary fields
  // read as members of a Lua table.
  EXPECT_EQ(lua("local c = calls[#calls] return c.n .. c[1] .. c[2].livingId .. c[2].string"),
            "2game.dict12pic.png");

  // No value: the name alone.
  XClient::sharedClient()->executeScriptHandler("battle.fightingAvatar.reset", nullptr, nullptr);
  EXPECT_EQ(lua("local c = calls[#calls] return c.n .. c[1]"), "1battle.fightingAvatar.reset");

  // An object under its type name, or "Ref" without one.
  engine::Node* node = engine::Node::create();
  XClient::sharedClient()->executeScriptHandler("game.node", node, "Node");
  EXPECT_EQ(lua("local c = calls[#calls] return c.n .. tolua.type(c[2])"), "2Node");
  // The object is a Node here as well, but no type name goes with it: the script sees the type it
  // is told, not the object's class.
  engine::Ref* plain = engine::Node::create();
  XClient::sharedClient()->executeScriptHandler("game.ref", plain);
  EXPECT_EQ(lua("local c = calls[#calls] return tolua.type(c[2])"), "Ref");

  // An answer read back from an array the handler fills (as the language lookup does).
  engine::Array* array = engine::Array::create();
  array->addObject(engine::String::create("key"));
  // The script appends to the very array C++ passed in: the key is at index 0 and the text lands
  // at index 1. The returned 1 is just an answer; the text itself travels in the array.
  lua("answer = function(name, a) a:addObject(engine.String:create('text of ' .. "
      "tolua.cast(a:objectAtIndex(0), 'String'):getCString())) return 1 end");
  EXPECT_EQ(channel("language.get", LuaValue::objectValue(array, "Array")), 1);
  ASSERT_EQ(array->count(), 2u);
  EXPECT_EQ(static_cast<engine::String*>(array->objectAtIndex(1))->getString(), "text of key");
  lua("calls = {}");  // drop the script's references before the pool goes
  engine::AutoreleasePool::getInstance()->clear();
}

TEST_F(ChannelTest, ErrorsGoToTheTracebackFunctionWhenThereIsOne) {
  lua("answer = function() error('broken handler') end");
  {
    LogCapture log;
    EXPECT_EQ(channel("game.err", LuaValue::intValue(0)), 0);
    EXPECT_TRUE(log.contains("[LUA ERROR] "));
    EXPECT_TRUE(log.contains("broken handler"));
  }
  // With this global set, the error message goes through the function, which records it. SetUp
  // clears the global, so the block above ran without one.
  lua("traced = {} __G__TRACKBACK__ = function(msg) traced[#traced + 1] = msg return msg end");
  EXPECT_EQ(channel("game.err", LuaValue::intValue(0)), 0);
  EXPECT_EQ(lua("return #traced"), "1");
  // Lua's error() puts the chunk name and line in front of the message, so the test searches for
  // the text instead of comparing it whole.
  EXPECT_NE(lua("return traced[1]").find("broken handler"), std::string::npos);
  lua("__G__TRACKBACK__ = nil");
}

TEST_F(ChannelTest, WithoutAHandlerCallsGiveZeroAndEventsAreConsumed) {
  // Handler 0 stands for no handler, which replaces the one from SetUp.
  XClient::sharedClient()->registerScriptHandler(0);
  LogCapture log;
  EXPECT_EQ(channel("game.none", LuaValue::intValue(1)), 0);
  EXPECT_EQ(XClient::sharedClient()->executeScriptHandler("game.none"), 0);
  EXPECT_TRUE(log.contains("does not reference a Lua function"));
  XEventMgr::sharedEventMgr()->addEvent(new XEvent(3, 4, "x", 1));
  frame();
  // The frame takes the event off the queue although nobody received it, so it cannot turn up
  // later at a handler registered afterwards.
  EXPECT_EQ(XEventMgr::sharedEventMgr()->getIncomingCount(), 0u);
  EXPECT_EQ(lua_gettop(state()), 0);
}

TEST_F(ChannelTest, ScriptFormOfExecuteScriptHandlerCallsTheSameHandler) {
  lua("answer = function(name) return #name end");
  // The call passes from Lua through the client back into Lua, on the same state. The name
  // 'seven..' has seven characters, which `answer` returns.
  EXPECT_EQ(lua("return client:executeScriptHandler('seven..')"), "7");
  EXPECT_EQ(lua("return calls[#calls].n"), "1");
}

TEST_F(ChannelTest, ConsecutiveConnectedEventsReachTheHandlerOnce) {
  XEventMgr* mgr = XEventMgr::sharedEventMgr();
  // Three connected events in a row shrink to one, but the one after the disconnected event is
  // kept: five events go in and three come out.
  for (int i = 0; i < 3; ++i) mgr->addEvent(new XEvent(kXEventConnected, 0, nullptr, 0));
  mgr->addEvent(new XEvent(kXEventDisconnected, 0, nullptr, 0));
  mgr->addEvent(new XEvent(kXEventConnected, 0, nullptr, 0));
  frame();
  EXPECT_EQ(lua("local t = {} for _, e in ipairs(events) do t[#t + 1] = string.format('%x', e.id) end "
                "return table.concat(t, ',')"),
            "40000002,40000000,40000002");
}

TEST_F(ChannelTest, PortOutsideTheRangeIsRefused) {
  // The ports are Lua expressions, so 0/0 arrives as NaN. 65536 is the first value out of range;
  // its low 16 bits are 0, so a plain cut to 16 bits would have hidden the mistake.
  for (const char* port : {"70000", "-1", "65536", "1e300", "0/0"}) {
    SCOPED_TRACE(port);
    LogCapture log;
    lua(std::string("client:game_connect('127.0.0.1', ") + port + ")");
    EXPECT_TRUE(log.contains("is outside 0..65535, not connecting"));
  }
  // Checked once after the loop: none of the five calls may have reached the server.
  EXPECT_FALSE(server.hasPending(100));
  // A fractional port keeps its integer part.
  lua("client:game_connect('127.0.0.1', " + std::to_string(server.port()) + ".75)");
  EXPECT_TRUE(server.accept() != nullptr);
  EXPECT_EQ(XClient::sharedClient()->getGame()->getPort(), server.port());
}

TEST_F(ChannelTest, SwitchesAndDisconnect) {
  EXPECT_EQ(lua("client:setHasLoginOneTime(true) return client:getHasLoginOneTime()"), "true");
  EXPECT_EQ(lua("client:setHasLoginOneTime(false) return client:getHasLoginOneTime()"), "false");
  auto peer = connect();
  EXPECT_EQ(XClient::sharedClient()->getThreadState(), 2);
  // Reconnection goes off first, or the disconnect would be followed by a new connection, which
  // the hasPending check below rules out.
  lua("client:setReconnect(false) client:game_disConnect()");
  EXPECT_TRUE(peer->waitForClose());
  ASSERT_TRUE(waitFor("events[#events].id == 0x40000000"));
  EXPECT_FALSE(server.hasPending(100));
  EXPECT_EQ(lua("return client:game_send(1, 'late', 4) > 0"), "true");
  EXPECT_EQ(XClient::sharedClient()->getGame()->getSendQueueLength(), 0u);
}

TEST_F(ChannelTest, ReconnectionSeriesReachesTheScriptsInOrder) {
  auto peer = connect();
  lua("client:setHasLoginOneTime(true)");
  // The listener closes before the peer, so each attempt to reconnect is refused. The login flag
  // matters as well, since the series of reconnecting events belongs to a client that has logged
  // in.
  server.closeListener();
  peer->close();
  ASSERT_TRUE(waitFor("events[#events].id == 0x40000003"));
  // Extra frames after the give-up event, so that anything reported later would show up in the
  // list below.
  settle(100);
  EXPECT_EQ(lua("local t = {} for _, e in ipairs(events) do t[#t + 1] = string.format('%x', e.id) end "
                "return table.concat(t, ',')"),
            "40000002,40000000,40000001,40000001,40000001,40000001,40000001,40000001,40000001,"
            "40000003");
  // The flag lives in the shared client and TearDown does not reset it.
  lua("client:setHasLoginOneTime(false)");
}

// Connects, sends, disconnects and reconnects at random moments from the main thread while the
// network thread works; every echoed message must come back intact.
TEST_F(ChannelTest, ConnectSendDisconnectReconnectStorm) {
  server.startEcho();
  XClient* client = XClient::sharedClient();
  std::map<uint32_t, std::string> sent;
  size_t echoed = 0, corrupted = 0, connectedEvents = 0;
  // Echoes carry the sequence number in their parameter, which leads back to the payload sent
  // under it. The lambda works on locals by reference.
  XEventMgr::sharedEventMgr()->setConsumer([&](const XEvent& e) {
    if (e.getId() == kXEventConnected) ++connectedEvents;
    if (e.getId() != 77) return;
    ++echoed;
    auto it = sent.find(e.getParam());
    std::string payload = e.getSize() ? std::string(e.getData(), e.getSize()) : std::string();
    if (it == sent.end() || it->second != payload) ++corrupted;
  });
  // The fixed seed repeats the same choices, but the timing against the network thread and the
  // number of operations still vary from run to run.
  std::mt19937 random(1234);
  const std::string port = std::to_string(server.port());
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  int operations = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    // Of 40 values, one each connects, disconnects and sets the reconnect switch, four run a frame
    // and the other 33 send.
    switch (random() % 40) {
      case 0:
        client->game_connect("127.0.0.1", server.port());
        break;
      case 1:
        client->game_disConnect();
        break;
      case 2:
        client->setReconnect(random() % 4 != 0);
        break;
      case 3:
      case 4:
      case 5:
      case 6:
        frame();
        break;
      default: {
        std::string payload(random() % 3000, '\0');
        for (char& c : payload) c = static_cast<char>(random());
        // One send in eight goes to the front of the queue, the others to the end. Sends made
        // while offline get no echo, so the test counts damaged echoes, not absent ones.
        uint32_t sequence = client->game_send(77, payload, static_cast<double>(payload.size()),
                                              (random() % 8 == 0) ? 0 : -1);
        // Filling the map after the send is early enough: an echo is looked at during a frame, and
        // frames run on this same thread.
        sent[sequence] = payload;
        break;
      }
    }
    ++operations;
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
  }
  // Settle on a connection and check that it still works end to end.
  client->setReconnect(true);
  client->game_connect("127.0.0.1", server.port());
  auto settleDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!client->getGame()->isConnected() && std::chrono::steady_clock::now() < settleDeadline) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(client->getGame()->isConnected());
  settle(50);
  size_t before = echoed;
  uint32_t last = client->game_send(77, std::string("final"), 5);
  sent[last] = "final";
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (echoed == before && std::chrono::steady_clock::now() < end) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The wait ends when the echo count grows; whether the content was right is judged by the
  // consumer through `corrupted`.
  EXPECT_GT(echoed, before);
  EXPECT_EQ(corrupted, 0u);
  EXPECT_GT(connectedEvents, 1u);
  EXPECT_GT(server.echoConnections(), 1);
  std::printf("storm: %d operations, %zu echoed, %d connections\n", operations, echoed,
              server.echoConnections());
  XEventMgr::sharedEventMgr()->setConsumer(nullptr);
  client->setReconnect(false);
  client->game_disConnect();
  settle(50);
  server.stopEcho();
}

TEST_F(ChannelTest, BindingsFollowTheModuleConventions) {
  EXPECT_EQ(lua("return tolua.type(XClient:sharedClient())"), "XClient");
  EXPECT_EQ(lua("return XClient:sharedClient() == XClient:sharedClient()"), "true");
  EXPECT_EQ(lua("return XClient:sharedClient().retainCount ~= nil"), "true");  // an engine object
  // The cases cover an argument of the wrong type, too few and too many arguments, and a method
  // called with a dot, which leaves out the object.
  struct Case {
    const char* call;
    const char* error;
  } cases[] = {
      {"client:game_send('x', 'y', 1)", "error in function 'game_send'"},
      {"client:game_send(1, 'y')", "error in function 'game_send'"},
      {"client:game_send(1, 'y', 1, 0, 5)", "error in function 'game_send'"},
      {"client:game_connect('h')", "error in function 'game_connect'"},
      {"client:setReconnect(true, 1)", "error in function 'setReconnect'"},
      {"client:registerScriptHandler(5)", "error in function 'registerScriptHandler'"},
      {"client.getHasLoginOneTime()", "getHasLoginOneTime"},
      {"XClient.sharedClient()", "error in function 'sharedClient'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // The pcall sits inside the chunk, so an expected error comes back as text instead of failing
    // the test in lua(). A call that wrongly succeeds yields 'no error', which does not match.
    std::string err = lua(std::string("local ok, e = pcall(function() ") + c.call +
                          " end) return ok and 'no error' or tostring(e)");
    EXPECT_NE(err.find(c.error), std::string::npos) << err;
  }
  // The optional index may be left out, and numeric strings count as numbers.
  EXPECT_EQ(lua("return type(client:game_send('3', 'y', '1'))"), "number");
}

// A handler may replace itself, call the channel again and disconnect while the frame's events
// are being delivered: the rest of them reach the new handler, each once.
TEST_F(ChannelTest, HandlerMayReplaceItselfAndReenterWhileEventsAreDelivered) {
  // Event 7 meets the old handler, which installs the new one while it is still running; the
  // collection then tries to free the replaced function under it. The inner call already goes to
  // the new handler and answers 0.
  lua(R"(
    got = {}
    client:registerScriptHandler(function(id)
      got[#got + 1] = 'old:' .. tostring(id)
      client:registerScriptHandler(function(first)
        got[#got + 1] = 'new:' .. tostring(first)
        return 0
      end)
      collectgarbage()
      local answer = client:executeScriptHandler('inner')
      got[#got + 1] = 'answer:' .. tostring(answer)
      client:game_disConnect()
      return 0
    end)
  )");
  // The three events are queued before a single frame, so the change of handler falls in the
  // middle of one delivery.
  XEventMgr* mgr = XEventMgr::sharedEventMgr();
  mgr->addEvent(new XEvent(7, 0, "a", 1));
  mgr->addEvent(new XEvent(8, 0, "b", 1));
  mgr->addEvent(new XEvent(9, 0, "c", 1));
  frame();
  EXPECT_EQ(lua("return table.concat(got, ',')"), "old:7,new:inner,answer:0,new:8,new:9");
}

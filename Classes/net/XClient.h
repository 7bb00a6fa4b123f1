#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

#include "engine/base/Ref.h"

namespace engine {
class LuaValue;
}

namespace zef {
namespace net {

class XGame;

// The network client and the script channel. One instance for the process, created on the main
// thread by the first sharedClient(); it owns the game connection and the network thread.
//
// The script channel: one Lua function (a handler id) that receives every server message and
// connection event, and that native code calls by event name. Calls into Lua happen on the
// main thread only.
class XClient : public engine::Ref {
 public:
  static XClient* sharedClient();
  // Sleeps the calling thread (whole seconds, then the rest in nanoseconds); an interrupted
  // sleep ends early.
  static void sleep(unsigned int milliseconds);

  XGame* getGame() const { return m_game; }

  // Script channel.
  // Replaces the handler; the replaced handler id is removed from the Lua engine.
  void registerScriptHandler(int handler);
  int getScriptHandler() const { return m_scriptHandler; }
  // (name, value): the handler gets the name and the value; its first result comes back as an
  // integer (a number truncated to 32 bits, a boolean 1 or 0, anything else 0).
  int executeScriptHandler(const char* eventName, const engine::LuaValue& value);
  int executeScriptHandler(const std::string& eventName, const engine::LuaValue& value);
  // (name[, object of the script type typeName]): with no object the handler gets the name
  // alone; with one, the object under typeName ("Ref" when none is given).
  int executeScriptHandler(const char* eventName, engine::Ref* object = nullptr,
                           const char* typeName = nullptr);
  // A server message or connection event: (id, param, payload) with id and param as signed
  // 32-bit numbers and the payload as a byte-exact string. The result is ignored.
  void executeScriptHandler(uint32_t id, uint32_t param, const char* data, uint32_t size);

  // Script operations (main thread).
  // Refuses (with a log) a port that is not a whole number in 0..65535.
  void game_connect(const char* host, double port);
  void game_disConnect();
  // Sends the first `length` bytes of the payload (at most the payload's dataLength bytes).
  // Returns the sequence number handed out (0 with sequence numbering off), also when the
  // request was dropped.
  uint32_t game_send(double id, const char* data, size_t dataLength, double length,
                     double index = -1);
  uint32_t game_send(double id, const std::string& data, double length, double index = -1);
  void setReconnect(bool on);
  void setHasLoginOneTime(bool on);
  bool getHasLoginOneTime() const;

  int getThreadState() const { return m_threadState.load(); }
  bool getUseSequence() const { return m_useSequence; }
  // The next sequence number to hand out.
  uint32_t getNextSequence() const { return m_sequence.load(); }

  // Script-side number conversions: to unsigned 32-bit (negative and NaN give 0; otherwise the
  // engine's rule for script numbers, LuaEngine::toInteger: the integer part's low 32 bits,
  // infinities 0) and to signed 32-bit (truncated, saturated at the limits).
  static uint32_t toUnsigned32(double value);
  static int32_t toSigned32(double value);

 private:
  XClient();
  ~XClient() override;
  void run();
  void startThread();
  static void shutdownAtExit();
  void clearQueuesIfFree();

  XGame* m_game;
  std::atomic<int> m_threadState{0};
  std::thread m_thread;
  std::atomic<bool> m_quit{false};
  std::atomic<bool> m_threadEnded{false};
  std::atomic<uint32_t> m_sequence{1};
  const bool m_useSequence = true;
  int m_scriptHandler = 0;
};

}  // namespace net
}  // namespace zef

#include "Classes/net/XClient.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Classes/net/XEvent.h"
#include "Classes/net/XEventMgr.h"
#include "Classes/net/XGame.h"
#include "Classes/net/XRequest.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/LuaValue.h"

namespace zef {
namespace net {

namespace {
XClient* g_client = nullptr;
// The whole frame length is a signed 32-bit number.
constexpr uint32_t kMaxRequestPayload = 0x7FFFFFFFu - 12u;
}

XClient* XClient::sharedClient() {
  if (g_client == nullptr) {
    g_client = new XClient();
    XEventMgr::sharedEventMgr()->setChannel([](const XEvent& event) {
      g_client->executeScriptHandler(event.getId(), event.getParam(), event.getData(),
                                     event.getSize());
    });
    g_client->startThread();
  }
  return g_client;
}

XClient::XClient() : m_game(new XGame(true)) {}

XClient::~XClient() {
  // The client lives for the process; see shutdownAtExit.
  engine::LuaEngine::releaseHandler(m_scriptHandler);
}

void XClient::registerScriptHandler(int handler) {
  if (handler != m_scriptHandler) engine::LuaEngine::releaseHandler(m_scriptHandler);
  m_scriptHandler = handler;
}

void XClient::startThread() {
  m_thread = std::thread(&XClient::run, this);
  std::atexit(&XClient::shutdownAtExit);
}

// At process exit the network thread is stopped before the static objects it uses go away. A
// thread stuck in a system connect is left behind after a short wait.
void XClient::shutdownAtExit() {
  XClient* client = g_client;
  if (client == nullptr || !client->m_thread.joinable()) return;
  client->m_quit = true;
  client->m_game->stop();
  for (int i = 0; i < 200 && !client->m_threadEnded.load(); ++i) sleep(10);
  if (client->m_threadEnded.load()) {
    client->m_thread.join();
  } else {
    client->m_thread.detach();
  }
}

void XClient::sleep(unsigned int milliseconds) {
  timespec delay;
  delay.tv_sec = milliseconds / 1000;
  delay.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
  nanosleep(&delay, nullptr);
}

void XClient::run() {
  while (!m_quit.load()) {
    if (m_threadState.load() == 2) {
      m_game->run();
    }
    sleep(1);
  }
  m_threadEnded = true;
}

// ---- script channel ------------------------------------------------------------------------

int XClient::executeScriptHandler(const char* eventName, const engine::LuaValue& value) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushString(eventName != nullptr ? eventName : "");
  lua->pushLuaValue(value);
  return lua->executeFunctionByHandler(m_scriptHandler, 2);
}

int XClient::executeScriptHandler(const std::string& eventName, const engine::LuaValue& value) {
  return executeScriptHandler(eventName.c_str(), value);
}

int XClient::executeScriptHandler(const char* eventName, engine::Ref* object,
                                  const char* typeName) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushString(eventName != nullptr ? eventName : "");
  if (object == nullptr) return lua->executeFunctionByHandler(m_scriptHandler, 1);
  lua->pushObject(object, typeName != nullptr ? typeName : "Ref");
  return lua->executeFunctionByHandler(m_scriptHandler, 2);
}

void XClient::executeScriptHandler(uint32_t id, uint32_t param, const char* data, uint32_t size) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushInt(static_cast<int32_t>(id));
  lua->pushInt(static_cast<int32_t>(param));
  lua->pushString(size != 0 ? data : "", size);
  lua->executeFunctionByHandler(m_scriptHandler, 3);
}

// ---- script operations -------------------------------------------------------------------

uint32_t XClient::toUnsigned32(double value) {
  if (!(value > 0)) return 0;  // negative, zero and NaN
  // the engine's rule for script numbers: truncated, the low 32 bits kept, infinities 0
  return static_cast<uint32_t>(engine::LuaEngine::toInteger(value));
}

int32_t XClient::toSigned32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int32_t>(value);
}

void XClient::clearQueuesIfFree() {
  XEventMgr::sharedEventMgr()->clearIncomingIfFree();
  m_game->clearSendQueueIfFree();
}

void XClient::game_connect(const char* host, double port) {
  const double whole = std::trunc(port);
  if (!(whole >= 0 && whole <= 65535)) {
    engine::log("game_connect: port %.17g is outside 0..65535, not connecting", port);
    return;
  }
  clearQueuesIfFree();
  m_game->connect(host != nullptr ? host : "", static_cast<uint16_t>(port));
  m_threadState = 2;
}

void XClient::game_disConnect() {
  clearQueuesIfFree();
  m_game->disconnect();
}

uint32_t XClient::game_send(double id, const char* data, size_t dataLength, double length,
                            double index) {
  const uint32_t messageId = toUnsigned32(id);
  uint32_t payloadLength = toUnsigned32(length);
  const int32_t position = toSigned32(index);
  uint32_t sequence = 0;
  if (m_useSequence) {
    sequence = m_sequence.fetch_add(1);
    if (sequence == 0) sequence = m_sequence.fetch_add(1);  // 0 means "no sequence number"
  }

  if (data == nullptr) dataLength = 0;
  if (payloadLength > dataLength) {
    engine::log("game_send: length %u of request %u is longer than its %zu payload bytes, sending %zu",
                payloadLength, messageId, dataLength, dataLength);
    payloadLength = static_cast<uint32_t>(dataLength);
  }
  if (payloadLength > kMaxRequestPayload) {
    engine::log("game_send: request %u of %u bytes is too large, dropped", messageId, payloadLength);
    return sequence;
  }
  m_game->addRequest(new XRequest(messageId, sequence, data, payloadLength), position);
  return sequence;
}

uint32_t XClient::game_send(double id, const std::string& data, double length, double index) {
  return game_send(id, data.data(), data.size(), length, index);
}

void XClient::setReconnect(bool on) { m_game->setAutoReconnect(on); }

void XClient::setHasLoginOneTime(bool on) { m_game->setHasLoginOneTime(on); }

bool XClient::getHasLoginOneTime() const { return m_game->getHasLoginOneTime(); }

}  // namespace net
}  // namespace zef

#include "Classes/net/XHttpRequest.h"

#include <sys/stat.h>

#include <atomic>

#include "Classes/net/XHttpResponse.h"
#include "engine/lua/LuaEngine.h"
#include "engine/log/Log.h"

namespace zef {
namespace net {

namespace {
std::atomic<XArchiveUnpacker*> g_unpacker{nullptr};
}

void XHttpRequest::setUnpacker(XArchiveUnpacker* unpacker) { g_unpacker = unpacker; }

uint64_t XHttpRequest::toSize(double n) {
  return static_cast<uint32_t>(engine::LuaEngine::toInteger(n));
}

XHttpRequest* XHttpRequest::create() {
  XHttpRequest* request = new XHttpRequest();
  request->autorelease();
  return request;
}

XHttpRequest::~XHttpRequest() { engine::LuaEngine::releaseHandler(m_scriptHandler); }

void XHttpRequest::setResponseCallback(int handler) {
  if (handler != m_scriptHandler) engine::LuaEngine::releaseHandler(m_scriptHandler);
  m_scriptHandler = handler;
  engine::HttpRequest::setResponseCallback(this, httpresponse_selector(XHttpRequest::onResponse));
}

uint64_t XHttpRequest::getBaseFileSize() {
  std::lock_guard<std::mutex> lock(m_baseMutex);
  if (!m_baseComputed) {
    m_baseComputed = true;
    struct stat st;
    uint64_t size = 0;
    if (!m_saveTo.empty() && stat(m_saveTo.c_str(), &st) == 0) size = static_cast<uint64_t>(st.st_size);
    m_baseSize = size;
  }
  return m_baseSize.load();
}

uint64_t XHttpRequest::measureBaseFileSize() {
  {
    std::lock_guard<std::mutex> lock(m_baseMutex);
    m_baseComputed = false;
  }
  return getBaseFileSize();
}

void XHttpRequest::resetBaseFileSize() {
  std::lock_guard<std::mutex> lock(m_baseMutex);
  m_baseComputed = true;
  m_baseSize = 0;
}

uint64_t XHttpRequest::getFileSize() {
  uint64_t size = m_fileSize.load();
  if (size != 0) return size;
  size = getBaseFileSize();
  m_fileSize = size;
  return size;
}

bool XHttpRequest::uncompressTo(const std::string& folder, int handler) {
  // The unzip worker uses the folder as a plain prefix: without its last "/" the entries would
  // land beside the folder instead of in it. Entries that would leave it are skipped there.
  std::string destination = folder;
  if (!destination.empty() && destination.back() != '/') destination.push_back('/');
  XArchiveUnpacker* unpacker = g_unpacker.load();
  if (unpacker == nullptr) {
    engine::log("XHttpRequest::uncompressTo: no archive unpacker installed, %s not unpacked",
                m_saveTo.c_str());
    engine::LuaEngine::getInstance()->removeHandler(handler);
    return false;
  }
  return unpacker->uncompressTo(destination, m_saveTo, handler);
}

void XHttpRequest::onResponse(engine::HttpClient*, engine::HttpResponse* response) {
  if (m_scriptHandler == 0) return;
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  // Sent through the engine's client, the response is a plain one and goes as what it is.
  const bool own = dynamic_cast<XHttpResponse*>(response) != nullptr;
  lua->pushObject(response, own ? "XHttpResponse" : "HttpResponse");
  lua->executeFunctionByHandler(m_scriptHandler, 1);
}

}  // namespace net
}  // namespace zef

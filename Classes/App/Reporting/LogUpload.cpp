#include "Classes/App/Reporting/LogUpload.h"

#include <cstdio>
#include <cstring>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Reporting/CrashSignals.h"
#include "Classes/App/Reporting/LogHandler.h"
#include "engine/network/HttpClient.h"

static_assert(LogUpload::kBufferSize == AppHelper::kLogBufferSize, "one buffer size");

namespace {

LogUpload* g_instance = nullptr;

const char* levelWord(int level) {
  if (level >= 2) return "info";
  if (level == 1) return "error";
  return "cash";
}

AppHelper* helper() { return AppHelper::sharedAppHelper(); }

}  // namespace

LogUpload* LogUpload::getInstance() {
  if (!g_instance) {
    helper();  // the state's owner exists first
    g_instance = new LogUpload();
  }
  return g_instance;
}

LogUpload::LogUpload() = default;

void LogUpload::openLogUpload(const char* url, int level) {
  InitCrashReport(url);
  if (!url) {
    SetLogHandler(nullptr, LogLevelUploadCash);
    return;
  }
  engine::HttpClient::getInstance();  // created here, on the main thread
  {
    std::lock_guard<std::recursive_mutex> lock(helper()->getLogLock());
    m_url = url;
  }
  setLogLevel(level);
}

void LogUpload::setLogLevel(int level) {
  {
    std::lock_guard<std::recursive_mutex> lock(helper()->getLogLock());
    helper()->setUploadLevel(level);  // without an upload URL the handlers send nothing
  }
  if (level > 1) SetLogHandler(&LogUpload::LogUploadInfo, level);
  else if (level == 1) SetLogHandler(&LogUpload::LogUploadError, 1);
  else if (level == 0) SetLogHandler(&LogUpload::LogUploadCash, 0);
}

int LogUpload::getLogLevel() {
  std::lock_guard<std::recursive_mutex> lock(helper()->getLogLock());
  return helper()->getUploadLevel();
}

int LogUpload::LogUploadInfo(const char* text) {
  if (getInstance()->getLogLevel() > 1) getInstance()->doLogUpload(text);
  return 2;
}

int LogUpload::LogUploadError(const char* text) {
  if (getInstance()->getLogLevel() > 0) getInstance()->doLogUpload(text);
  return 1;
}

int LogUpload::LogUploadCash(const char* text) {
  if (getInstance()->getLogLevel() >= 0) getInstance()->doLogUpload(text);
  return 0;
}

void LogUpload::doLogUpload(const char* text) {
  if (!text) return;
  // Nothing here writes to the engine's log: a log line written while the lock is held would
  // come straight back here (and, from another thread, wait for this lock while holding the log's).
  AppHelper* state = helper();
  std::lock_guard<std::recursive_mutex> lock(state->getLogLock());
  if (m_url.empty()) return;
  if (state->isUploadInFlight()) {
    unsigned length = static_cast<unsigned>(state->getBufferedLength());
    size_t room = kBufferSize - 1 - length;
    size_t n = std::strlen(text);
    if (n > room) n = room;
    std::memcpy(state->getLogBuffer() + length, text, n);
    length += static_cast<unsigned>(n);
    state->getLogBuffer()[length] = '\0';
    state->setBufferedLength(static_cast<int>(length));
    return;
  }
  // The mark goes up before the request is handed over, so that a line logged on the way is
  // buffered instead of starting a second upload.
  state->setUploadInFlight(true);
  sendLocked(text, std::strlen(text));
}

void LogUpload::sendLocked(const char* text, size_t length) {
  engine::HttpRequest* request = new engine::HttpRequest();
  request->setRequestType(engine::HttpRequest::kHttpPost);
  std::string url = m_url + "&type=" + levelWord(helper()->getUploadLevel());
  request->setUrl(url.c_str());
  request->addHeader("Content-Type: text/plain");
  request->addHeader("Expect: ");
  request->setRequestData(text, length);
  request->setResponseCallback(this, httpresponse_selector(LogUpload::onLogUploadResponse));
  engine::HttpClient::getInstance()->send(request);
  request->release();
}

void LogUpload::onLogUploadResponse(engine::HttpClient*, engine::HttpResponse* response) {
  if (response && response->getResponseCode() == 417) {
    const std::vector<char>& body = response->responseData();
    std::fwrite(body.data(), 1, body.size(), stdout);
    std::fflush(stdout);
  }
  AppHelper* state = helper();
  std::lock_guard<std::recursive_mutex> lock(state->getLogLock());
  state->setUploadInFlight(false);
  if (state->getBufferedLength() != 0) {
    unsigned length = static_cast<unsigned>(state->getBufferedLength());
    state->setBufferedLength(0);
    state->setUploadInFlight(true);
    sendLocked(state->getLogBuffer(), length);  // the text is copied into the request at once
  }
}

std::string LogUpload::getUploadUrl() {
  std::lock_guard<std::recursive_mutex> lock(helper()->getLogLock());
  return m_url;
}

bool LogUpload::isUploadInFlight() {
  std::lock_guard<std::recursive_mutex> lock(helper()->getLogLock());
  return helper()->isUploadInFlight();
}

unsigned LogUpload::bufferedLength() {
  std::lock_guard<std::recursive_mutex> lock(helper()->getLogLock());
  return static_cast<unsigned>(helper()->getBufferedLength());
}

#include "Classes/App/Reporting/LogUpload.h"

#include <cstdio>
#include <cstring>

#include "Classes/App/Reporting/CrashReportJni.h"
#include "Classes/App/Reporting/CrashSignals.h"
#include "Classes/App/Reporting/LogHandler.h"
#include "engine/network/HttpClient.h"

namespace {

LogUpload* g_instance = nullptr;

const char* levelWord(int level) {
  if (level >= 2) return "info";
  if (level == 1) return "error";
  return "cash";
}

}  // namespace

LogUpload* LogUpload::getInstance() {
  if (!g_instance) g_instance = new LogUpload();
  return g_instance;
}

// The crash hooks that the log upload installs tell the Android side through JNI.
LogUpload::LogUpload() { installCrashReportJni(); }

void LogUpload::openLogUpload(const char* url, int level) {
  InitCrashReport(url);
  if (!url) {
    SetLogHandler(nullptr, LogLevelUploadCash);
    return;
  }
  engine::HttpClient::getInstance();  // created here, on the main thread
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_url = url;
  }
  setLogLevel(level);
}

void LogUpload::setLogLevel(int level) {
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_level = level;  // without an upload URL the handlers send nothing
  }
  if (level > 1) SetLogHandler(&LogUpload::LogUploadInfo, level);
  else if (level == 1) SetLogHandler(&LogUpload::LogUploadError, 1);
  else if (level == 0) SetLogHandler(&LogUpload::LogUploadCash, 0);
}

int LogUpload::getLogLevel() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_level;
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
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_url.empty()) return;
  if (m_inFlight) {
    size_t room = kBufferSize - 1 - m_bufferedLength;
    size_t n = std::strlen(text);
    if (n > room) n = room;
    std::memcpy(m_buffer + m_bufferedLength, text, n);
    m_bufferedLength += static_cast<unsigned>(n);
    m_buffer[m_bufferedLength] = '\0';
    return;
  }
  // The mark goes up before the request is handed over, so that a line logged on the way is
  // buffered instead of starting a second upload.
  m_inFlight = true;
  sendLocked(text, std::strlen(text));
}

void LogUpload::sendLocked(const char* text, size_t length) {
  engine::HttpRequest* request = new engine::HttpRequest();
  request->setRequestType(engine::HttpRequest::kHttpPost);
  std::string url = m_url + "&type=" + levelWord(m_level);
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
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_inFlight = false;
  if (m_bufferedLength != 0) {
    unsigned length = m_bufferedLength;
    m_bufferedLength = 0;
    m_inFlight = true;
    sendLocked(m_buffer, length);  // the text is copied into the request at once
  }
}

std::string LogUpload::getUploadUrl() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_url;
}

bool LogUpload::isUploadInFlight() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_inFlight;
}

void LogUpload::setUploadInFlight(bool inFlight) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_inFlight = inFlight;
}

unsigned LogUpload::bufferedLength() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  return m_bufferedLength;
}

void LogUpload::setBufferedLength(int length) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (length < 0) length = 0;
  if (static_cast<unsigned>(length) > kBufferSize - 1) length = static_cast<int>(kBufferSize - 1);
  m_bufferedLength = static_cast<unsigned>(length);
}

void LogUpload::setUploadLevel(int level) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  m_level = level;
}

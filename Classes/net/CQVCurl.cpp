#include "Classes/net/CQVCurl.h"

#include <curl/curl.h>
#include <minizip/unzip.h>

#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/network/HttpLibrary.h"
#include "engine/network/HttpTls.h"

namespace qv {
namespace {

CQVCurl* g_instance = nullptr;

int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// ---- the DNS-cache share: one for the process, locked per data kind ----

std::mutex g_shareLocks[CURL_LOCK_DATA_LAST];
std::once_flag g_shareOnce;
CURLSH* g_share = nullptr;

void shareLock(CURL*, curl_lock_data data, curl_lock_access, void*) { g_shareLocks[data].lock(); }
void shareUnlock(CURL*, curl_lock_data data, void*) { g_shareLocks[data].unlock(); }

CURLSH* dnsShare() {
  std::call_once(g_shareOnce, [] {
    g_share = curl_share_init();
    curl_share_setopt(g_share, CURLSHOPT_LOCKFUNC, shareLock);
    curl_share_setopt(g_share, CURLSHOPT_UNLOCKFUNC, shareUnlock);
    curl_share_setopt(g_share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  });
  return g_share;
}

size_t collectBody(char* data, size_t size, size_t count, void* userp) {
  static_cast<std::string*>(userp)->append(data, size * count);
  return size * count;
}

size_t discardBody(char*, size_t size, size_t count, void*) { return size * count; }

size_t collectHeader(char* data, size_t size, size_t count, void* userp) {
  static_cast<zef::net::HttpAnswer*>(userp)->parseHeaderLine(data, size * count);
  return size * count;
}

int abortWhenPurging(void* userp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<CQVCurl*>(userp)->isPurging() || engine::HttpLibrary::ending() ? 1 : 0;
}

struct DownloadContext {
  CQVCurl* service;
  ThreadParams* params;
};

size_t downloadBody(char* data, size_t size, size_t count, void* userp) {
  auto* c = static_cast<DownloadContext*>(userp);
  return c->service->onDownloadBody(c->params, data, size * count);
}

int downloadProgress(void* userp, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto* c = static_cast<DownloadContext*>(userp);
  return c->service->onDownloadProgress(c->params, total, received);
}

size_t downloadHeader(char* data, size_t size, size_t count, void* userp) {
  static_cast<DownloadContext*>(userp)->params->answer.parseHeaderLine(data, size * count);
  return size * count;
}

// An entry name that would leave the destination folder.
bool escapesFolder(const std::string& name) {
  if (name.empty() || name[0] == '/' || name[0] == '\\') return true;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string::npos) end = name.size();
    if (name.compare(start, end - start, "..") == 0) return true;
    start = end + 1;
  }
  return false;
}

// Creates every missing folder of path up to its last "/".
bool createFolders(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  for (size_t i = 1; i <= slash; ++i) {
    if (i != slash && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

// ---- life cycle ----

CQVCurl::CQVCurl() = default;

CQVCurl::~CQVCurl() {
  if (g_instance == this) {
    g_instance = nullptr;
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
  }
  // Running transfers are told to end and waited for: none may outlive the service.
  m_purging = true;
  m_stop = true;
  {
    std::unique_lock<std::mutex> lock(m_threadsMutex);
    m_threadsDone.wait(lock, [&] { return m_threads == 0; });
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.clear();
    m_finished.clear();
    m_replaced.clear();
  }
  // nothing is delivered any more: the handlers the scripts gave go with the service
  for (int handler : m_adopted) engine::LuaEngine::releaseHandler(handler);
  m_adopted.clear();
  m_progressOf.clear();
}

void CQVCurl::adoptHandlers(int finishedHandler, int progressHandler) {
  if (finishedHandler > 0) m_adopted.insert(finishedHandler);
  if (progressHandler > 0) {
    m_adopted.insert(progressHandler);
    if (finishedHandler > 0) m_progressOf[finishedHandler] = progressHandler;
  }
}

void CQVCurl::releaseAdopted(int handler) {
  if (m_adopted.erase(handler) == 0) return;
  engine::LuaEngine::releaseHandler(handler);
  auto progress = m_progressOf.find(handler);
  if (progress == m_progressOf.end()) return;
  if (m_adopted.erase(progress->second) != 0) engine::LuaEngine::releaseHandler(progress->second);
  m_progressOf.erase(progress);
}

CQVCurl* CQVCurl::instance() {
  if (!g_instance) {
    g_instance = new CQVCurl();
    g_instance->init();
  }
  return g_instance;
}

CQVCurl* CQVCurl::existingInstance() { return g_instance; }

void CQVCurl::purge() {
  if (!g_instance) return;
  CQVCurl* service = g_instance;
  g_instance = nullptr;
  engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(service);
  service->m_purging = true;  // running transfers end now
  service->release();  // a delivery in progress holds its own reference
}

bool CQVCurl::init() {
  engine::HttpLibrary::use();  // on the main thread, before any transfer thread starts
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress.clear();
    for (const auto& waiting : m_finished) m_replaced.push_back(waiting.second.handler);
    m_finished.clear();
  }
  engine::Director::getInstance()->getScheduler()->scheduleUpdateForTarget(this, 0, false);
  return true;
}

template <typename F>
void CQVCurl::startThread(F body, bool transfer) {
  {
    std::lock_guard<std::mutex> lock(m_threadsMutex);
    ++m_threads;
  }
  std::thread([this, body, transfer]() mutable {
    if (transfer) {
      // the process's end waits for the transfer; once it has begun, none starts
      engine::HttpLibrary::Work work;
      if (work.allowed()) body();
    } else {
      body();
    }
    threadEnded();
  }).detach();
}

void CQVCurl::threadEnded() {
  std::lock_guard<std::mutex> lock(m_threadsMutex);
  --m_threads;
  m_threadsDone.notify_all();
}

// ---- settings ----

void CQVCurl::stop() { m_stop = true; }
bool CQVCurl::isStop() { return m_stop.load(); }
void CQVCurl::setSpeed(int kb) {
  m_speedTarget = static_cast<int64_t>(kb) * 1024;
  m_speedChange = true;
}
bool CQVCurl::isChangeSpeed() { return m_speedChange.load(); }
void CQVCurl::setTimeout(int seconds) { m_timeout = seconds; }

// ---- requests ----

void CQVCurl::_normalInitCurl(CURL* handle, const char* url) {
  curl_easy_setopt(handle, CURLOPT_URL, url);
  engine::configureHttpTls(handle);
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "QVCURL");
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "gzip");
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_HEADER, 0L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(m_timeout.load()));
}

void CQVCurl::_setShareHandle(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_SHARE, dnsShare());
  curl_easy_setopt(handle, CURLOPT_DNS_CACHE_TIMEOUT, 300L);
}

bool CQVCurl::verifyUrl(const char* url) {
  CURL* handle = curl_easy_init();
  if (!handle) return false;
  curl_easy_setopt(handle, CURLOPT_URL, url ? url : "");
  engine::configureHttpTls(handle);
  curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  CURLcode rc = curl_easy_perform(handle);
  long code = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
  curl_easy_cleanup(handle);
  return rc == CURLE_OK && code == 200;
}

void CQVCurl::curl_get(const char* url, int handler, const char* userData) {
  std::string u = url ? url : "", d = userData ? userData : "";
  startThread([this, u, handler, d] { _curl_get(u, handler, d); });
}

void CQVCurl::curl_post(const char* url, const char* postFields, int handler, const char* userData) {
  std::string u = url ? url : "", f = postFields ? postFields : "", d = userData ? userData : "";
  startThread([this, u, f, handler, d] { _curl_post(u, f, handler, d); });
}

void CQVCurl::curl_download(const char* url, const char* path, int progressHandler, int finishedHandler,
                            const char* userData) {
  std::string u = url ? url : "", p = path ? path : "", d = userData ? userData : "";
  startThread([this, u, p, progressHandler, finishedHandler, d] { _download(u, p, progressHandler, finishedHandler, d); });
}

void CQVCurl::_curl_get(std::string url, int handler, std::string userData) {
  int64_t start = nowMicros();
  std::string body;
  CURLcode rc = CURLE_FAILED_INIT;
  if (CURL* handle = curl_easy_init()) {
    _normalInitCurl(handle, url.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortWhenPurging);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    rc = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
  }
  finishedCB(static_cast<int>(rc), url, nowMicros() - start, handler, userData, body);
}

void CQVCurl::_curl_post(std::string url, std::string postFields, int handler, std::string userData) {
  int64_t start = nowMicros();
  std::string body;
  std::string fields(postFields.c_str());  // the text up to its first zero byte
  CURLcode rc = CURLE_FAILED_INIT;
  if (CURL* handle = curl_easy_init()) {
    _normalInitCurl(handle, url.c_str());
    curl_easy_setopt(handle, CURLOPT_POST, 1L);
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, fields.c_str());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortWhenPurging);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    rc = curl_easy_perform(handle);
    curl_easy_cleanup(handle);
  }
  finishedCB(static_cast<int>(rc), url, nowMicros() - start, handler, userData, body);
}

// ---- downloads ----

int64_t CQVCurl::_getDownloadFileLenth(const char* url, zef::net::HttpAnswer* answer) {
  CURL* handle = curl_easy_init();
  if (!handle) return -1;
  curl_easy_setopt(handle, CURLOPT_URL, url);
  engine::configureHttpTls(handle);
  curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);  // the length of what the download gets
  curl_easy_setopt(handle, CURLOPT_USERAGENT, "QVCURL");
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(m_timeout.load()));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, discardBody);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, collectHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, answer);
  // a purge does not wait for a server that never answers
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortWhenPurging);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
  CURLcode rc = curl_easy_perform(handle);
  curl_off_t length = -1;
  long code = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code);
  if (rc == CURLE_OK) curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  curl_easy_cleanup(handle);
  // the length of an error page is not the file's
  if (rc != CURLE_OK || code < 200 || code >= 300) return -1;
  return length;
}

int64_t CQVCurl::_getLocalFileLenth(const char* path) {
  struct stat st;
  if (!path || stat(path, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

void CQVCurl::_download(std::string url, std::string path, int progressHandler, int finishedHandler,
                        std::string userData) {
  m_stop = false;
  zef::net::HttpAnswer head;
  const int64_t remote = _getDownloadFileLenth(url.c_str(), &head);
  if (remote <= 0) {
    finishedCB(-1, path, 0, finishedHandler, userData, "");
    engine::log("get the [%s] error", url.c_str());
    return;
  }
  int64_t local;
  zef::net::ResumeRecord record;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    local = _getLocalFileLenth(path.c_str());
    // A partial file is only continued when it is the same remote file: same length and, when
    // the server gives one, the same validator. Anything else starts over.
    bool haveRecord = zef::net::ResumeRecord::load(path, &record);
    bool other = local > remote;
    if (haveRecord && local > 0) {
      other = other || record.length != remote ||
              (!record.validator.empty() && !head.validator().empty() && record.validator != head.validator());
    }
    if (other) {
      if (FILE* f = fopen(path.c_str(), "wb")) fclose(f);
      zef::net::ResumeRecord::remove(path);
      local = 0;
    }
  }
  const int64_t start = nowMicros();
  const int percent = static_cast<int>(local * 100 / remote);
  if (percent > 99) {
    zef::net::ResumeRecord::remove(path);
    finishedCB(0, path, nowMicros() - start, finishedHandler, userData, "");
    return;
  }

  ThreadParams params;
  params.written = local;
  params.resumeOffset = local;
  params.remoteSize = remote;
  params.lastPercent = percent;
  params.progressHandler = progressHandler;
  params.path = path;
  params.userData = userData;
  params.expected.length = remote;
  params.expected.validator = head.validator();
  DownloadContext context{this, &params};

  CURL* handle = curl_easy_init();
  if (!handle) {
    finishedCB(CURLE_FAILED_INIT, path, nowMicros() - start, finishedHandler, userData, "");
    return;
  }
  params.curl = handle;
  _normalInitCurl(handle, url.c_str());
  _setShareHandle(handle);
  const int64_t target = m_speedTarget.load();
  if (target > 0) curl_easy_setopt(handle, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(target));
  // libcurl reads up to a hundred buffers between its rate checks: a throttled download reads in
  // small blocks so that the limit holds; an unthrottled one in large blocks for throughput
  const bool throttled = target > 0 || (target < 0 && m_speedChange.load());
  curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, throttled ? 1024L : 131072L);
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);  // an error page never goes into the file
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, downloadBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &context);
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, downloadHeader);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &context);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, downloadProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &context);
  // The range is asked for plainly, so that a whole-file answer (200) restarts the file.
  std::string range = std::to_string(local) + "-";
  curl_slist* headers = nullptr;
  if (local > 0) {
    curl_easy_setopt(handle, CURLOPT_RANGE, range.c_str());
    if (!params.expected.validator.empty())
      headers = curl_slist_append(headers, ("If-Range: " + params.expected.validator).c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
  }

  params.file = fopen(path.c_str(), "a+b");
  if (!params.file) {
    curl_easy_cleanup(handle);
    curl_slist_free_all(headers);
    finishedCB(-1, path, nowMicros() - start, finishedHandler, userData, "");
    return;
  }
  fseeko(params.file, 0, SEEK_END);
  CURLcode rc = curl_easy_perform(handle);
  if (rc == CURLE_OK && (!params.planned && params.answer.status != 200 && params.answer.status != 206))
    rc = CURLE_HTTP_RETURNED_ERROR;
  curl_easy_cleanup(handle);
  curl_slist_free_all(headers);
  // bytes held in the file's buffer that cannot be written (a full disk) fail the download
  if (fclose(params.file) != 0 && rc == CURLE_OK) rc = CURLE_WRITE_ERROR;
  if (rc == CURLE_OK) zef::net::ResumeRecord::remove(path);
  if (params.planned && params.plan == zef::net::BodyPlan::kReject) {
    // not a continuation of this file: the next download starts over
    if (FILE* f = fopen(path.c_str(), "wb")) fclose(f);
    zef::net::ResumeRecord::remove(path);
  }
  finishedCB(static_cast<int>(rc), path, nowMicros() - start, finishedHandler, userData, "");
}

size_t CQVCurl::onDownloadBody(ThreadParams* p, const char* data, size_t bytes) {
  if (!p->planned) {
    p->planned = true;
    p->plan = zef::net::planBody(p->answer, p->resumeOffset, &p->expected);
    if (p->plan == zef::net::BodyPlan::kRestart) {
      // the server sent the whole file instead of the rest: the file starts over
      fflush(p->file);
      if (ftruncate(fileno(p->file), 0) != 0) return 0;
      p->written = 0;
      p->resumeOffset = 0;
      p->lastPercent = 0;
    }
    if (p->plan != zef::net::BodyPlan::kAppend && p->plan != zef::net::BodyPlan::kRestart) return 0;
    p->expected.save(p->path);
  }
  // The file is open for appending, so every block lands at the end, which is `written`.
  size_t n = fwrite(data, 1, bytes, p->file);
  p->written += static_cast<int64_t>(n);
  return n;
}

int CQVCurl::onDownloadProgress(ThreadParams* p, int64_t total, int64_t received) {
  if (total > 0 && p->planned) {
    curl_off_t average = 0;
    curl_easy_getinfo(p->curl, CURLINFO_SPEED_DOWNLOAD_T, &average);
    double speed = static_cast<double>(average);
    double left = speed > 0 ? static_cast<double>(p->remoteSize - received - p->resumeOffset) / speed : 0;
    // Whole percent of the whole file (what is on disk plus this transfer), in 64 bits.
    const int64_t whole = p->resumeOffset + total;
    const int percent = static_cast<int>((p->resumeOffset + received) * 100 / (whole > 0 ? whole : 1));
    if (percent > p->lastPercent) {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        p->lastPercent = percent;
      }
      if (p->progressHandler > 0) progressCB(received, p, speed, left);
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_stop.load() || engine::HttpLibrary::ending() ? 1 : 0;
}

void CQVCurl::progressCB(int64_t bytes, ThreadParams* params, double speed, double timeLeft) {
  std::lock_guard<std::mutex> lock(m_mutex);
  double reported = speed;
  if (m_speedChange.load()) {
    int64_t target = m_speedTarget.load();
    const double step = static_cast<double>(0.1f);
    double limit;
    if (target < 0) {
      target = static_cast<int64_t>(speed * 0.5);
      m_speedTarget = target;
    }
    if (target == 0) {
      limit = 0;
      m_speedChange = false;
    } else {
      int64_t d = static_cast<int64_t>(speed - static_cast<double>(target));
      if (d >= 1) {
        double candidate = speed - speed * step;
        if (candidate - static_cast<double>(target) <= 0) {
          limit = static_cast<double>(target);
          m_speedChange = false;
        } else {
          limit = candidate;
        }
      } else if (d == 0) {
        limit = speed;
      } else {
        double candidate = speed + speed * step;
        if (candidate - static_cast<double>(target) >= 0) {
          limit = static_cast<double>(target);
          m_speedChange = false;
        } else {
          limit = candidate;
        }
      }
    }
    curl_easy_setopt(params->curl, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(limit));
    reported = static_cast<double>(static_cast<curl_off_t>(limit));
  }
  if (params->progressHandler > 0) {
    ProgressArgs args;
    args.speed = reported;
    args.timeLeft = timeLeft;
    args.bytes = bytes;
    args.handler = params->progressHandler;
    args.path = params->path;
    args.userData = params->userData;
    m_progress[params->path].push_back(std::move(args));
  }
}

void CQVCurl::finishedCB(int code, const std::string& key, int64_t elapsed, int handler,
                         const std::string& userData, const std::string& response) {
  if (handler <= 0) return;  // -1 (or 0 from a nil function): no handler
  std::lock_guard<std::mutex> lock(m_mutex);
  FinishedArgs args;
  args.elapsed = elapsed;
  args.code = code;
  args.handler = handler;
  args.key = key;
  args.response = response;
  args.userData = userData;
  auto waiting = m_finished.find(key);
  if (waiting != m_finished.end()) {
    // a newer report replaces the waiting one, which is never delivered
    if (waiting->second.handler != handler) m_replaced.push_back(waiting->second.handler);
    waiting->second = std::move(args);
  } else {
    m_finished.emplace(key, std::move(args));
  }
}

void CQVCurl::_cleanFinishedArgs() {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (const auto& waiting : m_finished) m_replaced.push_back(waiting.second.handler);
  m_finished.clear();
}

// ---- delivery ----

namespace {

void deliverProgress(const ProgressArgs& a) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushFloat(static_cast<float>(a.speed));
  lua->pushFloat(static_cast<float>(a.timeLeft));
  lua->pushInt(static_cast<int>(a.bytes));
  lua->pushString(a.path.data(), a.path.size());
  lua->pushString(a.userData.data(), a.userData.size());
  lua->executeFunctionByHandler(a.handler, 5);
}

void deliverFinished(const FinishedArgs& a) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->pushInt(a.code);
  lua->pushString(a.key.data(), a.key.size());
  lua->pushInt(static_cast<int>(static_cast<int32_t>(a.elapsed)));
  lua->pushString(a.response.data(), a.response.size());
  lua->pushString(a.userData.data(), a.userData.size());
  lua->executeFunctionByHandler(a.handler, 5);
}

}  // namespace

void CQVCurl::update(float) {
  // What this frame delivers is taken out under the lock; the handlers run after it is released,
  // so that a handler may call update, purge or start transfers.
  std::vector<ProgressArgs> progress;
  std::vector<FinishedArgs> finished;
  std::vector<int> replaced;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    replaced.swap(m_replaced);
    if (!m_progress.empty()) {
      for (auto it = m_progress.begin(); it != m_progress.end();) {
        if (!it->second.empty()) {
          progress.push_back(std::move(it->second.front()));
          it->second.pop_front();
          ++it;
          continue;
        }
        auto done = m_finished.find(it->first);
        if (done != m_finished.end()) {
          finished.push_back(std::move(done->second));
          m_finished.erase(done);
        }
        it = m_progress.erase(it);
      }
    } else if (!m_finished.empty()) {
      finished.push_back(std::move(m_finished.begin()->second));
      m_finished.erase(m_finished.begin());
    }
  }
  for (int handler : replaced) releaseAdopted(handler);
  if (progress.empty() && finished.empty()) return;
  retain();  // a handler may purge the service
  for (const ProgressArgs& a : progress)
    if (a.handler > 0) deliverProgress(a);
  for (const FinishedArgs& a : finished) {
    if (a.handler > 0) deliverFinished(a);
    releaseAdopted(a.handler);  // the transfer's last report
  }
  release();
}

// ---- files ----

void CQVCurl::uncompressTo(const char* folder, const char* zipPath, bool removeZip, int handler) {
  std::string f = folder ? folder : "", z = zipPath ? zipPath : "";
  startThread([this, f, z, removeZip, handler] { _uncompress(f, z, removeZip, handler); }, false);
}

void CQVCurl::_uncompress(std::string folder, std::string zipPath, bool removeZip, int handler) {
  auto report = [&](int code) { finishedCB(code, folder, 0, handler, "", ""); };
  // entries go below the folder, also when it is given without its last "/"
  std::string prefix = folder;
  if (!prefix.empty() && prefix.back() != '/') prefix.push_back('/');
  unzFile zip = unzOpen64(zipPath.c_str());
  if (!zip) return report(-1);
  unz_global_info64 global;
  int rc = unzGetGlobalInfo64(zip, &global);
  if (rc != UNZ_OK) {
    unzClose(zip);
    return report(rc);
  }
  std::vector<char> buffer(8192);
  for (uint64_t i = 0; i < global.number_entry; ++i) {
    if (m_purging.load()) {
      unzClose(zip);
      return report(-1);
    }
    unz_file_info64 info;
    rc = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK) {
      unzClose(zip);
      return report(rc);
    }
    // The whole name, however long: a cut name could name another file.
    std::vector<char> name(info.size_filename + 1, 0);
    rc = unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()), nullptr,
                                 0, nullptr, 0);
    if (rc != UNZ_OK) {
      unzClose(zip);
      return report(rc);
    }
    std::string entry(name.data(), info.size_filename);
    // A name with a zero byte would be written under the shorter name before it: refused.
    if (entry.find('\0') != std::string::npos) {
      unzClose(zip);
      return report(-1);
    }
    if (!escapesFolder(entry)) {
      std::string out = prefix + entry;
      if (!createFolders(out)) {
        unzClose(zip);
        return report(-1);
      }
      if (entry.back() != '/') {
        rc = unzOpenCurrentFile(zip);
        if (rc != UNZ_OK) {
          unzClose(zip);
          return report(rc);
        }
        FILE* file = fopen(out.c_str(), "wb");
        if (!file) {
          unzCloseCurrentFile(zip);
          unzClose(zip);
          return report(-1);
        }
        for (;;) {
          int n = unzReadCurrentFile(zip, buffer.data(), static_cast<unsigned>(buffer.size()));
          if (n == 0) break;
          if (n < 0) {
            fclose(file);
            unzCloseCurrentFile(zip);
            unzClose(zip);
            return report(n);
          }
          if (fwrite(buffer.data(), 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) n = -1;
          if (n < 0) {  // a file that cannot be written whole (a full disk) is a failure
            fclose(file);
            unzCloseCurrentFile(zip);
            unzClose(zip);
            return report(-1);
          }
        }
        if (fclose(file) != 0) {
          unzCloseCurrentFile(zip);
          unzClose(zip);
          return report(-1);
        }
        rc = unzCloseCurrentFile(zip);
        if (rc != UNZ_OK) {  // a damaged entry (bad checksum)
          unzClose(zip);
          return report(rc);
        }
      }
    }
    if (i + 1 < global.number_entry) {
      rc = unzGoToNextFile(zip);
      if (rc != UNZ_OK) {
        unzClose(zip);
        return report(rc);
      }
    }
    std::this_thread::yield();
  }
  unzClose(zip);
  if (removeZip) std::remove(zipPath.c_str());
  report(0);
}

void CQVCurl::copyFile(const char* from, const char* to) {
  if (!from || !to) return;
  FILE* in = fopen(from, "rb");
  if (!in) return;
  FILE* out = fopen(to, "wb");
  if (!out) {
    fclose(in);
    return;
  }
  char buffer[8192];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
  fclose(in);
  fclose(out);
}

void CQVCurl::removeDirectory(const char*) {}

}  // namespace qv

#include "Classes/net/XHttpClient.h"

#include <curl/curl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Classes/Threading/ThreadBase.h"
#include "Classes/net/HttpResume.h"
#include "engine/core/Director.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/network/HttpLibrary.h"
#include "engine/network/HttpTls.h"

using zef::net::BodyPlan;
using zef::net::HttpAnswer;
using zef::net::ResumeRecord;
using zef::net::XHttpRequest;
using zef::net::XHttpResponse;

struct XHttpClient::State {
  std::atomic<int> connectTimeout{10};
  std::atomic<int> readTimeout{-1};
  std::atomic<int> limitSpeed{0};
  std::atomic<int> lowSpeedLimit{1};
  std::atomic<bool> stop{false};
  std::atomic<int> pending{0};
  std::mutex responseMutex;
  std::deque<XHttpResponse*> responses;
  // Queued transfers the worker dropped: released on the main thread (a script may own their
  // requests).
  std::vector<XHttpResponse*> dropped;

  // The last owner may be a worker that outlived its client (destroyInstance lets a running
  // transfer finish): what it left behind is released on the main thread, as scripts may own it.
  ~State() {
    std::vector<engine::Ref*> left(responses.begin(), responses.end());
    left.insert(left.end(), dropped.begin(), dropped.end());
    if (left.empty()) return;
    if (engine::MainThreadQueue::isMainThread()) {
      for (engine::Ref* r : left) r->release();
    } else {
      engine::MainThreadQueue::getInstance()->post([left] {
        for (engine::Ref* r : left) r->release();
      });
    }
  }
};

struct XHttpClient::Worker {
  std::shared_ptr<State> state;
  std::unique_ptr<Semaphore> semaphore;
  std::mutex requestMutex;
  // Each queued transfer's response, made on the main thread with its request: the worker
  // fills it and touches no reference count.
  std::deque<XHttpResponse*> requests;
  std::atomic<bool> quit{false};
  std::atomic<bool> retired{false};
  char errorText[CURL_ERROR_SIZE] = {0};  // one buffer for every transfer of this worker

  void run();
  void retire();
  void perform(XHttpRequest* request, XHttpResponse* response);
  void performOnce(XHttpRequest* request, XHttpResponse* response, const std::string& saveTo, bool firstRound,
                   bool* startOver);
};

namespace {

XHttpClient* g_instance = nullptr;

// One transfer's sink and what the server answered.
struct Transfer {
  XHttpClient::Worker* worker = nullptr;
  XHttpRequest* request = nullptr;
  XHttpResponse* response = nullptr;
  FILE* file = nullptr;
  int64_t resumeFrom = 0;
  bool haveRecord = false;
  ResumeRecord record;
  HttpAnswer answer;
  bool planned = false;
  BodyPlan plan = BodyPlan::kAppend;
};

// Decides once what the body of a transfer into a file is; a restart empties the file. False
// when the file cannot be emptied.
bool planTransfer(Transfer* t) {
  if (t->planned) return true;
  t->planned = true;
  t->plan = zef::net::planBody(t->answer, t->resumeFrom, t->haveRecord ? &t->record : nullptr);
  if (t->plan == BodyPlan::kRestart) {
    // The server sent the whole file instead of the rest: the file starts over.
    if (fflush(t->file) != 0 || ftruncate(fileno(t->file), 0) != 0) return false;
    t->resumeFrom = 0;
    t->request->resetBaseFileSize();
  }
  if (t->plan == BodyPlan::kAppend || t->plan == BodyPlan::kRestart) {
    ResumeRecord record;
    record.length = t->answer.remoteLength();
    record.validator = t->answer.validator();
    record.save(t->request->getSaveTo());
  }
  return true;
}

size_t onHeader(char* data, size_t size, size_t count, void* userp) {
  Transfer* t = static_cast<Transfer*>(userp);
  const size_t bytes = size * count;
  t->answer.parseHeaderLine(data, bytes);
  // At the end of a final answer's headers (not an interim or redirecting one), the file is
  // planned: a whole file answering a resumed request starts the file over even when its body
  // is empty.
  const bool endOfHeaders = bytes <= 2 && (bytes == 0 || data[0] == '\r' || data[0] == '\n');
  const long status = t->answer.status;
  if (t->file && endOfHeaders && status >= 200 && (status < 300 || status >= 400)) {
    if (!planTransfer(t)) return 0;  // aborts the transfer
  }
  return bytes;
}

size_t onBody(char* data, size_t size, size_t count, void* userp) {
  Transfer* t = static_cast<Transfer*>(userp);
  const size_t bytes = size * count;
  if (t->worker->state->stop.load()) return 0;  // aborts the transfer
  if (!t->file) {
    t->response->getResponseData()->insert(t->response->getResponseData()->end(), data, data + bytes);
    return bytes;
  }
  if (!planTransfer(t)) return 0;
  switch (t->plan) {
    case BodyPlan::kAppend:
    case BodyPlan::kRestart:
      return fwrite(data, 1, bytes, t->file);
    case BodyPlan::kNotBody:
      // an error page is kept in the response, never in the file
      t->response->getResponseData()->insert(t->response->getResponseData()->end(), data, data + bytes);
      return bytes;
    case BodyPlan::kReject:
      return 0;
  }
  return 0;
}

// Aborts only when the process is ending.
int onProgress(void* userp, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  Transfer* t = static_cast<Transfer*>(userp);
  if (total > 0 && received > 0) {
    const uint64_t base = static_cast<uint64_t>(t->resumeFrom);
    t->request->setCurrentPos(base + static_cast<uint64_t>(received));
    t->request->setFileSize(base + static_cast<uint64_t>(total));
  }
  return engine::HttpLibrary::ending() ? 1 : 0;
}

int abortAtProcessEnd(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return engine::HttpLibrary::ending() ? 1 : 0;
}

int discardDebug(CURL*, curl_infotype, char*, size_t, void*) { return 0; }

}  // namespace

// ---- client ----

int XHttpClient::s_lastRequestId = 0;

XHttpClient::XHttpClient() : m_state(std::make_shared<State>()) {}

XHttpClient::~XHttpClient() {
  std::lock_guard<std::mutex> lock(m_state->responseMutex);
  for (XHttpResponse* r : m_state->responses) r->release();
  m_state->responses.clear();
  for (XHttpResponse* r : m_state->dropped) r->release();
  m_state->dropped.clear();
}

XHttpClient* XHttpClient::getInstance() {
  if (!g_instance) {
    g_instance = new XHttpClient();
    g_instance->autorelease();
    g_instance->retain();
    engine::Director::getInstance()->getScheduler()->scheduleSelector(
        schedule_selector(XHttpClient::dispatchResponseCallbacks), g_instance, 0, true);
  }
  return g_instance;
}

XHttpClient* XHttpClient::existingInstance() { return g_instance; }

void XHttpClient::destroyInstance() {
  if (!g_instance) return;
  XHttpClient* client = g_instance;
  g_instance = nullptr;
  engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(client);
  engine::MainThreadQueue::getInstance()->attach();  // for what a running transfer leaves behind
  {
    std::lock_guard<std::mutex> lock(client->m_lifecycle);
    if (client->m_worker) {
      client->m_worker->quit = true;
      client->m_state->stop = false;
      try {
        client->m_worker->semaphore->Post();
      } catch (const ThreadException&) {
      }
      client->m_worker.reset();
    }
  }
  client->release();
}

void XHttpClient::setStop(bool stop) { m_state->stop = stop; }
bool XHttpClient::isStop() const { return m_state->stop.load(); }
void XHttpClient::setTimeoutForConnect(int seconds) { m_state->connectTimeout = seconds; }
int XHttpClient::getTimeoutForConnect() const { return m_state->connectTimeout.load(); }
void XHttpClient::setTimeoutForRead(int seconds) { m_state->readTimeout = seconds; }
int XHttpClient::getTimeoutForRead() const { return m_state->readTimeout.load(); }
void XHttpClient::setLimitSpeed(int kibPerSecond) { m_state->limitSpeed = kibPerSecond; }
int XHttpClient::getLimitSpeed() const { return m_state->limitSpeed.load(); }
int XHttpClient::pendingCount() const { return m_state->pending.load(); }

void XHttpClient::send(XHttpRequest* request) {
  std::shared_ptr<Worker> worker;
  {
    std::lock_guard<std::mutex> lock(m_lifecycle);
    if (!m_worker || m_worker->retired.load()) {
      // libcurl is set up here, on the main thread, never by the worker (see HttpLibrary)
      if (!engine::HttpLibrary::use()) return;
      auto fresh = std::make_shared<Worker>();
      fresh->state = m_state;
      try {
        fresh->semaphore.reset(new Semaphore(0));
      } catch (const ThreadException&) {
        engine::log("Init HttpRequest Semaphore failed");
        return;
      }
      m_worker = fresh;
      std::thread([fresh] { fresh->run(); }).detach();
    }
    worker = m_worker;
  }
  if (!request) return;
  request->setReqId(++s_lastRequestId);
  size_t total;
  {
    std::lock_guard<std::mutex> lock(worker->requestMutex);
    // The worker retired (stop) after the check above: the request is dropped, as it would
    // have been from its queue.
    if (worker->retired.load()) return;
    ++m_state->pending;
    worker->requests.push_back(new XHttpResponse(request));  // holds the request
    total = worker->requests.size();
  }
  // the dispatch runs while something is pending (the worker never touches the scheduler)
  engine::Director::getInstance()->getScheduler()->resumeTarget(this);
  engine::log("send request total:%d, id:%d", static_cast<int>(total), request->getReqId());
  worker->semaphore->Post();
}

void XHttpClient::cleanupRequest() {
  m_state->stop = true;
  std::shared_ptr<Worker> worker;
  {
    std::lock_guard<std::mutex> lock(m_lifecycle);
    worker = m_worker;
  }
  if (!worker) return;
  std::deque<XHttpResponse*> removed;
  {
    std::lock_guard<std::mutex> lock(worker->requestMutex);
    removed.swap(worker->requests);
  }
  m_state->pending -= static_cast<int>(removed.size());
  for (XHttpResponse* r : removed) r->release();
}

void XHttpClient::dispatchResponseCallbacks(float) {
  XHttpResponse* response = nullptr;
  std::vector<XHttpResponse*> dropped;
  {
    std::lock_guard<std::mutex> lock(m_state->responseMutex);
    dropped.swap(m_state->dropped);
    if (!m_state->responses.empty()) {
      response = m_state->responses.front();
      m_state->responses.pop_front();
    }
  }
  for (XHttpResponse* r : dropped) r->release();
  if (response) {
    --m_state->pending;
    retain();  // a handler may destroy the client
    engine::HttpRequest* request = response->getHttpRequest();
    engine::Ref* target = request->getTarget();
    engine::SEL_HttpResponse selector = request->getSelector();
    if (target && selector) (target->*selector)(nullptr, response);
    response->release();
    bool idle = m_state->pending.load() <= 0;
    if (idle && g_instance == this) engine::Director::getInstance()->getScheduler()->pauseTarget(this);
    release();
    return;
  }
  if (m_state->pending.load() <= 0) engine::Director::getInstance()->getScheduler()->pauseTarget(this);
}

// ---- worker ----

void XHttpClient::Worker::run() {
  for (;;) {
    semaphore->Wait();
    if (quit.load() || state->stop.load()) {
      retire();
      return;
    }
    XHttpResponse* response = nullptr;
    size_t before;
    {
      std::lock_guard<std::mutex> lock(requestMutex);
      before = requests.size();
      if (!requests.empty()) {
        response = requests.front();
        requests.pop_front();
      }
    }
    engine::log("http queue count: %d", static_cast<int>(before));
    if (!response) continue;
    perform(static_cast<XHttpRequest*>(response->getHttpRequest()), response);
    std::lock_guard<std::mutex> lock(state->responseMutex);
    state->responses.push_back(response);
  }
}

void XHttpClient::Worker::retire() {
  std::deque<XHttpResponse*> left;
  {
    // under the queue's lock, so that a send either queues before the queue is emptied or sees
    // the worker retired
    std::lock_guard<std::mutex> lock(requestMutex);
    retired = true;
    left.swap(requests);
  }
  state->pending -= static_cast<int>(left.size());
  std::lock_guard<std::mutex> lock(state->responseMutex);
  for (XHttpResponse* r : left) state->dropped.push_back(r);
}

void XHttpClient::Worker::perform(XHttpRequest* request, XHttpResponse* response) {
  response->setSucceed(false);
  response->setResponseCode(-1);
  const int type = request->getRequestType();
  if (type != engine::HttpRequest::kHttpGet && type != engine::HttpRequest::kHttpPost) {
    response->setErrorBuffer("unsupported request type");
    return;
  }
  const std::string saveTo = request->getSaveTo();
  engine::HttpLibrary::Work work;
  if (!work.allowed()) {
    response->setErrorBuffer("the process is ending");
    return;
  }
  // A partial file that turns out not to belong to the remote file (a range that does not fit,
  // another length or validator, or a file longer than the remote one) starts over at once.
  for (int round = 0;; ++round) {
    bool startOver = false;
    performOnce(request, response, saveTo, round == 0, &startOver);
    if (!startOver || round > 0) break;
    if (FILE* f = fopen(saveTo.c_str(), "wb")) fclose(f);
    ResumeRecord::remove(saveTo);
    response->getResponseData()->clear();
    response->setErrorBuffer("");
  }
}

void XHttpClient::Worker::performOnce(XHttpRequest* request, XHttpResponse* response, const std::string& saveTo,
                                      bool firstRound, bool* startOver) {
  const int type = request->getRequestType();
  Transfer t;
  t.worker = this;
  t.request = request;
  t.response = response;
  if (!saveTo.empty()) {
    t.resumeFrom = firstRound ? static_cast<int64_t>(request->measureBaseFileSize()) : 0;
    if (!firstRound) request->resetBaseFileSize();
    t.file = fopen(saveTo.c_str(), "ab");
    if (!t.file) {
      response->setResponseCode(-1);
      response->setSucceed(false);
      response->setErrorBuffer(std::strerror(errno));
      return;
    }
    t.haveRecord = t.resumeFrom > 0 && ResumeRecord::load(saveTo, &t.record);
  }

  CURL* handle = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const std::string& line : request->getHeaders()) headers = curl_slist_append(headers, line.c_str());
  if (t.haveRecord && !t.record.validator.empty() && type == engine::HttpRequest::kHttpGet && t.resumeFrom > 0)
    headers = curl_slist_append(headers, ("If-Range: " + t.record.validator).c_str());
  errorText[0] = '\0';

  bool ok = handle != nullptr && engine::configureHttpTls(handle);
  auto set = [&](CURLoption option, auto value) {
    if (ok && curl_easy_setopt(handle, option, value) != CURLE_OK) ok = false;
  };
  // common options
  set(CURLOPT_ERRORBUFFER, errorText);
  const int readTimeout = state->readTimeout.load();
  set(CURLOPT_TIMEOUT, readTimeout > 0 ? static_cast<long>(readTimeout) : 0L);
  set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(state->connectTimeout.load()));
  if (state->limitSpeed.load() > 0) {
    set(CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(state->limitSpeed.load()) * 1024);
    // libcurl reads up to a hundred buffers at once between its rate checks: small buffers keep
    // those bursts short, so the limit holds also for files of a few seconds
    set(CURLOPT_BUFFERSIZE, 1024L);
  }
  set(CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(state->lowSpeedLimit.load()));
  set(CURLOPT_LOW_SPEED_TIME, 10L);
  set(CURLOPT_FORBID_REUSE, 1L);
  set(CURLOPT_FRESH_CONNECT, 1L);
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_HTTPHEADER, headers);
  set(CURLOPT_URL, request->getUrl());
  set(CURLOPT_WRITEFUNCTION, onBody);
  set(CURLOPT_WRITEDATA, &t);
  set(CURLOPT_HEADERFUNCTION, onHeader);
  set(CURLOPT_HEADERDATA, &t);
  if (type == engine::HttpRequest::kHttpGet) {
    set(CURLOPT_VERBOSE, 1L);
    set(CURLOPT_DEBUGFUNCTION, discardDebug);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    // The range is asked for plainly (not as libcurl's resume), so that a server answering with
    // the whole file (200) restarts the file instead of failing the transfer.
    std::string range = std::to_string(t.resumeFrom) + "-";
    if (t.resumeFrom > 0) set(CURLOPT_RANGE, range.c_str());
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, onProgress);
    set(CURLOPT_XFERINFODATA, &t);
  } else {
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, abortAtProcessEnd);
    set(CURLOPT_TIMEOUT, 0L);
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->getRequestDataSize()));
    set(CURLOPT_POSTFIELDS, request->getRequestData() ? request->getRequestData() : "");
  }

  CURLcode rc = CURLE_FAILED_INIT;
  if (ok) rc = curl_easy_perform(handle);
  long code = -1;
  if (handle && (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code == 0)) code = -1;
  // bytes held in the file's buffer that cannot be written (a full disk) fail the transfer
  const bool written = !t.file || fclose(t.file) == 0;

  bool succeed = ok && rc == CURLE_OK && written;
  if (succeed && t.file) {
    // Into a file: 200 for a whole file (also when the server restarted it), 206 for a matching
    // continuation; an error status or a range that does not fit is a failure.
    if (!t.planned) t.plan = zef::net::planBody(t.answer, t.resumeFrom, t.haveRecord ? &t.record : nullptr);
    succeed = (t.plan == BodyPlan::kAppend || t.plan == BodyPlan::kRestart) &&
              (code == 200 || (code == 206 && t.resumeFrom > 0));
    if (succeed) ResumeRecord::remove(saveTo);
  } else if (succeed) {
    succeed = code == 200;
  }
  if (t.file && t.resumeFrom > 0) {
    const bool rejected = t.planned && t.plan == BodyPlan::kReject;
    const bool longer = t.answer.status == 416 && t.answer.rangeTotal >= 0 && t.answer.rangeTotal < t.resumeFrom;
    *startOver = rejected || longer;
  }
  response->setResponseCode(code);
  response->setSucceed(succeed);
  if (!succeed) {
    if (errorText[0]) response->setErrorBuffer(errorText);
    else if (!written) response->setErrorBuffer("cannot write the file");
    else if (t.planned && t.plan == BodyPlan::kReject) response->setErrorBuffer("the answer does not continue the local file");
    else if (!ok) response->setErrorBuffer("cannot set up the transfer");
    else response->setErrorBuffer(curl_easy_strerror(rc != CURLE_OK ? rc : CURLE_HTTP_RETURNED_ERROR));
  }
  if (handle) curl_easy_cleanup(handle);
  curl_slist_free_all(headers);
}

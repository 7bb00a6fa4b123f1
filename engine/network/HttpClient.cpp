#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/network/HttpLibrary.h"
#include "engine/network/HttpTls.h"

namespace engine {
namespace {

HttpClient* g_instance = nullptr;

size_t appendTo(char* data, size_t size, size_t count, void* userp) {
  std::vector<char>* out = static_cast<std::vector<char>*>(userp);
  out->insert(out->end(), data, data + size * count);
  return size * count;
}

int abortOnQuit(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<std::atomic<bool>*>(clientp)->load() || HttpLibrary::ending() ? 1 : 0;
}

}  // namespace

HttpClient* HttpClient::getInstance() {
  if (!g_instance) {
    g_instance = new HttpClient();
    Director::getInstance()->getScheduler()->scheduleSelector(
        schedule_selector(HttpClient::dispatchResponseCallbacks), g_instance, 0, false);
  }
  return g_instance;
}

void HttpClient::destroyInstance() {
  if (!g_instance) return;
  HttpClient* client = g_instance;
  g_instance = nullptr;
  Director::getInstance()->getScheduler()->unscheduleAllForTarget(client);
  client->release();
}

HttpClient::HttpClient() {
  HttpLibrary::use();  // on the main thread, before the worker starts
  m_worker = std::thread(&HttpClient::workerLoop, this);
}

HttpClient::~HttpClient() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quit = true;
  }
  m_wake.notify_all();
  if (m_worker.joinable()) m_worker.join();
  for (HttpResponse* r : m_requests) r->release();
  for (HttpResponse* r : m_responses) r->release();
}

void HttpClient::send(HttpRequest* request) {
  if (!request) return;
  // Made here, on the main thread, so that the worker touches no reference count: it fills the
  // response, and the response (holding the request) is released here after the callback.
  HttpResponse* response = new HttpResponse(request);
  ++m_pending;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.push_back(response);
  }
  m_wake.notify_one();
}

void HttpClient::workerLoop() {
  for (;;) {
    HttpResponse* response = nullptr;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [&] { return m_quit.load() || !m_requests.empty(); });
      if (m_quit) return;
      response = m_requests.front();
      m_requests.pop_front();
    }
    perform(response);
    std::lock_guard<std::mutex> lock(m_responseMutex);
    m_responses.push_back(response);
  }
}

void HttpClient::perform(HttpResponse* response) {
  HttpRequest* request = response->getHttpRequest();
  HttpRequest::Type type = request->getRequestType();
  if (type == HttpRequest::kHttpUnknown) {
    response->setErrorBuffer("request type not set");
    return;
  }
  HttpLibrary::Work work;
  if (!work.allowed()) {
    response->setErrorBuffer("the process is ending");
    return;
  }
  CURL* handle = curl_easy_init();
  if (!handle) {
    response->setErrorBuffer("curl_easy_init failed");
    return;
  }
  char error[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const std::string& line : request->getHeaders()) headers = curl_slist_append(headers, line.c_str());

  bool ok = configureHttpTls(handle);
  ok = ok && curl_easy_setopt(handle, CURLOPT_URL, request->getUrl()) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectTimeout.load())) == CURLE_OK;
  if (m_readTimeout > 0) ok = ok && curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(m_readTimeout.load())) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendTo) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_WRITEDATA, response->getResponseData()) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendTo) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_HEADERDATA, response->getResponseHeader()) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, abortOnQuit) == CURLE_OK;
  ok = ok && curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &m_quit) == CURLE_OK;
  const curl_off_t bodySize = static_cast<curl_off_t>(request->getRequestDataSize());
  switch (type) {
    case HttpRequest::kHttpGet:
      break;
    case HttpRequest::kHttpPost:
      ok = ok && curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK;
      ok = ok && curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, bodySize) == CURLE_OK;
      ok = ok && curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request->getRequestData() ? request->getRequestData() : "") == CURLE_OK;
      break;
    case HttpRequest::kHttpPut:
    case HttpRequest::kHttpDelete:
      ok = ok && curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, type == HttpRequest::kHttpPut ? "PUT" : "DELETE") == CURLE_OK;
      if (bodySize > 0) {
        ok = ok && curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, bodySize) == CURLE_OK;
        ok = ok && curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request->getRequestData()) == CURLE_OK;
      }
      break;
    default:
      ok = false;
      break;
  }
  if (!ok) {
    response->setErrorBuffer(error[0] ? error : "cannot set up the transfer");
  } else {
    CURLcode rc = curl_easy_perform(handle);
    long code = -1;
    if (curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &code) != CURLE_OK || code == 0) code = -1;
    response->setResponseCode(code);
    if (rc == CURLE_OK && code >= 200 && code < 300) {
      response->setSucceed(true);
    } else {
      response->setSucceed(false);
      response->setErrorBuffer(rc != CURLE_OK ? (error[0] ? error : curl_easy_strerror(rc)) : "HTTP error status");
    }
  }
  curl_easy_cleanup(handle);
  curl_slist_free_all(headers);
}

void HttpClient::dispatchResponseCallbacks(float) {
  // A target (a script's handler) may destroy the client: it stays until the loop is done, and
  // what a destroyed client still holds is not delivered.
  retain();
  while (g_instance == this) {
    HttpResponse* response = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_responseMutex);
      if (m_responses.empty()) break;
      response = m_responses.front();
      m_responses.pop_front();
    }
    --m_pending;
    HttpRequest* request = response->getHttpRequest();
    Ref* target = request->getTarget();
    SEL_HttpResponse selector = request->getSelector();
    if (target && selector) (target->*selector)(this, response);
    response->release();
  }
  release();
}

}  // namespace engine

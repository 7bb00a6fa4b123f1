#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

// Response target of a request: called on the main thread with the client and the response.
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);

// An HTTP request of the engine's client: type, URL, body, header lines and the response target.
class HttpRequest : public Ref {
 public:
  // Of a fixed type: any 32-bit number a script sets is a value of it (the clients refuse the
  // ones they do not know).
  enum Type : int32_t { kHttpGet = 0, kHttpPost = 1, kHttpPut = 2, kHttpDelete = 3, kHttpUnknown = 4 };

  HttpRequest() = default;
  ~HttpRequest() override;

  static HttpRequest* create();  // autoreleased

  void setRequestType(Type type) { m_type = type; }
  Type getRequestType() const { return m_type; }
  void setUrl(const char* url) { m_url = url ? url : ""; }
  const char* getUrl() const { return m_url.c_str(); }
  // The first length bytes of data (which holds at least that many); null data: no body.
  void setRequestData(const char* data, size_t length) {
    if (data == nullptr) {
      m_data.clear();
    } else {
      m_data.assign(data, data + length);
    }
  }
  const char* getRequestData() const { return m_data.empty() ? nullptr : m_data.data(); }
  size_t getRequestDataSize() const { return m_data.size(); }
  void setTag(const char* tag) { m_tag = tag ? tag : ""; }
  const char* getTag() const { return m_tag.c_str(); }
  void setUserData(void* data) { m_userData = data; }
  void* getUserData() const { return m_userData; }
  // Each line is sent unchanged ("Name: value"; "Name:" with nothing after removes a header).
  void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
  const std::vector<std::string>& getHeaders() const { return m_headers; }
  void addHeader(const std::string& line) { m_headers.push_back(line); }

  // The target is retained until the request is destroyed, except when the target is the request
  // itself (that would keep it alive for ever).
  void setResponseCallback(Ref* target, SEL_HttpResponse selector);
  Ref* getTarget() const { return m_target; }
  SEL_HttpResponse getSelector() const { return m_selector; }

 private:
  Type m_type = kHttpUnknown;
  std::string m_url;
  std::vector<char> m_data;
  std::string m_tag;
  void* m_userData = nullptr;
  std::vector<std::string> m_headers;
  Ref* m_target = nullptr;
  SEL_HttpResponse m_selector = nullptr;
};

}  // namespace engine

#define httpresponse_selector(_SELECTOR) static_cast<engine::SEL_HttpResponse>(&_SELECTOR)

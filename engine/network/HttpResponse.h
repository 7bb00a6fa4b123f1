#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/network/HttpRequest.h"

namespace engine {

// The answer to an HttpRequest: the request (retained), success flag, body bytes, status code
// (-1 when none was read) and error text.
class HttpResponse : public Ref {
 public:
  explicit HttpResponse(HttpRequest* request) : m_request(request) { ENGINE_SAFE_RETAIN(m_request); }
  ~HttpResponse() override { ENGINE_SAFE_RELEASE(m_request); }

  HttpRequest* getHttpRequest() const { return m_request; }
  bool isSucceed() const { return m_succeed; }
  void setSucceed(bool value) { m_succeed = value; }
  std::vector<char>* getResponseData() { return &m_data; }
  const std::vector<char>& responseData() const { return m_data; }
  void setResponseData(const std::vector<char>& data) { m_data = data; }
  std::vector<char>* getResponseHeader() { return &m_header; }
  long getResponseCode() const { return m_code; }
  void setResponseCode(long code) { m_code = code; }
  const char* getErrorBuffer() const { return m_error.c_str(); }
  void setErrorBuffer(const char* text) { m_error = text ? text : ""; }

 private:
  HttpRequest* m_request;
  bool m_succeed = false;
  std::vector<char> m_data;
  std::vector<char> m_header;
  long m_code = -1;
  std::string m_error;
};

}  // namespace engine

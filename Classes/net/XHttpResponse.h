#pragma once

#include <string>

#include "engine/network/HttpResponse.h"

namespace zef {
namespace net {

class XHttpRequest;

// Response of XHttpClient, type name "XHttpResponse" for the scripts; the body is bytes.
class XHttpResponse : public engine::HttpResponse {
 public:
  explicit XHttpResponse(engine::HttpRequest* request) : engine::HttpResponse(request) {}

  // The body as one string of explicit length (zero bytes included).
  std::string getResponseDataString() { return std::string(getResponseData()->data(), getResponseData()->size()); }
  unsigned int getResponseDataSize() { return static_cast<unsigned int>(getResponseData()->size()); }
  void* getResponseUserdata() { return getResponseData()->empty() ? nullptr : getResponseData()->data(); }
};

}  // namespace net
}  // namespace zef

#pragma once

#include "engine/network/HttpResponse.h"

namespace zef {
namespace net {

class XHttpRequest;

// Response of XHttpClient, type name "XHttpResponse" for the scripts; the body is bytes.
class XHttpResponse : public engine::HttpResponse {
 public:
  explicit XHttpResponse(engine::HttpRequest* request) : engine::HttpResponse(request) {}

  const char* getResponseDataBytes() { return getResponseData()->data(); }
  unsigned int getResponseDataSize() { return static_cast<unsigned int>(getResponseData()->size()); }
  void* getResponseUserdata() { return getResponseData()->empty() ? nullptr : getResponseData()->data(); }
};

}  // namespace net
}  // namespace zef

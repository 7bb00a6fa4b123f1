#include "engine/network/HttpRequest.h"

namespace engine {

HttpRequest::~HttpRequest() {
  if (m_target != this) ENGINE_SAFE_RELEASE(m_target);
}

HttpRequest* HttpRequest::create() {
  HttpRequest* request = new HttpRequest();
  request->autorelease();
  return request;
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
  if (target != this) ENGINE_SAFE_RETAIN(target);
  if (m_target != this) ENGINE_SAFE_RELEASE(m_target);
  m_target = target;
  m_selector = selector;
}

}  // namespace engine

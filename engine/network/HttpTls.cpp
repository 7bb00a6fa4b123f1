#include "engine/network/HttpTls.h"

#include <curl/curl.h>

#include <cstdlib>

namespace engine {

std::string httpCaBundle() {
  const char* fromEnv = std::getenv("VELMOR_CA_BUNDLE");
  return fromEnv && *fromEnv ? std::string(fromEnv) : std::string();
}

bool configureHttpTls(CURL* handle) {
  bool ok = curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK;
  std::string bundle = httpCaBundle();
  if (!bundle.empty()) ok = ok && curl_easy_setopt(handle, CURLOPT_CAINFO, bundle.c_str()) == CURLE_OK;
  return ok;
}

}  // namespace engine

// Sends requests and ends the process while the HTTP workers are still starting or
// transferring. Run many times by HttpExitTest: the process must end cleanly every time.
// Arguments: URL [CLIENTS [MILLISECONDS]]: CLIENTS "x" sends through XHttpClient only, "all"
// (the default) through XHttpClient, the engine's client and the downloader; the process ends
// that many milliseconds after sending (0: at once).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "Classes/net/CQVCurl.h"
#include "Classes/net/XHttpClient.h"
#include "engine/network/HttpClient.h"

int main(int argc, char** argv) {
  const char* url = argc > 1 ? argv[1] : "http://127.0.0.1:9/";
  const bool all = argc <= 2 || std::strcmp(argv[2], "all") == 0;
  const int milliseconds = argc > 3 ? std::atoi(argv[3]) : 0;

  zef::net::XHttpRequest* request = zef::net::XHttpRequest::create();
  request->setRequestType(engine::HttpRequest::kHttpGet);
  request->setUrl(url);
  XHttpClient::getInstance()->send(request);
  if (all) {
    engine::HttpRequest* plain = engine::HttpRequest::create();
    plain->setRequestType(engine::HttpRequest::kHttpGet);
    plain->setUrl(url);
    engine::HttpClient::getInstance()->send(plain);
    qv::CQVCurl::instance()->curl_get(url, -1, "");
  }
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  std::puts("sent");
  return 0;
}

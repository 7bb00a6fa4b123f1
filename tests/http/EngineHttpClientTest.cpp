#include "engine/network/HttpClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "tests/http/support/FramePump.h"
#include "tests/http/support/HttpPeers.h"

using namespace velmortest;

namespace {

class Receiver : public engine::Ref {
 public:
  int calls = 0;
  bool succeed = false;
  long code = 0;
  std::string body;
  std::string error;
  std::thread::id thread;

  void onResponse(engine::HttpClient*, engine::HttpResponse* response) {
    ++calls;
    succeed = response->isSucceed();
    code = response->getResponseCode();
    body.assign(response->responseData().begin(), response->responseData().end());
    error = response->getErrorBuffer();
    thread = std::this_thread::get_id();
  }
};

class EngineHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_nginx = new Nginx(); }
  static void TearDownTestSuite() {
    engine::HttpClient::destroyInstance();
    delete s_nginx;
  }
  void SetUp() override { ASSERT_TRUE(s_nginx->ok()); }

  Receiver* sendAndWait(engine::HttpRequest::Type type, const std::string& url, const std::string& body = "",
                        bool fromOtherThread = false) {
    Receiver* r = new Receiver();
    r->autorelease();
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(type);
    request->setUrl(url.c_str());
    request->setRequestData(body.data(), body.size());
    request->setResponseCallback(r, httpresponse_selector(Receiver::onResponse));
    engine::HttpClient* client = engine::HttpClient::getInstance();
    if (fromOtherThread) {
      request->retain();
      std::thread t([client, request] {
        client->send(request);
        request->release();
      });
      t.join();
    } else {
      client->send(request);
    }
    r->retain();
    EXPECT_TRUE(pumpFrames([&] { return r->calls > 0; }));
    r->autorelease();
    return r;
  }

  static Nginx* s_nginx;
};

Nginx* EngineHttp::s_nginx = nullptr;

}  // namespace

TEST_F(EngineHttp, GetIntoMemoryDeliveredOnMainThread) {
  std::string data = randomBytes(70000, 1);
  data[10] = '\0';  // bodies are bytes
  writeFile(s_nginx->www("blob.bin"), data);
  Receiver* r = sendAndWait(engine::HttpRequest::kHttpGet, s_nginx->url("/files/blob.bin"), "", true);
  EXPECT_TRUE(r->succeed) << r->error;
  EXPECT_EQ(r->code, 200);
  EXPECT_EQ(r->body, data);
  EXPECT_EQ(r->thread, std::this_thread::get_id());
}

TEST_F(EngineHttp, PostAnsweredWith404Fails) {
  Receiver* r = sendAndWait(engine::HttpRequest::kHttpPost, s_nginx->url("/missing"), "a=1");
  EXPECT_FALSE(r->succeed);
  EXPECT_EQ(r->code, 404);
  EXPECT_EQ(r->body, "no such page\n");
}

TEST_F(EngineHttp, TypeNotSetFailsWithoutTraffic) {
  Receiver* r = sendAndWait(engine::HttpRequest::kHttpUnknown, s_nginx->url("/files/blob.bin"));
  EXPECT_FALSE(r->succeed);
  EXPECT_EQ(r->code, -1);
}

TEST_F(EngineHttp, TlsVerifiedAgainstTheTestAuthorityOnly) {
  writeFile(s_nginx->www("tls.txt"), "over tls\n");
  setenv("VELMOR_CA_BUNDLE", s_nginx->caFile().c_str(), 1);
  Receiver* ok = sendAndWait(engine::HttpRequest::kHttpGet, s_nginx->tlsUrl("/files/tls.txt"));
  EXPECT_TRUE(ok->succeed) << ok->error;
  EXPECT_EQ(ok->body, "over tls\n");
  unsetenv("VELMOR_CA_BUNDLE");  // the system's bundle does not know the test authority
  Receiver* refused = sendAndWait(engine::HttpRequest::kHttpGet, s_nginx->tlsUrl("/files/tls.txt"));
  EXPECT_FALSE(refused->succeed);
  EXPECT_EQ(refused->code, -1);
  EXPECT_FALSE(refused->error.empty());
}

// A test process that crashes takes its server with it.
TEST(HttpPeers, NginxEndsWithTheTestProcessThatStartedIt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t test = fork();
  ASSERT_GE(test, 0);
  if (test == 0) {
    close(fds[0]);
    Nginx nginx;
    int port = nginx.ok() ? nginx.port() : 0;
    if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
    raise(SIGKILL);  // a crash: no destructor stops the server
  }
  close(fds[1]);
  int port = 0;
  ASSERT_EQ(read(fds[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
  close(fds[0]);
  waitpid(test, nullptr, 0);
  ASSERT_GT(port, 0);
  bool answering = true;
  for (int i = 0; i < 500 && answering; ++i) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    answering = connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(s);
    if (answering) usleep(10000);
  }
  EXPECT_FALSE(answering) << "the server outlived its test";
}

#include "Classes/net/XHttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "tests/http/support/FramePump.h"
#include "tests/http/support/HttpPeers.h"

using namespace velmortest;
using zef::net::XHttpRequest;

namespace {

struct Delivery {
  int reqId;
  bool succeed;
  long code;
  std::string body;
  std::string error;
  unsigned long frame;
};

class Receiver : public engine::Ref {
 public:
  std::vector<Delivery> got;
  void onResponse(engine::HttpClient*, engine::HttpResponse* response) {
    auto* request = static_cast<XHttpRequest*>(response->getHttpRequest());
    got.push_back({request->getReqId(), response->isSucceed(), response->getResponseCode(),
                   std::string(response->responseData().begin(), response->responseData().end()),
                   response->getErrorBuffer(), engine::Director::getInstance()->getTotalFrames()});
  }
};

class XHttp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_nginx = new Nginx(256 * 1024); }
  static void TearDownTestSuite() {
    XHttpClient::destroyInstance();
    delete s_nginx;
  }
  void SetUp() override {
    ASSERT_TRUE(s_nginx->ok());
    m_receiver = new Receiver();
    XHttpClient::getInstance()->setStop(false);
    XHttpClient::getInstance()->setLimitSpeed(0);
  }
  void TearDown() override {
    // nothing of this test may still arrive in the next one
    pumpFrames([] { return XHttpClient::getInstance()->pendingCount() == 0; }, 20);
    m_receiver->release();
  }

  XHttpRequest* makeRequest(int type, const std::string& url, const std::string& saveTo = "") {
    XHttpRequest* request = XHttpRequest::create();
    if (type >= 0) request->setRequestType(static_cast<engine::HttpRequest::Type>(type));
    request->setUrl(url.c_str());
    request->setSaveTo(saveTo);
    request->engine::HttpRequest::setResponseCallback(m_receiver, httpresponse_selector(Receiver::onResponse));
    return request;
  }

  Delivery run(XHttpRequest* request) {
    size_t before = m_receiver->got.size();
    XHttpClient::getInstance()->send(request);
    EXPECT_TRUE(pumpFrames([&] { return m_receiver->got.size() > before; }, 30));
    return m_receiver->got.empty() ? Delivery{} : m_receiver->got.back();
  }

  static Nginx* s_nginx;
  Receiver* m_receiver = nullptr;
  TempDir m_tmp;
};

Nginx* XHttp::s_nginx = nullptr;

}  // namespace

TEST_F(XHttp, GetIntoMemory) {
  writeFile(s_nginx->www("m.txt"), std::string("mem\0ory", 7));
  Delivery d = run(makeRequest(0, s_nginx->url("/files/m.txt")));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 200);
  EXPECT_EQ(d.body, std::string("mem\0ory", 7));
}

TEST_F(XHttp, GetIntoNewFile) {
  std::string data = randomBytes(300000, 2);
  writeFile(s_nginx->www("new.bin"), data);
  std::string path = m_tmp.file("new.bin");
  XHttpRequest* request = makeRequest(0, s_nginx->url("/files/new.bin"), path);
  request->retain();  // read after the frames, which drain the autorelease pool
  Delivery d = run(request);
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 200);
  EXPECT_TRUE(d.body.empty());
  EXPECT_TRUE(readFile(path) == data) << "file differs";
  EXPECT_EQ(fileSize(path + ".resume"), -1);  // no record is left after a complete download
  EXPECT_EQ(request->getCurrentPos(), data.size());
  EXPECT_EQ(request->getFileSize(), data.size());
  request->release();
}

TEST_F(XHttp, GetIntoExistingFileResumesWith206) {
  std::string data = randomBytes(200000, 3);
  writeFile(s_nginx->www("resume.bin"), data);
  std::string path = m_tmp.file("resume.bin");
  writeFile(path, data.substr(0, 1000));
  XHttpRequest* request = makeRequest(0, s_nginx->url("/files/resume.bin"), path);
  request->retain();
  EXPECT_EQ(request->getFileSize(), 1000u);  // before the transfer: the base size
  Delivery d = run(request);
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 206);
  EXPECT_TRUE(readFile(path) == data) << "file differs";
  EXPECT_EQ(request->getCurrentPos(), data.size());  // 1000 + received
  EXPECT_EQ(request->getFileSize(), data.size());    // 1000 + total
  request->release();
}

TEST_F(XHttp, ServerIgnoringRangesRestartsTheFile) {
  std::string data = randomBytes(100000, 4);
  RangeIgnoringServer server(data);
  std::string path = m_tmp.file("ignored.bin");
  writeFile(path, data.substr(0, 5000));
  Delivery d = run(makeRequest(0, server.url("/x.bin"), path));
  EXPECT_EQ(server.rangeRequests(), 1);
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 200);
  EXPECT_TRUE(readFile(path) == data) << "file differs";  // whole file once, not appended to the partial one
}

TEST_F(XHttp, ResumeAnswered200WithAnEmptyBodyEmptiesTheFile) {
  RangeIgnoringServer server("");
  std::string path = m_tmp.file("emptied.bin");
  writeFile(path, "stale bytes");
  Delivery d = run(makeRequest(0, server.url("/x.bin"), path));
  EXPECT_EQ(server.rangeRequests(), 1);
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 200);
  EXPECT_EQ(fileSize(path), 0) << "a success means the file holds exactly the answer";
}

TEST_F(XHttp, ChangedRemoteFileStartsOver) {
  std::string old = randomBytes(400000, 5);
  writeFile(s_nginx->www("changing.bin"), old);
  std::string path = m_tmp.file("changing.bin");
  // a first download stopped part-way leaves a partial file and its record
  XHttpClient::getInstance()->setLimitSpeed(64);
  XHttpRequest* first = makeRequest(0, s_nginx->url("/slow/changing.bin"), path);
  first->retain();
  XHttpClient::getInstance()->send(first);
  ASSERT_TRUE(pumpFrames([&] { return fileSize(path) > 1000; }));
  XHttpClient::getInstance()->setStop(true);
  ASSERT_TRUE(pumpFrames([&] { return !m_receiver->got.empty(); }));
  EXPECT_FALSE(m_receiver->got.back().succeed);
  first->release();
  XHttpClient::getInstance()->setStop(false);
  XHttpClient::getInstance()->setLimitSpeed(0);
  ASSERT_GT(fileSize(path + ".resume"), 0);
  // the remote file changes (new content, new validator), the local part must not be reused
  std::string fresh = randomBytes(80000, 6);
  writeFile(s_nginx->www("changing.bin"), fresh);  // another size: another ETag
  Delivery d = run(makeRequest(0, s_nginx->url("/files/changing.bin"), path));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 200);
  EXPECT_TRUE(readFile(path) == fresh) << "file differs";
}

TEST_F(XHttp, PostAnswered404AndUnsetTypeFail) {
  XHttpRequest* post = makeRequest(1, s_nginx->url("/missing"));
  post->setRequestData("k=v", 3);
  Delivery d = run(post);
  EXPECT_FALSE(d.succeed);
  EXPECT_EQ(d.code, 404);
  Delivery unset = run(makeRequest(-1, s_nginx->url("/files/m.txt")));
  EXPECT_FALSE(unset.succeed);
  EXPECT_EQ(unset.code, -1);
}

TEST_F(XHttp, ErrorPageNeverGoesIntoTheFile) {
  std::string path = m_tmp.file("partial.bin");
  writeFile(path, "0123456789");
  Delivery d = run(makeRequest(0, s_nginx->url("/missing"), path));
  EXPECT_FALSE(d.succeed);
  EXPECT_EQ(d.code, 404);
  EXPECT_EQ(readFile(path), "0123456789");
}

TEST_F(XHttp, ThreeRequestsReachHandlersInConsecutiveFrames) {
  writeFile(s_nginx->www("t.txt"), "t");
  std::vector<int> ids;
  for (int i = 0; i < 3; ++i) {
    XHttpRequest* r = makeRequest(0, s_nginx->url("/files/t.txt"));
    XHttpClient::getInstance()->send(r);
    ids.push_back(r->getReqId());
  }
  // let the worker finish all three before the next frame
  usleep(500000);
  ASSERT_TRUE(pumpFrames([&] { return m_receiver->got.size() == 3; }));
  EXPECT_EQ(m_receiver->got[0].reqId, ids[0]);
  EXPECT_EQ(m_receiver->got[1].reqId, ids[1]);
  EXPECT_EQ(m_receiver->got[2].reqId, ids[2]);
  EXPECT_EQ(m_receiver->got[1].frame, m_receiver->got[0].frame + 1);
  EXPECT_EQ(m_receiver->got[2].frame, m_receiver->got[1].frame + 1);
}

TEST_F(XHttp, StopAbortsAndDropsLaterSendsUntilCleared) {
  writeFile(s_nginx->www("stop.bin"), randomBytes(2000000, 7));
  std::string path = m_tmp.file("stop.bin");
  XHttpClient* client = XHttpClient::getInstance();
  client->send(makeRequest(0, s_nginx->url("/slow/stop.bin"), path));
  ASSERT_TRUE(pumpFrames([&] { return fileSize(path) > 0; }));
  client->setStop(true);
  ASSERT_TRUE(pumpFrames([&] { return m_receiver->got.size() == 1; }));
  EXPECT_FALSE(m_receiver->got[0].succeed);
  long long kept = fileSize(path);
  EXPECT_GT(kept, 0);
  EXPECT_LT(kept, 2000000);
  client->send(makeRequest(0, s_nginx->url("/files/stop.bin")));
  ASSERT_TRUE(pumpFrames([&] { return client->pendingCount() == 0; }, 5));
  EXPECT_EQ(m_receiver->got.size(), 1u);  // dropped, never answered
  client->setStop(false);
  Delivery d = run(makeRequest(0, s_nginx->url("/files/stop.bin"), path));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 206);
  EXPECT_EQ(fileSize(path), 2000000);
}

TEST_F(XHttp, FiveRandomInterruptionsResumeToIdenticalFile) {
  std::string data = randomBytes(3 * 1024 * 1024 + 123, 8);
  writeFile(s_nginx->www("five.bin"), data);
  std::string path = m_tmp.file("five.bin");
  XHttpClient* client = XHttpClient::getInstance();
  std::mt19937 gen(42);
  for (int cut = 0; cut < 5; ++cut) {
    long long start = std::max(0LL, fileSize(path));
    long long target = start + std::uniform_int_distribution<long long>(1000, 500000)(gen);
    size_t before = m_receiver->got.size();
    client->send(makeRequest(0, s_nginx->url("/slow/five.bin"), path));
    ASSERT_TRUE(pumpFrames([&] { return fileSize(path) >= target || m_receiver->got.size() > before; }));
    client->setStop(true);
    ASSERT_TRUE(pumpFrames([&] { return m_receiver->got.size() > before; }));
    client->setStop(false);
  }
  Delivery d = run(makeRequest(0, s_nginx->url("/files/five.bin"), path));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(sha256Hex(readFile(path)), sha256Hex(data));
}

TEST_F(XHttp, TlsDownloadVerified) {
  std::string data = randomBytes(100000, 9);
  writeFile(s_nginx->www("tls.bin"), data);
  setenv("VELMOR_CA_BUNDLE", s_nginx->caFile().c_str(), 1);
  std::string path = m_tmp.file("tls.bin");
  Delivery d = run(makeRequest(0, s_nginx->tlsUrl("/files/tls.bin"), path));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_TRUE(readFile(path) == data) << "file differs";
  unsetenv("VELMOR_CA_BUNDLE");
  Delivery refused = run(makeRequest(0, s_nginx->tlsUrl("/files/tls.bin")));
  EXPECT_FALSE(refused.succeed);
  EXPECT_EQ(refused.code, -1);
}

TEST_F(XHttp, SpeedLimitHolds) {
  const size_t size = 1536 * 1024;
  writeFile(s_nginx->www("limit.bin"), randomBytes(size, 10));
  XHttpClient::getInstance()->setLimitSpeed(512);  // KiB/s
  auto start = std::chrono::steady_clock::now();
  Delivery d = run(makeRequest(0, s_nginx->url("/files/limit.bin")));
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(d.succeed);
  double rate = size / seconds / 1024;
  EXPECT_NEAR(rate, 512, 512 * 0.2) << seconds;
}

TEST_F(XHttp, CleanupDropsQueuedAndDestroyStartsAfresh) {
  writeFile(s_nginx->www("clean.bin"), randomBytes(2000000, 11));
  XHttpClient* client = XHttpClient::getInstance();
  client->send(makeRequest(0, s_nginx->url("/slow/clean.bin")));
  client->send(makeRequest(0, s_nginx->url("/slow/clean.bin")));
  client->send(makeRequest(0, s_nginx->url("/slow/clean.bin")));
  usleep(100000);
  client->cleanupRequest();  // stop: the running one aborts, the two queued are gone
  EXPECT_TRUE(client->isStop());
  ASSERT_TRUE(pumpFrames([&] { return client->pendingCount() == 0; }));
  EXPECT_EQ(m_receiver->got.size(), 1u);
  EXPECT_FALSE(m_receiver->got[0].succeed);
  XHttpClient::destroyInstance();
  XHttpClient* fresh = XHttpClient::getInstance();
  EXPECT_FALSE(fresh->isStop());
  EXPECT_EQ(fresh->getTimeoutForConnect(), 10);
  EXPECT_EQ(fresh->getTimeoutForRead(), -1);
  writeFile(s_nginx->www("after.txt"), "after");
  Delivery d = run(makeRequest(0, s_nginx->url("/files/after.txt")));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.body, "after");
  EXPECT_GT(d.reqId, m_receiver->got[0].reqId + 2);  // ids stay unique across instances
}

TEST_F(XHttp, TransferRunningAtDestroyIsReleasedOnTheMainThreadAfterwards) {
  // destroyInstance lets a running transfer finish; the request and its response are then
  // released on the main thread (not leaked, not freed on the worker)
  static std::atomic<int> destroyed{0};
  static std::atomic<bool> onMain{false};
  struct Probe : XHttpRequest {
    ~Probe() override {
      onMain = engine::MainThreadQueue::isMainThread();
      ++destroyed;
    }
  };
  writeFile(s_nginx->www("outlive.bin"), randomBytes(300000, 13));
  Probe* request = new Probe();
  request->setRequestType(engine::HttpRequest::kHttpGet);
  request->setUrl(s_nginx->url("/slow/outlive.bin").c_str());
  request->engine::HttpRequest::setResponseCallback(m_receiver, httpresponse_selector(Receiver::onResponse));
  XHttpClient::getInstance()->send(request);
  request->release();
  usleep(200000);  // under way: the first 256 KiB arrive at once, the rest a second later
  XHttpClient::destroyInstance();
  EXPECT_EQ(destroyed.load(), 0);
  EXPECT_TRUE(pumpFrames([] { return destroyed.load() == 1; }, 20));
  EXPECT_TRUE(onMain.load());
  EXPECT_TRUE(m_receiver->got.empty());  // the client is gone: no delivery
}

TEST_F(XHttp, SameRequestSentAgainAfterAStopContinuesTheFile) {
  std::string data = randomBytes(600000, 12);
  writeFile(s_nginx->www("again.bin"), data);
  std::string path = m_tmp.file("again.bin");
  XHttpClient* client = XHttpClient::getInstance();
  XHttpRequest* request = makeRequest(0, s_nginx->url("/slow/again.bin"), path);
  request->retain();
  client->send(request);
  ASSERT_TRUE(pumpFrames([&] { return fileSize(path) > 100000; }));
  client->setStop(true);
  ASSERT_TRUE(pumpFrames([&] { return m_receiver->got.size() == 1; }));
  client->setStop(false);
  Delivery d = run(request);  // the file grew since the first send: it continues at its end
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 206);
  EXPECT_EQ(sha256Hex(readFile(path)), sha256Hex(data));
  request->release();
}

TEST_F(XHttp, LocalFileLongerThanTheRemoteOneStartsOver) {
  std::string data = randomBytes(1000, 13);
  writeFile(s_nginx->www("short.bin"), data);
  std::string path = m_tmp.file("short.bin");
  writeFile(path, std::string(5000, 'j'));  // not a part of this remote file
  Delivery d = run(makeRequest(0, s_nginx->url("/files/short.bin"), path));
  EXPECT_TRUE(d.succeed) << d.error;
  EXPECT_EQ(d.code, 200);
  EXPECT_TRUE(readFile(path) == data);
}

// Download throughput of a 200 MB file from nginx on loopback: qv::CQVCurl against the curl
// command on the same file. Counters: MB/s of each and their ratio (qv / curl).
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <unistd.h>

#include "Classes/net/CQVCurl.h"
#include "engine/core/Director.h"
#include "engine/lua/LuaEngine.h"
#include "tests/http/support/HttpPeers.h"

using namespace velmortest;

namespace {

const size_t kSize = 200u * 1000 * 1000;

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_Download200MB(benchmark::State& state) {
  Nginx nginx;
  if (!nginx.ok()) {
    state.SkipWithError("nginx did not start");
    return;
  }
  writeFile(nginx.www("big.bin"), randomBytes(kSize, 99));
  const std::string url = nginx.url("/files/big.bin");
  TempDir out;
  const std::string qvPath = out.file("qv.bin"), curlPath = out.file("curl.bin");

  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua->executeString("finished = 0; function onDone(code) finished = finished + 1; lastCode = code end");
  lua_State* L = lua->getLuaState();
  lua_getglobal(L, "onDone");
  int handler = lua->registerHandler(-1);
  lua_pop(L, 1);
  qv::CQVCurl* curl = qv::CQVCurl::instance();
  curl->setSpeed(0);
  curl->update(0);

  double qvTotal = 0, curlTotal = 0;
  int runs = 0;
  for (auto _ : state) {
    // Both files are removed ahead, and the removal settles, so that neither transfer pays for
    // freeing the other's 200 MB.
    std::remove(qvPath.c_str());
    std::remove(curlPath.c_str());
    sync();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    lua->executeString("finished = 0");
    auto start = std::chrono::steady_clock::now();
    curl->curl_download(url.c_str(), qvPath.c_str(), -1, handler, "");
    double firstByte = -1, full = -1;
    while (lua->executeString("return finished") == 0) {
      long long sz = fileSize(qvPath);
      if (firstByte < 0 && sz > 0) firstByte = seconds(start);
      if (full < 0 && sz == (long long)kSize) full = seconds(start);
      engine::Director::getInstance()->tick(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    double qv = seconds(start);
    if (std::getenv("BENCH_TRACE")) std::fprintf(stderr, "first %.3f full %.3f done %.3f\n", firstByte, full, qv);
    if (lua->executeString("return lastCode") != 0 || fileSize(qvPath) != static_cast<long long>(kSize)) {
      state.SkipWithError("the downloader failed");
      break;
    }
    start = std::chrono::steady_clock::now();
    int rc = std::system(("curl -s -o " + curlPath + " " + url).c_str());
    double cmd = seconds(start);
    if (rc != 0 || fileSize(curlPath) != static_cast<long long>(kSize)) {
      state.SkipWithError("the curl command failed");
      break;
    }
    state.SetIterationTime(qv + cmd);
    qvTotal += qv;
    curlTotal += cmd;
    ++runs;
  }
  if (runs) {
    state.counters["qv_MBps"] = kSize / 1e6 / (qvTotal / runs);
    state.counters["curl_MBps"] = kSize / 1e6 / (curlTotal / runs);
    state.counters["ratio"] = curlTotal / qvTotal;
  }
  qv::CQVCurl::purge();
}

}  // namespace

BENCHMARK(BM_Download200MB)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

// Unpacking a large archive (a 100 MB archive of 3000 entries, made by the zip command) with the
// game's unzip worker, delivered frame by frame, against the unzip command on the same archive.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Classes/App/Startup/ZipUncompress.h"
#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"

namespace {

const std::string kWork = "/tmp/velmor-bench-unzip-v2";
const std::string kArchive = kWork + "/large.zip";
const std::string kDest = kWork + "/out/";

void run(const std::string& command) {
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "command failed: %s\n", command.c_str());
    std::exit(1);
  }
}

// 3000 files of 40 kB under assets/ (five in six random bytes, the rest repetitive text), plus
// 20 under assets/bgm/ that the filter skips. Made once and kept between runs.
void makeArchive() {
  if (access(kArchive.c_str(), R_OK) == 0) return;
  run("mkdir -p " + kWork + "/src && cd " + kWork + "/src && python3 - <<'PY'\n"
      "import os, random\n"
      "random.seed(7)\n"
      "for i in range(3000):\n"
      "    d = 'assets/d%02d' % (i % 40)\n"
      "    os.makedirs(d, exist_ok=True)\n"
      "    with open('%s/f%04d.bin' % (d, i), 'wb') as f:\n"
      "        if i % 6: f.write(os.urandom(40000))\n"
      "        else: f.write((('line %d of file %d ' % (i, i)) * 2500).encode()[:40000])\n"
      "os.makedirs('assets/bgm', exist_ok=True)\n"
      "for i in range(20):\n"
      "    with open('assets/bgm/m%02d.mp3' % i, 'wb') as f: f.write(os.urandom(1000))\n"
      "PY\n"
      "cd " + kWork + "/src && zip -q -r " + kArchive + " assets");
}

void BM_ZipUncompressWorker(benchmark::State& state) {
  makeArchive();
  engine::setLogToStderr(false);
  engine::Director* director = engine::Director::getInstance();
  ZipUncompress* zip = ZipUncompress::getInstance();
  for (auto _ : state) {
    state.PauseTiming();
    run("rm -rf " + kDest);
    engine::Array* filters = engine::Array::create();
    filters->addObject(engine::String::create("assets/bgm/"));
    state.ResumeTiming();
    zip->uncompressTo(kDest.c_str(), kArchive.c_str(), static_cast<engine::Ref*>(nullptr),
                      nullptr, "assets/", filters);
    while (zip->getPendingCount() > 0) {
      director->tick(1.0f / 60);
      usleep(200);
    }
  }
  engine::setLogToStderr(true);
}
BENCHMARK(BM_ZipUncompressWorker)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_UnzipCommand(benchmark::State& state) {
  makeArchive();
  for (auto _ : state) {
    state.PauseTiming();
    run("rm -rf " + kDest);
    state.ResumeTiming();
    run("unzip -q -o " + kArchive + " 'assets/*' -x 'assets/bgm/*' -d " + kDest);
  }
}
BENCHMARK(BM_UnzipCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

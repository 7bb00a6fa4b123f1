// Widget figures:
// - a 1000-row table view dragged by real touches through a Lua data source and delegate, one
//   drawn frame per iteration on Mesa: time per frame, and its share of a 60 Hz frame
//   (goal: under 4 ms);
// - composing the pixels of a 512 x 128 tiled texture (before its upload) against memcpy of
//   the same byte count in the same run (goal: at least 0.25 of memcpy's speed).

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <lua.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "Classes/EngineExt/tiled/TiledSpriteDataManager.h"
#include "Classes/UE/Widget/TableViewDataSource.h"
#include "Classes/UE/Widget/TableViewDelegate.h"
#include "Classes/UE/Widget/ZEFTableView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Scene.h"

namespace {

// Sends one touch with the fixed id 1 to the render view: phase 0 begins it, 1 moves it, 2 ends
// it, and another value sends nothing. Callers count y from the opposite edge to the handlers, so
// it is flipped by the frame height: with a frame 320 high, y = 20 is sent as 300.
void touch(int phase, float x, float y) {
  engine::RenderView* view = engine::RenderView::getInstance();
  int id = 1;
  float fy = view->getFrameSize().height - y;
  if (phase == 0) view->handleTouchesBegin(1, &id, &x, &fy);
  if (phase == 1) view->handleTouchesMove(1, &id, &x, &fy);
  if (phase == 2) view->handleTouchesEnd(1, &id, &x, &fy);
}

// Builds a scene whose table view is fed by Lua functions, then makes one touch move and one tick
// per iteration. The time is taken by hand around the loop body, because the counters need a mean
// in milliseconds.
void BM_TableViewDragFrame(benchmark::State& state) {
  engine::setLogToStderr(false);
  engine::Director* director = engine::Director::getInstance();
  // The director is shared by the whole process, so it is purged before the run as well as after
  // it. Frame and design size are equal, which keeps touch coordinates and scene points one to
  // one.
  director->purge();
  director->setFrameSize(480, 320);
  director->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::SHOW_ALL);
  // SkipWithError marks the run as failed but does not leave the function, so the return has to
  // follow it.
  if (!engine::GLContext::getInstance()->ensure()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  // Dropping the old instance gives the run a new Lua engine. The bindings must be opened before
  // the functions below use engine.TableViewCell and engine.LayerColor.
  engine::LuaEngine::destroyInstance();
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  engine::openEngineBindings(L);
  // The source answers in three ways: it returns the row count, fills in the size it is given, and
  // adds the cell to ev.ret. A cell is made only when none can be dequeued. A view 320 high shows
  // 8 rows of 40, or 9 when the outer ones are cut, so a few cells can serve 1000 rows.
  luaL_dostring(L, R"(
    function source(ev, size)
      local e = ev.event
      if e == 'numberOfCellsInTableView' then return 1000 end
      if e == 'tableCellSizeForIndex' then size.width = 300; size.height = 40; return end
      if e == 'tableCellAtIndex' then
        local cell = ev.table:dequeueCell()
        if not cell then
          cell = engine.TableViewCell:create()
          local face = engine.LayerColor:create(engine.Color4B(60, 90, 120, 255), 300, 36)
          cell:addChild(face)
        end
        ev.ret:addObject(cell)
      end
    end
    recycled = 0
    function delegate(ev)
      if ev.event == 'tableCellWillRecycle' then recycled = recycled + 1 end
    end
  )");
  lua_settop(L, 0);
  // Looks up a global function by name and registers it from the top of the stack. Emptying the
  // stack afterwards leaves it the same for the next call, whatever registerHandler did with the
  // value.
  auto handler = [&](const char* name) {
    lua_getglobal(L, name);
    int id = lua->registerHandler(-1);
    lua_settop(L, 0);
    return id;
  };
  // The table view is handed plain pointers to the source and the delegate. They are owned here
  // and must stay alive until the director has been purged.
  std::unique_ptr<TableViewDataSource> source(TableViewDataSource::create());
  source->setScriptHandler(handler("source"));
  std::unique_ptr<TableViewDelegate> events(TableViewDelegate::create());
  events->setScriptHandler(handler("delegate"));
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  ZEFTableView* table = ZEFTableView::create(source.get(), engine::Size(300, 320));
  table->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  table->setDelegate(events.get());
  scene->addChild(table);
  table->reloadData();
  // The first frame is drawn before the timing starts, so the initial filling of the table is not
  // measured.
  director->tick(1.0f / 60.0f);

  float y = 20;
  float step = 12;
  touch(0, 150, y);
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    // A stroke ends before the finger would leave the range 10 to 310. Going up from 20 in steps
    // of 12 it makes 24 moves to 308, and the next would reach 320.
    if (y + step > 310 || y + step < 10) {
      // Lift and start the next stroke where the list can still move the same way.
      touch(2, 150, y);
      y = step > 0 ? 20 : 300;
      touch(0, 150, y);
      const float offset = table->getContentOffset().y;
      // The direction turns when the offset is within 1 of the end it moves towards: 0 for upward
      // strokes, the minimum offset for downward ones.
      if (offset >= -1 && step > 0) step = -step;
      if (offset <= table->minContainerOffset().y + 1 && step < 0) step = -step;
      y = step > 0 ? 20 : 300;
    }
    y += step;
    touch(1, 150, y);
    director->tick(1.0f / 60.0f);
    glFinish();  // the frame drawn, not only queued
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  // The mean is 0 when nothing ran, which avoids a division by zero. For example, 1.2 s over 600
  // iterations give 2 ms, a share of 0.12.
  const double frameMs = state.iterations() ? seconds * 1000 / state.iterations() : 0;
  state.counters["frame_ms"] = frameMs;
  state.counters["share_of_16.7ms"] = frameMs / (1000.0 / 60.0);
  // The count lives in the Lua state, so it has to be read before the engine is destroyed below.
  lua_getglobal(L, "recycled");
  state.counters["recycled"] = lua_tonumber(L, -1);
  lua_settop(L, 0);
  // The loop can stop in the middle of a stroke, so the open touch is ended before the scene goes.
  // Then the order matters: purge the director, drop the source and delegate, clear the pool, and
  // destroy the Lua engine last.
  touch(2, 150, y);
  director->purge();
  source.reset();
  events.reset();
  engine::AutoreleasePool::getInstance()->clear();
  engine::LuaEngine::destroyInstance();
}

// Atlas with 24 x 24 corners and edges and a 48 x 48 centre, written once.
void writeAtlas() {
  // The library may call a benchmark function several times, and two benchmarks come through here.
  // The flag limits the writing to the first call in the process.
  static bool written = false;
  if (written) return;
  written = true;
  const std::string dir = BENCH_WIDGET_DATA_DIR;
  std::system(("mkdir -p '" + dir + "/ui/public'").c_str());
  const int W = 256, H = 64;
  std::vector<unsigned char> data(W * H * 4, 0);
  std::ostringstream list;
  list << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
          "  <key>frames</key>\n  <dict>\n";
  int x = 0;
  // The frames stand in one row with gaps of 2 pixels. Frames 1 to 8 start at 0, 26, 52 and so on;
  // frame 9 starts at 208 and is 48 wide, so it ends exactly at the atlas width of 256.
  for (int k = 1; k <= 9; ++k) {
    const int side = k == 9 ? 48 : 24;
    for (int py = 0; py < side; ++py) {
      for (int px = 0; px < side; ++px) {
        // Four bytes per pixel, row by row: the first pixel of frame 2 in row 1 is at (256 + 26) *
        // 4 = 1128. The red value differs per frame, and the gaps keep the zeros the buffer was
        // made with.
        unsigned char* p = &data[(py * W + x + px) * 4];
        p[0] = static_cast<unsigned char>(k * 20), p[1] = 100, p[2] = 200, p[3] = 255;
      }
    }
    list << "    <key>bench/frame" << k << ".png</key>\n    <dict>\n      <key>frame</key>"
         << "<string>{{" << x << ",0},{" << side << "," << side << "}}</string>\n"
         << "      <key>offset</key><string>{0,0}</string>\n      <key>rotated</key><false/>\n"
         << "      <key>sourceSize</key><string>{" << side << "," << side << "}</string>\n"
         << "    </dict>\n";
    x += side + 2;
  }
  list << "  </dict>\n</dict>\n</plist>\n";
  engine::Image image;
  image.initWithRawData(data.data(), data.size(), W, H, true);
  image.saveToFile(dir + "/ui/public/tiledPic.png");
  // The temporary stream is closed at the end of this statement, so the list is on disk before the
  // function returns.
  std::ofstream(dir + "/ui/public/tiledPic.plist") << list.str();
}

// The atlas files and the search path are set up before the shared manager is handed out, so that
// its first lookup can find them.
TiledSpriteDataManager* manager() {
  writeAtlas();
  engine::setLogToStderr(false);
  engine::FileUtils::getInstance()->setSearchPaths({std::string(BENCH_WIDGET_DATA_DIR) + "/"});
  return TiledSpriteDataManager::shareTiledSpriteDataManager();
}

void BM_ComposeTiledPixels512x128(benchmark::State& state) {
  TiledSpriteDataManager* m = manager();
  std::vector<unsigned char> out;
  for (auto _ : state) {
    m->composePixels("bench/frame", 512, 128, out);
    benchmark::DoNotOptimize(out.data());
  }
  // The cast comes first so that the product is made in 64 bits: at 262144 bytes per iteration,
  // 8192 iterations already exceed a 32-bit int.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 128 * 4);
}

void BM_MemcpySameBytes(benchmark::State& state) {
  std::vector<unsigned char> from(512 * 128 * 4, 7), to(512 * 128 * 4);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    // Makes the compiler treat the copied bytes as read, so it cannot drop the memcpy as unused
    // work.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 512 * 128 * 4);
}

// Both in one run: composition speed as a share of memcpy's, each into a new buffer (as a
// composition is before its upload).
void BM_ComposeAgainstMemcpy(benchmark::State& state) {
  TiledSpriteDataManager* m = manager();
  std::vector<unsigned char> from(512 * 128 * 4, 7);
  double compose = 0, copy = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<unsigned char> out;
    m->composePixels("bench/frame", 512, 128, out);
    benchmark::DoNotOptimize(out.data());
    auto t1 = std::chrono::steady_clock::now();
    // Allocating and zero-filling the new buffer is part of the copy time, as the growth of out is
    // part of the composition time. Both buffers are freed after t2, outside either measurement.
    std::vector<unsigned char> fresh(from.size());
    std::memcpy(fresh.data(), from.data(), from.size());
    benchmark::DoNotOptimize(fresh.data());
    benchmark::ClobberMemory();
    auto t2 = std::chrono::steady_clock::now();
    compose += std::chrono::duration<double>(t1 - t0).count();
    copy += std::chrono::duration<double>(t2 - t1).count();
  }
  // Both sides produce the same number of bytes, so the ratio of speeds is the inverse ratio of
  // times: 10 us of copying against 40 us of composing gives 0.25.
  state.counters["speed_vs_memcpy"] = compose > 0 ? copy / compose : 0;
}

}  // namespace

// The iteration count is fixed, so every run drags through the same 600 frames, which are 10
// seconds of the director's clock.
BENCHMARK(BM_TableViewDragFrame)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_ComposeTiledPixels512x128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeAgainstMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

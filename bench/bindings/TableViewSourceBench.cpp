// A 1000-row ZEFTableView scrolled from top to bottom, one drawn frame on Mesa per 40-point step,
// through a data source written in Lua against the game module's TableViewDataSource, and
// through a native data source doing the same work, in the same run. Reports frames per second
// of each and lua_fps_share (goal: at least 0.5).

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <lua.hpp>
#include <tolua++.h>

#include <chrono>

#include "Classes/Bindings/engine_ext/EngineExtBindings.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/UE/Widget/TableViewDataSource.h"
#include "Classes/UE/Widget/ZEFTableView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/GLContext.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scroll/TableViewCell.h"
#include "engine/scroll/TableViewDataSource.h"

namespace {

constexpr unsigned int kRows = 1000;
constexpr float kRowHeight = 40;

class NativeSource : public engine::TableViewDataSource {
 public:
  engine::Size tableCellSizeForIndex(engine::TableView*, unsigned int) override {
    return engine::Size(300, kRowHeight);
  }
  engine::Size cellSizeForTable(engine::TableView*) override { return engine::Size(300, kRowHeight); }
  engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned int) override {
    engine::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
      cell = engine::TableViewCell::create();
      cell->addChild(engine::LayerColor::create(engine::Color4B(60, 90, 120, 255), 300, 36));
    }
    return cell;
  }
  unsigned int numberOfCellsInTableView(engine::TableView*) override { return kRows; }
};

const char* const kLuaSource = R"(
  source = TableViewDataSource:new()
  source:setScriptHandler(function(ev, size)
    local e = ev.event
    if e == 'numberOfCellsInTableView' then return 1000 end
    if e == 'tableCellSizeForIndex' or e == 'cellSizeForTable' then
      size.width = 300; size.height = 40; return 0
    end
    if e == 'tableCellAtIndex' then
      local cell = ev.table:dequeueCell()
      if not cell then
        cell = TableCell:create()
        cell:addChild(engine.LayerColor:create(engine.Color4B(60, 90, 120, 255), 300, 36))
      end
      ev.ret:addObject(cell)
    end
    return 0
  end)
)";

// Frames per second of one scroll from the top row to the bottom one.
double scrollFramesPerSecond(engine::TableViewDataSource* source, int& frames) {
  engine::Director* director = engine::Director::getInstance();
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  ZEFTableView* table = ZEFTableView::create(source, engine::Size(300, 320));
  table->setVerticalFillOrder(engine::TableView::FillOrder::TopDown);
  scene->addChild(table);
  table->reloadData();
  director->tick(1.0f / 60.0f);
  const float top = table->minContainerOffset().y;
  const auto t0 = std::chrono::steady_clock::now();
  frames = 0;
  for (float y = top; y <= 0 && frames < 2 * static_cast<int>(kRows); y += kRowHeight) {
    table->setContentOffset(engine::Point(0, y));
    director->tick(1.0f / 60.0f);
    glFinish();
    ++frames;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  director->purge();
  engine::AutoreleasePool::getInstance()->clear();
  return seconds > 0 ? frames / seconds : 0;
}

void BM_TableViewScrollLuaAgainstNativeSource(benchmark::State& state) {
  engine::setLogToStderr(false);
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  director->setFrameSize(480, 320);
  director->setDesignResolutionSize(480, 320, engine::ResolutionPolicy::SHOW_ALL);
  if (!engine::GLContext::getInstance()->ensure()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  engine::LuaEngine::destroyInstance();
  lua_State* L = engine::LuaEngine::getInstance()->getLuaState();
  engine::openEngineBindings(L);
  tolua_EngineExt_open(L);
  tolua_Velmor_open(L);
  if (luaL_dostring(L, kLuaSource) != 0) {
    state.SkipWithError(lua_tostring(L, -1));
    return;
  }
  lua_getglobal(L, "source");
  engine::TableViewDataSource* luaSource =
      static_cast<::TableViewDataSource*>(tolua_tousertype(L, -1, nullptr));
  lua_settop(L, 0);
  NativeSource native;
  double luaFps = 0;
  double nativeFps = 0;
  int frames = 0;
  for (auto _ : state) {
    luaFps += scrollFramesPerSecond(luaSource, frames);
    nativeFps += scrollFramesPerSecond(&native, frames);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["frames_per_scroll"] = frames;
  state.counters["lua_fps"] = luaFps / n;
  state.counters["native_fps"] = nativeFps / n;
  state.counters["lua_fps_share"] = nativeFps > 0 ? luaFps / nativeFps : 0;
  luaL_dostring(L, "source:delete()");
  engine::LuaEngine::destroyInstance();
}

}  // namespace

BENCHMARK(BM_TableViewScrollLuaAgainstNativeSource)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_MAIN();

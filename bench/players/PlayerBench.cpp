// The aim solver and whole shots on a 2000 x 1000 terrain: solves for a reachable and for an
// unreachable (buried) target against one plain simulated route in the same run, and whole
// player shots with LuaJIT answering the channel (effect status, weapon, fighters, the timeline).
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Player/Player.h"
#include "bench/support/BattleBenchSupport.h"
#include "bench/support/ScriptedShooter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/log/Log.h"

namespace {

constexpr int kW = 2000;
constexpr int kH = 1000;
const engine::Point kFrom(300, 101);
const engine::Point kReachable(1200, 115);
const engine::Point kBuried(1200, 40);

struct World {
  std::string folder;
  zef::logic::Map* map = nullptr;
  zef::logic::MessageCenter* center = nullptr;
  zef::PVPGame* game = nullptr;
  benchsupport::DefaultKind* kind = nullptr;
  zef::logic::ai::AutoAim* aim = nullptr;
  zef::Player* shooter = nullptr;

  World() {
    engine::setLogToStderr(false);
    folder = benchsupport::writeFlatTerrain(kW, kH);
    map = benchsupport::loadMap(folder);
    center = zef::logic::MessageCenter::create();
    game = benchsupport::startGame<zef::PVPGame>(center);
    kind = new benchsupport::DefaultKind(1);
    aim = new zef::logic::ai::AutoAim();
    aim->setGame(game);
    aim->setMap(map);
    aim->setWeaponInfo(kind);
    shooter = benchsupport::scriptedShooter(game, map, kFrom.x, kFrom.y, kind);
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

// One simulated route of a solve: 45 degrees at power 60 to the reachable target's side.
void BM_ClacRoute(benchmark::State& state) {
  World& w = world();
  int result = 0;
  for (auto _ : state) result = w.aim->clacRoute(60.0f, 45.0f, kFrom, kReachable, true, false);
  benchmark::DoNotOptimize(result);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClacRoute);

void solve(benchmark::State& state, engine::Point target) {
  World& w = world();
  int found = 0;
  for (auto _ : state) {
    int angle = zef::logic::ai::AutoAim::kNoAngle;
    float power = static_cast<float>(zef::logic::ai::AutoAim::kNoPower);
    w.aim->findFitAngleAndPower(angle, power, kFrom, target, 0, true, false);
    found += angle != zef::logic::ai::AutoAim::kNoAngle ? 1 : 0;
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations());
}
void BM_SolveReachable(benchmark::State& state) { solve(state, kReachable); }
void BM_SolveUnreachable(benchmark::State& state) { solve(state, kBuried); }
BENCHMARK(BM_SolveReachable);
BENCHMARK(BM_SolveUnreachable);

// A whole shot: effect status, weapon and fighters asked of LuaJIT, the flight recorded, the
// merge and the timeline handed to the scripts.
void BM_FireShot(benchmark::State& state) {
  World& w = world();
  for (auto _ : state) {
    w.shooter->fire(45.0f, 60.0f, 0, 0);
    benchsupport::freeKeptLine();
    engine::AutoreleasePool::getInstance()->clear();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FireShot);

}  // namespace

BENCHMARK_MAIN();

// Shell flights: the Euler step against the closed form of the same points, one 100-step flight
// with the collision walk on a 2000 x 1000 terrain without scripts, and the same flight with six
// fighters and the script channel answered by LuaJIT (with the per-step query alone, for its
// share of the time).
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <tolua++.h>

#include <cmath>
#include <string>
#include <vector>

#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Living.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/Logic/Message/TimeLineMessage.h"
#include "Classes/Logic/PhysicsObject/SimpleBomb.h"
#include "Classes/net/XClient.h"
#include "TerrainPictures.h"
#include "bench/support/BattleBenchSupport.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

constexpr int kW = 2000;
constexpr int kH = 1000;
constexpr int kSteps = 100;
constexpr double kDt = 0.05;
// A lob from (200, 104) at 80 degrees and power 87 without air stays in the air about 100 steps.
constexpr double kX0 = 200, kY0 = 104, kAngle = 80, kPower = 87;

class Fighter : public zef::Living {
 public:
  Fighter(int id, float px, float py) {
    setId(id);
    setXY(px, py);
  }
  void move(int, int, float, int) override {}
  void attack() override {}
  void fallDown(int, int, float, int) override {}
  void moveToRight(bool, int) override {}
  void collideObjects(engine::Array*) override {}
  void fire(float, float, int, int) override {}
  void pass() override {}
  bool takeDamage(int) override { return false; }
  void turnBegin() override {}
  void UpdatePlayerInfo() override {}
};

// The ordinary shell's flight loop without the fighter query: step, walk, record.
class QuietShell : public zef::SimpleBomb {
 public:
  int fly() {
    zef::logic::TimeActionMessage* timeline = m_game->getTimeAction();
    for (int step = 1; step <= kMaxFlightSteps; ++step) {
      timeline->updateFrame();
      const engine::Point p = computeNextPoint(0.04);
      moveTo(p.x, p.y, nullptr);
      if (!m_isLiving) return step;
      timeline->bombMove(this);
    }
    return kMaxFlightSteps;
  }
  void bomb(engine::Array*) override {}
};

struct World {
  std::string folder;
  zef::logic::Map* map = nullptr;
  zef::logic::MessageCenter* center = nullptr;
  zef::PVPGame* game = nullptr;
  benchsupport::DefaultKind* kind = nullptr;
  std::vector<Fighter*> fighters;
  engine::LuaEngine* lua = nullptr;

  World() {
    engine::setLogToStderr(false);
    folder = benchsupport::writeFlatTerrain(kW, kH);
    map = benchsupport::loadMap(folder);
    center = zef::logic::MessageCenter::create();
    game = benchsupport::startGame<zef::PVPGame>(center);
    game->timeActionStart();
    game->m_air = 0.0f;
    kind = new benchsupport::DefaultKind(0);

    lua = engine::LuaEngine::getInstance();
    lua_State* L = benchsupport::openBindings();
    benchsupport::registerStandInTypes(L, {"zef::Living", "zef::SimpleBomb"});
    lua_newtable(L);
    for (int i = 0; i < 6; ++i) {
      // six fighters on the ground, away from the flight
      fighters.push_back(new Fighter(i + 1, 60.0f + 25.0f * i, 101));
      lua->pushObject(fighters.back(), "zef::Living");
      lua_rawseti(L, -2, i + 1);
    }
    lua_setglobal(L, "fighters");
    luaL_dostring(L,
                  "function channel(name, value) "
                  "  if name == 'game.getLivingList' then for i = 1, #fighters do value:addObject(fighters[i]) end end "
                  "  return 0 end");
    benchsupport::registerChannel("channel");
  }
  ~World() {
    zef::net::XClient::sharedClient()->registerScriptHandler(0);
    for (Fighter* f : fighters) f->release();
    kind->release();
    game->release();
    center->release();
    map->release();
    terrain_test::removeTree(folder);
    engine::AutoreleasePool::getInstance()->clear();
  }

  template <class Shell>
  void launch(Shell* shell) {
    shell->setBombInfo(kind);
    shell->setOwner(fighters[0]);
    shell->setGame(game);
    shell->setMap(map);
    shell->setXY(kX0, kY0);
    shell->updateForceFactor();
    shell->setForceAngle(kPower * 20.0, kAngle);
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

// The same 100 points from the closed form without air: x0 + vx n dt, y0 + vy n dt + a dt^2 n(n+1)/2.
void BM_ClosedForm100(benchmark::State& state) {
  const double t = kAngle / 180.0 * M_PI;
  const double vx = kPower * 20.0 * std::cos(t), vy = kPower * 20.0 * std::sin(t);
  const double a = static_cast<double>(-9.8f) * 70.0;
  for (auto _ : state) {
    double sx = 0, sy = 0;
    for (int n = 1; n <= kSteps; ++n) {
      const double x = kX0 + vx * n * kDt;
      const double y = kY0 + vy * n * kDt + a * kDt * kDt * n * (n + 1) / 2.0;
      sx += std::trunc(x);
      sy += std::trunc(y);
    }
    benchmark::DoNotOptimize(sx);
    benchmark::DoNotOptimize(sy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClosedForm100);

// The launched shell's 100 Euler steps, summed so that none is left out.
void stepAndSum(QuietShell& shell) {
  float sx = 0, sy = 0;
  for (int n = 1; n <= kSteps; ++n) {
    const engine::Point p = shell.computeNextPoint(0.04);
    sx += p.x;
    sy += p.y;
  }
  benchmark::DoNotOptimize(sx);
  benchmark::DoNotOptimize(sy);
}

void BM_EulerSteps100(benchmark::State& state) {
  QuietShell shell;
  World& w = world();
  for (auto _ : state) {
    w.launch(&shell);
    stepAndSum(shell);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EulerSteps100);

// The same 100 steps with the game's default air (1.0): the division by the mass then lies on
// the speed's dependency chain (no closed form of the same simplicity to set against it).
void BM_EulerSteps100WithAir(benchmark::State& state) {
  QuietShell shell;
  World& w = world();
  for (auto _ : state) {
    w.launch(&shell);
    shell.updateForceFactor(1.0, w.game->m_gravity, w.game->m_wind);
    stepAndSum(shell);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EulerSteps100WithAir);

// One flight: the Euler step, the collision walk (3-pixel detection points) and the record of
// every step, no script calls. Items are flights.
void BM_FlightWithoutScripts(benchmark::State& state) {
  World& w = world();
  zef::logic::TimeActionMessage* recorder = w.game->getTimeAction();
  int steps = 0;
  for (auto _ : state) {
    recorder->createMessage();
    QuietShell shell;
    w.launch(&shell);
    steps = shell.fly();
  }
  recorder->createMessage();
  state.counters["steps"] = steps;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlightWithoutScripts);

// The ordinary shell's whole flight with six fighters asked of LuaJIT at every step.
void BM_FlightWithScripts(benchmark::State& state) {
  World& w = world();
  zef::logic::TimeActionMessage* recorder = w.game->getTimeAction();
  size_t records = 0;
  for (auto _ : state) {
    recorder->createMessage();
    auto* shell = new zef::SimpleBomb();
    w.launch(shell);
    shell->startMoving();
    shell->release();
    records = recorder->getMessage()->m_MessageList.size();
  }
  recorder->createMessage();
  state.counters["records"] = static_cast<double>(records);
  engine::AutoreleasePool::getInstance()->clear();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FlightWithScripts);

// The per-step fighter query alone, 100 times (a flight's worth).
void BM_FighterQuery100(benchmark::State& state) {
  World& w = world();
  (void)w;
  for (auto _ : state) {
    for (int n = 0; n < kSteps; ++n) {
      auto* fighters = new engine::Array();
      zef::net::XClient::sharedClient()->executeScriptHandler("game.getLivingList", fighters, "Array");
      benchmark::DoNotOptimize(fighters->count());
      fighters->release();
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FighterQuery100);

}  // namespace

BENCHMARK_MAIN();

// Whole battles played by the demo's scripts, headless and with the log off, on the built demo
// (its terrain, game data and scripts), started the way the host starts them.
//
// - BM_LuaBattle/pvp, /pve: battles of at most 100 turns per second (a battle ends when a side
//   falls); /pvp_100_turns, /pve_100_turns: the same with fighters that cannot fall, so that
//   every battle plays its 100 turns.
// - BM_LuaBattleProfile/...: the same battles under LuaJIT's sampling profiler; the counters are
//   the shares of samples in Lua code (interpreted or compiled), in C (bindings and the library)
//   and in the collector.
// - BM_ScannedShotsLua against BM_ScannedShotsNative: 100 shots of a demo_ai = 0 battle (no aim
//   solver, every player scans its shot with clacRoute) between fighters that cannot fall, once
//   played by the scripts and once fired from a C++ loop that picks the fighter, scans and fires
//   the same way, with the same channel handler answering both. The native loop checks that it
//   fired the shots the scripts fired.

#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <tolua++.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/App/Startup/GameApplication.h"
#include "Classes/Bindings/GameModules.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Message/IAction.h"
#include "Classes/Logic/Player/Player.h"
#include "Classes/Scene/GameMap.h"
#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"
#include "host/SeededRandom.h"

namespace {

constexpr int kTurns = 100;
constexpr uint32_t kSeed = 7;

// The bench's own entry points, over the demo's modules.
constexpr const char* kBenchChunk = R"lua(
local Battle = require("battle.Battle")
local Channel = require("battle.Channel")
local Fighters = require("battle.Fighters")
demo_quiet = true
assert(SQLiteDB.sharedSQLiteDB():Open(engine.FileUtils:getInstance():fullPathForFilename("data/gamedata.bin")))
Channel.install()

function bench_play(kind, turns)
  math.randomseed(7)
  local _, _, played = Battle.play(1, kind, turns)
  return played
end

function bench_profile(kind, turns, runs)
  local profile = require("jit.profile")
  local counts = {}
  profile.start("i1", function(_, samples, vmstate) counts[vmstate] = (counts[vmstate] or 0) + samples end)
  for _ = 1, runs do bench_play(kind, turns) end
  profile.stop()
  return (counts.N or 0) + (counts.I or 0), counts.C or 0, counts.G or 0, counts.J or 0
end

-- Fighters that cannot fall: the battle lasts its turns.
local bloods = {}
function bench_tough(on)
  for kind, roster in pairs(Fighters.rosters) do
    bloods[kind] = bloods[kind] or {}
    for i, f in ipairs(roster) do
      local saved = bloods[kind]
      if on then saved[i] = saved[i] or f.blood; f.blood = 100000000 else f.blood = saved[i] or f.blood end
    end
  end
end

-- The scripts' 100 shots; kept in bench_shots {fighter, wind, angle, power}.
function bench_scripted_shots(turns)
  demo_ai = 0
  math.randomseed(7)
  local b = Battle.new(1, "pvp")
  for n = 1, turns do if not b:playTurn(n) then break end end
  bench_shots = {}
  for _, t in ipairs(b.turns) do bench_shots[#bench_shots + 1] = {t.fighter.id, t.wind, t.angle, t.power} end
  b:finish(b:winner())
  b:close()
  demo_ai = 1
  return #bench_shots
end

-- The same battle set up for the native loop, and its end.
function bench_open()
  demo_ai = 0
  math.randomseed(7)
  bench_battle = Battle.new(1, "pvp")
  return bench_battle
end
function bench_close()
  bench_battle:finish(bench_battle:winner())
  bench_battle:close()
  bench_battle = nil
  demo_ai = 1
end
)lua";

lua_State* state() { return engine::LuaEngine::getInstance()->getLuaState(); }

// Starts the application on the built demo with no battle, then loads the bench's functions.
bool launch() {
  static int launched = -1;
  if (launched >= 0) return launched == 1;
  launched = 0;
  engine::setLogToStderr(false);
  const std::string root = std::string(VELMOR_DEMO_ROOT) + "/";
  char folder[] = "/tmp/velmor-bench-battle-XXXXXX";
  if (mkdtemp(folder) == nullptr) return false;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setPackageRoot(root);
  files->setSearchPaths({root});
  files->setWritablePath(std::string(folder) + "/");
  host::installSeededRandom(kSeed);
  bindings::installGameModules();
  static GameApplication app;
  app.setCommandLine("demo_quiet = true demo_battles = ''");
  if (!app.applicationDidFinishLaunching() || app.hasStartScriptFailed()) return false;
  lua_State* L = state();
  if (luaL_dostring(L, kBenchChunk) != 0) {
    std::fprintf(stderr, "bench chunk: %s\n", lua_tostring(L, -1));
    return false;
  }
  launched = 1;
  return true;
}

// Calls the global function with the arguments pushed by push; leaves `results` results.
template <class Push>
bool call(const char* name, int results, Push push) {
  lua_State* L = state();
  lua_getglobal(L, name);
  const int args = push(L);
  if (lua_pcall(L, args, results, 0) != 0) {
    std::fprintf(stderr, "%s: %s\n", name, lua_tostring(L, -1));
    lua_pop(L, 1);
    return false;
  }
  return true;
}

int playBattle(const char* kind) {
  host::installSeededRandom(kSeed);
  if (!call("bench_play", 1, [kind](lua_State* L) {
        lua_pushstring(L, kind);
        lua_pushinteger(L, kTurns);
        return 2;
      }))
    return -1;
  const int played = static_cast<int>(lua_tointeger(state(), -1));
  lua_pop(state(), 1);
  return played;
}

void tough(bool on) {
  call("bench_tough", 0, [on](lua_State* L) {
    lua_pushboolean(L, on);
    return 1;
  });
}

// A battle to its end (at most 100 turns), or with fighters that cannot fall, 100 turns whole.
void BM_LuaBattle(benchmark::State& s, const char* kind, bool wholeTurns) {
  if (!launch()) return s.SkipWithError("the demo does not start");
  tough(wholeTurns);
  int turns = 0;
  for (auto _ : s) {
    turns = playBattle(kind);
    if (turns < 0) return s.SkipWithError("the battle failed");
  }
  tough(false);
  s.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(s.iterations()), benchmark::Counter::kIsRate);
  s.counters["turns"] = turns;
}
BENCHMARK_CAPTURE(BM_LuaBattle, pvp, "pvp", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LuaBattle, pve, "pve", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LuaBattle, pvp_100_turns, "pvp", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LuaBattle, pve_100_turns, "pve", true)->Unit(benchmark::kMillisecond);

void BM_LuaBattleProfile(benchmark::State& s, const char* kind) {
  if (!launch()) return s.SkipWithError("the demo does not start");
  double lua = 0, c = 0, gc = 0, jit = 0;
  for (auto _ : s) {
    host::installSeededRandom(kSeed);
    if (!call("bench_profile", 4, [kind](lua_State* L) {
          lua_pushstring(L, kind);
          lua_pushinteger(L, kTurns);
          lua_pushinteger(L, 5);
          return 3;
        }))
      return s.SkipWithError("the battle failed");
    lua_State* L = state();
    lua += lua_tonumber(L, -4);
    c += lua_tonumber(L, -3);
    gc += lua_tonumber(L, -2);
    jit += lua_tonumber(L, -1);
    lua_pop(L, 4);
  }
  const double all = lua + c + gc + jit;
  if (all <= 0) return s.SkipWithError("no profile samples");
  s.counters["lua_pct"] = 100.0 * lua / all;
  s.counters["c_pct"] = 100.0 * c / all;
  s.counters["gc_pct"] = 100.0 * gc / all;
  s.counters["jit_pct"] = 100.0 * jit / all;
}
BENCHMARK_CAPTURE(BM_LuaBattleProfile, pvp, "pvp")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_LuaBattleProfile, pve, "pve")->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ScannedShotsLua(benchmark::State& s) {
  if (!launch()) return s.SkipWithError("the demo does not start");
  tough(true);
  int shots = 0;
  for (auto _ : s) {
    host::installSeededRandom(kSeed);
    if (!call("bench_scripted_shots", 1, [](lua_State* L) {
          lua_pushinteger(L, kTurns);
          return 1;
        }))
      return s.SkipWithError("the battle failed");
    shots = static_cast<int>(lua_tointeger(state(), -1));
    lua_pop(state(), 1);
  }
  tough(false);
  s.counters["shots"] = shots;
}
BENCHMARK(BM_ScannedShotsLua)->Unit(benchmark::kMillisecond);

// ---- the native loop --------------------------------------------------------------------------

struct Fighter {
  int id;
  int team;
  zef::Player* player;
};

struct Shot {
  int fighter;
  double wind, angle, power;
};

// field of the table at the top of the stack, as a user value
void* userField(lua_State* L, const char* key) {
  lua_getfield(L, -1, key);
  void* value = tolua_tousertype(L, -1, nullptr);
  lua_pop(L, 1);
  return value;
}

double numberAt(lua_State* L, int index) {
  lua_rawgeti(L, -1, index);
  const double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}

// The scripts' shots of the last bench_scripted_shots.
std::vector<Shot> scriptedShots() {
  lua_State* L = state();
  std::vector<Shot> shots;
  lua_getglobal(L, "bench_shots");
  const int n = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= n; ++i) {
    lua_rawgeti(L, -1, i);
    shots.push_back({static_cast<int>(numberAt(L, 1)), numberAt(L, 2), numberAt(L, 3), numberAt(L, 4)});
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return shots;
}

// The scan of the demo's scripted players (Aim.lua): elevation range turned to the facing side,
// a binary search of the power per 3 degrees, then points above the target; a fixed lob when
// nothing hits.
void scan(zef::Player* f, zef::Living* target, double& angle, double& power) {
  zef::logic::ai::AutoAim* solver = f->getAiClac();
  const double body = f->m_angle;
  const bool right = f->getDirection();
  double low, high;
  if (right) {
    low = f->getArmsMinAngle() - body;
    high = f->getArmsMaxAngle() - body;
  } else {
    low = 180 - body - f->getArmsMaxAngle();
    high = 180 - body - f->getArmsMinAngle();
  }
  for (double above : {0.0, 40.0, 70.0}) {
    const engine::Point to(target->getX(), static_cast<float>(target->getY() + above));
    for (double a = low; a <= high; a += 3) {
      double lo = 0, hi = 100;
      for (int i = 0; i < 12 && lo <= hi; ++i) {
        const double mid = (lo + hi) / 2;
        const int result = solver->clacRoute(static_cast<float>(mid), static_cast<float>(a), f->getPoint(), to, right,
                                             false);
        if (result == 0) {
          angle = a;
          power = mid;
          return;
        }
        if (result == 1) {
          hi = mid - 1;
        } else if (result == -1) {
          lo = mid + 1;
        } else {
          break;
        }
      }
    }
  }
  angle = right ? 45 : 135;
  power = 60;
}

void BM_ScannedShotsNative(benchmark::State& s) {
  if (!launch()) return s.SkipWithError("the demo does not start");
  tough(true);
  host::installSeededRandom(kSeed);
  call("bench_scripted_shots", 1, [](lua_State* L) {
    lua_pushinteger(L, kTurns);
    return 1;
  });
  lua_pop(state(), 1);
  const std::vector<Shot> wanted = scriptedShots();
  int mismatches = 0;
  for (auto _ : s) {
    host::installSeededRandom(kSeed);
    if (!call("bench_open", 1, [](lua_State*) { return 0; })) return s.SkipWithError("no battle");
    lua_State* L = state();
    auto* game = static_cast<zef::PVPGame*>(userField(L, "game"));
    auto* layer = static_cast<GameMap*>(userField(L, "layer"));
    std::vector<Fighter> fighters;
    lua_getfield(L, -1, "fighters");
    for (int i = 1, n = static_cast<int>(lua_objlen(L, -1)); i <= n; ++i) {
      lua_rawgeti(L, -1, i);
      lua_getfield(L, -1, "team");
      const int team = static_cast<int>(lua_tointeger(L, -1));
      lua_pop(L, 1);
      auto* player = static_cast<zef::Player*>(userField(L, "object"));
      fighters.push_back({player->getId(), team, player});
      lua_pop(L, 1);
    }
    lua_pop(L, 2);
    mismatches = 0;
    for (const Shot& shot : wanted) {
      // the least delay first (the earlier in the list on a tie), at the nearest of the others
      const Fighter* f = nullptr;
      for (const Fighter& c : fighters) {
        if (f == nullptr || c.player->getDelay() < f->player->getDelay()) f = &c;
      }
      const Fighter* target = nullptr;
      for (const Fighter& c : fighters) {
        if (c.team == f->team) continue;
        if (target == nullptr ||
            std::fabs(c.player->getX() - f->player->getX()) < std::fabs(target->player->getX() - f->player->getX()))
          target = &c;
      }
      double angle = 0, power = 0;
      game->m_wind = static_cast<float>(shot.wind);
      game->getAction()->turnBegin(f->id, true);
      scan(f->player, target->player, angle, power);
      if (f->id != shot.fighter || angle != shot.angle || power != shot.power) ++mismatches;
      f->player->fire(static_cast<float>(angle), static_cast<float>(power), 0, 0);
      layer->passToken(0);
    }
    call("bench_close", 0, [](lua_State*) { return 0; });
  }
  tough(false);
  s.counters["shots"] = static_cast<double>(wanted.size());
  s.counters["mismatches"] = mismatches;
}
BENCHMARK(BM_ScannedShotsNative)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Computer turns on a 2000 x 1000 terrain with the script channel answered by LuaJIT: the time
// of one decision (thinking: the frame hitch it causes), median and worst over a set of spots,
// against one aim-solver search from the same spots in the same run; and 100-turn battles of
// two computer players, per second, with the share of the time spent inside the script handler.
#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <tolua++.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Classes/App/Platform/AppHelper.h"
#include "Classes/App/Platform/CommonHelpers.h"
#include "Classes/Bindings/tolua_Velmor.h"
#include "Classes/Logic/AI/AIPlayer.h"
#include "Classes/Logic/AI/AutoAim.h"
#include "Classes/Logic/BombInfo.h"
#include "Classes/Logic/Game/PVPGame.h"
#include "Classes/Logic/Map/GameTileMap.h"
#include "Classes/Logic/Message/MessageCenter.h"
#include "Classes/Logic/Message/Messages.h"
#include "Classes/Logic/Message/TimeActionMessage.h"
#include "Classes/net/XClient.h"
#include "TerrainPictures.h"
#include "bench/support/BattleBenchSupport.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/log/Log.h"
#include "engine/lua/LuaEngine.h"

namespace {

using Clock = std::chrono::steady_clock;
using zef::logic::message::BaseMessage;
using zef::logic::message::TimeLineMessage;

constexpr int kW = 2000;
constexpr int kH = 1000;

// The shell defaults' physics.
class Kind : public benchsupport::DefaultKind {
 public:
  Kind() : DefaultKind(1) {}
};

std::time_t g_now = 1767000000;
unsigned int g_state = 1;
std::time_t benchNow() { return g_now; }
void benchSeed(unsigned int seed) { g_state = seed; }
int benchNext() {
  g_state = g_state * 1103515245u + 12345u;
  return static_cast<int>((g_state >> 16) & 0x7FFF);
}

// Time spent inside the Lua handler, summed over every channel call.
Clock::duration g_scriptTime{};
long g_scriptCalls = 0;

// The channel handler: times the Lua function `channel` it calls.
int timedChannel(lua_State* L) {
  const int args = lua_gettop(L);
  lua_getglobal(L, "channel");
  lua_insert(L, 1);
  const Clock::time_point start = Clock::now();
  lua_call(L, args, 1);
  g_scriptTime += Clock::now() - start;
  ++g_scriptCalls;
  return 1;
}

// The scripts' answer to "game.message.fromlogic": the line and its messages are freed.
int dropLine(lua_State* L) {
  auto* line = dynamic_cast<TimeLineMessage*>(static_cast<engine::Ref*>(tolua_tousertype(L, 1, nullptr)));
  if (line != nullptr) benchsupport::freeLine(line);
  return 0;
}

constexpr const char* kScripts = R"lua(
fighters = {}
function channel(name, value)
  if name == 'game.get.standalone.difficulty' then return 2 end
  if name == 'game.effectManager.getMessageFromUI' then return 0 end
  if name == 'game.getLivingList' then for _, f in ipairs(fighters) do value:addObject(f) end return 0 end
  if name == 'player.get.currentUserBombInfo' then value.array:addObject(weaponKind) return 0 end
  if name == 'game.message.fromlogic' then dropLine(value) return 0 end
  return 0
end
)lua";

struct World {
  std::string folder;
  zef::logic::Map* map = nullptr;
  zef::logic::MessageCenter* center = nullptr;
  zef::PVPGame* game = nullptr;
  Kind* weapon = nullptr;
  zef::AIPlayer* red = nullptr;
  zef::AIPlayer* blue = nullptr;
  engine::LuaEngine* lua = nullptr;

  World() {
    engine::setLogToStderr(false);
    setRandomSource({benchNow, benchSeed, benchNext});
    AppHelper::sharedAppHelper()->m_isOnlineGame = false;
    folder = terrain_test::makeTempFolder();
    // rolling ground between y 150 and 350, a ridge in the middle
    terrain_test::Picture fore(kW, kH, true);
    for (int c = 0; c < kW; ++c) {
      int top = 250 + static_cast<int>(100.0 * std::sin(c / 210.0));
      if (c >= 960 && c <= 1040) top = 520;
      for (int r = kH - top; r < kH; ++r) fore.set(c, r, 120, 90, 60, 255);
    }
    terrain_test::writeFile(folder + "/fore.png", terrain_test::encodePng(fore));
    map = benchsupport::loadMap(folder);
    center = zef::logic::MessageCenter::create();
    game = benchsupport::startGame<zef::PVPGame>(center);
    weapon = new Kind();

    lua = engine::LuaEngine::getInstance();
    lua_State* L = benchsupport::openBindings();
    benchsupport::registerStandInTypes(
        L, {"zef::Living", "zef::SimpleBomb", "zef::BombInfo", "zef::AIPlayer", "zef::Player"});
    lua_register(L, "dropLine", dropLine);
    luaL_dostring(L, kScripts);
    lua->pushObject(weapon, "zef::BombInfo");
    lua_setglobal(L, "weaponKind");
    red = computer(1, 300);
    blue = computer(2, 1700);
    game->getRedMembers()->addObject(red);
    game->getBlueMembers()->addObject(blue);
    lua_newtable(L);
    lua->pushObject(red, "zef::AIPlayer");
    lua_rawseti(L, -2, 1);
    lua->pushObject(blue, "zef::AIPlayer");
    lua_rawseti(L, -2, 2);
    lua_setglobal(L, "fighters");
    lua_pushcfunction(L, timedChannel);
    zef::net::XClient::sharedClient()->registerScriptHandler(lua->registerHandler(-1));
    lua_pop(L, 1);
  }
  ~World() {
    zef::net::XClient::sharedClient()->registerScriptHandler(0);
    red->release();
    blue->release();
    game->release();
    weapon->release();
    center->release();
    map->release();
    terrain_test::removeTree(folder);
    engine::AutoreleasePool::getInstance()->clear();
  }

  zef::AIPlayer* computer(int id, float px) {
    zef::AIPlayer* ai = zef::AIPlayer::create();
    ai->setId(id);
    ai->setTeamNumber(id - 1);
    ai->setGame(game);
    ai->setMap(map);
    ai->setMaxEnergy(200);
    ai->m_bombInfo = new Kind();  // the player owns its weapon kind
    ai->setAutoAim();
    place(ai, px);
    return ai;
  }
  // On the ground at x.
  void place(zef::AIPlayer* ai, float px) {
    ai->setXY(px, kH - 10);
    ai->m_isLiving = true;
    map->fallDown(ai);
    ai->resetEnergy();
  }
};

World& world() {
  static World* w = new World();
  return *w;
}

double millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// The shooter's spots, the target's spots: near and far, across the ridge, on both sides.
const float kShooters[] = {150, 300, 450, 700, 900, 1100, 1400, 1850};
const float kTargets[] = {1700, 600, 1300, 100, 1900, 1500, 200, 800};

// One decision from each pair of spots per iteration; the counters give the median and the
// worst decision and the median of one solver search from the same spots.
void BM_ThinkingDecision(benchmark::State& state) {
  World& w = world();
  std::vector<double> decisions;
  std::vector<double> searches;
  for (auto _ : state) {
    for (size_t i = 0; i < sizeof(kShooters) / sizeof(kShooters[0]); ++i) {
      w.place(w.red, kShooters[i]);
      w.place(w.blue, kTargets[i]);
      w.red->setDirection(kTargets[i] > kShooters[i]);
      int angle = zef::logic::ai::AutoAim::kNoAngle;
      float power = static_cast<float>(zef::logic::ai::AutoAim::kNoPower);
      Clock::time_point start = Clock::now();
      w.red->getAiClac()->findFitAngleAndPower(angle, power, w.red->getPoint(), w.blue->getPoint(), 0,
                                               kTargets[i] > kShooters[i], false);
      searches.push_back(millis(Clock::now() - start));
      benchmark::DoNotOptimize(angle);
      g_now += 7;
      start = Clock::now();
      w.red->thinking(w.blue);
      decisions.push_back(millis(Clock::now() - start));
    }
    engine::AutoreleasePool::getInstance()->clear();
  }
  state.counters["decision_median_ms"] = median(decisions);
  state.counters["decision_worst_ms"] = *std::max_element(decisions.begin(), decisions.end());
  state.counters["search_median_ms"] = median(searches);
  state.counters["search_worst_ms"] = *std::max_element(searches.begin(), searches.end());
  state.SetItemsProcessed(static_cast<int64_t>(decisions.size()));
}
BENCHMARK(BM_ThinkingDecision)->Unit(benchmark::kMillisecond)->Iterations(5);

// 100 turns of two computer players from fresh spots; the share of the time inside the scripts.
void BM_Battle100Turns(benchmark::State& state) {
  World& w = world();
  Clock::duration total{};
  g_scriptTime = Clock::duration{};
  g_scriptCalls = 0;
  for (auto _ : state) {
    w.place(w.red, 300);
    w.place(w.blue, 1700);
    const Clock::time_point start = Clock::now();
    for (int turn = 0; turn < 100; ++turn) {
      zef::AIPlayer* shooter = turn % 2 == 0 ? w.red : w.blue;
      zef::AIPlayer* other = turn % 2 == 0 ? w.blue : w.red;
      g_now += 7;
      shooter->resetEnergy();
      shooter->thinking(other);
      shooter->m_isLiving = other->m_isLiving = true;
    }
    total += Clock::now() - start;
    engine::AutoreleasePool::getInstance()->clear();
  }
  state.counters["battles_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) /
                                                       std::chrono::duration<double>(total).count());
  state.counters["script_share"] = std::chrono::duration<double>(g_scriptTime).count() /
                                   std::chrono::duration<double>(total).count();
  state.counters["script_calls_per_battle"] = static_cast<double>(g_scriptCalls) / state.iterations();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Battle100Turns)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

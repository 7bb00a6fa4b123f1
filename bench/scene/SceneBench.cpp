// The battle scene's costs:
// - NPC::call of a script monster method against a raw lua_pcall of the same function with
//   the same arguments (the goal: the raw call's time / NPC::call's time >= 0.8);
// - an 80 px crater dug through MapHandle (two scratch masks and two draws into the terrain)
//   against drawing the hole and the rim straight into the terrain texture (goal: <= 4x);
// - one frame with 20 particle effects of three emitters each, against 16.7 ms and against a
//   frame of the empty scene.
// Run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software rasteriser.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Scene/Effect/MapHandle.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/NPC.h"
#include "Classes/net/XClient.h"
#include "bench/support/StageBenchSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/lua/LuaEngine.h"
#include "engine/particles/QuadParticleSystem.h"
#include "engine/render/GLContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

const char* kMonster = "benchMonster = function(method, text, flag, a, b) return 1 end";

void BM_NpcCall(benchmark::State& state) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  luaL_dostring(L, kMonster);
  lua_getglobal(L, "benchMonster");
  const int handler = lua->registerHandler(-1);
  lua_pop(L, 1);
  NPC* npc = NPC::create(1, handler);
  npc->retain();
  engine::AutoreleasePool::getInstance()->clear();
  for (auto _ : state) {
    benchmark::DoNotOptimize(npc->call("doMove", "walk", true, 1.0f, 2.0f));
  }
  npc->release();
}
BENCHMARK(BM_NpcCall);

void BM_RawPcallOfTheSameFunction(benchmark::State& state) {
  engine::LuaEngine* lua = engine::LuaEngine::getInstance();
  lua_State* L = lua->getLuaState();
  luaL_dostring(L, kMonster);
  for (auto _ : state) {
    const int base = lua_gettop(L);
    lua_getglobal(L, "benchMonster");
    lua_pushstring(L, "doMove");
    lua_pushstring(L, "walk");
    lua_pushboolean(L, 1);
    lua_pushnumber(L, 1.0);
    lua_pushnumber(L, 2.0);
    if (lua_pcall(L, 5, 1, 0) == 0) benchmark::DoNotOptimize(lua_tointeger(L, -1));
    lua_settop(L, base);
  }
}
BENCHMARK(BM_RawPcallOfTheSameFunction);

// ---- drawing ----

std::string g_folder;

bool prepareDrawing() {
  static bool ready = false;
  if (ready) return true;
  if (!benchsupport::prepareStage("/tmp/velmor-scene-bench-XXXXXX", g_folder)) return false;
  auto save = [](const std::string& name, int w, int h, auto pixel) {
    std::vector<unsigned char> data(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixel(x, y, &data[(static_cast<size_t>(y) * w + x) * 4]);
    engine::Image* image = new engine::Image();
    image->initWithRawData(data.data(), data.size(), w, h, true);
    image->saveToFile(g_folder + "/" + name);
    image->release();
  };
  save("terrain.png", 1024, 512, [](int, int, unsigned char* p) { p[0] = 200, p[1] = 120, p[2] = 40, p[3] = 255; });
  auto disc = [](int r, unsigned char red) {
    return [r, red](int x, int y, unsigned char* p) {
      const bool in = std::hypot(x + 0.5 - r, y + 0.5 - r) <= r;
      p[0] = red, p[1] = 0, p[2] = 255, p[3] = in ? 255 : 0;
    };
  };
  save("hole.png", 80, 80, disc(40, 255));
  save("rim.png", 88, 88, disc(44, 0));
  save("particles/spark.png", 16, 16, [](int, int, unsigned char* p) { p[0] = p[1] = p[2] = p[3] = 255; });
  FILE* out = std::fopen((g_folder + "/particles/particles.xml").c_str(), "w");
  if (out == nullptr) return false;
  std::fputs(
      "<effects><effect id=\"1\">"
      "<emitter name=\"spark\" countOrient=\"40\" lifeOrient=\"0.8\"/>"
      "<emitter name=\"spark\" countOrient=\"40\" lifeOrient=\"0.8\" vOrient=\"60\"/>"
      "<emitter name=\"spark\" countOrient=\"40\" lifeOrient=\"0.8\" weightOrient=\"2\"/>"
      "</effect></effects>",
      out);
  std::fclose(out);
  ready = true;
  return true;
}

void BM_Crater80pxThroughMapHandle(benchmark::State& state) {
  if (!prepareDrawing()) return state.SkipWithError("no OpenGL ES context");
  MapHandle* map = MapHandle::create("terrain.png");
  map->retain();
  engine::Sprite* hole = engine::Sprite::create("hole.png");
  engine::Sprite* rim = engine::Sprite::create("rim.png");
  hole->retain();
  rim->retain();
  int i = 0;
  for (auto _ : state) {
    map->digHole(hole, rim, engine::Point(60.0f + (i * 97) % 900, 60.0f + (i * 53) % 400));
    glFinish();
    ++i;
    engine::AutoreleasePool::getInstance()->clear();
  }
  hole->release();
  rim->release();
  map->release();
}
BENCHMARK(BM_Crater80pxThroughMapHandle)->Unit(benchmark::kMicrosecond);

void BM_HoleAndRimStraightIntoTheTerrain(benchmark::State& state) {
  if (!prepareDrawing()) return state.SkipWithError("no OpenGL ES context");
  MapHandle* map = MapHandle::create("terrain.png");
  map->retain();
  engine::Sprite* hole = engine::Sprite::create("hole.png");
  engine::Sprite* rim = engine::Sprite::create("rim.png");
  hole->setBlendFunc(engine::BlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA));
  int i = 0;
  for (auto _ : state) {
    const engine::Point at(60.0f + (i * 97) % 900, 60.0f + (i * 53) % 400);
    hole->setPosition(at);
    rim->setPosition(at);
    map->getForeTexture()->begin();
    hole->visit();
    rim->visit();
    map->getForeTexture()->end();
    glFinish();
    ++i;
  }
  map->release();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(BM_HoleAndRimStraightIntoTheTerrain)->Unit(benchmark::kMicrosecond);

void frameBench(benchmark::State& state, int effects) {
  if (!prepareDrawing()) return state.SkipWithError("no OpenGL ES context");
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  engine::QuadParticleSystem::setRandomSeed(1);
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  ParticleEffectCache cache;
  std::vector<ParticleEffect*> held;
  for (int i = 0; i < effects; ++i) {
    auto* effect = new ParticleEffect();
    effect->Init(scene, 1, cache);
    const engine::Point at(80.0f + (i % 5) * 180, 120.0f + (i / 5) * 130);
    effect->setPosition(at);
    effect->Reset(at);
    held.push_back(effect);
  }
  for (int i = 0; i < 120; ++i) director->tick(1.0f / 60);  // emitters full
  for (auto _ : state) {
    director->tick(1.0f / 60);
    glFinish();
  }
  state.counters["frame_ms_goal"] = 16.7;
  for (ParticleEffect* effect : held) {
    effect->removeFromParent();
    effect->release();
  }
  director->purge();
  engine::AutoreleasePool::getInstance()->clear();
}

void BM_FrameWith20ThreeEmitterEffects(benchmark::State& state) { frameBench(state, 20); }
BENCHMARK(BM_FrameWith20ThreeEmitterEffects)->Unit(benchmark::kMillisecond);

void BM_FrameOfTheEmptyScene(benchmark::State& state) { frameBench(state, 0); }
BENCHMARK(BM_FrameOfTheEmptyScene)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

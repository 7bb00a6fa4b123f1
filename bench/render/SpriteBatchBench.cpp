// Sprites drawn per 16.7 ms frame through the director on Mesa's rasteriser, with quads that
// share texture, program and blend batched into one draw call, against one call per sprite.
// Small (8 x 8) sprites show the cost of the calls; large (32 x 32) ones are bound by filling.
//
//   LIBGL_ALWAYS_SOFTWARE=1 build/bench/render/bench_render
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/image/Image.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kSprites = 4000;

void drawSprites(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const bool batched = state.range(1) != 0;
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  director->setFrameSize(960, 640);
  director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
  if (!engine::GLContext::getInstance()->ensure()) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  std::vector<unsigned char> pixels(static_cast<size_t>(side) * side * 4, 200);
  engine::Image* image = new engine::Image();
  image->initWithRawData(pixels.data(), pixels.size(), side, side, true);
  engine::Texture2D* texture =
      engine::TextureCache::getInstance()->addUIImage(image, "bench" + std::to_string(side));
  image->release();
  engine::Scene* scene = engine::Scene::create();
  std::mt19937 random(1);
  std::uniform_real_distribution<float> x(0, 960), y(0, 640);
  for (int i = 0; i < kSprites; ++i) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
    sprite->setPosition(x(random), y(random));
    scene->addChild(sprite);
  }
  director->runWithScene(scene);
  engine::Renderer::getInstance()->setBatchingEnabled(batched);
  director->tick(1.0f / 60);
  glFinish();
  for (auto _ : state) {
    director->tick(1.0f / 60);
    glFinish();
  }
  state.counters["draw_calls"] = director->getDrawCalls();
  // Sprites that fit into one frame of 16.7 ms at the measured speed.
  state.counters["sprites_per_16.7ms"] =
      benchmark::Counter(kSprites * 0.0167, benchmark::Counter::kIsIterationInvariantRate);
  engine::Renderer::getInstance()->setBatchingEnabled(true);
  director->purge();
  engine::TextureCache::purgeSharedTextureCache();
  engine::AutoreleasePool::getInstance()->clear();
}

BENCHMARK(drawSprites)
    ->ArgNames({"side", "batched"})
    ->Args({8, 1})
    ->Args({8, 0})
    ->Args({32, 1})
    ->Args({32, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

// Crater digging and the fighter box test on a battle-sized terrain (2000 x 1000).
#include <benchmark/benchmark.h>

#include <string>

#include "Classes/Logic/Map/GameTileMap.h"
#include "TerrainPictures.h"
#include "engine/log/Log.h"

using terrain_test::Picture;
using zef::Rectangle;
using zef::logic::Map;
using zef::logic::Tile;

namespace {

constexpr int kW = 2000;
constexpr int kH = 1000;

struct Terrain {
  std::string folder;
  Map* map = nullptr;
  Tile* brushes[3] = {nullptr, nullptr, nullptr};

  Terrain() {
    engine::setLogToStderr(false);
    folder = terrain_test::makeTempFolder();
    // Rolling ground, solid below a wave, with a second (dead) layer under it.
    Picture fore(kW, kH, true), dead(kW, kH, true);
    for (int r = 0; r < kH; ++r) {
      for (int c = 0; c < kW; ++c) {
        const int surface = 450 + ((c * 7) % 200) - ((c / 3) % 90);
        if (r > surface) fore.set(c, r, 120, 90, 60, 255);
        if (r > 900) dead.set(c, r, 60, 60, 60, 255);
      }
    }
    terrain_test::writeFile(folder + "/fore.png", terrain_test::encodePng(fore));
    terrain_test::writeFile(folder + "/dead.png", terrain_test::encodePng(dead));
    map = Map::create();
    map->init(folder + "/fore.png", folder + "/dead.png", true);
    const int sizes[3] = {40, 80, 160};
    for (int k = 0; k < 3; ++k) {
      const int d = sizes[k];
      Picture disc(d, d, true);
      for (int r = 0; r < d; ++r)
        for (int c = 0; c < d; ++c) {
          const int dx = 2 * c + 1 - d, dy = 2 * r + 1 - d;
          if (dx * dx + dy * dy <= d * d) disc.set(c, r, 0, 0, 0, 255);
        }
      const std::string path = folder + "/crater" + std::to_string(d) + ".png";
      terrain_test::writeFile(path, terrain_test::encodePng(disc));
      brushes[k] = new Tile();
      brushes[k]->init(path.c_str(), false);
    }
  }
  ~Terrain() {
    for (Tile* t : brushes) delete t;
    map->release();
    terrain_test::removeTree(folder);
  }
};

Terrain& terrain() {
  static Terrain* t = new Terrain();
  return *t;
}

void BM_DigCrater(benchmark::State& state) {
  Terrain& t = terrain();
  Tile* brush = t.brushes[state.range(0)];
  int i = 0;
  for (auto _ : state) {
    // Points spread over the map, at odd bit offsets, craters across the edges too.
    const int x = (i * 337) % (kW + 100) - 50;
    const int y = (i * 211) % (kH + 100) - 50;
    benchmark::DoNotOptimize(t.map->dig(x, y, brush, nullptr));
    ++i;
  }
  state.SetLabel(std::to_string(brush->getWidth()) + " px crater");
}
BENCHMARK(BM_DigCrater)->Arg(0)->Arg(1)->Arg(2);

void BM_IsRectangleEmptyFighterBox(benchmark::State& state) {
  Terrain& t = terrain();
  int i = 0;
  for (auto _ : state) {
    const int x = (i * 37) % kW;
    const int y = (i * 53) % kH;
    // The body box of a fighter: (-10, 0, 20, 20) around its position.
    benchmark::DoNotOptimize(t.map->isRectangleEmpty(Rectangle(x - 10, y, 20, 20)));
    ++i;
  }
}
BENCHMARK(BM_IsRectangleEmptyFighterBox);

}  // namespace

BENCHMARK_MAIN();

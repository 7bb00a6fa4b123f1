// Layout and map-picker figures:
// - LayerBase::Init of a 500-control document (pictures, buttons, placeholders; no text, so no
//   Java requests) against TinyXML's parse of the same document, in the same run (goal: the
//   build within 6 times the parse);
// - the map picker with 80 maps dragged by real touches, one drawn frame per iteration on Mesa:
//   time per frame and its share of a 60 Hz frame (goal: under 4 ms).

#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/Control/LayerBase.h"
#include "Classes/UE/Widget/MapScrollView.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

// Makes w * h opaque RGBA pixels of one colour, so 20 x 30 gives 2400 bytes. A size of zero gives
// an empty buffer.
std::vector<unsigned char> solid(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  std::vector<unsigned char> data;
  for (int i = 0; i < w * h; ++i) data.insert(data.end(), {r, g, b, 255});
  return data;
}

// Registers a plain picture under a name without needing a file: the texture is cached as "bench:"
// plus the name, and a sprite frame covering all of it under the name alone. It needs a GL
// context, so prepare() must have succeeded.
void addFrame(const std::string& name, int w, int h) {
  std::vector<unsigned char> data = solid(w, h, 200, 100, 50);
  auto* image = new engine::Image();
  image->initWithRawData(data.data(), data.size(), w, h, true);
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(image, "bench:" + name);
  // Gives back the reference that came from new; the pixels have been handed to the texture cache
  // by then.
  image->release();
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, w, h)), name);
}

// The name may contain folders, and everything before the last slash is created first:
// "map/7/map.png" needs map/7 below the data folder. When that fails, no picture is written and
// the caller is not told.
void writePicture(const std::string& name, int w, int h) {
  std::string path = std::string(BENCH_WIDGET_DATA_DIR) + "/" + name;
  std::string command = "mkdir -p '" + path.substr(0, path.rfind('/')) + "'";
  if (std::system(command.c_str()) != 0) return;
  std::vector<unsigned char> data = solid(w, h, 30, 160, 60);
  engine::Image image;
  image.initWithRawData(data.data(), data.size(), w, h, true);
  image.saveToFile(path);
}

// Resets the shared director and gives it equal frame and design sizes, so touch positions need no
// scaling. Returns false without a GL context, and the caller must then skip its run.
bool prepare(float w, float h) {
  engine::setLogToStderr(false);
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  director->setFrameSize(w, h);
  director->setDesignResolutionSize(w, h, engine::ResolutionPolicy::SHOW_ALL);
  return engine::GLContext::getInstance()->ensure();
}

// The text comes from fixed arithmetic, so the parse and the build benchmark work on the same
// document. The ids 0 to 499 give 167 Static, 167 Button and 166 Placeholder elements. For i = 25
// the result is a Button at x = 925 % 900 = 25 and y = 40 + 1325 % 600 = 165.
std::string document500() {
  std::ostringstream xml;
  xml << "<layer x=\"0\" y=\"0\" width=\"960\" height=\"640\">\n";
  for (int i = 0; i < 500; ++i) {
    int x = (i * 37) % 900, y = 40 + (i * 53) % 600;
    switch (i % 3) {
      case 0:
        xml << "<Static id=\"" << i << "\" normal=\"pic\" x=\"" << x << "\" y=\"" << y
            << "\" width=\"40\" height=\"30\" rotate=\"" << (i % 7) << "\"/>\n";
        break;
      case 1:
        xml << "<Button id=\"" << i << "\" normal=\"pic\" select=\"pic\" disable=\"pic\" x=\"" << x
            << "\" y=\"" << y << "\" width=\"60\" height=\"20\"/>\n";
        break;
      default:
        xml << "<Placeholder id=\"" << i << "\" x=\"" << x << ".5\" y=\"" << y
            << ".25\" width=\"10\" height=\"10\"/>\n";
    }
  }
  xml << "</layer>\n";
  return xml.str();
}

void BM_TinyXmlParse500(benchmark::State& state) {
  const std::string text = document500();
  for (auto _ : state) {
    // The document is local to the loop, so building and freeing its tree are both part of the
    // measured time.
    TiXmlDocument document;
    document.Parse(text.c_str());
    benchmark::DoNotOptimize(document.RootElement());
  }
}
BENCHMARK(BM_TinyXmlParse500)->Unit(benchmark::kMicrosecond);

void BM_LayerBaseInit500(benchmark::State& state) {
  if (!prepare(960, 640)) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
  // The document names this frame for its pictures and button states, so it must be registered
  // before the first Init.
  addFrame("pic", 20, 30);
  const std::string text = document500();
  TiXmlDocument document;
  // Parsed once outside the loop, so the figure holds the build without the parse. The document
  // owns the root element and has to outlive the loop.
  document.Parse(text.c_str());
  // Each iteration builds and drops one layer (the drop asks the page manager to release).
  for (auto _ : state) {
    LayerBase* layer = new LayerBase();
    layer->Init("bench", document.RootElement(), 0);
    layer->release();
    // Empties the pool in every iteration, so autoreleased objects do not pile up and their
    // release counts towards the time.
    engine::AutoreleasePool::getInstance()->clear();
  }
}
BENCHMARK(BM_LayerBaseInit500)->Unit(benchmark::kMicrosecond);

// Phases and flip for a single touch with id 1: in a frame 640 high, y = 300 is sent as 340.
void touch(int phase, float x, float y) {
  engine::RenderView* view = engine::RenderView::getInstance();
  int id = 1;
  float fy = view->getFrameSize().height - y;
  if (phase == 0) view->handleTouchesBegin(1, &id, &x, &fy);
  if (phase == 1) view->handleTouchesMove(1, &id, &x, &fy);
  if (phase == 2) view->handleTouchesEnd(1, &id, &x, &fy);
}

// Writes the pictures first, then builds the picker and draws one frame before the timing starts,
// so the loop measures dragging and not the first display.
void BM_MapPickerDragFrame(benchmark::State& state) {
  if (!prepare(960, 640)) {
    state.SkipWithError("no OpenGL ES context");
    return;
  }
  engine::FileUtils::getInstance()->setSearchPaths({std::string(BENCH_WIDGET_DATA_DIR) + "/"});
  std::vector<int> ids;
  for (int id = 1; id <= 80; ++id) {
    writePicture("map/" + std::to_string(id) + "/map.png", 200, 80);
    ids.push_back(id);
  }
  writePicture("common/select.png", 30, 30);
  writePicture("avatar/map_kuang.png", 210, 90);
  engine::Scene* scene = engine::Scene::create();
  engine::Director::getInstance()->runWithScene(scene);
  MapScrollView* picker = MapScrollView::create(ids);
  picker->setPosition(52, 67);
  scene->addChild(picker);
  engine::Director* director = engine::Director::getInstance();
  director->tick(1.0f / 60);
  // Back and forth across the middle of the viewport, a new drag every 20 frames.
  int frame = 0;
  float x = 400;
  float step = -12;
  for (auto _ : state) {
    // Of 20 frames the first begins the touch, the next 18 move it and the last ends it. The 18
    // moves of 12 take x from 400 to 184; the next drag brings it back to 400, so the path repeats
    // every 40 frames.
    if (frame % 20 == 0) {
      touch(0, x, 300);
    } else if (frame % 20 == 19) {
      touch(2, x, 300);
      step = -step;
    } else {
      x += step;
      touch(1, x, 300);
    }
    director->tick(1.0f / 60);
    ++frame;
  }
  // seconds / (iterations x 16.7 ms): the share of a 60 Hz frame one frame takes.
  state.counters["frame_share_of_16.7ms"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 0.0167,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Read before the purge, which takes down the scene that holds the picker.
  state.counters["pages"] = picker->getPageCount();
  director->purge();
}
// The library raises the iteration count until a run lasts at least 2 seconds, and the set-up is
// repeated with each of these calls.
BENCHMARK(BM_MapPickerDragFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();

/*
 * Builds the ground that the widget tests stand on and the small tools they measure with. A test
 * derived from the fixture writes pictures or sheets into the data folder, adds widgets to the
 * running scene, sends touches or Lua chunks, then compares pixels of a captured frame or the
 * recorder's text with what it expects. The director, the caches, the autorelease pool and the Lua
 * engine are process-wide, so the fixture resets them around each test, and the order of those
 * resets matters. Pictures on disk outlast the test that wrote them.
 */
#pragma once

// Widgets in a running scene on Mesa: a fresh director, caches and Lua engine for each test,
// touches through the view (frame pixels from the top left; the design area is the frame),
// solid-colour pictures made on the spot, and a Lua recorder of handler payloads.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/bindings/EngineBindings.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/lua/LuaEngine.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/text/JavaTextRenderer.h"

namespace widgettest {

// Channels are meant to lie in 0..255. They are ints so that near() can subtract them and get
// negative differences; the picture writers narrow them to bytes.
struct Rgba {
  int r = 0, g = 0, b = 0, a = 255;
};

// The tolerance is inclusive and applies to each channel alone, alpha too: 98 against 100 passes
// with 2, 97 does not. Tolerance 0 asks for equality.
inline bool near(const Rgba& got, const Rgba& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

// Standing in the namespace of Rgba, this is found by argument-dependent lookup when a colour is
// streamed into a gtest message.
inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A frame read back: pixels from the lower-left corner.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // rows from the top
  // Turns a y counted from the bottom into a row counted from the top: in a 480 x 320 frame, at(2,
  // 2) reads row 317, byte (317 * 480 + 2) * 4. Callers keep x and y inside the frame; one whose
  // readback failed is 0 x 0 and has no pixel to read.
  Rgba at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  }
};

// Straight RGBA pixels of one colour.
inline std::vector<unsigned char> solidPixels(int w, int h, Rgba c) {
  std::vector<unsigned char> data;
  data.reserve(static_cast<size_t>(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    data.push_back(static_cast<unsigned char>(c.r));
    data.push_back(static_cast<unsigned char>(c.g));
    data.push_back(static_cast<unsigned char>(c.b));
    data.push_back(static_cast<unsigned char>(c.a));
  }
  return data;
}

inline const std::string& dataDir() {
  static const std::string dir = VELMOR_WIDGET_DATA_DIR;
  return dir;
}

// Writes a solid picture file under the test data folder (relative name), once per process.
inline void writePicture(const std::string& name, int w, int h, Rgba c) {
  std::string path = dataDir() + "/" + name;
  // The joined path contains a slash even for a bare file name, so rfind finds one and the folder
  // is then the data folder itself.
  std::string folder = path.substr(0, path.rfind('/'));
  std::string command = "mkdir -p '" + folder + "'";
  // mkdir -p also succeeds for an existing folder. A failed ASSERT leaves by a bare return, which
  // is why this helper returns void; it ends the helper only, and the calling test goes on.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::vector<unsigned char> data = solidPixels(w, h, c);
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(data.data(), data.size(), w, h, true));
  ASSERT_TRUE(image.saveToFile(path)) << path;
}

// A texture of one colour known to the sprite-frame cache as a frame of that name.
inline void addSolidFrame(const std::string& name, int w, int h, Rgba c) {
  std::vector<unsigned char> data = solidPixels(w, h, c);
  engine::Image* image = new engine::Image();
  image->initWithRawData(data.data(), data.size(), w, h, true);
  // The "frame:" prefix keeps this texture's key apart from keys that are plain file names. The
  // image is only needed for this call, so the creator's reference is dropped right after it.
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addUIImage(image, "frame:" + name);
  image->release();
  engine::SpriteFrameCache::getInstance()->addSpriteFrame(
      engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, w, h)), name);
}

// A sprite-frame sheet "<name>.plist" with its picture "<name>.png" under the test data folder:
// the frames on one row, 2 pixels apart, each of one colour.
struct SheetFrame {
  std::string name;
  int w, h;
  Rgba colour;
};
inline void writeSheet(const std::string& name, const std::vector<SheetFrame>& frames) {
  // Widths of 10 and 20 give a sheet 34 wide with frames at x = 0 and x = 12; the last gap stays
  // at the right edge. Height starts at 1, so frames of height 0 still leave a row to save.
  int width = 0, height = 1;
  for (const SheetFrame& f : frames) {
    width += f.w + 2;
    height = std::max(height, f.h);
  }
  // Zero bytes leave the gaps, and the rows below shorter frames, transparent.
  std::vector<unsigned char> data(static_cast<size_t>(width) * height * 4, 0);
  std::string list =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
      "  <key>frames</key>\n  <dict>\n";
  int x = 0;
  for (const SheetFrame& f : frames) {
    for (int py = 0; py < f.h; ++py) {
      for (int px = 0; px < f.w; ++px) {
        unsigned char* p = &data[(static_cast<size_t>(py) * width + x + px) * 4];
        p[0] = static_cast<unsigned char>(f.colour.r), p[1] = static_cast<unsigned char>(f.colour.g);
        p[2] = static_cast<unsigned char>(f.colour.b), p[3] = static_cast<unsigned char>(f.colour.a);
      }
    }
    list += "    <key>" + f.name + "</key>\n    <dict>\n      <key>frame</key><string>{{" +
            std::to_string(x) + ",0},{" + std::to_string(f.w) + "," + std::to_string(f.h) +
            "}}</string>\n      <key>offset</key><string>{0,0}</string>\n"
            "      <key>rotated</key><false/>\n      <key>sourceSize</key><string>{" +
            std::to_string(f.w) + "," + std::to_string(f.h) + "}</string>\n    </dict>\n";
    x += f.w + 2;
  }
  // Picture and list lie in one folder, so the list names the picture without its path: "public/x"
  // gives "x". Without a slash, npos + 1 wraps to 0 and the whole name is kept.
  const std::string base = name.substr(name.rfind('/') + 1);
  list += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>textureFileName</key><string>" +
          base + ".png</string>\n  </dict>\n</dict>\n</plist>\n";
  const std::string path = dataDir() + "/" + name;
  ASSERT_EQ(std::system(("mkdir -p '" + path.substr(0, path.rfind('/')) + "'").c_str()), 0);
  engine::Image image;
  ASSERT_TRUE(image.initWithRawData(data.data(), data.size(), width, height, true));
  ASSERT_TRUE(image.saveToFile(path + ".png"));
  FILE* file = std::fopen((path + ".plist").c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(list.c_str(), file);
  std::fclose(file);
}

// A derived fixture that overrides SetUp calls this one first, and its own TearDown calls this one
// last, since its work relies on the director, caches and Lua state made here.
class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::JavaTextRenderer::install();
    engine::Director::getInstance()->purge();
    engine::TextureCache::purgeSharedTextureCache();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::FileUtils::getInstance()->setSearchPaths({dataDir() + "/"});
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    setScreen(480, 320);
    ASSERT_TRUE(engine::GLContext::getInstance()->ensure()) << "no OpenGL ES context";
    engine::LuaEngine::destroyInstance();
    L = engine::LuaEngine::getInstance()->getLuaState();
    engine::openEngineBindings(L);
    // select('#', ...) counts nil arguments too, so they are recorded as "nil" instead of cutting
    // the list short. Userdata is written as its type name because an address would differ between
    // runs: a menu item and false become "MenuItem false".
    run(R"(
      calls = {}
      function record(...)
        local parts = {}
        for i = 1, select('#', ...) do
          local v = select(i, ...)
          if type(v) == 'userdata' then v = tolua.type(v) end
          parts[#parts + 1] = tostring(v)
        end
        calls[#calls + 1] = table.concat(parts, ' ')
      end
      function calls_text() local t = table.concat(calls, '|'); calls = {}; return t end
    )");
    scene = engine::Scene::create();
    // The test's own reference keeps the scene pointer valid after the director lets go of the
    // scene; TearDown gives it back.
    scene->retain();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->tick(1.0f / 60.0f);
  }
  void TearDown() override {
    engine::Director::getInstance()->purge();
    // gtest runs TearDown even after a fatal failure in SetUp, for example without a GL context,
    // and then no scene was made.
    if (scene) scene->release();
    scene = nullptr;
    // Pooled objects are destroyed while the Lua engine and the caches they may refer to still
    // exist.
    engine::AutoreleasePool::getInstance()->clear();
    engine::LuaEngine::destroyInstance();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::TextureCache::purgeSharedTextureCache();
  }
  // Frame and design area get the same size, so one design point is one pixel and touches and
  // probes share their numbers.
  static void setScreen(float w, float h) {
    engine::Director::getInstance()->setFrameSize(w, h);
    engine::Director::getInstance()->setDesignResolutionSize(w, h,
                                                             engine::ResolutionPolicy::SHOW_ALL);
  }
  // Runs a chunk; fails the test on an error.
  void run(const std::string& chunk) {
    // On an error the message lies on top of the Lua stack, where the assertion reads it; on
    // success settop drops whatever the chunk returned.
    ASSERT_EQ(luaL_dostring(L, chunk.c_str()), 0) << lua_tostring(L, -1);
    lua_settop(L, 0);
  }
  // A handler id for a global Lua function.
  int handler(const std::string& global) {
    lua_getglobal(L, global.c_str());
    int id = engine::LuaEngine::getInstance()->registerHandler(-1);
    // Empties the stack whether or not registering took the function off it.
    lua_settop(L, 0);
    return id;
  }
  // What the recorder heard since the last call, "|" between calls.
  std::string heard() {
    lua_getglobal(L, "calls_text");
    lua_call(L, 0, 1);
    // The characters belong to Lua and are only sure to last while the string is on the stack, so
    // they are copied before settop. Since calls_text also empties the list, a second call in a
    // row returns "".
    std::string out = lua_tostring(L, -1);
    lua_settop(L, 0);
    return out;
  }
  void tick(float dt = 1.0f / 60.0f) { engine::Director::getInstance()->tick(dt); }
  Frame draw() {
    // Ticks first, so changes made since the last tick are in the picture. This also advances the
    // scene's time by 1/60 second.
    tick();
    Frame frame;
    engine::Image* image = new engine::Image();
    if (engine::RenderView::getInstance()->readPixels(image, true)) {
      frame.width = image->getWidth();
      frame.height = image->getHeight();
      frame.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    }
    image->release();
    return frame;
  }
  // Touches at design points (the view takes frame pixels from the top left).
  static void down(int id, float x, float y) { touch(0, id, x, y); }
  static void move(int id, float x, float y) { touch(1, id, x, y); }
  static void up(int id, float x, float y) { touch(2, id, x, y); }
  static void cancel(int id) { touch(3, id, 0, 0); }
  static void touch(int phase, int id, float x, float y) {
    engine::RenderView* view = engine::RenderView::getInstance();
    // Flips y for the view: in a frame 320 high, design y = 100 is sent as 220. The height is read
    // at each touch, so it follows a later setScreen.
    float fy = view->getFrameSize().height - y;
    switch (phase) {
      case 0: view->handleTouchesBegin(1, &id, &x, &fy); break;
      case 1: view->handleTouchesMove(1, &id, &x, &fy); break;
      case 2: view->handleTouchesEnd(1, &id, &x, &fy); break;
      default: view->handleTouchesCancel(1, &id, &x, &fy); break;
    }
  }

  // Borrowed from the Lua engine, and invalid once TearDown destroys that.
  lua_State* L = nullptr;
  engine::Scene* scene = nullptr;
};

}  // namespace widgettest

/*
 * Gives rendering tests a running scene and a way to compare what it draws with expected colours.
 * SetUp resets the shared engine objects and starts an empty scene; a test adds nodes to it, calls
 * draw() to advance one frame and gets the screen back as a Frame, whose pixels it checks with
 * near(). The engine objects are process-wide singletons, so state is purged both before and after
 * a test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/core/RenderView.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

namespace render_test {

// RGBA bytes of one pixel.
struct Rgba {
  // Ints, not bytes, so that differences can go negative and values print as numbers.
  int r = 0, g = 0, b = 0, a = 0;
};

// The tolerance is inclusive and applies to each channel alone: 63 matches 64 with a tolerance of
// 1.
inline bool near(const Rgba& got, const Rgba& want, int tolerance) {
  return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
         std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// A screen read back: pixels addressed from the lower-left corner, as the scene places them.
struct Frame {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // rows from the top
  // Needs 0 <= x < width and 0 <= y < height. On a 64 x 48 frame, at(0, 0) reads row 47, which
  // starts at byte 47 * 64 * 4 = 12032.
  Rgba at(int x, int y) const {
    const unsigned char* p = &rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return Rgba{p[0], p[1], p[2], p[3]};
  }
};

inline const std::string& fixtures() {
  static const std::string folder = std::string(VELMOR_TEST_DIR) + "/fixtures/";
  return folder;
}

// A picture of w x h pixels of one straight (not premultiplied) colour.
inline engine::Image* solidImage(int w, int h, Rgba c, bool alpha = true) {
  std::vector<unsigned char> data;
  for (int i = 0; i < w * h; ++i) {
    data.push_back(static_cast<unsigned char>(c.r));
    data.push_back(static_cast<unsigned char>(c.g));
    data.push_back(static_cast<unsigned char>(c.b));
    if (alpha) data.push_back(static_cast<unsigned char>(c.a));
  }
  engine::Image* image = new engine::Image();
  image->initWithRawData(data.data(), data.size(), w, h, alpha);
  // The pool holds the creating reference, so callers do not release the image.
  image->autorelease();
  return image;
}

// Director, caches and view fresh for every test; a small screen (design = frame) unless the
// test sets another. Nodes kept with keep() live across frames.
struct RenderTest : ::testing::Test {
  void SetUp() override {
    engine::Director::getInstance()->purge();
    engine::TextureCache::purgeSharedTextureCache();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::FileUtils::getInstance()->setSearchPaths({fixtures()});
    engine::Renderer::getInstance()->setBatchingEnabled(true);
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    setScreen(64, 48);
    // A failure here leaves SetUp with scene still null; gtest then skips the test body but still
    // runs TearDown.
    ASSERT_TRUE(engine::GLContext::getInstance()->ensure()) << "no OpenGL ES context";
    scene = keep(engine::Scene::create());
    engine::Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    engine::Director::getInstance()->purge();
    // Gives back one reference for each keep() call, so an object kept twice is released twice.
    for (engine::Ref* object : kept) object->release();
    kept.clear();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::TextureCache::purgeSharedTextureCache();
    engine::AutoreleasePool::getInstance()->clear();
  }
  // Equal frame and design sizes make one scene point one pixel, so node positions can be used
  // directly in Frame::at().
  void setScreen(float w, float h) {
    engine::Director::getInstance()->setFrameSize(w, h);
    engine::Director::getInstance()->setDesignResolutionSize(w, h, engine::ResolutionPolicy::SHOW_ALL);
  }
  template <typename T>
  T* keep(T* object) {
    // The object must not be null. This reference lasts until TearDown.
    object->retain();
    kept.push_back(object);
    return object;
  }
  // One frame drawn, read back.
  Frame draw() {
    // Time moves on by 1/60 s as well, so every draw() also updates whatever is animated.
    engine::Director::getInstance()->tick(1.0f / 60.0f);
    return read();
  }
  // Reads without advancing a frame. If the read fails, the Frame stays 0 x 0 with no pixels.
  Frame read() {
    Frame frame;
    engine::Image* image = new engine::Image();
    if (engine::RenderView::getInstance()->readPixels(image, true)) {
      frame.width = image->getWidth();
      frame.height = image->getHeight();
      // Copied, because the image is released before the Frame is returned.
      frame.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    }
    image->release();
    return frame;
  }
  unsigned drawCalls() const { return engine::Director::getInstance()->getDrawCalls(); }

  engine::Scene* scene = nullptr;
  std::vector<engine::Ref*> kept;
};

}  // namespace render_test

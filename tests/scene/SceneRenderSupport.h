#pragma once

// Scene tests that draw: the Lua side of LuaSceneTest, a director with a running scene on the
// Mesa rasteriser, fresh caches and the audio recorder, and assets made at test time.

#include <memory>

#include "../render/RenderTestSupport.h"
#include "SceneAssets.h"
#include "SceneTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/particles/QuadParticleSystem.h"
#include "engine/scene/Scene.h"

namespace scenetest {

class SceneRenderTest : public LuaSceneTest {
 protected:
  void SetUp() override {
    LuaSceneTest::SetUp();
    assets = std::make_unique<Assets>();
    engine::Director::getInstance()->purge();
    engine::TextureCache::purgeSharedTextureCache();
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::AudioEngine::getInstance()->reset();
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::Texture2D::PixelFormat::RGBA8888);
    engine::QuadParticleSystem::setRandomSeed(7);
    engine::Director::getInstance()->setFrameSize(160, 120);
    engine::Director::getInstance()->setDesignResolutionSize(160, 120, engine::ResolutionPolicy::SHOW_ALL);
    ASSERT_TRUE(engine::GLContext::getInstance()->ensure()) << "no OpenGL ES context";
    scene = engine::Scene::create();
    scene->retain();
    engine::Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    engine::Director::getInstance()->purge();
    ENGINE_SAFE_RELEASE_NULL(scene);
    engine::SpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::TextureCache::purgeSharedTextureCache();
    engine::AutoreleasePool::getInstance()->clear();
    assets.reset();
    LuaSceneTest::TearDown();
  }
  // Advances the clock by seconds in steps of dt (the last step shorter).
  void advance(float seconds, float dt = 0.01f) {
    while (seconds > 1e-6f) {
      const float step = seconds < dt ? seconds : dt;
      engine::Director::getInstance()->tick(step);
      seconds -= step;
    }
  }
  render_test::Frame frame() {
    engine::Director::getInstance()->tick(0);
    render_test::Frame f;
    engine::Image* image = new engine::Image();
    if (engine::RenderView::getInstance()->readPixels(image, true)) {
      f.width = image->getWidth();
      f.height = image->getHeight();
      f.rgba.assign(image->getData(), image->getData() + image->getDataLen());
    }
    image->release();
    return f;
  }

  std::unique_ptr<Assets> assets;
  engine::Scene* scene = nullptr;
};

}  // namespace scenetest

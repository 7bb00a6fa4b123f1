// The avatar's costs on Mesa's rasteriser, each against the same part pictures drawn as plain
// sprites: the three portraits of a dressed avatar (whole figure, head, grey head) against three
// render textures filled by hand, and a frame of 20 idle avatars against 20 groups of plain
// sprites (the blink tick is the avatar's only extra work per frame).
//
//   LIBGL_ALWAYS_SOFTWARE=1 build/bench/avatar/bench_avatar
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "Classes/EngineExt/sprite/BYGraySprite.h"
#include "Classes/Scene/Avatar/Avatar.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/avatar/AvatarPictures.h"

namespace {

std::unique_ptr<avatar_test::PictureFolder> g_pictures;

bool setUp(benchmark::State& state) {
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  director->setFrameSize(960, 640);
  director->setDesignResolutionSize(960, 640, engine::ResolutionPolicy::SHOW_ALL);
  if (!engine::GLContext::getInstance()->ensure()) {
    state.SkipWithError("no OpenGL ES context");
    return false;
  }
  if (!g_pictures) g_pictures = std::make_unique<avatar_test::PictureFolder>();
  engine::setLogToStderr(false);  // no query module here: the head lookups log
  return true;
}

Avatar* dressed() {
  Avatar* avatar = Avatar::create(Avatar::STATUS_SHOW, true, true, false);
  avatar->takeOn(Avatar::HAIR, 1, "hair");
  avatar->takeOn(Avatar::HEAD, 1, "hat2");
  avatar->takeOn(Avatar::GLASS, 1, "glass");
  avatar->takeOn(Avatar::EFF, 1, "eff");
  avatar->takeOn(Avatar::FACE, 1, "face");
  avatar->takeOn(Avatar::CLOTH, 1, "cloth");
  avatar->takeOn(Avatar::WEAPON, 1, "gun");
  return avatar;
}

const char* const kParts[] = {"Items/27/1/face/1/show.png", "Items/25/1/hair/1/B/show.png",
                              "Items/28/1/eff/1/show.png",  "Items/23/1/hat2/1/show.png",
                              "Items/26/1/glass/1/show.png", "Items/24/1/cloth/1/show.png"};

void portraits(benchmark::State& state) {
  if (!setUp(state)) return;
  Avatar* avatar = dressed();
  avatar->retain();
  for (auto _ : state) {
    benchmark::DoNotOptimize(avatar->getShowSprite());
    benchmark::DoNotOptimize(avatar->getHeadSprite());
    benchmark::DoNotOptimize(avatar->getGrayHead());
    glFinish();
    engine::AutoreleasePool::getInstance()->clear();
  }
  avatar->release();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(portraits)->Unit(benchmark::kMicrosecond);

void plainPortraits(benchmark::State& state) {
  if (!setUp(state)) return;
  std::vector<engine::Texture2D*> textures;
  for (const char* part : kParts) textures.push_back(engine::TextureCache::getInstance()->addImage(part));
  const engine::Rect canvas(0, 0, 250, 312);
  for (auto _ : state) {
    for (const engine::Rect& cut : {canvas, engine::Rect(70, 87, 150, 170), engine::Rect(70, 87, 150, 170)}) {
      engine::RenderTexture* target =
          engine::RenderTexture::create(250, 312, engine::Texture2D::PixelFormat::RGBA4444);
      target->beginWithClear(0, 0, 0, 0);
      for (engine::Texture2D* texture : textures) {
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture, canvas);
        sprite->setAnchorPoint({0, 0});
        sprite->setFlipX(true);
        sprite->visit();
      }
      target->end();
      engine::Sprite* picture = engine::Sprite::createWithTexture(target->getTexture(), cut);
      picture->setFlipY(true);
      benchmark::DoNotOptimize(picture);
    }
    glFinish();
    engine::AutoreleasePool::getInstance()->clear();
  }
}
BENCHMARK(plainPortraits)->Unit(benchmark::kMicrosecond);

// The grey sprite's own program, built once per grey sprite: reported apart.
void greyProgramBuild(benchmark::State& state) {
  if (!setUp(state)) return;
  engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(kParts[0]);
  for (auto _ : state) {
    benchmark::DoNotOptimize(BYGraySprite::createWithTexture(texture, engine::Rect(70, 87, 150, 170)));
    glFinish();
    engine::AutoreleasePool::getInstance()->clear();
  }
}
BENCHMARK(greyProgramBuild)->Unit(benchmark::kMicrosecond);

constexpr int kFigures = 20;

void idleAvatars(benchmark::State& state) {
  if (!setUp(state)) return;
  engine::Scene* scene = engine::Scene::create();
  for (int i = 0; i < kFigures; ++i) {
    Avatar* avatar = dressed();
    avatar->setPosition(60 + 45 * i, 320);
    scene->addChild(avatar);
  }
  engine::Director::getInstance()->runWithScene(scene);
  engine::Director::getInstance()->tick(1.0f / 60);
  glFinish();
  for (auto _ : state) {
    engine::Director::getInstance()->tick(1.0f / 60);
    glFinish();
  }
  engine::Director::getInstance()->purge();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(idleAvatars)->Unit(benchmark::kMicrosecond);

void plainGroups(benchmark::State& state) {
  if (!setUp(state)) return;
  engine::Scene* scene = engine::Scene::create();
  engine::TextureCache* cache = engine::TextureCache::getInstance();
  for (int i = 0; i < kFigures; ++i) {
    engine::Node* group = engine::Node::create();
    group->setPosition(60 + 45 * i, 320);
    group->setScale(0.55f);
    for (const char* wing : {"avatar/wing/default.png", "avatar/wing/default.png"}) {
      group->addChild(engine::Sprite::createWithTexture(cache->addImage(wing)));
    }
    engine::Node* parts = engine::Node::create();
    parts->setScale(0.55f);
    group->addChild(parts);
    for (const char* part : kParts) {
      engine::Sprite* sprite = engine::Sprite::createWithTexture(cache->addImage(part), engine::Rect(0, 0, 250, 312));
      sprite->setFlipX(true);
      parts->addChild(sprite);
    }
    parts->addChild(engine::Sprite::create());
    parts->addChild(engine::Sprite::createWithTexture(cache->addImage("Items/21/1/gun/show.png")));
    scene->addChild(group);
  }
  engine::Director::getInstance()->runWithScene(scene);
  engine::Director::getInstance()->tick(1.0f / 60);
  glFinish();
  for (auto _ : state) {
    engine::Director::getInstance()->tick(1.0f / 60);
    glFinish();
  }
  engine::Director::getInstance()->purge();
  engine::AutoreleasePool::getInstance()->clear();
}
BENCHMARK(plainGroups)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

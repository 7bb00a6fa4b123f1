// The battle layer's replay costs:
// - a frame while a 100-shell timeline is replayed (bullets, their particle effects, numbers),
//   against a frame of the empty scene and against a frame where the same bullets and effects
//   are moved by a plain loop (the goal: replay <= 1.25 x the loop);
// - addMessage of a message whose type has no action, against one bare executeScriptHandler
//   event (the goal: <= 1.25 x).
// Run with LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software rasteriser.

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/Logic/Message/Messages.h"
#include "Classes/Scene/Animation/BulletAnimation.h"
#include "Classes/Scene/Effect/ParticleEffect.h"
#include "Classes/Scene/GameMap.h"
#include "Classes/net/XClient.h"
#include "bench/support/StageBenchSupport.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/image/Image.h"
#include "engine/lua/LuaEngine.h"
#include "engine/lua/LuaValue.h"
#include "engine/particles/QuadParticleSystem.h"
#include "engine/render/GLContext.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

using zef::logic::message::BaseMessage;

constexpr int kShells = 100;
constexpr int kSteps = 3000;  // moves per shell: the flight outlasts the measured frames

std::string g_folder;

bool prepare() {
  static bool ready = false;
  if (ready) return true;
  if (!benchsupport::prepareStage("/tmp/velmor-replay-bench-XXXXXX", g_folder)) return false;
  std::system(("mkdir -p " + g_folder + "/bomb/bullet").c_str());
  auto save = [](const std::string& name, int w, int h) {
    std::vector<unsigned char> data(static_cast<size_t>(w) * h * 4, 255);
    engine::Image* image = new engine::Image();
    image->initWithRawData(data.data(), data.size(), w, h, true);
    image->saveToFile(g_folder + "/" + name);
    image->release();
  };
  save("particles/spark.png", 16, 16);
  save("bomb/bullet/7.png", 8, 8);
  FILE* out = std::fopen((g_folder + "/particles/particles.xml").c_str(), "w");
  if (out == nullptr) return false;
  std::fputs("<effects><effect id=\"1\"><emitter name=\"spark\" countOrient=\"20\" lifeOrient=\"0.5\"/>"
             "</effect></effects>", out);
  std::fclose(out);
  out = std::fopen((g_folder + "/bomb/bullet/7.plist").c_str(), "w");
  if (out == nullptr) return false;
  std::fputs("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
             "<key>bullet70001.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
             "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
             "<key>sourceSize</key><string>{8,8}</string></dict></dict>"
             "<key>metadata</key><dict><key>textureFileName</key><string>7.png</string></dict></dict></plist>\n",
             out);
  std::fclose(out);
  ready = true;
  return true;
}

engine::Point pathPoint(int shell, int step) {
  const float x = 40.0f + (shell % 20) * 45 + std::fmod(step * 0.5f, 40.0f);
  const float y = 100.0f + (shell / 20) * 100 + 30 * std::sin(step * 0.05f);
  return engine::Point{x, y};
}

struct Battle {
  engine::Scene* scene = nullptr;
  GameMap* layer = nullptr;
  engine::Layer* mid = nullptr;
  std::vector<BaseMessage*> messages;

  void start() {
    engine::Director* director = engine::Director::getInstance();
    director->purge();
    engine::QuadParticleSystem::setRandomSeed(1);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    layer = GameMap::create();
    layer->init(nullptr);
    mid = engine::Layer::create();
    layer->addChild(mid);
    layer->setMidLayer(mid);
    scene->addChild(layer);
    engine::Node* shooter = engine::Node::create();
    shooter->setPosition(480, 320);
    mid->addChild(shooter, 0, 1 + 200);
  }
  void stop() {
    layer = nullptr;
    engine::Director::getInstance()->purge();
    engine::AutoreleasePool::getInstance()->clear();
    for (BaseMessage* m : messages) {
      if (BaseMessage::isAlive(m)) m->release();
    }
    messages.clear();
  }
};

// A frame while the layer replays a 100-shell shot.
void BM_FrameReplaying100Shells(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("no OpenGL ES context");
  Battle battle;
  battle.start();
  auto* line = zef::logic::message::TimeLineMessage::create();
  line->m_MessageType = BaseMessage::TIMELINE;
  for (int s = 0; s < kShells; ++s) {
    auto* create = zef::logic::message::BombInfoMessage::create();
    create->m_MessageType = BaseMessage::BOMB_CREATE;
    create->m_TimesTamp = 0;
    create->m_BombId = s;
    create->m_MessageSenderID = 1;
    create->m_bomdResourceId = 7;
    create->m_granuleID = 1;
    line->add(create);
  }
  for (int step = 1; step <= kSteps; ++step) {
    for (int s = 0; s < kShells; ++s) {
      auto* move = zef::logic::message::BombPointMessage::create();
      move->m_MessageType = BaseMessage::BOMB_MOVE;
      move->m_TimesTamp = step;
      move->m_BombId = s;
      move->m_Track = pathPoint(s, step);
      line->add(move);
    }
    if (step % 10 == 0) {  // a number now and then
      auto* heal = zef::logic::message::SimpleMessage::create();
      heal->m_MessageType = BaseMessage::PLAYER_ADD_BLOOD;
      heal->m_TimesTamp = step;
      heal->m_MessageSenderID = 1;
      heal->m_Value = 12;
      line->add(heal);
    }
  }
  battle.layer->addMessage(line, false);
  engine::Director* director = engine::Director::getInstance();
  for (int i = 0; i < 10; ++i) director->tick(1.0f / 60);
  battle.layer->afterAvatarAnimation(0);
  for (int i = 0; i < 60; ++i) director->tick(1.0f / 60);  // effects full
  for (auto _ : state) {
    director->tick(1.0f / 60);
    glFinish();
  }
  battle.stop();
}
BENCHMARK(BM_FrameReplaying100Shells)->Unit(benchmark::kMillisecond)->Iterations(600);

// The same bullets and effects moved by a plain loop, once every 0.03 s as the replay does.
void BM_FrameMoving100ShellsByALoop(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("no OpenGL ES context");
  Battle battle;
  battle.start();
  ParticleEffectCache& cache = GameMap::m_mapParticleEffect;
  std::vector<BulletAnimation*> bullets;
  std::vector<ParticleEffect*> effects;
  for (int s = 0; s < kShells; ++s) {
    auto* bullet = new BulletAnimation(7);
    battle.mid->addChild(bullet, s + 3300, s + 3300);
    bullet->Play();
    bullets.push_back(bullet);
    bullet->release();
    auto* effect = new ParticleEffect();
    effect->Init(battle.mid, 1, cache);
    effect->Reset(pathPoint(s, 0));
    effects.push_back(effect);
  }
  engine::Director* director = engine::Director::getInstance();
  int step = 0;
  float since = 0;
  auto tick = [&]() {
    since += 1.0f / 60;
    if (since >= 0.03f) {
      since -= 0.03f;
      ++step;
      for (int s = 0; s < kShells; ++s) {
        const engine::Point from = bullets[s]->getPosition();
        const engine::Point to = pathPoint(s, step);
        const float heading = std::atan2(to.x - from.x, to.y - from.y) * 57.29578f;
        bullets[s]->setIsGoLeft(heading < 0);
        bullets[s]->setRotation(heading - 90);
        bullets[s]->setPosition(to);
        effects[s]->setPosition(to);
        effects[s]->setAngle(heading);
      }
    }
    director->tick(1.0f / 60);
  };
  for (int i = 0; i < 70; ++i) tick();
  for (auto _ : state) {
    tick();
    glFinish();
  }
  for (ParticleEffect* effect : effects) {
    effect->removeFromParent();
    effect->release();
  }
  battle.stop();
}
BENCHMARK(BM_FrameMoving100ShellsByALoop)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_FrameOfTheEmptyBattle(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("no OpenGL ES context");
  Battle battle;
  battle.start();
  engine::Director* director = engine::Director::getInstance();
  for (auto _ : state) {
    director->tick(1.0f / 60);
    glFinish();
  }
  battle.stop();
}
BENCHMARK(BM_FrameOfTheEmptyBattle)->Unit(benchmark::kMillisecond)->Iterations(600);

// addMessage of a type without an action: the "gamemap.addMessage" event and the type check.
void BM_AddMessageWithoutAction(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("no OpenGL ES context");
  Battle battle;
  battle.start();
  BaseMessage* message = BaseMessage::create();
  message->m_MessageType = BaseMessage::REMOVE_PLAYER;  // 7: no action, not kept
  for (auto _ : state) battle.layer->addMessage(message, false);
  message->release();
  battle.stop();
}
BENCHMARK(BM_AddMessageWithoutAction);

void BM_BareScriptEvent(benchmark::State& state) {
  if (!prepare()) return state.SkipWithError("no OpenGL ES context");
  BaseMessage* message = BaseMessage::create();
  message->m_MessageType = BaseMessage::REMOVE_PLAYER;
  for (auto _ : state) {
    engine::LuaValueDict table;
    table["message"] = engine::LuaValue::objectValue(message, "BaseMessage");
    zef::net::XClient::sharedClient()->executeScriptHandler("gamemap.addMessage", engine::LuaValue::dictValue(table));
  }
  message->release();
}
BENCHMARK(BM_BareScriptEvent);

}  // namespace

BENCHMARK_MAIN();

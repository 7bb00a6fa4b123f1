#pragma once

// The stage the logic's records are played on: a fresh 320 x 240 scene running a battle layer
// with its MidLayer, the layer answering to the logic's protocol.

#include "Classes/Scene/GameMap.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace replaylogic {

// The battle layer on the stage; `mid` receives its MidLayer.
inline GameMap* startBattleLayer(zef::logic::GameLogicProtocol* logic, engine::Layer*& mid) {
  engine::Director* director = engine::Director::getInstance();
  director->purge();
  director->setFrameSize(320, 240);
  director->setDesignResolutionSize(320, 240, engine::ResolutionPolicy::SHOW_ALL);
  engine::Scene* scene = engine::Scene::create();
  director->runWithScene(scene);
  GameMap* layer = GameMap::create();
  layer->init(nullptr);
  mid = engine::Layer::create();
  layer->addChild(mid);
  layer->setMidLayer(mid);
  layer->setGameLogicProtocol(logic);
  scene->addChild(layer);
  return layer;
}

}  // namespace replaylogic

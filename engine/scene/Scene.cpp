#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace engine

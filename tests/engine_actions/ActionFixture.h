#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

// A running scene on a fresh director, frames of the virtual clock, and nodes that count their
// deaths and call-backs.
struct ActionFixture : ::testing::Test {
  void SetUp() override {
    director()->purge();
    scene = engine::Scene::create();
    director()->runWithScene(scene);
  }
  void TearDown() override { director()->purge(); }

  static engine::Director* director() { return engine::Director::getInstance(); }
  static void frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) director()->tick(dt);
  }
  // A node in the running scene.
  template <typename T = engine::Node>
  T* onStage(T* node) {
    scene->addChild(node);
    return node;
  }

  engine::Scene* scene = nullptr;
};

struct Probe : engine::Node {
  static Probe* make() {
    auto* probe = new Probe();
    probe->autorelease();
    return probe;
  }
  ~Probe() override {
    if (deaths) ++*deaths;
  }
  void mark() { calls.push_back(director()->getTotalFrames()); }
  void markNode(engine::Node* node) {
    nodes.push_back(node);
    mark();
  }
  void markData(engine::Node* node, void* data) {
    nodes.push_back(node);
    data_ = data;
    mark();
  }
  void markObject(engine::Ref* object) {
    object_ = object;
    mark();
  }
  // Removes the node it is called with (the node's own call-back, say), with clean-up.
  void removeNode(engine::Node* node) {
    mark();
    node->removeFromParentAndCleanup(true);
  }
  void removeSelf() {
    mark();
    removeFromParentAndCleanup(true);
  }
  void removeSelfTimer(float) { removeSelf(); }
  static engine::Director* director() { return engine::Director::getInstance(); }

  std::vector<unsigned long> calls;  // frame numbers of the call-backs
  std::vector<engine::Node*> nodes;
  void* data_ = nullptr;
  engine::Ref* object_ = nullptr;
  int* deaths = nullptr;
};

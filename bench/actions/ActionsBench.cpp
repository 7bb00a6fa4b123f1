// One frame of 10 000 running actions (each moving its own node) through the action manager,
// against a plain loop that interpolates the same positions and calls the same setter.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/scene/Node.h"

namespace {

using namespace engine;

constexpr int kActions = 10000;
constexpr float kFrame = 1.0f / 60.0f;

// `count` nodes under a running root; the root and the nodes live for the benchmark.
struct Stage {
  Node* root;
  std::vector<Node*> nodes;
  explicit Stage(int count) {
    setLogToStderr(false);
    Director::getInstance()->purge();
    root = Node::create();
    root->retain();
    root->onEnter();
    for (int i = 0; i < count; ++i) {
      Node* node = Node::create();
      node->setPosition(float(i % 100), float(i / 100));
      root->addChild(node);
      nodes.push_back(node);
    }
    AutoreleasePool::getInstance()->clear();
  }
  ~Stage() {
    root->onExit();
    root->cleanup();
    root->release();
    Director::getInstance()->purge();
  }
};

// Far from finishing during the run.
constexpr float kLong = 1.0e6f;

void BM_ActionManagerMoveTo(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Stage stage(count);
  for (Node* node : stage.nodes) node->runAction(MoveTo::create(kLong, Point(500, 500)));
  AutoreleasePool::getInstance()->clear();
  ActionManager* manager = Director::getInstance()->getActionManager();
  for (auto _ : state) manager->update(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ActionManagerMoveTo)->Arg(1000)->Arg(kActions)->Unit(benchmark::kMicrosecond);

// What a hand-written loop does for the same moves.
void BM_PlainInterpolation(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Stage stage(count);
  struct Move {
    Node* node;
    Point start, delta;
    double elapsed, duration;
  };
  std::vector<Move> moves;
  moves.reserve(count);
  for (Node* node : stage.nodes) {
    const Point start = node->getPosition();
    moves.push_back(Move{node, start, Point(500, 500) - start, 0, kLong});
  }
  for (auto _ : state) {
    for (Move& move : moves) {
      move.elapsed += kFrame;
      const float t = static_cast<float>(move.elapsed / move.duration);
      move.node->setPosition(move.start + move.delta * t);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlainInterpolation)->Arg(1000)->Arg(kActions)->Unit(benchmark::kMicrosecond);

// The shape of the battle effects: forever {together {move, fade}, move back}; reported only.
void BM_ActionManagerComposite(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Stage stage(count);
  for (Node* node : stage.nodes) {
    node->runAction(RepeatForever::create(Sequence::createWithTwoActions(
        Spawn::createWithTwoActions(MoveBy::create(0.5f, Point(10, 0)), FadeTo::create(0.5f, 0)),
        MoveBy::create(0.5f, Point(-10, 0)))));
  }
  AutoreleasePool::getInstance()->clear();
  ActionManager* manager = Director::getInstance()->getActionManager();
  for (auto _ : state) manager->update(kFrame);
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ActionManagerComposite)->Arg(1000)->Arg(kActions)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#pragma once

#include <memory>

#include "Classes/Logic/Map/MapData.h"
#include "engine/base/Point.h"

namespace zef {
namespace logic {

// Shell and walk questions against a MapData mask. Written for any fighter type that offers
// getX(), getY(), move(x, y, angle, moveStep) and fallDown(x, y, angle, fallCount), and any shell
// type that offers getX(), getY() and setBombState(BombState), so that it does not depend on the
// fighter and shell code.
class CollisionDetect {
 public:
  // Result of one walk step.
  struct WalkStep {
    enum Kind { NONE, MOVE, FALL };
    Kind kind = NONE;
    int x = 0;
    int y = 0;
    float angle = 0.0f;
    int fallCount = 0;
  };

  CollisionDetect();
  ~CollisionDetect();

  bool init(const char* folder);

  bool isInMap(const engine::Point& point) const;
  bool isEmpty(const engine::Point& point) const;
  void digMap(const engine::Point& point, const char* brushFile);

  // The shell's state at its position: 1 outside (left, right or below), 0 flying (also above
  // the map), 2 when the point is solid.
  int bombMoveResult(float x, float y) const;
  template <class Shell>
  void bombMove(Shell* shell) {
    m_bomb = shell;
    shell->setBombState(
        static_cast<typename Shell::BombState>(bombMoveResult(shell->getX(), shell->getY())));
  }

  // One walk step from (x, y): a step one pixel sideways, a landing after a fall, nothing at a
  // wall; a fall past the bottom of the map ends below 0.
  WalkStep walkStep(int x, int y, int direction) const;
  template <class Fighter>
  void livingMove(Fighter* fighter, int direction) {
    m_living = fighter;
    const WalkStep step = walkStep(static_cast<int>(fighter->getX()),
                                   static_cast<int>(fighter->getY()), direction);
    if (step.kind == WalkStep::MOVE) {
      fighter->move(step.x, step.y, step.angle, 1);
    } else if (step.kind == WalkStep::FALL) {
      fighter->fallDown(step.x, step.y, step.angle, step.fallCount);
    }
  }

  MapData* getMapData() const { return m_mapData.get(); }

 private:
  int sampleColumns(int first, int last, int y, int* count, float* sumX, float* sumY) const;

  std::unique_ptr<MapData> m_mapData;
  const void* m_living = nullptr;  // the fighter of the current walk, not owned
  const void* m_bomb = nullptr;    // the shell of the current test, not owned
};

// The next token of text (strtok).
char* split(char* text, const char* delimiters);

}  // namespace logic
}  // namespace zef

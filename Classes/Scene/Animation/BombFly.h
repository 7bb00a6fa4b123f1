#pragma once

#include "Classes/Scene/Animation/BaseAnimation.h"
#include "engine/base/Point.h"

namespace engine {
class Array;
class Sprite;
}  // namespace engine

// One point of a flight path, as an engine object.
class BombFlyPoint : public engine::Ref {
 public:
  static BombFlyPoint* create(const engine::Point& point);
  engine::Point point;
};

// A flight path: an engine array of BombFlyPoint (retained by the record).
struct BombFlyType {
  BombFlyType();
  ~BombFlyType();
  engine::Array* m_points;
};

// A sprite that spins and hops along a path, 0.04 s a point: the listener hears (index, false)
// at every point but the last and (last index, true) there (0, true at once for an empty path),
// then the flight removes itself.
class BombFly : public BaseAnimation {
 public:
  BombFly();
  ~BombFly() override;

  // Takes over the path (deleted by Remove or with the flight).
  void initWithBombStype(BombFlyType* flyType);
  void Play() override;
  void Stop() override {}
  void Pause() override {}
  // Takes the sprite and the flight out (once) and deletes the path.
  void Remove() override;

  engine::Sprite* getSprite() const { return m_sprite; }

 private:
  void AfterMoveCallBack();
  void moveToPoint(int index);
  int pointCount() const;

  engine::Sprite* m_sprite = nullptr;
  BombFlyType* m_flyType = nullptr;
  int m_pointIndex = 0;
  bool m_removed = false;
};

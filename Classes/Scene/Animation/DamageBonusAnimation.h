#pragma once

#include "Classes/Scene/Animation/BaseAnimation.h"

namespace engine {
class Sprite;
}

// One damage-bonus banner of a stacked group: it slides in from the left edge of the visible
// area, waits and slides out fading; it stays (faded) until its owner removes it.
class DamageBonusAnimation : public BaseAnimation {
 public:
  DamageBonusAnimation(int kind, int number);

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  void Remove() override;

  virtual int getCount() { return m_count; }
  virtual void setCount(int count) { m_count = count; }
  virtual int getTotal() { return m_total; }
  virtual void setTotal(int total) { m_total = total; }

  engine::Sprite* getSprite() const { return m_sprite; }

 private:
  int m_count = 0;
  int m_total = 0;
  engine::Sprite* m_sprite = nullptr;  // a child
};

#pragma once

#include "Classes/Scene/Animation/BaseAnimation.h"

namespace engine {
class CharMapLabel;
class Sprite;
}  // namespace engine

// A damage (red) or healing (green) number over a fighter: a negative value rises 50 points, a
// positive one pops sideways by 50 points and falls away; at its end it removes itself and tells
// its listener (0, true). Playing it tells the scripts "triggerJewelryByChangeBlood".
class BloodAnimation : public BaseAnimation {
 public:
  BloodAnimation(int value, bool critical);
  ~BloodAnimation() override;

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  void Remove() override;

  engine::CharMapLabel* getLabel() const { return m_label; }
  engine::Sprite* getBackground() const { return m_background; }
  bool hasBackground() const { return m_hasBackground; }

  // The fighter the number belongs to; set by the creator before Play().
  int m_livingId = 0;

 private:
  void MoveEnd();

  engine::CharMapLabel* m_label = nullptr;  // retained
  engine::Sprite* m_background = nullptr;   // retained
  bool m_hasBackground = false;
  int m_value;
};

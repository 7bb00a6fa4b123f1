#pragma once

#include <functional>
#include <string>

#include "Classes/Scene/Animation/BaseAnimation.h"

namespace engine {
class Array;
}

// A monster attack's effect over a target: the frames "<name>_sjANNNN.png" of
// "attackEffect/<name>/<name>_sjA.plist", played once after a delay, then gone. "living171" is
// three sprites of which one loops until the owner removes the node (tag box id + 5000).
// It never tells a listener.
class AttackEffectAnimation : public BaseAnimation {
 public:
  // The effect, autoreleased, or null when its description file is missing.
  static AttackEffectAnimation* create(const std::string& name, float delay);
  bool init(const std::string& name, float delay);

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  void Remove() override;
  void funEnd();
  void living171Play(float elapsed);

  int getFrameCount() const { return m_frameCount; }

 private:
  AttackEffectAnimation() = default;

  int m_frameCount = 0;
  float m_delay = 0;
  std::string m_name;
};

// The plainer twin of the generic attack effect: no file check, 1/12 s a frame, and it removes
// itself after the delay even without frames.
class NPCBombAnimation : public BaseAnimation {
 public:
  static NPCBombAnimation* create(const std::string& name, float delay);
  bool init(const std::string& name, float delay);

  void Play() override;
  void Stop() override {}
  void Pause() override {}
  void Remove() override;
  void funEnd();

  int getFrameCount() const { return m_frameCount; }

 private:
  NPCBombAnimation() = default;

  int m_frameCount = 0;
  float m_delay = 0;
  std::string m_name;
};

namespace attack_effect {
// The frames named name(i) for i = first..last that the sprite-frame cache holds, in order; a
// new autoreleased array.
engine::Array* framesFound(const std::function<std::string(int)>& name, int first, int last);
// Caches the frames of a description and gives the number of its "frames" entries.
int cacheDescription(const std::string& path);
}  // namespace attack_effect

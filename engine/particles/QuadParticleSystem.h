#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Point.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A particle emitter drawn as one textured quad a particle (all in one draw call), in gravity
// mode: each particle leaves the source position (the node's origin, spread by the position
// variance) in the direction of the angle (degrees, counter-clockwise from +x) at the speed,
// is pulled by the gravity and by radial and tangential accelerations, and changes colour, size
// and spin linearly from its start to its end values over its life. Every setting with a
// variance takes value + variance x r, r uniform in [-1, 1]. Start and end colours of a new
// particle are clamped to 0..1 in each component, sizes and lives to 0 and up.
//
// The emitter emits emissionRate particles a second (at most the total it was made for alive at
// once) for duration seconds (kDurationInfinity: until stopped), advancing with the scheduler
// while it runs. Particles already emitted stay where they were emitted when the node moves
// (free: in the world; relative: in the parent's space), or move with it (grouped).
//
// The random numbers come from one source shared by every emitter, seeded with setRandomSeed,
// so that a seeded run emits the same particles.
class QuadParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = -1.0f;
  // As end size: the same as the start size.
  static constexpr float kStartSizeEqualToEndSize = -1.0f;

  enum class EmitterMode { Gravity = 0 };
  enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

  static QuadParticleSystem* create();
  static QuadParticleSystem* createWithTotalParticles(unsigned int total);

  QuadParticleSystem();
  ~QuadParticleSystem() override;

  // 150 particles.
  bool init() override;
  // False for 0 (logged).
  virtual bool initWithTotalParticles(unsigned int total);

  static void setRandomSeed(uint32_t seed);

  void update(float dt) override;
  void draw() override;

  // Emitting again from the start (elapsed time 0, live particles dropped).
  void resetSystem();
  // No more emission; live particles finish their lives.
  void stopSystem();
  // Still emitting.
  bool isActive() const { return m_active; }
  bool isFull() const { return m_particles.size() >= m_totalParticles; }
  unsigned int getParticleCount() const { return static_cast<unsigned int>(m_particles.size()); }
  unsigned int getTotalParticles() const { return m_totalParticles; }
  // Removed from its parent (with clean-up) once stopped and empty.
  void setAutoRemoveOnFinish(bool remove) { m_autoRemoveOnFinish = remove; }
  bool isAutoRemoveOnFinish() const { return m_autoRemoveOnFinish; }

  void setEmitterMode(EmitterMode mode) { m_emitterMode = mode; }
  EmitterMode getEmitterMode() const { return m_emitterMode; }
  void setPositionType(PositionType type) { m_positionType = type; }
  PositionType getPositionType() const { return m_positionType; }

  // Retained; the quads show the whole texture. The blend function follows its
  // premultiplication unless additive blending is on.
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture; }
  void setBlendAdditive(bool additive);
  bool isBlendAdditive() const;
  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

#define ENGINE_PARTICLE_PROPERTY(Type, Name, member) \
  void set##Name(Type value) { member = value; }     \
  Type get##Name() const { return member; }
  ENGINE_PARTICLE_PROPERTY(float, Duration, m_duration)
  ENGINE_PARTICLE_PROPERTY(const Point&, SourcePosition, m_sourcePosition)
  ENGINE_PARTICLE_PROPERTY(const Point&, PosVar, m_posVar)
  ENGINE_PARTICLE_PROPERTY(const Point&, Gravity, m_gravity)
  ENGINE_PARTICLE_PROPERTY(float, Angle, m_angle)
  ENGINE_PARTICLE_PROPERTY(float, AngleVar, m_angleVar)
  ENGINE_PARTICLE_PROPERTY(float, Speed, m_speed)
  ENGINE_PARTICLE_PROPERTY(float, SpeedVar, m_speedVar)
  ENGINE_PARTICLE_PROPERTY(float, RadialAccel, m_radialAccel)
  ENGINE_PARTICLE_PROPERTY(float, RadialAccelVar, m_radialAccelVar)
  ENGINE_PARTICLE_PROPERTY(float, TangentialAccel, m_tangentialAccel)
  ENGINE_PARTICLE_PROPERTY(float, TangentialAccelVar, m_tangentialAccelVar)
  ENGINE_PARTICLE_PROPERTY(float, Life, m_life)
  ENGINE_PARTICLE_PROPERTY(float, LifeVar, m_lifeVar)
  ENGINE_PARTICLE_PROPERTY(float, EmissionRate, m_emissionRate)
  ENGINE_PARTICLE_PROPERTY(float, StartSize, m_startSize)
  ENGINE_PARTICLE_PROPERTY(float, StartSizeVar, m_startSizeVar)
  ENGINE_PARTICLE_PROPERTY(float, EndSize, m_endSize)
  ENGINE_PARTICLE_PROPERTY(float, EndSizeVar, m_endSizeVar)
  ENGINE_PARTICLE_PROPERTY(float, StartSpin, m_startSpin)
  ENGINE_PARTICLE_PROPERTY(float, StartSpinVar, m_startSpinVar)
  ENGINE_PARTICLE_PROPERTY(float, EndSpin, m_endSpin)
  ENGINE_PARTICLE_PROPERTY(float, EndSpinVar, m_endSpinVar)
  ENGINE_PARTICLE_PROPERTY(const Color4F&, StartColor, m_startColor)
  ENGINE_PARTICLE_PROPERTY(const Color4F&, StartColorVar, m_startColorVar)
  ENGINE_PARTICLE_PROPERTY(const Color4F&, EndColor, m_endColor)
  ENGINE_PARTICLE_PROPERTY(const Color4F&, EndColorVar, m_endColorVar)
#undef ENGINE_PARTICLE_PROPERTY

  // One live particle, for inspection.
  struct Particle {
    Point pos;       // in the node's space, relative to the source when emitted
    Point startPos;  // the node where it was emitted (free: world, relative: parent space)
    Color4F color;
    Color4F deltaColor;
    float size = 0;
    float deltaSize = 0;
    float rotation = 0;
    float deltaRotation = 0;
    float timeToLive = 0;
    Point dir;
    float radialAccel = 0;
    float tangentialAccel = 0;
  };
  const std::vector<Particle>& getParticles() const { return m_particles; }

 private:
  void addParticle();
  Point emitterPosition() const;
  void updateBlendFunc();

  std::vector<Particle> m_particles;
  unsigned int m_totalParticles = 0;
  std::vector<V3F_C4B_T2F_Quad> m_quads;
  Texture2D* m_texture = nullptr;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  bool m_additive = false;
  bool m_active = true;
  bool m_autoRemoveOnFinish = false;
  float m_elapsed = 0;
  float m_emitCounter = 0;
  EmitterMode m_emitterMode = EmitterMode::Gravity;
  PositionType m_positionType = PositionType::Free;

  float m_duration = kDurationInfinity;
  Point m_sourcePosition;
  Point m_posVar;
  Point m_gravity;
  float m_angle = 90, m_angleVar = 0;
  float m_speed = 0, m_speedVar = 0;
  float m_radialAccel = 0, m_radialAccelVar = 0;
  float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
  float m_life = 1, m_lifeVar = 0;
  float m_emissionRate = 0;
  float m_startSize = 0, m_startSizeVar = 0;
  float m_endSize = kStartSizeEqualToEndSize, m_endSizeVar = 0;
  float m_startSpin = 0, m_startSpinVar = 0;
  float m_endSpin = 0, m_endSpinVar = 0;
  Color4F m_startColor{1, 1, 1, 1}, m_startColorVar{0, 0, 0, 0};
  Color4F m_endColor{1, 1, 1, 1}, m_endColorVar{0, 0, 0, 0};
};

}  // namespace engine

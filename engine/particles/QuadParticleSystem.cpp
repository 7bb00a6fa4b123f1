#include "engine/particles/QuadParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/log/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979323846f;

std::mt19937& randomSource() {
  static std::mt19937 source(0x5eed);
  return source;
}

// Uniform in [-1, 1].
float randomMinus1To1() {
  return std::uniform_real_distribution<float>(-1.0f, 1.0f)(randomSource());
}

float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F varied(const Color4F& value, const Color4F& variance) {
  const float r = clamp01(value.r + variance.r * randomMinus1To1());
  const float g = clamp01(value.g + variance.g * randomMinus1To1());
  const float b = clamp01(value.b + variance.b * randomMinus1To1());
  const float a = clamp01(value.a + variance.a * randomMinus1To1());
  return Color4F(r, g, b, a);
}
}  // namespace

void QuadParticleSystem::setRandomSeed(uint32_t seed) { randomSource().seed(seed); }

QuadParticleSystem* QuadParticleSystem::create() {
  return createAutoreleased<QuadParticleSystem>();
}

QuadParticleSystem* QuadParticleSystem::createWithTotalParticles(unsigned int total) {
  QuadParticleSystem* system = new QuadParticleSystem();
  if (system->initWithTotalParticles(total)) {
    system->autorelease();
    return system;
  }
  delete system;
  return nullptr;
}

QuadParticleSystem::QuadParticleSystem() = default;

QuadParticleSystem::~QuadParticleSystem() { ENGINE_SAFE_RELEASE_NULL(m_texture); }

bool QuadParticleSystem::init() { return initWithTotalParticles(150); }

bool QuadParticleSystem::initWithTotalParticles(unsigned int total) {
  if (!Node::init()) return false;
  if (total == 0) {
    log("QuadParticleSystem: a system of 0 particles refused");
    return false;
  }
  m_totalParticles = total;
  m_particles.reserve(total);
  m_quads.reserve(total);
  m_active = true;
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionTextureColor));
  scheduleUpdateWithPriority(1);
  return true;
}

void QuadParticleSystem::setTexture(Texture2D* texture) {
  if (texture != m_texture) {
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(m_texture);
    m_texture = texture;
  }
  updateBlendFunc();
}

void QuadParticleSystem::setBlendAdditive(bool additive) {
  m_additive = additive;
  updateBlendFunc();
}

bool QuadParticleSystem::isBlendAdditive() const { return m_blendFunc == BlendFunc::ADDITIVE; }

void QuadParticleSystem::updateBlendFunc() {
  if (m_additive) {
    m_blendFunc = BlendFunc::ADDITIVE;
  } else if (!m_texture || m_texture->hasPremultipliedAlpha()) {
    m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  } else {
    m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  }
}

void QuadParticleSystem::resetSystem() {
  m_active = true;
  m_elapsed = 0;
  m_emitCounter = 0;
  m_particles.clear();
}

void QuadParticleSystem::stopSystem() {
  m_active = false;
  m_elapsed = m_duration;
  m_emitCounter = 0;
}

Point QuadParticleSystem::emitterPosition() const {
  switch (m_positionType) {
    case PositionType::Free: return convertToWorldSpace(Point(0, 0));
    case PositionType::Relative: return m_position;
    case PositionType::Grouped: break;
  }
  return Point(0, 0);
}

void QuadParticleSystem::addParticle() {
  Particle p;
  p.timeToLive = std::max(0.0f, m_life + m_lifeVar * randomMinus1To1());
  p.pos.x = m_sourcePosition.x + m_posVar.x * randomMinus1To1();
  p.pos.y = m_sourcePosition.y + m_posVar.y * randomMinus1To1();
  const Color4F start = varied(m_startColor, m_startColorVar);
  const Color4F end = varied(m_endColor, m_endColorVar);
  p.color = start;
  // A particle of no life gets no change (it goes at the next update).
  const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
  p.deltaColor = Color4F((end.r - start.r) / life, (end.g - start.g) / life,
                         (end.b - start.b) / life, (end.a - start.a) / life);
  const float startSize = std::max(0.0f, m_startSize + m_startSizeVar * randomMinus1To1());
  p.size = startSize;
  if (m_endSize == kStartSizeEqualToEndSize) {
    p.deltaSize = 0;
  } else {
    const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * randomMinus1To1());
    p.deltaSize = (endSize - startSize) / life;
  }
  const float startSpin = m_startSpin + m_startSpinVar * randomMinus1To1();
  const float endSpin = m_endSpin + m_endSpinVar * randomMinus1To1();
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) / life;
  p.startPos = emitterPosition();
  const float angle = (m_angle + m_angleVar * randomMinus1To1()) * kPi / 180.0f;
  const float speed = m_speed + m_speedVar * randomMinus1To1();
  p.dir = Point(std::cos(angle) * speed, std::sin(angle) * speed);
  p.radialAccel = m_radialAccel + m_radialAccelVar * randomMinus1To1();
  p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * randomMinus1To1();
  m_particles.push_back(p);
}

void QuadParticleSystem::update(float dt) {
  if (dt < 0) dt = 0;
  if (m_active && m_emissionRate > 0) {
    const float rate = 1.0f / m_emissionRate;
    if (!isFull()) m_emitCounter += dt;
    // Bounded by the pool: at most the free places are filled in one update.
    while (!isFull() && m_emitCounter > rate) {
      addParticle();
      m_emitCounter -= rate;
    }
    if (isFull()) m_emitCounter = 0;
    m_elapsed += dt;
    if (m_duration != kDurationInfinity && m_duration < m_elapsed) stopSystem();
  }
  for (size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Order does not matter: the last one takes the place.
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    Point radial;
    if (p.pos.x != 0 || p.pos.y != 0) {
      const float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
      radial = Point(p.pos.x / length, p.pos.y / length);
    }
    const Point tangential(-radial.y, radial.x);
    const Point accel(radial.x * p.radialAccel + tangential.x * p.tangentialAccel + m_gravity.x,
                      radial.y * p.radialAccel + tangential.y * p.tangentialAccel + m_gravity.y);
    p.dir = Point(p.dir.x + accel.x * dt, p.dir.y + accel.y * dt);
    p.pos = Point(p.pos.x + p.dir.x * dt, p.pos.y + p.dir.y * dt);
    p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                      p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
  if (!m_active && m_particles.empty() && m_autoRemoveOnFinish) {
    unscheduleUpdate();
    // Nothing of this node is touched after it leaves its parent (it may be its last holder).
    if (m_parent) m_parent->removeChild(this, true);
  }
}

void QuadParticleSystem::draw() {
  if (!m_texture || !m_shaderProgram || m_particles.empty()) return;
  const Point now = emitterPosition();
  const bool premultiply = m_texture->hasPremultipliedAlpha();
  const float maxS = m_texture->getMaxS(), maxT = m_texture->getMaxT();
  m_quads.clear();
  for (const Particle& p : m_particles) {
    // Free and relative particles stay where they were emitted when the node moves on.
    Point at = p.pos;
    if (m_positionType != PositionType::Grouped) {
      at = Point(p.pos.x - (now.x - p.startPos.x), p.pos.y - (now.y - p.startPos.y));
    }
    const float a = clamp01(p.color.a);
    const float m = premultiply ? a : 1.0f;
    const Color4B color(static_cast<unsigned char>(std::lround(clamp01(p.color.r) * m * 255)),
                        static_cast<unsigned char>(std::lround(clamp01(p.color.g) * m * 255)),
                        static_cast<unsigned char>(std::lround(clamp01(p.color.b) * m * 255)),
                        static_cast<unsigned char>(std::lround(a * 255)));
    const float half = p.size / 2;
    // Corners turned clockwise by the rotation about the particle's centre.
    const float r = -p.rotation * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    auto corner = [&](float x, float y, float u, float v) {
      V3F_C4B_T2F out;
      out.vertices = Vertex3F{at.x + x * c - y * s, at.y + x * s + y * c, 0};
      out.colors = color;
      out.texCoords = Tex2F{u, v};
      return out;
    };
    V3F_C4B_T2F_Quad quad;
    quad.tl = corner(-half, half, 0, 0);
    quad.bl = corner(-half, -half, 0, maxT);
    quad.tr = corner(half, half, maxS, 0);
    quad.br = corner(half, -half, maxS, maxT);
    m_quads.push_back(quad);
  }
  Renderer* renderer = Renderer::getInstance();
  for (const V3F_C4B_T2F_Quad& quad : m_quads) {
    renderer->addQuad(quad, m_texture->getName(), m_shaderProgram, m_blendFunc);
  }
}

}  // namespace engine

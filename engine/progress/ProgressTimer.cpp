#include "engine/progress/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"

namespace engine {

namespace {
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::max(0.0f, std::min(1.0f, v)); }

// The point of a quad at fractions (u across, v up), colour of the bottom-left corner.
V3F_C4B_T2F lerpQuad(const V3F_C4B_T2F_Quad& q, float u, float v) {
  auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
  V3F_C4B_T2F out = q.bl;
  out.vertices.x = mix(mix(q.bl.vertices.x, q.br.vertices.x, u), mix(q.tl.vertices.x, q.tr.vertices.x, u), v);
  out.vertices.y = mix(mix(q.bl.vertices.y, q.br.vertices.y, u), mix(q.tl.vertices.y, q.tr.vertices.y, u), v);
  out.vertices.z = 0;
  out.texCoords.u = mix(mix(q.bl.texCoords.u, q.br.texCoords.u, u), mix(q.tl.texCoords.u, q.tr.texCoords.u, u), v);
  out.texCoords.v = mix(mix(q.bl.texCoords.v, q.br.texCoords.v, u), mix(q.tl.texCoords.v, q.tr.texCoords.v, u), v);
  return out;
}
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  auto* timer = new ProgressTimer();
  if (!timer->initWithSprite(sprite)) {
    delete timer;
    return nullptr;
  }
  timer->autorelease();
  return timer;
}

ProgressTimer::~ProgressTimer() { ENGINE_SAFE_RELEASE(m_sprite); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
  if (!Node::init()) return false;
  setAnchorPoint(Point(0.5f, 0.5f));
  m_percentage = 0;
  m_type = Type::Bar;
  m_midpoint = Point(0.5f, 0.5f);
  m_barChangeRate = Point(1, 1);
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite == m_sprite) return;
  ENGINE_SAFE_RETAIN(sprite);
  ENGINE_SAFE_RELEASE(m_sprite);
  m_sprite = sprite;
  setContentSize(m_sprite ? m_sprite->getContentSize() : Size(0, 0));
}

void ProgressTimer::setPercentage(float percentage) {
  m_percentage = std::isnan(percentage) ? 0.0f : std::max(0.0f, std::min(100.0f, percentage));
}

void ProgressTimer::setMidpoint(const Point& midpoint) {
  m_midpoint = Point(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Point& rate) {
  m_barChangeRate = Point(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::shownFraction(Point* low, Point* high) const {
  const float alpha = m_percentage / 100.0f;
  // Along each axis the shown length is 1 - rate + rate x alpha, split around the midpoint.
  const Point length(1 - m_barChangeRate.x + m_barChangeRate.x * alpha,
                     1 - m_barChangeRate.y + m_barChangeRate.y * alpha);
  *low = Point(m_midpoint.x - length.x * m_midpoint.x, m_midpoint.y - length.y * m_midpoint.y);
  *high = Point(m_midpoint.x + length.x * (1 - m_midpoint.x),
                m_midpoint.y + length.y * (1 - m_midpoint.y));
}

void ProgressTimer::setColor(const Color3B& color) {
  Node::setColor(color);
  if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
  Node::setOpacity(opacity);
  if (m_sprite) m_sprite->setOpacity(opacity);
}

void ProgressTimer::draw() {
  if (!m_sprite || !m_sprite->getTexture() || !m_sprite->getShaderProgram()) return;
  Point low, high;
  shownFraction(&low, &high);
  if (!(high.x > low.x) || !(high.y > low.y)) return;
  const V3F_C4B_T2F_Quad& q = m_sprite->getQuad();
  V3F_C4B_T2F_Quad part;
  part.bl = lerpQuad(q, low.x, low.y);
  part.br = lerpQuad(q, high.x, low.y);
  part.tl = lerpQuad(q, low.x, high.y);
  part.tr = lerpQuad(q, high.x, high.y);
  part.bl.colors = q.bl.colors;
  part.br.colors = q.br.colors;
  part.tl.colors = q.tl.colors;
  part.tr.colors = q.tr.colors;
  Renderer::getInstance()->addQuad(part, m_sprite->getTexture()->getName(),
                                   m_sprite->getShaderProgram(), m_sprite->getBlendFunc());
}

}  // namespace engine

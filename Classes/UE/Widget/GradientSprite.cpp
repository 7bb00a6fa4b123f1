/*
 * Keeps the gradient's end colour, two opacities and direction beside the sprite's own colour,
 * which serves as the start colour. Every setter stores its value and ends in updateColor, which
 * lets the sprite compute its flat colours and then overwrites the four corners of the quad.
 */
#include "Classes/UE/Widget/GradientSprite.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"
#include "engine/render/SpriteFrameCache.h"

GradientSprite* GradientSprite::create() { return engine::createAutoreleased<GradientSprite>(); }
GradientSprite* GradientSprite::create(const std::string& file) {
  return engine::createAutoreleasedWith<GradientSprite>(
      [&](GradientSprite* s) { return s->initWithFile(file); });
}
GradientSprite* GradientSprite::create(const std::string& file, const engine::Rect& rect) {
  return engine::createAutoreleasedWith<GradientSprite>(
      [&](GradientSprite* s) { return s->initWithFile(file, rect); });
}
GradientSprite* GradientSprite::createWithTexture(engine::Texture2D* texture) {
  return engine::createAutoreleasedWith<GradientSprite>(
      [&](GradientSprite* s) { return s->initWithTexture(texture); });
}
GradientSprite* GradientSprite::createWithTexture(engine::Texture2D* texture,
                                                  const engine::Rect& rect) {
  return engine::createAutoreleasedWith<GradientSprite>(
      [&](GradientSprite* s) { return s->initWithTexture(texture, rect); });
}
GradientSprite* GradientSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
  if (!frame) return nullptr;
  return engine::createAutoreleasedWith<GradientSprite>(
      [&](GradientSprite* s) { return s->initWithSpriteFrame(frame); });
}
GradientSprite* GradientSprite::createWithSpriteFrameName(const std::string& name) {
  engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame) {
    const std::string message = "Invalid spriteFrameName: " + name;
    // The return below still gives null if execution continues after the assertion.
    ENGINE_ASSERT(false, message.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

void GradientSprite::setColor(const engine::Color4B& start, const engine::Color4B& end,
                              const engine::Point& vector) {
  // The end colour, opacities and vector are stored first because the base setColor at the end
  // triggers the recomputation, which reads them all.
  m_endColor = engine::Color3B(end.r, end.g, end.b);
  m_endOpacity = end.a;
  m_startOpacity = start.a;
  m_alongVector = vector;
  Sprite::setColor(engine::Color3B(start.r, start.g, start.b));  // recomputes
}

void GradientSprite::setEndColor(const engine::Color3B& color) {
  m_endColor = color;
  updateColor();
}
void GradientSprite::setStartOpacity(uint8_t opacity) {
  m_startOpacity = opacity;
  updateColor();
}
void GradientSprite::setEndOpacity(uint8_t opacity) {
  m_endOpacity = opacity;
  updateColor();
}
void GradientSprite::setVector(const engine::Point& vector) {
  m_alongVector = vector;
  updateColor();
}
void GradientSprite::setCompressedInterpolation(bool compressed) {
  m_compressedInterpolation = compressed;
  updateColor();
}

void GradientSprite::setOpacityModifyRGB(bool modify) {
  if (modify == m_opacityModifyRGB) return;
  Sprite::setOpacityModifyRGB(modify);
  updateColor();
}

void GradientSprite::updateColor() {
  // The base call must come first: it refreshes the flat corner colours that the gradient then
  // replaces.
  Sprite::updateColor();
  const float length = std::sqrt(m_alongVector.x * m_alongVector.x + m_alongVector.y * m_alongVector.y);
  // A zero vector has no direction and would divide by zero below, so the corners keep what the
  // base call set.
  if (length == 0.0f) return;
  const float c = std::sqrt(2.0f);
  float ux = m_alongVector.x / length, uy = m_alongVector.y / length;
  // Scales the unit vector so that |ux| + |uy| equals c, the square root of 2. For (0, 1), uy
  // grows from 1 to 1.414 and the corner weights become exactly 1 and 0; without it they would be
  // about 0.85 and 0.15.
  if (m_compressedInterpolation) {
    const float h2 = 1.0f / (std::fabs(ux) + std::fabs(uy));
    ux *= h2 * c;
    uy *= h2 * c;
  }
  // The displayed opacity scales both ends: an end opacity of 100 at a displayed opacity of 128
  // gives 50 after truncation.
  const float op = m_displayedOpacity / 255.0f;
  const float s[4] = {m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f,
                      m_displayedColor.b / 255.0f, m_startOpacity * op / 255.0f};
  const float e[4] = {m_endColor.r / 255.0f, m_endColor.g / 255.0f, m_endColor.b / 255.0f,
                      m_endOpacity * op / 255.0f};
  // t is the share of the start colour: 1 gives the pure start, 0 the pure end.
  auto corner = [&](float t) {
    unsigned char v[4];
    for (int i = 0; i < 4; ++i) v[i] = static_cast<unsigned char>((e[i] + (s[i] - e[i]) * t) * 255.0f);
    return engine::Color4B(v[0], v[1], v[2], v[3]);
  };
  // Each corner's weight comes from its position along the vector. With the default (0, 1),
  // compressed, both bottom corners get 1 and both top ones 0, so the start colour is at the
  // bottom. With (1, 1) bottom left gets 1, top right 0 and the other two 0.5.
  m_quad.bl.colors = corner((c + ux + uy) / (2.0f * c));
  m_quad.br.colors = corner((c - ux + uy) / (2.0f * c));
  m_quad.tl.colors = corner((c + ux - uy) / (2.0f * c));
  m_quad.tr.colors = corner((c - ux - uy) / (2.0f * c));
}

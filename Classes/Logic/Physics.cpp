/*
 * Keeps the hit rectangles that collision tests later shift to an object's position. The numeric
 * setters cut their coordinates to whole numbers and pass on to the rectangle forms, so the
 * clamping of y is in one place.
 */
#include "Classes/Logic/Physics.h"

#include "engine/lua/LuaEngine.h"

namespace zef {

namespace {

// A corner coordinate as the engine converts script numbers to integers: truncated, the low 32
// bits kept, NaN and infinities 0.
int wholeCoordinate(float value) { return engine::LuaEngine::toInteger(value); }

}  // namespace

Physics::Physics() : m_rect(-10, 0, 20, 20), m_damageRect(0, 0, 0, 0), m_rectBomb(-3, -3, 6, 6) {}

Physics::~Physics() = default;

void Physics::setRect(Rectangle& rect) {
  // The clamp works on the stored copy and leaves the height alone: y -5 with height 20 becomes y
  // 0 with height 20, so the box moves instead of being trimmed.
  m_rect = rect;
  if (m_rect.y < 0) m_rect.y = 0;
}

void Physics::setRect(float rectX, float rectY, int width, int height) {
  Rectangle rect(wholeCoordinate(rectX), wholeCoordinate(rectY), width, height);
  setRect(rect);
}

void Physics::setDamageRect(Rectangle& rect) {
  m_damageRect = rect;
  if (m_damageRect.y < 0) m_damageRect.y = 0;
}

void Physics::setDamageRect(float rectX, float rectY, int width, int height) {
  Rectangle rect(wholeCoordinate(rectX), wholeCoordinate(rectY), width, height);
  setDamageRect(rect);
}

// Not clamped, since a shell box may reach below the position, as the default with y -3 does.
void Physics::setRectBomb(Rectangle& rect) { m_rectBomb = rect; }

void Physics::setRectBomb(float rectX, float rectY, int width, int height) {
  Rectangle rect(wholeCoordinate(rectX), wholeCoordinate(rectY), width, height);
  setRectBomb(rect);
}

void Physics::collidedByObj(engine::Array* objects) { (void)objects; }

}  // namespace zef

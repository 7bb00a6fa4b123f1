#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
class TextLabel;
}  // namespace engine

// A text with a coloured outline, made of copies: the engine's text label drawn 24 times in the
// outline colour around a circle of the outline's radius and once in its own colour on top, into
// a render texture shown as one flipped sprite (the node's only visible child). The outline size
// and colour are public; a change shows at the next updateStroke().
class StrokeLabelTTF : public engine::Node {
 public:
  // Outline 1.5, black, centred, top.
  static StrokeLabelTTF* create(const char* text, const char* fontName, float fontSize);
  static StrokeLabelTTF* create(const char* text, const char* fontName, float fontSize,
                                float strokeSize, const engine::Color3B& strokeColor,
                                int hAlignment, int vAlignment);

  StrokeLabelTTF();
  ~StrokeLabelTTF() override;

  bool initWithString(const char* text, const char* fontName, float fontSize, float strokeSize,
                      const engine::Color3B& strokeColor, int hAlignment, int vAlignment);

  // Draws the outline picture again. Without a render texture the plain label is shown instead;
  // the next good rendering takes it off again.
  void updateStroke();
  void setString(const char* text);
  void setColor(const engine::Color3B& color) override;
  // The result sprite's anchor; the node's own stays.
  void setAnchorPoint(const engine::Point& anchor) override;

  engine::TextLabel* getLabel() const { return m_label; }
  engine::Sprite* getResultSprite() const { return m_sprite; }

  float m_strokeSize = 1.0f;
  engine::Color3B m_strokeColor{0, 0, 0};

 private:
  engine::Sprite* m_sprite = nullptr;
  engine::TextLabel* m_label = nullptr;
  engine::Point m_spriteAnchor{0.5f, 0.5f};
};

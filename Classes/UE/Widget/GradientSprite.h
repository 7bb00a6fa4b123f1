#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Point.h"
#include "engine/scene/Sprite.h"

namespace engine {
class SpriteFrame;
}

// A sprite whose four corner colours form a linear gradient of colour and opacity along a
// vector: from the node's displayed colour with the start opacity to the end colour with the end
// opacity (both times the displayed opacity). Every change recomputes the corners.
class GradientSprite : public engine::Sprite {
 public:
  static GradientSprite* create();
  static GradientSprite* create(const std::string& file);
  static GradientSprite* create(const std::string& file, const engine::Rect& rect);
  static GradientSprite* createWithTexture(engine::Texture2D* texture);
  static GradientSprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);
  // Null for a null frame.
  static GradientSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
  // Null (assertion "Invalid spriteFrameName: ...") when the frame cache has no such frame.
  static GradientSprite* createWithSpriteFrameName(const std::string& name);

  using engine::Sprite::setColor;
  // Node colour = start's red, green, blue; start and end opacity from the alphas; the node's
  // opacity is not touched.
  virtual void setColor(const engine::Color4B& start, const engine::Color4B& end,
                        const engine::Point& vector);
  virtual const engine::Color3B& getStartColor() const { return getColor(); }
  virtual void setStartColor(const engine::Color3B& color) { setColor(color); }
  virtual const engine::Color3B& getEndColor() const { return m_endColor; }
  virtual void setEndColor(const engine::Color3B& color);
  virtual uint8_t getStartOpacity() const { return m_startOpacity; }
  virtual void setStartOpacity(uint8_t opacity);
  virtual uint8_t getEndOpacity() const { return m_endOpacity; }
  virtual void setEndOpacity(uint8_t opacity);
  virtual const engine::Point& getVector() const { return m_alongVector; }
  virtual void setVector(const engine::Point& vector);
  virtual bool getCompressedInterpolation() const { return m_compressedInterpolation; }
  // On: the vector is stretched so that the extreme corners reach the pure start and end.
  virtual void setCompressedInterpolation(bool compressed);

  // Nothing when the value is the current one.
  void setOpacityModifyRGB(bool modify) override;

 protected:
  void updateColor() override;

 private:
  engine::Color3B m_endColor{255, 255, 255};
  uint8_t m_startOpacity = 255;
  uint8_t m_endOpacity = 0;
  engine::Point m_alongVector{0, 1};
  bool m_compressedInterpolation = true;
};

#pragma once

#include "engine/base/Color.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour: a rectangle of its content size (the window size unless
// given), tinted by the displayed colour and opacity, drawn with straight alpha blending
// (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA) unless another blend function is set.
class LayerColor : public Layer {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);

  bool init() override;
  virtual bool initWithColor(const Color4B& color);
  virtual bool initWithColor(const Color4B& color, float width, float height);

  void setContentSize(const Size& size) override;
  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);

  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

  void draw() override;

 protected:
  void updateColor() override;

  BlendFunc m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  // Corners in the order lower left, lower right, upper left, upper right (a triangle strip).
  float m_vertices[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  Color4F m_colors[4];
};

}  // namespace engine

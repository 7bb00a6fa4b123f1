#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/VertexTypes.h"

namespace engine {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  LayerColor* layer = new LayerColor();
  if (layer->initWithColor(color)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  LayerColor* layer = new LayerColor();
  if (layer->initWithColor(color, width, height)) {
    layer->autorelease();
    return layer;
  }
  delete layer;
  return nullptr;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  const Size win = Director::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  if (!Layer::init()) return false;
  m_realColor = Color3B(color.r, color.g, color.b);
  m_realOpacity = color.a;
  m_displayedColor = m_realColor;
  m_displayedOpacity = m_realOpacity;
  setContentSize(Size(width, height));
  updateColor();
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionColor));
  return true;
}

void LayerColor::setContentSize(const Size& size) {
  m_vertices[2] = size.width;
  m_vertices[5] = size.height;
  m_vertices[6] = size.width;
  m_vertices[7] = size.height;
  Layer::setContentSize(size);
}

void LayerColor::changeWidth(float width) { setContentSize(Size(width, m_contentSize.height)); }

void LayerColor::changeHeight(float height) { setContentSize(Size(m_contentSize.width, height)); }

void LayerColor::changeWidthAndHeight(float width, float height) {
  setContentSize(Size(width, height));
}

void LayerColor::updateColor() {
  const Color4F color(m_displayedColor.r / 255.0f, m_displayedColor.g / 255.0f,
                      m_displayedColor.b / 255.0f, m_displayedOpacity / 255.0f);
  for (Color4F& corner : m_colors) corner = color;
}

void LayerColor::draw() {
  if (!m_shaderProgram || !GLContext::getInstance()->isAvailable()) return;
  // Pending sprite quads go first: they lie under this layer.
  Renderer::getInstance()->flush();
  m_shaderProgram->use();
  m_shaderProgram->setUniformsForBuiltins();
  GLStateCache::enableVertexAttribs(kVertexAttribFlagPosition | kVertexAttribFlagColor);
  glVertexAttribPointer(kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, 0, m_vertices);
  glVertexAttribPointer(kVertexAttribColor, 4, GL_FLOAT, GL_FALSE, 0, m_colors);
  GLStateCache::blendFunc(m_blendFunc.src, m_blendFunc.dst);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  Renderer::getInstance()->addDrawCalls(1);
}

}  // namespace engine

#include "engine/text/CharMapLabel.h"

#include "engine/log/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapFile,
                                   int itemWidth, int itemHeight, int startChar) {
  CharMapLabel* label = new CharMapLabel();
  if (label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

CharMapLabel::~CharMapLabel() { ENGINE_SAFE_RELEASE_NULL(m_texture); }

bool CharMapLabel::initWithString(const std::string& text, const std::string& charMapFile,
                                  int itemWidth, int itemHeight, int startChar) {
  if (!Node::init()) return false;
  if (itemWidth <= 0 || itemHeight <= 0) {
    log("CharMapLabel: cells of %d x %d refused", itemWidth, itemHeight);
    return false;
  }
  m_texture = TextureCache::getInstance()->addImage(charMapFile);
  if (!m_texture) return false;
  m_texture->retain();
  if (!m_texture->hasPremultipliedAlpha()) m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
  m_itemWidth = itemWidth;
  m_itemHeight = itemHeight;
  m_startChar = startChar;
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionTextureColor));
  m_text = text;
  updateQuads();
  return true;
}

void CharMapLabel::setString(const char* text) {
  const std::string value = text ? text : "";
  if (value == m_text) return;
  m_text = value;
  updateQuads();
}

void CharMapLabel::updateQuads() {
  m_quads.clear();
  const Size picture = m_texture->getContentSize();
  const int columns = static_cast<int>(picture.width) / m_itemWidth;
  const int rows = static_cast<int>(picture.height) / m_itemHeight;
  const float pixelsWide = static_cast<float>(m_texture->getPixelsWide());
  const float pixelsHigh = static_cast<float>(m_texture->getPixelsHigh());
  for (size_t i = 0; i < m_text.size(); ++i) {
    const int index = static_cast<unsigned char>(m_text[i]) - m_startChar;
    if (columns <= 0 || index < 0 || index >= columns * rows) continue;
    const float u0 = (index % columns) * m_itemWidth / pixelsWide;
    const float v0 = (index / columns) * m_itemHeight / pixelsHigh;
    const float u1 = u0 + m_itemWidth / pixelsWide, v1 = v0 + m_itemHeight / pixelsHigh;
    const float x0 = static_cast<float>(i) * m_itemWidth, x1 = x0 + m_itemWidth;
    const float y1 = static_cast<float>(m_itemHeight);
    V3F_C4B_T2F_Quad quad;
    quad.tl.vertices = Vertex3F{x0, y1, 0};
    quad.tl.texCoords = Tex2F{u0, v0};
    quad.bl.vertices = Vertex3F{x0, 0, 0};
    quad.bl.texCoords = Tex2F{u0, v1};
    quad.tr.vertices = Vertex3F{x1, y1, 0};
    quad.tr.texCoords = Tex2F{u1, v0};
    quad.br.vertices = Vertex3F{x1, 0, 0};
    quad.br.texCoords = Tex2F{u1, v1};
    m_quads.push_back(quad);
  }
  setContentSize(Size(static_cast<float>(m_text.size() * m_itemWidth),
                      static_cast<float>(m_itemHeight)));
  updateColor();
}

void CharMapLabel::updateColor() {
  const bool premultiplied = m_texture && m_texture->hasPremultipliedAlpha();
  const unsigned a = m_displayedOpacity;
  auto channel = [&](unsigned c) {
    return static_cast<unsigned char>(premultiplied ? c * a / 255 : c);
  };
  const Color4B color(channel(m_displayedColor.r), channel(m_displayedColor.g),
                      channel(m_displayedColor.b), static_cast<unsigned char>(a));
  for (V3F_C4B_T2F_Quad& quad : m_quads) {
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
  }
}

void CharMapLabel::draw() {
  if (!m_texture || !m_shaderProgram) return;
  Renderer* renderer = Renderer::getInstance();
  for (const V3F_C4B_T2F_Quad& quad : m_quads) {
    renderer->addQuad(quad, m_texture->getName(), m_shaderProgram, m_blendFunc);
  }
}

}  // namespace engine

#include "engine/scene/Sprite.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/log/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {
namespace {
template <typename Init>
Sprite* make(Init init) {
  Sprite* sprite = new Sprite();
  if (!init(sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

Rect wholeTexture(Texture2D* texture) {
  if (!texture) return Rect();
  const Size size = texture->getContentSize();
  return Rect(0, 0, size.width, size.height);
}
}  // namespace

Sprite* Sprite::create() {
  return make([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& filename) {
  return make([&](Sprite* s) { return s->initWithFile(filename); });
}
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
  return make([&](Sprite* s) { return s->initWithFile(filename, rect); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return make([&](Sprite* s) { return s->initWithTexture(texture); });
}
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  return make([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}
Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  return make([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

Sprite::Sprite() = default;

Sprite::~Sprite() { ENGINE_SAFE_RELEASE_NULL(m_texture); }

bool Sprite::init() { return initWithTexture(nullptr, Rect()); }

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) {
    log("Sprite: no texture");
    return false;
  }
  return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  return initWithTexture(texture, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!Node::init()) return false;
  m_opacityModifyRGB = true;
  m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  m_flipX = m_flipY = false;
  setAnchorPoint(Point(0.5f, 0.5f));
  m_offsetPosition = Point();
  m_unflippedOffsetPositionFromCenter = Point();
  m_quad = V3F_C4B_T2F_Quad();
  updateColor();
  setShaderProgram(ShaderCache::getInstance()->programForKey(GLProgram::kShaderPositionTextureColor));
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithFile(const std::string& filename) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return false;
  return initWithTexture(texture, wholeTexture(texture));
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(filename);
  if (!texture) return false;
  return initWithTexture(texture, rect);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    log("Sprite: no sprite frame");
    return false;
  }
  frame->retain();
  const bool ok = initWithTexture(frame->getTexture(), frame->getRect());
  if (ok) setDisplayFrame(frame);
  frame->release();
  return ok;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame) {
    log("Sprite: no sprite frame named %s", name.c_str());
    return false;
  }
  return initWithSpriteFrame(frame);
}

void Sprite::setTexture(Texture2D* texture) {
  if (texture != m_texture) {
    ENGINE_SAFE_RETAIN(texture);
    ENGINE_SAFE_RELEASE(m_texture);
    m_texture = texture;
  }
  updateBlendFunc();
  // Same rectangle, new texture size.
  setTextureCoords(m_rect);
}

void Sprite::updateBlendFunc() {
  if (!m_texture || m_texture->hasPremultipliedAlpha()) {
    m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setOpacityModifyRGB(true);
  } else {
    m_blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setOpacityModifyRGB(false);
  }
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  m_rectRotated = rotated;
  setContentSize(untrimmedSize);
  setVertexRect(rect);
  setTextureCoords(rect);
  Point relativeOffset = m_unflippedOffsetPositionFromCenter;
  if (m_flipX) relativeOffset.x = -relativeOffset.x;
  if (m_flipY) relativeOffset.y = -relativeOffset.y;
  m_offsetPosition.x = relativeOffset.x + (m_contentSize.width - m_rect.size.width) / 2;
  m_offsetPosition.y = relativeOffset.y + (m_contentSize.height - m_rect.size.height) / 2;
  updateVertices();
}

void Sprite::setVertexRect(const Rect& rect) { m_rect = rect; }

void Sprite::updateVertices() {
  const float x1 = m_offsetPosition.x;
  const float y1 = m_offsetPosition.y;
  const float x2 = x1 + m_rect.size.width;
  const float y2 = y1 + m_rect.size.height;
  m_quad.bl.vertices = {x1, y1, 0};
  m_quad.br.vertices = {x2, y1, 0};
  m_quad.tl.vertices = {x1, y2, 0};
  m_quad.tr.vertices = {x2, y2, 0};
}

void Sprite::setTextureCoords(const Rect& rectInPoints) {
  if (!m_texture) return;
  const float scale = Director::getInstance()->getContentScaleFactor();
  const Rect rect(rectInPoints.origin.x * scale, rectInPoints.origin.y * scale,
                  rectInPoints.size.width * scale, rectInPoints.size.height * scale);
  const float atlasWidth = static_cast<float>(m_texture->getPixelsWide());
  const float atlasHeight = static_cast<float>(m_texture->getPixelsHigh());
  if (atlasWidth <= 0 || atlasHeight <= 0) return;
  float left, right, top, bottom;
  if (m_rectRotated) {
    // The region lies turned in the texture: its width runs down the texture's rows.
    left = rect.origin.x / atlasWidth;
    right = (rect.origin.x + rect.size.height) / atlasWidth;
    top = rect.origin.y / atlasHeight;
    bottom = (rect.origin.y + rect.size.width) / atlasHeight;
    if (m_flipX) std::swap(top, bottom);
    if (m_flipY) std::swap(left, right);
    m_quad.bl.texCoords = {left, top};
    m_quad.br.texCoords = {left, bottom};
    m_quad.tl.texCoords = {right, top};
    m_quad.tr.texCoords = {right, bottom};
  } else {
    left = rect.origin.x / atlasWidth;
    right = (rect.origin.x + rect.size.width) / atlasWidth;
    top = rect.origin.y / atlasHeight;
    bottom = (rect.origin.y + rect.size.height) / atlasHeight;
    if (m_flipX) std::swap(left, right);
    if (m_flipY) std::swap(top, bottom);
    m_quad.bl.texCoords = {left, bottom};
    m_quad.br.texCoords = {right, bottom};
    m_quad.tl.texCoords = {left, top};
    m_quad.tr.texCoords = {right, top};
  }
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) return;
  frame->retain();
  m_unflippedOffsetPositionFromCenter = frame->getOffset();
  if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  frame->release();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect;
}

SpriteFrame* Sprite::displayFrame() const {
  return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated,
                                        m_unflippedOffsetPositionFromCenter, m_contentSize);
}

void Sprite::setFlipX(bool flip) {
  if (flip == m_flipX) return;
  m_flipX = flip;
  setTextureRect(m_rect, m_rectRotated, m_contentSize);
}

void Sprite::setFlipY(bool flip) {
  if (flip == m_flipY) return;
  m_flipY = flip;
  setTextureRect(m_rect, m_rectRotated, m_contentSize);
}

void Sprite::setOpacityModifyRGB(bool modify) {
  if (modify == m_opacityModifyRGB) return;
  m_opacityModifyRGB = modify;
  updateColor();
}

void Sprite::updateColor() {
  const unsigned char a = m_displayedOpacity;
  Color4B color(m_displayedColor.r, m_displayedColor.g, m_displayedColor.b, a);
  if (m_opacityModifyRGB) {
    color.r = static_cast<unsigned char>(color.r * a / 255);
    color.g = static_cast<unsigned char>(color.g * a / 255);
    color.b = static_cast<unsigned char>(color.b * a / 255);
  }
  m_quad.bl.colors = m_quad.br.colors = m_quad.tl.colors = m_quad.tr.colors = color;
}

void Sprite::draw() {
  if (!m_texture || !m_shaderProgram) return;
  Renderer::getInstance()->addQuad(m_quad, m_texture->getName(), m_shaderProgram, m_blendFunc);
}

}  // namespace engine

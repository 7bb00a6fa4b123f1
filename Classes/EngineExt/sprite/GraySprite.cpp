#include "Classes/EngineExt/sprite/GraySprite.h"

#include "Classes/EngineExt/sprite/GreyProgram.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"

GraySprite* GraySprite::create() { return engine::createAutoreleased<GraySprite>(); }

GraySprite* GraySprite::create(const std::string& file) {
  return engine::createAutoreleasedWith<GraySprite>(
      [&file](GraySprite* s) { return s->initWithFile(file); });
}

GraySprite* GraySprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect,
                                          bool rotated) {
  return engine::createAutoreleasedWith<GraySprite>(
      [&](GraySprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

GraySprite::~GraySprite() = default;

bool GraySprite::initWithTexture(engine::Texture2D* texture) {
  engine::Rect rect;
  if (texture) {
    const engine::Size size = texture->getContentSize();
    rect = engine::Rect(0, 0, size.width, size.height);
  }
  return initWithTexture(texture, rect, false);
}

bool GraySprite::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect,
                                 bool rotated) {
  if (!Sprite::initWithTexture(texture, rect, rotated)) return false;
  engine::ShaderCache* cache = engine::ShaderCache::getInstance();
  engine::GLProgram* program = cache->programForKey(kShaderKey);
  if (!program) {
    program = grey_sprite::makeProgram(grey_sprite::kGraySpriteFrag);
    cache->addProgram(program, kShaderKey);
    program->release();
  }
  setShaderProgram(program);
  return true;
}

void GraySprite::draw() {
  if (!m_texture || !getShaderProgram()) return;
  engine::Renderer::getInstance()->addQuad(m_quad, m_texture->getName(), getShaderProgram(),
                                           m_blendFunc);
}

#include "Classes/EngineExt/sprite/BYGraySprite.h"

#include <GLES2/gl2.h>

#include "Classes/EngineExt/sprite/GreyProgram.h"
#include "engine/log/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace {
void checkGlError(const char*) {
  if (!engine::GLContext::getInstance()->isAvailable()) return;
  const GLenum error = glGetError();
  if (error != GL_NO_ERROR) {
    engine::log("OpenGL error 0x%04X in %s %s %d\n", error, __FILE__, "initWithTexture", __LINE__);
  }
}
}  // namespace

BYGraySprite* BYGraySprite::create(const std::string& file) {
  BYGraySprite* sprite = new BYGraySprite();
  if (sprite->initWithFile(file)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

BYGraySprite* BYGraySprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
  BYGraySprite* sprite = new BYGraySprite();
  if (sprite->initWithTexture(texture, rect)) {
    sprite->autorelease();
    return sprite;
  }
  delete sprite;
  return nullptr;
}

BYGraySprite::~BYGraySprite() = default;

bool BYGraySprite::initWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
  if (!Sprite::initWithTexture(texture, rect, false)) return false;
  engine::GLProgram* program =
      grey_sprite::makeProgram(grey_sprite::kBYGraySpriteFrag, &checkGlError);
  setShaderProgram(program);
  program->release();
  return true;
}

void BYGraySprite::draw() {
  if (!m_texture || !getShaderProgram()) return;
  engine::Renderer::getInstance()->addQuad(m_quad, m_texture->getName(), getShaderProgram(),
                                           m_blendFunc);
}

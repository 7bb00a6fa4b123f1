#include "Classes/UE/Widget/Jigsaw.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Sprite.h"

using engine::Point;

Jigsaw* Jigsaw::create(const std::string& imageName, int count, bool vertical) {
  auto* jigsaw = new Jigsaw();
  if (!jigsaw->init(imageName, count, vertical)) {
    delete jigsaw;
    return nullptr;
  }
  jigsaw->autorelease();
  return jigsaw;
}

bool Jigsaw::init(const std::string& imageName, int count, bool vertical) {
  if (!Node::init()) return false;
  m_imageName = imageName;
  m_count = count;
  m_vertical = vertical;
  updateStroke();
  return true;
}

void Jigsaw::updateStroke() {
  if (m_strip) {
    removeChild(m_strip, true);
    m_strip = nullptr;
  }
  if (m_count < 1) {
    engine::log("Jigsaw: a strip of %d copies of \"%s\" cannot be made", m_count,
                m_imageName.c_str());
    return;
  }
  engine::Sprite* image = engine::Sprite::create(m_imageName);
  if (!image) {
    engine::log("Jigsaw: no image \"%s\"", m_imageName.c_str());
    return;
  }
  const float w = image->getContentSize().width;
  const float h = image->getContentSize().height;
  const double width = m_vertical ? w : static_cast<double>(m_count) * w;
  const double height = m_vertical ? static_cast<double>(m_count) * h : h;
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (!(width >= 1 && height >= 1) || (maxSize > 0 && (width > maxSize || height > maxSize)) ||
      width > 1e9 || height > 1e9) {
    engine::log("Jigsaw: a strip of %.1f x %.1f of \"%s\" cannot be made", width, height,
                m_imageName.c_str());
    return;
  }
  glGetError();
  engine::RenderTexture* target =
      engine::RenderTexture::create(static_cast<int>(width), static_cast<int>(height));
  if (!target) return;
  target->setAnchorPoint(Point(0, 0));
  target->setPosition(0, 0);
  image->setBlendFunc(engine::BlendFunc(GL_ONE, GL_ONE));
  image->setAnchorPoint(Point(0, 0));
  image->setPosition(0, 0);
  target->begin();
  for (int i = 0; i < m_count; ++i) {
    if (m_vertical) {
      image->setPositionY(i * h);
    } else {
      image->setPositionX(i * w);
    }
    image->visit();
  }
  target->end();
  target->getTexture()->setAliasTexParameters();
  m_strip = engine::Sprite::createWithTexture(target->getTexture());
  if (!m_strip) return;
  m_strip->setAnchorPoint(Point(0, 0));
  m_strip->setPosition(0, 0);
  m_strip->setFlipY(true);
  addChild(m_strip);
}

#include "engine/scene/SpriteBatchNode.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned int capacity) {
  SpriteBatchNode* node = new SpriteBatchNode();
  if (node->initWithTexture(texture, capacity)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned int capacity) {
  SpriteBatchNode* node = new SpriteBatchNode();
  if (node->initWithFile(file, capacity)) {
    node->autorelease();
    return node;
  }
  delete node;
  return nullptr;
}

SpriteBatchNode::~SpriteBatchNode() { ENGINE_SAFE_RELEASE(m_texture); }

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned int capacity) {
  if (!Node::init()) return false;
  m_capacity = capacity;
  setTexture(texture);
  return true;
}

bool SpriteBatchNode::initWithFile(const std::string& file, unsigned int capacity) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) return false;
  return initWithTexture(texture, capacity);
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
  if (texture == m_texture) return;
  ENGINE_SAFE_RETAIN(texture);
  ENGINE_SAFE_RELEASE(m_texture);
  m_texture = texture;
  m_blendFunc = texture && !texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_NON_PREMULTIPLIED
                                                             : BlendFunc::ALPHA_PREMULTIPLIED;
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

// A node whose children are sprites of one texture. The renderer already draws neighbouring
// quads of one texture, program and blend function in one call, so the children are drawn as
// ordinary sprites and end up in one batch; the node keeps the texture and the capacity hint.
class SpriteBatchNode : public Node {
 public:
  static constexpr unsigned int kDefaultCapacity = 29;

  static SpriteBatchNode* createWithTexture(Texture2D* texture,
                                            unsigned int capacity = kDefaultCapacity);
  // The picture through the texture cache; null when it cannot be loaded.
  static SpriteBatchNode* create(const std::string& file, unsigned int capacity = kDefaultCapacity);

  ~SpriteBatchNode() override;

  // A null texture is allowed (nothing is drawn by the children until one is set).
  virtual bool initWithTexture(Texture2D* texture, unsigned int capacity);
  virtual bool initWithFile(const std::string& file, unsigned int capacity);

  Texture2D* getTexture() const { return m_texture; }
  virtual void setTexture(Texture2D* texture);
  unsigned int getCapacity() const { return m_capacity; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }
  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }

 protected:
  Texture2D* m_texture = nullptr;
  unsigned int m_capacity = 0;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine

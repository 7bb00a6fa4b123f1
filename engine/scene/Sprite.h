#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/VertexTypes.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A node that shows a rectangle of a texture: one quad, tinted by the displayed colour and
// opacity, drawn with the sprite's blend function. Quads of sprites that share texture, program
// and blend function are drawn in one call.
//
// Every initialiser ends in the virtual initWithTexture(texture, rect, rotated); the file,
// frame and texture forms pass through initWithTexture(texture, rect) on the way, so a subclass
// that overrides either sees every initialisation. A sprite without texture draws nothing.
class Sprite : public Node {
 public:
  static Sprite* create();
  static Sprite* create(const std::string& filename);
  static Sprite* create(const std::string& filename, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  // The frame of the shared sprite-frame cache; null (logged) when it holds no such frame.
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;

  // No texture, empty rectangle.
  bool init() override;
  // The whole texture.
  virtual bool initWithTexture(Texture2D* texture);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
  virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  // The picture through the texture cache; false when it cannot be loaded.
  virtual bool initWithFile(const std::string& filename);
  virtual bool initWithFile(const std::string& filename, const Rect& rect);
  // False for a null frame.
  virtual bool initWithSpriteFrame(SpriteFrame* frame);
  virtual bool initWithSpriteFrameName(const std::string& name);

  // Replaces the texture and keeps the texture rectangle (and the blend function follows the
  // texture's premultiplication).
  virtual void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture; }
  // The region of the texture (points); the content size becomes its size.
  virtual void setTextureRect(const Rect& rect);
  virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }
  // Texture, rectangle, rotation, offset and original size of the frame.
  virtual void setDisplayFrame(SpriteFrame* frame);
  bool isFrameDisplayed(SpriteFrame* frame) const;
  // A new frame of what the sprite shows (autoreleased).
  SpriteFrame* displayFrame() const;
  const Point& getOffsetPosition() const { return m_offsetPosition; }

  void setFlipX(bool flip);
  bool isFlipX() const { return m_flipX; }
  void setFlipY(bool flip);
  bool isFlipY() const { return m_flipY; }

  void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
  const BlendFunc& getBlendFunc() const { return m_blendFunc; }

  void setOpacityModifyRGB(bool modify) override;
  bool isOpacityModifyRGB() const override { return m_opacityModifyRGB; }

  // The quad in node space.
  const V3F_C4B_T2F_Quad& getQuad() const { return m_quad; }

  void draw() override;

 protected:
  // Writes the displayed colour and opacity into the quad's four corners.
  void updateColor() override;
  void updateBlendFunc();
  void setTextureCoords(const Rect& rect);
  void setVertexRect(const Rect& rect);
  void updateVertices();

  Texture2D* m_texture = nullptr;
  Rect m_rect;
  bool m_rectRotated = false;
  // Where the trimmed rectangle sits in the content (node space).
  Point m_offsetPosition;
  // The frame's offset before flips.
  Point m_unflippedOffsetPositionFromCenter;
  bool m_flipX = false;
  bool m_flipY = false;
  bool m_opacityModifyRGB = true;
  BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
  V3F_C4B_T2F_Quad m_quad;
};

}  // namespace engine

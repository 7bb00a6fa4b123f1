#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;
class SpriteFrame;

// A picture stretched to any content size by nine pieces: the corners keep their size, the
// edges stretch along one side and the centre along both. The cap insets (left, right, top and
// bottom widths of the fixed border, in points) default to a third of the picture each way.
// Works on atlas frames, turned ones included.
class NineSliceSprite : public Node {
 public:
  // Null (logged) for a missing frame or picture.
  static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame);
  static NineSliceSprite* createWithSpriteFrameName(const std::string& name);
  static NineSliceSprite* create(const std::string& picture);

  ~NineSliceSprite() override;
  virtual bool initWithSpriteFrame(SpriteFrame* frame);

  void setContentSize(const Size& size) override;
  // Left, right, top, bottom; each is clamped to the picture.
  void setCapInsets(float left, float right, float top, float bottom);
  // Cap insets as the centre rectangle of the picture (x, y from its upper-left corner); the
  // zero rectangle keeps a third of the picture each way.
  void setCapInsets(const Rect& centre);
  const Rect& getCapInsets() const { return m_capInsets; }
  // The size the picture is stretched to (its content size).
  void setPreferredSize(const Size& size) { setContentSize(size); }
  const Size& getPreferredSize() const { return getContentSize(); }
  // The picture's own size.
  const Size& getOriginalSize() const { return m_original; }

  void draw() override;

 protected:
  void updateColor() override;

 private:
  void layout();

  SpriteFrame* m_frame = nullptr;
  Sprite* m_pieces[9] = {};
  Size m_original;
  float m_insets[4] = {0, 0, 0, 0};  // left, right, top, bottom
  Rect m_capInsets;
};

}  // namespace engine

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
};

}  // namespace engine

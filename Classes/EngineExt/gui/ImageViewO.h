#pragma once

#include <string>

#include "Classes/EngineExt/gui/Widget.h"
#include "engine/base/Rect.h"

namespace gui {

// The plain image view: a sprite, or in scale-9 mode the engine's nine-slice sprite with cap
// insets, stretched to the widget's size.
class ImageViewO : public Widget {
 public:
  static ImageViewO* create();

  void loadTexture(const char* name, TextureResType type = UI_TEX_TYPE_LOCAL);
  void setTextureRect(const engine::Rect& rect);
  void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9; }
  void setCapInsets(const engine::Rect& insets);
  const engine::Rect& getCapInsets() const { return m_capInsets; }

  void ignoreContentAdaptWithSize(bool ignore) override;
  void setFlipX(bool flip) override;
  void setFlipY(bool flip) override;
  bool isFlipX() const override;
  bool isFlipY() const override;
  void setAnchorPoint(const engine::Point& anchor) override;
  const engine::Size& getContentSize() const { return m_textureSize; }
  engine::Node* getVirtualRenderer() override { return m_renderer; }
  std::string getDescription() const override { return "ImageViewO"; }

 protected:
  void initRenderer() override;
  void onSizeChanged() override { scaleUpdate(); }
  Widget* createCloneInstance() override { return ImageViewO::create(); }
  void copySpecialProperties(Widget* model) override;

 private:
  void scaleUpdate();

  bool m_scale9 = false;
  bool m_prevIgnoreSize = true;
  engine::Rect m_capInsets;
  engine::Node* m_renderer = nullptr;  // a child
  std::string m_name;
  TextureResType m_type = UI_TEX_TYPE_LOCAL;
  engine::Size m_textureSize;
};

}  // namespace gui

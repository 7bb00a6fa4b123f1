#pragma once

#include <string>

#include "Classes/EngineExt/gui/Widget.h"
#include "engine/base/Rect.h"

namespace gui {

// The GUI image view: a plain sprite, or in scale-9 mode a tiled sprite built at the widget's
// size (frame name = the picture name less its last 5 characters).
class ImageView : public Widget {
 public:
  static ImageView* create(bool scale9 = false);

  void loadTexture(const char* name, TextureResType type = UI_TEX_TYPE_LOCAL);
  virtual void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9; }
  // Scale-9 mode: builds the tiled picture at that size; otherwise nothing.
  void setPrefferedSize(const engine::Size& size);
  void setCapInsets(const engine::Rect& insets) { m_capInsets = insets; }  // stored only

  void ignoreContentAdaptWithSize(bool ignore) override;
  engine::Node* getVirtualRenderer() override { return m_renderer; }
  std::string getDescription() const override { return "ImageView"; }
  const std::string& getTextureFile() const { return m_name; }

 protected:
  void initRenderer() override;
  void onSizeChanged() override { imageTextureScaleChangedWithSize(); }
  void imageTextureScaleChangedWithSize();
  Widget* createCloneInstance() override { return ImageView::create(false); }
  void copySpecialProperties(Widget* model) override;

 private:
  bool m_scale9 = false;
  bool m_prevIgnoreSize = true;
  engine::Node* m_renderer = nullptr;  // a child
  std::string m_name;
  TextureResType m_type = UI_TEX_TYPE_LOCAL;
  engine::Size m_textureSize;
  engine::Rect m_capInsets;
};

}  // namespace gui

#pragma once

#include <string>

#include "Classes/EngineExt/gui/Widget.h"
#include "engine/base/Color.h"

namespace Kestro {
namespace Ext {
class LabelTTFExt;
struct FontDefinition;
}  // namespace Ext
}  // namespace Kestro

namespace engine {
class Sprite;
}

namespace gui {

// The GUI button with the system's changes: its title is drawn by LabelTTFExt (setters store
// without re-rendering unless they say otherwise; a text re-renders only when it changed), its
// stretched pictures are tiled sprites (frame name = the picture name less its last 5
// characters), the disabled picture is made only when needed (a grey copy of the normal
// picture when none is loaded), the title has its own position per press state, and the pressed
// picture can be offset, enlarged, framed (enableHighlight) or lit (enableLight).
class Button : public Widget {
 public:
  static Button* create(bool scale9 = false);

  void loadTextures(const char* normal, const char* pressed, const char* disabled,
                    TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadTextureNormal(const char* name, TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadTexturePressed(const char* name, TextureResType type = UI_TEX_TYPE_LOCAL);
  void loadTextureDisabled(const char* name, TextureResType type = UI_TEX_TYPE_LOCAL);
  // Store a picture name and type without loading; a null name is ignored.
  void setNormalFile(const char* name, TextureResType type);
  void setPressedFile(const char* name, TextureResType type);
  void setDisabledFile(const char* name, TextureResType type);

  virtual void setScale9Enabled(bool enabled);
  bool isScale9Enabled() const { return m_scale9; }
  void setPressedActionEnabled(bool enabled) { m_pressedActionEnabled = enabled; }

  void setTitleText(const std::string& text);
  std::string getTitleText() const;
  void setTitleColor(const engine::Color3B& color);
  engine::Color3B getTitleColor() const;
  void setTitleFontSize(float size);
  float getTitleFontSize() const;
  void setTitleFontName(const char* name);
  const char* getTitleFontName() const;
  void setBold(bool bold);
  void setTextDefinition(Kestro::Ext::FontDefinition* definition);
  engine::Size getTitleDimensions() const;
  Kestro::Ext::LabelTTFExt* getTitleRenderer() const { return m_title; }
  void setColor(const engine::Color3B& color) override;

  void setTitlePosition(const engine::Point& point);
  const engine::Point& getTitlePosition() const { return m_titlePosition; }
  const engine::Point& getPressedTitlePosition() const { return m_pressedTitlePosition; }
  void setPressedTextureOffset(const engine::Point& offset);
  const engine::Point& getPressedTextureOffset() const { return m_pressedOffset; }
  void setPressedTextureSize(const engine::Size& size) { m_pressedTextureSize = size; }
  const engine::Size& getPressedTextureSize() const { return m_pressedTextureSize; }

  // A frame of "public/light.png" around the pressed picture.
  void enableHighlight();
  // The pressed picture becomes a lit copy of itself drawn into a render texture.
  void enableLight(float opacity);
  // The pressed picture again from its stored name and type.
  void cancelLight();

  void setSize(const engine::Size& size) override;
  void ignoreContentAdaptWithSize(bool ignore) override;
  std::string getDescription() const override { return "Button"; }
  engine::Node* getVirtualRenderer() override;

  engine::Node* getNormalRenderer() const { return m_normal; }
  engine::Node* getPressedRenderer() const { return m_pressed; }
  engine::Node* getDisabledRenderer() const { return m_disabled; }
  const std::string& getNormalFileName() const { return m_normalName; }
  const std::string& getPressedFileName() const { return m_pressedName; }

  // The process-wide antialiasing flags: the first integer of "antialiasing.conf" in the
  // engine's writable folder, read on the first call and kept (0 when the file is missing or
  // does not start with an integer). Bit 0 steers the button's lit picture, bit 1 the battle
  // terrain's filtering.
  static int sharedAntialiasingSetting();
  // Forgets the kept value, so that the next call reads the file again (tests).
  static void purgeAntialiasingSetting();

 protected:
  void initRenderer() override;
  void onSizeChanged() override;
  void onPressStateChangedToNormal() override;
  void onPressStateChangedToPressed() override;
  void onPressStateChangedToDisabled() override;
  Widget* createCloneInstance() override { return Button::create(false); }
  void copySpecialProperties(Widget* model) override;

 private:
  enum class Slot { Normal, Pressed, Disabled };
  engine::Node* makeRenderer() const;
  void loadInto(Slot slot, const char* name, TextureResType type);
  void updateScales();
  void applyRendererState(engine::Node* renderer);

  bool m_scale9 = false;
  bool m_pressedActionEnabled = false;
  engine::Node* m_normal = nullptr;    // children
  engine::Node* m_pressed = nullptr;
  engine::Node* m_disabled = nullptr;  // made when needed
  Kestro::Ext::LabelTTFExt* m_title = nullptr;
  engine::Color3B m_titleColor{255, 255, 255};
  std::string m_normalName, m_pressedName, m_disabledName;
  TextureResType m_normalType = UI_TEX_TYPE_LOCAL;
  TextureResType m_pressedType = UI_TEX_TYPE_LOCAL;
  TextureResType m_disabledType = UI_TEX_TYPE_LOCAL;
  bool m_pressedLoaded = false;
  bool m_normalLoaded = false;
  engine::Size m_normalTextureSize, m_pressedTextureSize, m_disabledTextureSize;
  float m_normalScale = 1.0f;
  float m_pressedScale = 1.0f;
  engine::Point m_pressedOffset;
  engine::Point m_titlePosition;
  engine::Point m_pressedTitlePosition;
  bool m_ignoreSizeBeforeScale9 = false;

  static int s_antialiasingSetting;  // -1 until read
  static bool s_antialiasingSettingRead;
};

// The tiled frame name of a picture name: a name with "." loses its last `cut` characters (the
// first piece's digit and ".png"); a name without ".", or one no longer than the cut, is used
// whole.
std::string tiledFrameName(const std::string& name, size_t cut = 5);

}  // namespace gui

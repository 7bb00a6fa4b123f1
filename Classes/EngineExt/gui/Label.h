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

namespace gui {

// The GUI label drawn by LabelTTFExt. The update flags say whether the text is drawn again now;
// the size, font, box, alignment and text setters follow with the widget's scale update, so
// that an ignoring-size label takes the size of its rendered text.
class Label : public Widget {
 public:
  static Label* create();

  void setText(const std::string& text);
  std::string getStringValue() const;
  void setTextColor(const engine::Color3B& color, bool update = true);
  void setColor(const engine::Color3B& color, bool update);
  void setFontSize(float size, bool update = true);
  float getFontSize() const { return m_fontSize; }
  void setFontName(const std::string& name);
  const std::string& getFontName() const { return m_fontName; }
  void setTextAreaSize(const engine::Size& size, bool update = true);
  void setTextHorizontalAlignment(int alignment, bool update = true);
  void setTextVerticalAlignment(int alignment, bool update = true);
  void setBold(bool bold, bool update = true);
  void setTextDefinition(Kestro::Ext::FontDefinition* definition);
  void setTouchScaleChangeEnabled(bool enabled) { m_touchScale = enabled; }
  bool isTouchScaleChangeEnabled() const { return m_touchScale; }

  Kestro::Ext::LabelTTFExt* getTextRenderer() const { return m_text; }
  engine::Node* getVirtualRenderer() override;
  std::string getDescription() const override { return "Label"; }

 protected:
  void initRenderer() override;
  void onSizeChanged() override { scaleUpdate(); }
  Widget* createCloneInstance() override { return Label::create(); }
  void copySpecialProperties(Widget* model) override;

 private:
  void scaleUpdate();

  Kestro::Ext::LabelTTFExt* m_text = nullptr;
  std::string m_fontName = "微软雅黑";
  float m_fontSize = 10;
  bool m_touchScale = false;
};

}  // namespace gui

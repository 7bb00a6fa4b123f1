#include "Classes/EngineExt/gui/Label.h"

#include <cmath>

#include "Classes/Ext/LabelTTFExt.h"

namespace gui {

Label* Label::create() {
  auto* label = new Label();
  if (!label->init()) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

void Label::initRenderer() {
  m_ignoreSize = true;
  m_text = Kestro::Ext::LabelTTFExt::create("", m_fontName.c_str(), m_fontSize);
  addChild(m_text);
}

engine::Node* Label::getVirtualRenderer() { return m_text; }

void Label::scaleUpdate() {
  if (!m_text) return;
  if (m_ignoreSize) {
    m_text->setScale(1.0f);
    m_size = m_text->getContentSize();
    return;
  }
  const engine::Size text = m_text->getContentSize();
  if (text.width <= 0 || text.height <= 0) {
    m_text->setScale(1.0f);
    return;
  }
  m_text->setScaleX(m_size.width / text.width);
  m_text->setScaleY(m_size.height / text.height);
}

void Label::setText(const std::string& text) {
  if (text.empty()) return;
  m_text->setString(text.c_str());
  scaleUpdate();
}

std::string Label::getStringValue() const { return m_text->getString(); }

void Label::setTextColor(const engine::Color3B& color, bool update) {
  m_text->setFontFillColor(color, update);
}

void Label::setColor(const engine::Color3B& color, bool update) {
  Widget::setColor(color);
  m_text->setColor(color);
  m_text->setFontFillColor(color, update);
}

void Label::setFontSize(float size, bool update) {
  m_fontSize = size;
  m_text->setFontSize(size, update);
  scaleUpdate();
}

void Label::setFontName(const std::string& name) {
  m_fontName = name;
  m_text->setFontName(name.c_str());
  scaleUpdate();
}

void Label::setTextAreaSize(const engine::Size& size, bool update) {
  m_text->setDimensions(size, update);
  scaleUpdate();
}

void Label::setTextHorizontalAlignment(int alignment, bool update) {
  m_text->setHorizontalAlignment(alignment, update);
  scaleUpdate();
}

void Label::setTextVerticalAlignment(int alignment, bool update) {
  m_text->setVerticalAlignment(alignment, update);
  scaleUpdate();
}

void Label::setBold(bool bold, bool update) { m_text->setBold(bold, update); }

void Label::setTextDefinition(Kestro::Ext::FontDefinition* definition) {
  m_text->setTextDefinition(definition);
}

void Label::copySpecialProperties(Widget* model) {
  auto* label = dynamic_cast<Label*>(model);
  if (!label) return;
  setFontName(label->m_fontName);
  setFontSize(std::isfinite(label->m_fontSize) ? std::trunc(label->m_fontSize) : 0.0f, false);
  setText(label->getStringValue());
  setTouchScaleChangeEnabled(label->m_touchScale);
  m_text->setHorizontalAlignment(label->m_text->getHorizontalAlignment(), false);
  m_text->setVerticalAlignment(label->m_text->getVerticalAlignment(), false);
  m_text->setDimensions(label->m_text->getDimensions(), false);
}

}  // namespace gui

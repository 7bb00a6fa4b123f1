#include "engine/editbox/EditBox.h"

#include <algorithm>

#include "engine/editbox/EditBoxDelegate.h"
#include "engine/editbox/Keyboard.h"
#include "engine/input/Touch.h"
#include "engine/log/Log.h"
#include "engine/text/TextLabel.h"

namespace engine {

namespace {
// The text cut to at most max characters (UTF-8 sequences kept whole); max 0: all of it.
std::string cutToCharacters(const std::string& text, int max) {
  if (max <= 0) return text;
  int characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) {
      if (characters == max) return text.substr(0, i);
      ++characters;
    }
  }
  return text;
}
}  // namespace

EditBoxDelegate::~EditBoxDelegate() {
  for (EditBox* box : m_boxes) box->m_delegate = nullptr;
}

EditBox* EditBox::create(const Size& size) {
  auto* box = new EditBox();
  if (!box->initWithSize(size)) {
    delete box;
    return nullptr;
  }
  box->autorelease();
  return box;
}

EditBox::~EditBox() {
  if (Keyboard::get()) Keyboard::get()->close(this);
  setDelegate(nullptr);
}

bool EditBox::initWithSize(const Size& size) {
  if (!Layer::init()) return false;
  setContentSize(size);
  setAnchorPoint(Point(0.5f, 0.5f));
  m_label = TextLabel::create("", m_font, m_fontSize);
  if (m_label) {
    m_label->setAnchorPoint(Point(0, 0.5f));
    m_label->setPosition(0, size.height / 2);
    addChild(m_label);
  }
  setTouchEnabled(true);
  return true;
}

void EditBox::refreshLabel() {
  if (!m_label) return;
  m_label->setString(m_text.empty() ? m_placeHolder.c_str() : m_text.c_str());
  m_label->setColor(m_fontColor);
}

void EditBox::setText(const std::string& text) {
  m_text = text;
  refreshLabel();
}

void EditBox::setPlaceHolder(const std::string& text) {
  m_placeHolder = text;
  refreshLabel();
}

void EditBox::setFont(const std::string& font, float size) {
  m_font = font;
  m_fontSize = size;
  if (m_label) {
    m_label->setFontName(font);
    m_label->setFontSize(size);
  }
}

void EditBox::setFontColor(const Color3B& color) {
  m_fontColor = color;
  refreshLabel();
}

void EditBox::setDelegate(EditBoxDelegate* delegate) {
  if (delegate == m_delegate) return;
  if (m_delegate) {
    auto& boxes = m_delegate->m_boxes;
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
  }
  m_delegate = delegate;
  if (m_delegate) m_delegate->m_boxes.push_back(this);
}

bool EditBox::isEditing() const { return Keyboard::get() && Keyboard::get()->openBox() == this; }

bool EditBox::openKeyboard() {
  if (!Keyboard::get()) {
    log("EditBox: no keyboard installed");
    return false;
  }
  retain();
  if (m_delegate) m_delegate->editBoxEditingDidBegin(this);
  Keyboard::get()->open(this, m_text, m_maxLength);
  release();
  return true;
}

void EditBox::closeKeyboard() {
  if (Keyboard::get()) Keyboard::get()->close(this);
}

void EditBox::keyboardTextChanged(const std::string& text) {
  setText(cutToCharacters(text, m_maxLength));
  retain();
  if (m_delegate) m_delegate->editBoxTextChanged(this, m_text);
  release();
}

void EditBox::keyboardReturn() {
  retain();
  closeKeyboard();
  if (m_delegate) m_delegate->editBoxEditingDidEnd(this);
  if (m_delegate) m_delegate->editBoxReturn(this);
  release();
}

void EditBox::onExit() {
  closeKeyboard();
  Layer::onExit();
}

bool EditBox::containsTouch(Touch* touch) const {
  const Point local = convertToNodeSpace(touch->getLocation());
  return Rect(0, 0, m_contentSize.width, m_contentSize.height).containsPoint(local);
}

bool EditBox::touchBegan(Touch* touch, Event*) {
  for (const Node* node = this; node; node = node->getParent()) {
    if (!node->isVisible()) return false;
  }
  return containsTouch(touch);
}

void EditBox::touchEnded(Touch* touch, Event*) {
  if (containsTouch(touch)) openKeyboard();
}

}  // namespace engine

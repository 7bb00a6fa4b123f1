/*
 * Shows text in a box of fixed size by placing a label inside a vertical scroll view. create
 * builds both through initWithText, and fitContent then matches the scrolled area to the label and
 * shows the top. setString repeats that fitting, while the other setters pass their value straight
 * to the label or the scroll view.
 */
#include "Classes/Control/MultiLabelTTF.h"

#include "Classes/Control/ZEFScrollView.h"
#include "engine/text/TextLabel.h"

using engine::Point;
using engine::Size;

namespace {
// The engine label's alignment for a horizontal one (0 left, 1 centre, 2 right), top line first.
int labelAlignment(int horizontal) {
  // Values other than 1 and 2 stay at left, without a message.
  int h = engine::kTextAlignLeft;
  if (horizontal == 1) h = engine::kTextAlignCenter;
  if (horizontal == 2) h = engine::kTextAlignRight;
  return h | engine::kTextAlignTop;
}
}  // namespace

MultiLabelTTF* MultiLabelTTF::create(const std::string& text, const Size& size, int alignment,
                                     const std::string& fontName, float fontSize) {
  auto* node = new MultiLabelTTF();
  if (!node->initWithText(text, size, alignment, fontName, fontSize)) {
    // The node has not been given to the autorelease pool yet, so a failed one is deleted
    // directly.
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool MultiLabelTTF::initWithText(const std::string& text, const Size& size, int alignment,
                                 const std::string& fontName, float fontSize) {
  if (!Node::init()) return false;
  m_scrollView = ZEFScrollView::create(size, nullptr);
  if (!m_scrollView) return false;
  m_scrollView->setDirection(engine::ScrollView::Direction::Vertical);
  addChild(m_scrollView);
  // The width is fixed to the box so that lines wrap there, and the height of 0 leaves the label
  // free to grow with its text.
  m_label = engine::TextLabel::create(text, fontName, fontSize, Size(size.width, 0),
                                      labelAlignment(alignment));
  if (!m_label) return false;
  m_scrollView->addChild(m_label);
  fitContent();
  return true;
}

void MultiLabelTTF::fitContent() {
  if (!m_scrollView || !m_label) return;
  // The content size must be set first, because the minimum offset asked for next depends on how
  // large the content is.
  m_scrollView->setContentSize(m_label->getContentSize());
  m_scrollView->setContentOffset(m_scrollView->minContainerOffset(), false);
}

void MultiLabelTTF::setString(const std::string& text) {
  if (!m_label) return;
  m_label->setString(text.c_str());
  fitContent();
}

// Without a label the text is empty.
std::string MultiLabelTTF::getString() const { return m_label ? m_label->getString() : ""; }

void MultiLabelTTF::setFontName(const std::string& name) {
  if (m_label) m_label->setFontName(name);
}

void MultiLabelTTF::setFontSize(float size) {
  if (m_label) m_label->setFontSize(size);
}

void MultiLabelTTF::setColor(const engine::Color3B& color) {
  if (m_label) m_label->setColor(color);
}

void MultiLabelTTF::setTouchPriority(int priority) {
  if (m_scrollView) m_scrollView->setTouchPriority(priority);
}

void MultiLabelTTF::forbidMove(bool moved) {
  if (m_scrollView) m_scrollView->forbidMove(moved);
}

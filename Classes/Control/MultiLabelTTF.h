#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Size.h"
#include "engine/scene/Node.h"

class ZEFScrollView;
namespace engine {
class TextLabel;
}

// A text in a box of fixed size that scrolls vertically when it is longer than the box: a
// scroll view of the box size (priority -128) holding a label of the box width that grows with
// the text. The text starts at the top of the box; the node's position is the box's lower-left
// corner.
class MultiLabelTTF : public engine::Node {
 public:
  // alignment: 0 left, 1 centre, 2 right.
  static MultiLabelTTF* create(const std::string& text, const engine::Size& size, int alignment,
                               const std::string& fontName, float fontSize);

  // New text, content resized, back to the top.
  void setString(const std::string& text);
  std::string getString() const;
  // The content keeps its size until the next setString.
  void setFontName(const std::string& name);
  void setFontSize(float size);
  void setColor(const engine::Color3B& color) override;
  void setTouchPriority(int priority);
  void forbidMove(bool moved);

  ZEFScrollView* getScrollView() const { return m_scrollView; }
  // Replaces the pointer only (no reference, no re-parenting).
  void setScrollView(ZEFScrollView* view) { m_scrollView = view; }
  engine::TextLabel* getLabel() const { return m_label; }

 private:
  bool initWithText(const std::string& text, const engine::Size& size, int alignment,
                    const std::string& fontName, float fontSize);
  void fitContent();

  ZEFScrollView* m_scrollView = nullptr;  // a child
  engine::TextLabel* m_label = nullptr;   // a child of the scroll view's container
};

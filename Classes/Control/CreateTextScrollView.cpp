/*
 * Puts a left- and top-aligned text label into a plain layer and makes that layer the container of
 * a vertical scroll view.
 */
#include "Classes/Control/CreateTextScrollView.h"

#include "engine/log/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scroll/ScrollView.h"
#include "engine/text/TextLabel.h"

engine::ScrollView* CreateTextScrollView(const engine::Size& viewSize, const engine::Size& textSize,
                                         const char* text, const char* fontName, int fontSize) {
  if (!text || !fontName) {
    engine::assertFailed(__func__, "a text and a font name are required");
    return nullptr;
  }
  engine::ScrollView* view = engine::ScrollView::create(viewSize, nullptr);
  if (!view) return nullptr;
  view->setDirection(engine::ScrollView::Direction::Vertical);
  engine::Layer* container = engine::Layer::create();
  engine::TextLabel* label = engine::TextLabel::create(
      text, fontName, static_cast<float>(fontSize), textSize,
      engine::kTextAlignLeft | engine::kTextAlignTop);
  if (!container || !label) return nullptr;
  const engine::Size size = label->getContentSize();
  label->setAnchorPoint(engine::Point(0.5f, 0.5f));
  // With its anchor in the middle, a label of 300 by 400 placed at (150, 200) covers the container
  // exactly.
  label->setPosition(size.width / 2, size.height / 2);
  container->setContentSize(size);
  container->addChild(label);
  view->setContainer(container);
  // Keeps the horizontal offset and sets the vertical one without animation: a label 400 high
  // gives y = -200, whatever the view's height.
  view->setContentOffset(engine::Point(view->getContentOffset().x, -(size.height / 2)), false);
  return view;
}

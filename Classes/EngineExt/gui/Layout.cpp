#include "Classes/EngineExt/gui/Layout.h"

namespace gui {

Layout* Layout::create() {
  auto* layout = new Layout();
  if (!layout->init()) {
    delete layout;
    return nullptr;
  }
  layout->setAnchorPoint(engine::Point(0, 0));
  layout->autorelease();
  return layout;
}

void Layout::setSize(const engine::Size& size) {
  Widget::setSize(size);
  setContentSize(size);
}

}  // namespace gui

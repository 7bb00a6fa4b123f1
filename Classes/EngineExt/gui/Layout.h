#pragma once

#include "Classes/EngineExt/gui/Widget.h"

namespace gui {

// A widget that holds other widgets; its content size is its size (children are placed from
// its lower-left corner).
class Layout : public Widget {
 public:
  static Layout* create();
  void setSize(const engine::Size& size) override;
  std::string getDescription() const override { return "Layout"; }

 protected:
  Widget* createCloneInstance() override { return Layout::create(); }
};

}  // namespace gui

#pragma once

#include "engine/scroll/ScrollView.h"

// A scroll view registered for touches at its own priority (-128 after create), never
// swallowing, so that what lies behind it gets the touch too.
class ZEFScrollView : public engine::ScrollView {
 public:
  // Null when the view cannot be initialised with that size and container.
  static ZEFScrollView* create(const engine::Size& viewSize, engine::Node* container = nullptr);

  // Registers again at once (touch on, in the scene) when the priority changes.
  void setTouchPriority(int priority) override;
  int getZefTouchPriority() const { return m_zefTouchPriority; }
  // Sets the mark that the current touch has moved.
  void forbidMove(bool moved) { setTouchMoved(moved); }

  void registerWithTouchDispatcher() override;

 private:
  int m_zefTouchPriority = 0;
};

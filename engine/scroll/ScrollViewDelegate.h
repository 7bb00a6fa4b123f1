#pragma once

#include <vector>

namespace engine {

class ScrollView;

// Told when a scroll view's content moves (and zooms). Not an engine object: its owner keeps
// it alive while a view uses it. When it is destroyed first, every view that still refers to it
// forgets it (and calls it no more).
class ScrollViewDelegate {
 public:
  virtual ~ScrollViewDelegate();
  virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
  virtual void scrollViewDidZoom(ScrollView* view) { (void)view; }

 private:
  friend class ScrollView;
  std::vector<ScrollView*> m_views;  // the views that refer to this delegate
};

}  // namespace engine

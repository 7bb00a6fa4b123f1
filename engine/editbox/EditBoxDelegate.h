#pragma once

#include <string>
#include <vector>

namespace engine {

class EditBox;

// Told of an edit box's editing. Not an engine object: its owner keeps it alive while a box
// uses it; when it is destroyed first, the boxes that refer to it forget it.
class EditBoxDelegate {
 public:
  virtual ~EditBoxDelegate();
  virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
  virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
  virtual void editBoxTextChanged(EditBox* box, const std::string& text) { (void)box; (void)text; }
  virtual void editBoxReturn(EditBox* box) = 0;

 private:
  friend class EditBox;
  std::vector<EditBox*> m_boxes;
};

}  // namespace engine

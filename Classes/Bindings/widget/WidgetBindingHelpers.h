#pragma once

// What the widget bindings do beside the widgets' own operations: the point table of
// drawPolygon, the edit-box text handed back, and the alignment of the scrollable label.

#include <string>

#include "Classes/Control/MultiLabelTTF.h"
#include "Classes/UE/Widget/DrawNode.h"
#include "Classes/UE/Widget/EditBoxDelegate.h"
#include "engine/base/Color.h"
#include "engine/base/TextAlignment.h"

struct lua_State;

namespace bindings {

// Reads the first count points of the Lua table at index points (without metamethods) and draws
// them. A count above the table's length, or an element that is not a point, raises the
// function's error naming the index; nothing is drawn then.
void drawPolygonFromTable(::DrawNode* self, lua_State* L, int points, unsigned int count,
                          const engine::Color4F& fill, float borderWidth,
                          const engine::Color4F& border);

// The text after the delegate's handler has seen it.
inline std::string editBoxTextChanged(::EditBoxDelegate* self, engine::EditBox* box,
                                      const std::string& text) {
  std::string copy = text;
  self->editBoxTextChanged(box, copy);
  return copy;
}

inline MultiLabelTTF* multiLabelCreate(const std::string& text, const engine::Size& size,
                                       engine::TextHAlignment alignment,
                                       const std::string& fontName, float fontSize) {
  return MultiLabelTTF::create(text, size, alignment.code, fontName, fontSize);
}

}  // namespace bindings

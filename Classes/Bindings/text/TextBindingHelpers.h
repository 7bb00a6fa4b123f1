#pragma once

// What the label bindings do beside the labels' own operations: the alignment values the
// scripts hand over and get back (typed values, not numbers), the setters that store without
// rendering, and the style record of a label handed to Lua as a value Lua collects.

#include "Classes/Ext/FontDefinition.h"
#include "Classes/Ext/LabelTTFExt.h"
#include "engine/base/Size.h"
#include "engine/base/TextAlignment.h"

namespace bindings {

using Kestro::Ext::FontDefinition;
using Kestro::Ext::LabelTTFExt;

inline LabelTTFExt* labelCreate(const char* text, const char* font, float size,
                                const engine::Size& dimensions, engine::TextHAlignment h) {
  return LabelTTFExt::create(text, font, size, dimensions, h.code);
}
inline LabelTTFExt* labelCreate(const char* text, const char* font, float size,
                                const engine::Size& dimensions, engine::TextHAlignment h,
                                engine::TextVAlignment v) {
  return LabelTTFExt::create(text, font, size, dimensions, h.code, v.code);
}
inline bool labelInit(LabelTTFExt* self, const char* text, const char* font, float size,
                      const engine::Size& dimensions, engine::TextHAlignment h) {
  return self->initWithString(text, font, size, dimensions, h.code);
}
inline bool labelInit(LabelTTFExt* self, const char* text, const char* font, float size,
                      const engine::Size& dimensions, engine::TextHAlignment h,
                      engine::TextVAlignment v) {
  return self->initWithString(text, font, size, dimensions, h.code, v.code);
}

// A copy of the label's style; the record the label makes is freed here, not left behind.
FontDefinition labelTextDefinition(LabelTTFExt* self);

inline engine::TextHAlignment labelHorizontalAlignment(LabelTTFExt* self) {
  return engine::TextHAlignment(self->getHorizontalAlignment());
}
inline engine::TextVAlignment labelVerticalAlignment(LabelTTFExt* self) {
  return engine::TextVAlignment(self->getVerticalAlignment());
}
inline engine::Size labelDimensions(LabelTTFExt* self) { return self->getDimensions(); }

// From the scripts these four store the value; the texture changes at the next rendering.
inline void labelSetHorizontalAlignment(LabelTTFExt* self, engine::TextHAlignment h) {
  self->setHorizontalAlignment(h.code, false);
}
inline void labelSetVerticalAlignment(LabelTTFExt* self, engine::TextVAlignment v) {
  self->setVerticalAlignment(v.code, false);
}
inline void labelSetDimensions(LabelTTFExt* self, const engine::Size& dimensions) {
  self->setDimensions(dimensions, false);
}
inline void labelSetFontSize(LabelTTFExt* self, float size) { self->setFontSize(size, false); }

// The parse-text handler is not used by the label: the function is checked and not kept.
inline void labelIgnoreParseTextHandler(int) {}

}  // namespace bindings

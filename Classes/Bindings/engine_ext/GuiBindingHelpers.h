#pragma once

// What the second widget set's bindings do beside the widgets' own operations: the label's
// renderer settings, the page view's scroll switch and the image's content size read in place.

#include "Classes/EngineExt/gui/Button.h"
#include "Classes/EngineExt/gui/ImageView.h"
#include "Classes/EngineExt/gui/ImageViewO.h"
#include "Classes/EngineExt/gui/Label.h"
#include "Classes/EngineExt/gui/Layout.h"
#include "Classes/EngineExt/gui/ScrollView.h"
#include "Classes/EngineExt/gui/Widget.h"
#include "Classes/Ext/LabelTTFExt.h"
#include "engine/base/TextAlignment.h"

struct lua_State;

// The second widget set's classes under the names of their script types.
using GuiWidget = gui::Widget;
using GuiLayout = gui::Layout;
using GuiImageViewO = gui::ImageViewO;
using GuiButton = gui::Button;
using GuiLabel = gui::Label;
using GuiImageView = gui::ImageView;
using GuiScrollView = gui::ScrollView;
using GuiPageView = gui::PageView;

namespace bindings {

inline void guiLabelSetTextVerticalAlignment(gui::Label* self, engine::TextVAlignment alignment,
                                             bool update) {
  self->setTextVerticalAlignment(alignment.code, update);
}
inline int guiLabelHorizontalAlignment(gui::Label* self) {
  return self->getTextRenderer() ? self->getTextRenderer()->getHorizontalAlignment() : 0;
}
inline int guiLabelVerticalAlignment(gui::Label* self) {
  return self->getTextRenderer() ? self->getTextRenderer()->getVerticalAlignment() : 0;
}
inline engine::Size guiLabelDimensions(gui::Label* self) {
  return self->getTextRenderer() ? self->getTextRenderer()->getDimensions() : engine::Size();
}
inline void guiPageViewSetScrollEnable(gui::PageView* self, bool enable) {
  self->m_scrollEnable = enable;
}
// 0 a picture file, 1 a frame of the frame cache.
inline void guiImageViewOLoadTexture(gui::ImageViewO* self, const char* name, int type) {
  self->loadTexture(name, type == 1 ? gui::UI_TEX_TYPE_PLIST : gui::UI_TEX_TYPE_LOCAL);
}
// Pushes the image's content size in place, emptied when the image goes; the stack index of
// the pushed value.
int guiImageViewOContentSize(gui::ImageViewO* self, lua_State* L);

}  // namespace bindings

#pragma once

#include "engine/base/Size.h"

namespace engine {
class ScrollView;
}

// A vertical scroll view of the view size around a label of the text size (text at its top
// left); the view starts showing the label's upper half. Null (logged) for a null text or font.
engine::ScrollView* CreateTextScrollView(const engine::Size& viewSize, const engine::Size& textSize,
                                         const char* text, const char* fontName, int fontSize);

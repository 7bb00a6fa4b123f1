#pragma once

#include <string>

#include "Classes/Ext/FontGlow.h"
#include "Classes/Ext/FontShadow.h"
#include "Classes/Ext/FontStroke.h"
#include "engine/base/Color.h"
#include "engine/base/Size.h"

namespace Kestro {
namespace Ext {

// One complete text style: what a label hands to the text texture, which turns it into the
// argument list of the Android side's text-bitmap request. A plain value; the field names are
// also the scripts' names.
//
// The gradient colour list (m_gradientColors) holds the gradient's colours from the top of the
// text to its bottom, evenly spaced. Each item is a colour of six hexadecimal digits RRGGBB,
// optionally after a "#", and every item, the last included, ends with ",": "FF0000,#FFFF00,".
// Items that are not such a colour are skipped; a list with a single colour fills the text with
// it. The text texture appends the final "," when it is missing.
struct FontDefinition {
  std::string m_fontName;  // font family name or font file path
  int m_fontSize = 0;      // pixels; every producer sets it
  int m_alignment = 1;     // horizontal: 0 left, 1 centre, 2 right
  int m_vertAlignment = 0;  // vertical: 0 top, 1 centre, 2 bottom
  engine::Size m_dimensions;  // the text's box; 0 fits the box to the text
  engine::Color3B m_fontFillColor{255, 255, 255};
  FontShadow m_shadow;
  FontStroke m_stroke;
  FontGlow m_glow;
  float m_lineSpacing = 1.0f;
  bool m_hasBold = false;
  bool m_hasGradient = false;  // the gradient list fills the glyphs instead of the fill colour
  std::string m_gradientColors;
  // The text needs the Android side's rich renderer; set by the text texture, not seen by the
  // scripts.
  bool m_hasRichText = false;
};

}  // namespace Ext
}  // namespace Kestro

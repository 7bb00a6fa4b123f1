#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Size.h"

// The style a rich-text label prepares for each rendering. A plain value.
struct RichFontDefinition {
  std::string m_fontName;
  int m_fontSize = 0;
  int m_alignment = 1;      // horizontal: 0 left, 1 centre, 2 right
  int m_vertAlignment = 0;  // vertical: 0 top, 1 centre, 2 bottom
  engine::Size m_dimensions;
  engine::Color3B m_fontFillColor{255, 255, 255};
  bool m_shadowEnabled = false;
  engine::Size m_shadowOffset;
  float m_shadowBlur = 0;
  float m_shadowOpacity = 0;  // carried; the rendering does not read it
  bool m_strokeEnabled = false;
  engine::Color3B m_strokeColor;
  float m_strokeSize = 0;
  int m_shadowColor = 0;  // ARGB, alpha in the top byte
};

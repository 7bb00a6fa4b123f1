#pragma once

#include "engine/base/Color.h"

namespace Kestro {
namespace Ext {

// The glow around the glyphs of a text style; colour and size are read only while it is
// enabled.
struct FontGlow {
  bool m_glowEnabled = false;
  engine::Color3B m_glowColor;
  float m_glowSize = 0.0f;
};

}  // namespace Ext
}  // namespace Kestro

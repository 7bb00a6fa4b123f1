#pragma once

#include "engine/base/Color.h"

namespace Kestro {
namespace Ext {

// The outline stroke of a text style; colour and size are read only while it is enabled.
struct FontStroke {
  bool m_strokeEnabled = false;
  engine::Color3B m_strokeColor;
  float m_strokeSize = 0.0f;  // outline width in pixels
};

}  // namespace Ext
}  // namespace Kestro

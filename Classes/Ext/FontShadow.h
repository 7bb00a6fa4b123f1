#pragma once

#include "engine/base/Size.h"

namespace Kestro {
namespace Ext {

// The drop shadow of a text style. The values are read only while the shadow is enabled; who
// enables it sets them at the same time.
struct FontShadow {
  bool m_shadowEnabled = false;
  engine::Size m_shadowOffset;  // points, y up
  float m_shadowBlur = 0.0f;
  float m_shadowOpacity = 0.0f;
};

}  // namespace Ext
}  // namespace Kestro

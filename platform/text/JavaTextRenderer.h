#pragma once

#include "engine/text/TextRenderer.h"

namespace platform {

// Texts drawn by the Java side: one synchronous call of the static method "createTextBitmap" of
// com.kestro.velmor.engine.TextBitmapHelper per text, which hands the pixels back through the
// native callback "nativeInitBitmapDC" before it returns.
class JavaTextRenderer : public engine::TextRenderer {
 public:
  // The process' renderer, made the engine's text renderer (and its callback registered with
  // the VM) on first call.
  static JavaTextRenderer* install();

  bool render(const engine::TextRequest& request, engine::Image::Pixels& out) override;
};

}  // namespace platform

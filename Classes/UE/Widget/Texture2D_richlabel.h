#pragma once

#include <string>

#include "Classes/UE/Widget/RichFontDefinition.h"
#include "engine/render/Texture2D.h"

// The texture of a rich-text label, drawn of the whole text by the Java class RichLabelBitmap.
class Texture2D_richlabel : public engine::Texture2D {
 public:
  // False for an unsupported vertical alignment (assertion "Not supported alignment format!"),
  // a failed request or a picture that cannot be uploaded.
  bool initWithRichString(const char* text, const RichFontDefinition& definition);
  // White, no shadow, no outline, the size truncated.
  bool initWithRichString(const char* text, const char* fontName, float fontSize,
                          const engine::Size& dimensions, int hAlignment, int vAlignment);
  // No box, centred, top.
  bool initWithRichString(const char* text, const char* fontName, float fontSize);

  std::string description() const;
};

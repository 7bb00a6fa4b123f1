#pragma once

#include <string>

#include "engine/image/Image.h"

namespace engine {

// Horizontal alignment in the low four bits, vertical in the next four.
enum TextAlignment : int {
  kTextAlignLeft = 0x1,
  kTextAlignRight = 0x2,
  kTextAlignCenter = 0x3,
  kTextAlignTop = 0x10,
  kTextAlignBottom = 0x20,
  kTextAlignMiddle = 0x30,
};

// One text to draw: white glyphs of the font (a family name, or the full path of a font file)
// at the size in pixels, laid out in a box (a side of 0: the text's own extent; with a width the
// lines wrap inside it).
struct TextRequest {
  std::string text;
  std::string font;
  int fontSize = 0;
  int alignment = kTextAlignCenter | kTextAlignMiddle;
  int width = 0;
  int height = 0;
};

// Draws texts into bitmaps. The process installs one (the platform's, which asks the Java side);
// without one, texts are not drawn.
class TextRenderer {
 public:
  virtual ~TextRenderer() = default;
  // RGBA pixels, premultiplied, rows from the top; false when nothing was drawn.
  virtual bool render(const TextRequest& request, Image::Pixels& out) = 0;

  // The installed renderer (not owned), or null.
  static TextRenderer* get();
  static void install(TextRenderer* renderer);
};

}  // namespace engine

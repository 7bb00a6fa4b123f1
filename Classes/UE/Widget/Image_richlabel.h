#pragma once

#include "Classes/Ext/ImageExt.h"

// The picture of a rich-text label: the bitmap that the Java class RichLabelBitmap draws of the
// whole text, markup included. Pixels R, G, B, A, premultiplied, in the order received.
class Image_richlabel : public Kestro::Ext::ImageExt {
 public:
  // Widths, heights and the font size in pixels, colours 0 to 1, the shadow colour ARGB. False
  // for a null text, a missing Java method, a Java exception or no delivered bitmap.
  bool initWithRichStringShadowStroke(const char* text, int width, int height, int alignCode,
                                      const char* fontName, int fontSize, float fillR,
                                      float fillG, float fillB, bool shadow, float shadowX,
                                      float shadowY, int shadowColor, float shadowBlur,
                                      bool stroke, float strokeR, float strokeG, float strokeB,
                                      float strokeSize);

  // Makes the callback known to the VM (once; the first request does it).
  static void registerNatives();
};

/*
 * Turns a rich text and its style into an uploaded texture. The shorter overloads fill a style
 * record and end in the first one, which has an Image_richlabel draw the picture and then uploads
 * its pixels. The image lives only for the duration of that call.
 */
#include "Classes/UE/Widget/Texture2D_richlabel.h"

#include <cstdio>

#include "Classes/Ext/Texture2DExt.h"
#include "Classes/UE/Widget/Image_richlabel.h"
#include "engine/log/Log.h"

bool Texture2D_richlabel::initWithRichString(const char* text, const RichFontDefinition& d) {
  // Both alignments are folded into one code; a negative code means the pair has no equivalent,
  // and nothing has been allocated yet at that point.
  const int code = Kestro::Ext::Texture2DExt::alignmentCode(d.m_alignment, d.m_vertAlignment);
  if (code < 0) {
    ENGINE_ASSERT(false, "Not supported alignment format!");
    return false;
  }
  const bool shadow = d.m_shadowEnabled;
  const bool stroke = d.m_strokeEnabled;
  Image_richlabel* image = new Image_richlabel();
  // Box sizes lose their fraction (100.7 becomes 100) and colour bytes are scaled to 0..1 (255
  // becomes 1.0, 51 becomes 0.2). Values of a disabled shadow or outline go out as zeros, whatever
  // the record holds.
  bool ok = image->initWithRichStringShadowStroke(
      text, static_cast<int>(d.m_dimensions.width), static_cast<int>(d.m_dimensions.height), code,
      d.m_fontName.c_str(), d.m_fontSize, d.m_fontFillColor.r / 255.0f,
      d.m_fontFillColor.g / 255.0f, d.m_fontFillColor.b / 255.0f, shadow,
      shadow ? d.m_shadowOffset.width : 0, shadow ? d.m_shadowOffset.height : 0,
      shadow ? d.m_shadowColor : 0, shadow ? d.m_shadowBlur : 0, stroke,
      stroke ? d.m_strokeColor.r / 255.0f : 0, stroke ? d.m_strokeColor.g / 255.0f : 0,
      stroke ? d.m_strokeColor.b / 255.0f : 0, stroke ? d.m_strokeSize : 0);
  if (ok) {
    // The picture's R, G, B, A bytes, premultiplied, as they came.
    const engine::Size size(image->getWidth(), image->getHeight());
    ok = initWithData(image->getData(), PixelFormat::RGBA8888, image->getWidth(),
                      image->getHeight(), size);
    // Taken over from the image so that blending matches the way the pixels were stored.
    if (ok) setPremultipliedAlpha(image->isPremultipliedAlpha());
  }
  // Reached on success and failure alike, and only after the upload has read the pixel data.
  image->release();
  return ok;
}

bool Texture2D_richlabel::initWithRichString(const char* text, const char* fontName,
                                             float fontSize, const engine::Size& dimensions,
                                             int hAlignment, int vAlignment) {
  RichFontDefinition d;
  d.m_fontName = fontName ? fontName : "";
  // A size of 12.9 is drawn as 12.
  d.m_fontSize = static_cast<int>(fontSize);
  d.m_dimensions = dimensions;
  d.m_alignment = hAlignment;
  d.m_vertAlignment = vAlignment;
  return initWithRichString(text, d);
}

bool Texture2D_richlabel::initWithRichString(const char* text, const char* fontName,
                                             float fontSize) {
  return initWithRichString(text, fontName, fontSize, engine::Size(0, 0), 1, 0);
}

std::string Texture2D_richlabel::description() const {
  char line[160];
  std::snprintf(line, sizeof line,
                "<Texture2D_richlabel | Name = %u | Dimensions = %u x %u | Coordinates = (%.2f, %.2f)>",
                getName(), getPixelsWide(), getPixelsHigh(), getMaxS(), getMaxT());
  return line;
}

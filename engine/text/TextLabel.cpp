#include "engine/text/TextLabel.h"

#include <cctype>
#include <cmath>

#include "engine/files/FileUtils.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {
bool endsWith(const std::string& text, const char* suffix) {
  const std::string s(suffix);
  if (text.size() < s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = text[text.size() - s.size() + i];
    if (std::tolower(static_cast<unsigned char>(c)) != s[i]) return false;
  }
  return true;
}
}  // namespace

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float fontSize) {
  return create(text, font, fontSize, Size(0, 0), kTextAlignCenter | kTextAlignMiddle);
}

TextLabel* TextLabel::create(const std::string& text, const std::string& font, float fontSize,
                             const Size& box, int alignment) {
  TextLabel* label = new TextLabel();
  if (label->initWithString(text, font, fontSize, box, alignment)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

bool TextLabel::init() {
  return initWithString("", "Helvetica", 12, Size(0, 0), kTextAlignCenter | kTextAlignMiddle);
}

bool TextLabel::initWithString(const std::string& text, const std::string& font, float fontSize,
                               const Size& box, int alignment) {
  if (!Sprite::init()) return false;
  m_text = text;
  m_font = font;
  m_fontSize = fontSize;
  m_box = box;
  m_alignment = alignment;
  updateTexture();
  return true;
}

std::string TextLabel::resolveFont(const std::string& font) {
  if (!endsWith(font, ".ttf") && !endsWith(font, ".ttc") && !endsWith(font, ".otf")) return font;
  std::string path = font;
  static const std::string kAssets = "assets/";
  if (path.compare(0, kAssets.size(), kAssets) == 0) path = path.substr(kAssets.size());
  return FileUtils::getInstance()->fullPathForFilename(path);
}

namespace {
TextLabel::FontOverride g_fontOverride = nullptr;
}  // namespace

void TextLabel::setFontOverride(FontOverride override) { g_fontOverride = override; }

void TextLabel::showNothing() {
  setTexture(nullptr);
  setTextureRect(Rect(0, 0, 0, 0));
}

bool TextLabel::updateTexture() {
  // Until a new bitmap is there the label shows nothing (never the text before the change).
  showNothing();
  if (m_text.empty()) return false;
  TextRenderer* renderer = TextRenderer::get();
  if (!renderer) {
    log("TextLabel: no text renderer; \"%s\" is not drawn", m_text.c_str());
    return false;
  }
  TextRequest request;
  request.text = m_text;
  request.fontSize = static_cast<int>(std::lround(m_fontSize));
  std::string font = m_font;
  if (g_fontOverride) g_fontOverride(m_font, request.fontSize, font);
  request.font = resolveFont(font);
  request.alignment = m_alignment;
  request.width = static_cast<int>(m_box.width);
  request.height = static_cast<int>(m_box.height);
  Image::Pixels pixels;
  if (!renderer->render(request, pixels) || pixels.width <= 0 || pixels.height <= 0) {
    log("TextLabel: the text \"%s\" could not be drawn", m_text.c_str());
    return false;
  }
  const Size size(static_cast<float>(pixels.width), static_cast<float>(pixels.height));
  Texture2D* texture = new Texture2D();
  const bool ok = texture->initWithData(pixels.data.data(), Texture2D::PixelFormat::RGBA8888,
                                        static_cast<unsigned>(pixels.width),
                                        static_cast<unsigned>(pixels.height), size);
  if (ok) {
    texture->setPremultipliedAlpha(true);
    setTexture(texture);
    setTextureRect(Rect(0, 0, size.width, size.height));
  }
  texture->release();
  return ok;
}

void TextLabel::setString(const char* text) {
  const std::string value = text ? text : "";
  if (value == m_text) return;
  m_text = value;
  updateTexture();
}

void TextLabel::setFontName(const std::string& font) {
  if (font == m_font) return;
  m_font = font;
  updateTexture();
}

void TextLabel::setFontSize(float size) {
  if (size == m_fontSize) return;
  m_fontSize = size;
  updateTexture();
}

void TextLabel::setDimensions(const Size& box) {
  if (box.width == m_box.width && box.height == m_box.height) return;
  m_box = box;
  updateTexture();
}

void TextLabel::setAlignment(int alignment) {
  if (alignment == m_alignment) return;
  m_alignment = alignment;
  updateTexture();
}

}  // namespace engine

#include "Classes/UE/Widget/LabelBMFontMultiline.h"

#include <algorithm>
#include <climits>

#include "engine/core/Director.h"
#include "engine/label/BMFontConfiguration.h"
#include "engine/log/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr char16_t kLineFeed = 0x0A;

bool isWhitespace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

void trimTrailingWhitespace(std::u16string& s) {
  while (!s.empty() && isWhitespace(s.back())) s.pop_back();
}

// UTF-8 to UTF-16, reading no byte past the text; a bad or cut sequence becomes U+FFFD.
std::u16string utf8ToUtf16(const std::string& in) {
  std::u16string out;
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    uint32_t cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      cp = b & 0x1F;
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      cp = b & 0x0F;
      len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      cp = b & 0x07;
      len = 4;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k < len && i + k < n; ++k) {
      const unsigned char c = static_cast<unsigned char>(in[i + k]);
      if ((c & 0xC0) != 0x80) break;
      cp = (cp << 6) | (c & 0x3F);
    }
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    if (k < len || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += k;  // the bytes read so far; the next one starts again
      continue;
    }
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

void missingCharacter(const char* operation, const char* message, unsigned c) {
  engine::log("%s : LabelBMFontMultiline: %s %d", operation, message, c);
}

}  // namespace

LabelBMFontMultiline* LabelBMFontMultiline::create(const char* text, const char* fntFile,
                                                   float width, int alignment,
                                                   const engine::Point& imageOffset) {
  LabelBMFontMultiline* label = new LabelBMFontMultiline();
  if (label->initWithString(text, fntFile, width, alignment, imageOffset)) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

LabelBMFontMultiline* LabelBMFontMultiline::create(const char* text, const char* fntFile,
                                                   float width, int alignment) {
  return create(text, fntFile, width, alignment, engine::Point(0, 0));
}

LabelBMFontMultiline* LabelBMFontMultiline::create() {
  LabelBMFontMultiline* label = new LabelBMFontMultiline();
  if (label->init()) {
    label->autorelease();
    return label;
  }
  delete label;
  return nullptr;
}

void LabelBMFontMultiline::purgeCachedData() { engine::BMFontConfiguration::purgeCachedData(); }

LabelBMFontMultiline::LabelBMFontMultiline() = default;

LabelBMFontMultiline::~LabelBMFontMultiline() { ENGINE_SAFE_RELEASE(m_configuration); }

bool LabelBMFontMultiline::init() {
  return initWithString(nullptr, nullptr, -1, 0, engine::Point(0, 0));
}

bool LabelBMFontMultiline::initWithString(const char* text, const char* fntFile, float width,
                                          int alignment, const engine::Point& imageOffset) {
  ENGINE_ASSERT(!m_configuration, "re-init is no longer supported");
  const bool hasFile = fntFile && *fntFile;
  const bool hasText = text != nullptr;
  ENGINE_ASSERT(hasFile == hasText, "Invalid params for LabelBMFontMultiline");
  engine::Texture2D* texture = nullptr;
  if (hasFile) {
    engine::BMFontConfiguration* config = engine::BMFontConfiguration::create(fntFile);
    if (!config) {
      engine::log("WARNING: LabelBMFontMultiline: Impossible to create font. Please check file: '%s'",
                  fntFile);
      return false;
    }
    config->retain();
    ENGINE_SAFE_RELEASE(m_configuration);
    m_configuration = config;
    m_fntFile = fntFile;
    texture = engine::TextureCache::getInstance()->addImage(config->getAtlasName());
  } else {
    texture = new engine::Texture2D();
    texture->autorelease();
  }
  const std::string value = text ? text : "";
  if (!SpriteBatchNode::initWithTexture(texture, static_cast<unsigned>(value.size()))) return false;
  m_width = width;
  m_alignment = alignment;
  m_realOpacity = m_displayedOpacity = 255;
  m_realColor = m_displayedColor = engine::Color3B(255, 255, 255);
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  setContentSize(engine::Size(0, 0));
  m_opacityModifyRGB = texture && texture->hasPremultipliedAlpha();
  Node::setAnchorPoint(engine::Point(0.5f, 0.5f));
  m_imageOffset = imageOffset;
  setString(value.c_str(), true);
  return true;
}

void LabelBMFontMultiline::setString(const char* text, bool update) {
  const std::string value = text ? text : "";
  if (update) m_initialStringUTF8 = value;
  setString(utf8ToUtf16(value), update);
}

void LabelBMFontMultiline::setString(const std::u16string& text, bool update) {
  if (update) {
    m_initialString = text;
    updateLabel();
    return;
  }
  m_string = text;
  for (engine::Node* child : getChildren()) child->setVisible(false);
  createFontChars();
}

engine::Sprite* LabelBMFontMultiline::glyphWithTag(int tag) const {
  return dynamic_cast<engine::Sprite*>(getChildByTag(tag));
}

void LabelBMFontMultiline::createFontChars() {
  if (m_string.empty() || !m_configuration) return;
  const float f = engine::Director::getInstance()->getContentScaleFactor();
  // Metrics are bounded when the font is read; sums over a long text are kept in 64 bits.
  const long long H = m_configuration->getCommonHeight();
  const size_t n = m_string.size();
  long long lines = 1;
  for (size_t i = 0; i + 1 < n; ++i) {
    if (m_string[i] == kLineFeed) ++lines;
  }
  const long long totalHeight = H * lines;
  long long nextX = 0;
  long long nextY = H * (lines - 1);
  uint32_t previous = 0xFFFF;
  long long longestLine = 0;
  const engine::BMFontDef* last = nullptr;
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = m_string[i];
    if (c == kLineFeed) {
      nextX = 0;
      nextY -= H;
      continue;
    }
    if (!m_configuration->getCharacterSet().count(c)) {
      missingCharacter("createFontChars", "Attempted to use character not defined in this bitmap:", c);
      continue;
    }
    const int kerning = kerningAmountForFirst(previous, c);
    const engine::BMFontDef* def = m_configuration->fontDefFor(c);
    if (!def) {
      missingCharacter("createFontChars", "characer not found", c);
      continue;
    }
    engine::Rect rect(def->rect.origin.x / f + m_imageOffset.x,
                      def->rect.origin.y / f + m_imageOffset.y, def->rect.size.width / f,
                      def->rect.size.height / f);
    const int tag = static_cast<int>(i);
    engine::Sprite* glyph = glyphWithTag(tag);
    if (glyph) {
      glyph->setVisible(true);
    } else {
      glyph = engine::Sprite::createWithTexture(m_texture, rect);
      if (!glyph) continue;
      addChild(glyph, tag, tag);
      glyph->setOpacityModifyRGB(m_opacityModifyRGB);
      glyph->updateDisplayedColor(m_displayedColor);
      glyph->updateDisplayedOpacity(m_displayedOpacity);
    }
    glyph->setTextureRect(rect, false, rect.size);
    glyph->setPosition(
        (static_cast<float>(nextX + def->xOffset + kerning) + def->rect.size.width * 0.5f) / f,
        (static_cast<float>(nextY + H - def->yOffset) - def->rect.size.height * 0.5f) / f);
    nextX += def->xAdvance + kerning;
    previous = c;
    longestLine = std::max(longestLine, nextX);
    last = def;
  }
  float width = static_cast<float>(longestLine);
  if (last && last->rect.size.width > last->xAdvance) width += last->rect.size.width - last->xAdvance;
  setContentSize(engine::Size(width / f, static_cast<float>(totalHeight) / f));
}

void LabelBMFontMultiline::updateLabel() {
  setString(m_initialString, false);
  wrap();
  align();
}

void LabelBMFontMultiline::wrap() {
  // After the reset the glyph tagged i shows the character at index i of the initial text; a
  // character without a glyph (missing from the font, or a line feed) has no visible child at
  // its index, shows nothing and takes no other character's glyph.
  const std::u16string& S = m_initialString;
  std::u16string R, P;
  float lineStart = -1, wordStart = -1;
  bool lineOpen = false, wordOpen = false;
  // The first glyph after a line break opens neither word nor line: the next one does.
  bool afterLineFeed = false;
  // A whitespace character ends the open word: the word goes into the result.
  const auto endWord = [&] {
    R += P;
    P.clear();
    wordOpen = false;
    wordStart = -1;
  };
  size_t steps = 0;
  size_t i = 0;
  while (i < S.size()) {
    if (++steps > kMaxWrapSteps) {
      engine::log("LabelBMFontMultiline: wrapping stopped after %zu steps", kMaxWrapSteps);
      break;
    }
    const char16_t c = S[i];
    if (c == kLineFeed) {
      // A run of line feeds leaves one line break; at the end of the text it leaves none.
      while (i < S.size() && S[i] == kLineFeed) ++i;
      if (i >= S.size()) break;
      trimTrailingWhitespace(P);
      P.push_back(kLineFeed);
      R += P;
      P.clear();
      wordOpen = lineOpen = false;
      wordStart = lineStart = -1;
      afterLineFeed = true;
      continue;
    }
    engine::Sprite* glyph =
        i <= static_cast<size_t>(INT_MAX) ? glyphWithTag(static_cast<int>(i)) : nullptr;
    if (!glyph || !glyph->isVisible()) {
      // No glyph: kept in the text, with no room and no effect on the line.
      P.push_back(c);
      if (isWhitespace(c)) endWord();
      ++i;
      continue;
    }
    if (!afterLineFeed && !wordOpen) {
      wordStart = getLetterPosXLeft(glyph);
      wordOpen = true;
    }
    if (!afterLineFeed && !lineOpen) {
      lineStart = wordStart;
      lineOpen = true;
    }
    afterLineFeed = false;
    if (isWhitespace(c)) {
      P.push_back(c);
      endWord();
      ++i;
      continue;
    }
    if (getLetterPosXRight(glyph) - lineStart > m_width) {
      if (!m_lineBreakWithoutSpaces) {
        P.push_back(c);
        if (R.find_first_not_of(u' ') == std::u16string::npos) {
          R.clear();
        } else {
          trimTrailingWhitespace(R);
        }
        if (!R.empty()) R.push_back(kLineFeed);
        lineOpen = false;
        lineStart = -1;
        ++i;
        continue;
      }
      if (!(P.empty() && (R.empty() || R.back() == kLineFeed))) {
        trimTrailingWhitespace(P);
        P.push_back(kLineFeed);
        R += P;
        P.clear();
        wordOpen = lineOpen = false;
        wordStart = lineStart = -1;
        continue;  // the same glyph and character start the new line
      }
      // A glyph that alone overflows stays on its line.
    }
    P.push_back(c);
    ++i;
  }
  R += P;
  setString(R, false);
}

void LabelBMFontMultiline::align() {
  if (m_alignment == 0) return;
  const float width = getContentSize().width;
  int charsBefore = 0, linesBefore = 0;
  int lineLength = 0;
  auto finishLine = [&]() {
    if (lineLength > 0) {
      engine::Sprite* last = glyphWithTag(charsBefore + lineLength - 1 + linesBefore);
      // A line whose last character has no glyph stays where it is.
      if (last && last->isVisible()) {
        const float right = last->getPosition().x + last->getContentSize().width / 2;
        const float shift = m_alignment == 1 ? width / 2 - right / 2
                            : m_alignment == 2 ? width - right
                                               : 0;
        if (shift != 0) {
          for (int k = 0; k < lineLength; ++k) {
            engine::Sprite* glyph = glyphWithTag(charsBefore + linesBefore + k);
            if (!glyph) continue;
            const engine::Point p = glyph->getPosition();
            glyph->setPosition(p.x + shift, p.y);
          }
        }
      }
    }
    charsBefore += lineLength;
    linesBefore += 1;
    lineLength = 0;
  };
  for (char16_t c : m_string) {
    if (c == kLineFeed) {
      finishLine();
    } else {
      ++lineLength;
    }
  }
  finishLine();
}

void LabelBMFontMultiline::setAlignment(int alignment) {
  m_alignment = alignment;
  updateLabel();
}

void LabelBMFontMultiline::setWidth(float width) {
  m_width = width;
  updateLabel();
}

void LabelBMFontMultiline::setLineBreakWithoutSpace(bool breakWithoutSpace) {
  m_lineBreakWithoutSpaces = breakWithoutSpace;
  updateLabel();
}

void LabelBMFontMultiline::setScale(float scale) {
  SpriteBatchNode::setScale(scale);
  updateLabel();
}

void LabelBMFontMultiline::setScaleX(float scaleX) {
  SpriteBatchNode::setScaleX(scaleX);
  updateLabel();
}

void LabelBMFontMultiline::setScaleY(float scaleY) {
  SpriteBatchNode::setScaleY(scaleY);
  updateLabel();
}

void LabelBMFontMultiline::setAnchorPoint(const engine::Point& anchor) {
  if (anchor == getAnchorPoint()) return;
  SpriteBatchNode::setAnchorPoint(anchor);
  updateLabel();
}

void LabelBMFontMultiline::setOpacityModifyRGB(bool modify) {
  m_opacityModifyRGB = modify;
  for (engine::Node* child : getChildren()) child->setOpacityModifyRGB(modify);
}

void LabelBMFontMultiline::setFntFile(const char* fntFile) {
  if (!fntFile || m_fntFile == fntFile) return;
  engine::BMFontConfiguration* config = engine::BMFontConfiguration::create(fntFile);
  ENGINE_ASSERT(config != nullptr,
                "LabelBMFontMultiline: Impossible to create font. Please check file");
  if (!config) return;
  config->retain();
  ENGINE_SAFE_RELEASE(m_configuration);
  m_configuration = config;
  m_fntFile = fntFile;
  setTexture(engine::TextureCache::getInstance()->addImage(config->getAtlasName()));
  for (engine::Node* child : getChildren()) {
    if (auto* glyph = dynamic_cast<engine::Sprite*>(child)) glyph->setTexture(m_texture);
  }
  createFontChars();
}

int LabelBMFontMultiline::kerningAmountForFirst(uint32_t first, uint32_t second) const {
  return m_configuration ? m_configuration->kerningAmount(first, second) : 0;
}

float LabelBMFontMultiline::getLetterPosXLeft(engine::Sprite* glyph) const {
  return glyph->getPosition().x * getScaleX() -
         glyph->getContentSize().width * getScaleX() * glyph->getAnchorPoint().x;
}

float LabelBMFontMultiline::getLetterPosXRight(engine::Sprite* glyph) const {
  return glyph->getPosition().x * getScaleX() +
         glyph->getContentSize().width * getScaleX() * glyph->getAnchorPoint().x;
}

int LabelBMFontMultiline::substrlenInPixels(const char* text) const {
  if (!text || !m_configuration) return 0;
  long long total = 0;
  uint32_t previous = 0xFFFF;
  for (const char* p = text; *p && *p != '\n'; ++p) {
    const uint32_t b = static_cast<unsigned char>(*p);
    const engine::BMFontDef* def = m_configuration->fontDefFor(b);
    if (!def) {
      missingCharacter("substrlenInPixels", "characer not found", b);
      continue;
    }
    total += kerningAmountForFirst(previous, b) + def->xAdvance;
    previous = b;
  }
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, total)));
}

#include "Classes/Ext/UserSetting.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/text/TextLabel.h"

namespace Kestro {
namespace Ext {

UserSetting* UserSetting::s_shared = nullptr;

namespace {
// The engine's plain text labels take the overrides as well, from the first label on: installed
// when the library is loaded, not on the first call of sharedUserSetting.
void applyToTextLabel(const std::string& font, int& fontSize, std::string& resultFont) {
  UserSetting::sharedUserSetting()->setDefaultValue(font.c_str(), fontSize, resultFont);
}
const bool g_textLabelOverride = (engine::TextLabel::setFontOverride(&applyToTextLabel), true);
}  // namespace

UserSetting* UserSetting::sharedUserSetting() {
  if (s_shared == nullptr) s_shared = new UserSetting();
  return s_shared;
}

UserSetting::~UserSetting() {
  if (s_shared == this) s_shared = nullptr;
}

long UserSetting::getClassTypeInfo() {
  static const long id = engine::TypeInfo::classTypeId("UserSetting");
  return id;
}

void UserSetting::setDefaultFont(const char* fontName) {
  if (fontName) m_defaultFont = fontName;
}

void UserSetting::setDefaultValue(const char* requestedFont, int& fontSize,
                                  std::string& resultFont) const {
  if (!m_defaultFont.empty()) {
    resultFont = m_defaultFont;
  } else {
    resultFont = requestedFont ? requestedFont : "";
  }
  if (m_defaultFontSize != -1) fontSize = m_defaultFontSize;
  if (m_defaultFontSizeScale != 0.0f) {
    const float scaled = std::floor(m_defaultFontSizeScale * static_cast<float>(fontSize));
    // A scaled size outside the int range is held at its edge (a NaN scale counts as 0).
    if (std::isnan(scaled)) {
      fontSize = 0;
    } else if (scaled >= 2147483648.0f) {
      fontSize = INT_MAX;
    } else if (scaled < -2147483648.0f) {
      fontSize = INT_MIN;
    } else {
      fontSize = static_cast<int>(scaled);
    }
  }
  if (m_defaultFontSizeConst != 0) {
    const int64_t sum = static_cast<int64_t>(fontSize) + m_defaultFontSizeConst;
    fontSize = sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
  }
  if (fontSize <= 0) fontSize = 1;
}

}  // namespace Ext
}  // namespace Kestro

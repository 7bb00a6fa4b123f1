#pragma once

#include <string>

#include "engine/base/TypeInfo.h"

namespace Kestro {
namespace Ext {

// The process-wide overrides of font name and size applied to every plain text bitmap just
// before its request goes to the Android side: a default font, a fixed default size, a size scale
// and a size constant. The scripts set them; main thread only.
class UserSetting : public engine::TypeInfo {
 public:
  // The single instance, made on first use; it lives until the process ends.
  static UserSetting* sharedUserSetting();

  long getClassTypeInfo() override;

  // A copy of the name; null keeps the previous value, "" removes the override.
  void setDefaultFont(const char* fontName);
  std::string getDefaultFont() const { return m_defaultFont; }
  // -1 removes the fixed size.
  void setDefaultFontSize(int size) { m_defaultFontSize = size; }
  int getDefaultFontSize() const { return m_defaultFontSize; }
  // 0 removes the scale.
  void setDefaultFontSizeScale(float scale) { m_defaultFontSizeScale = scale; }
  float getDefaultFontSizeScale() const { return m_defaultFontSizeScale; }
  // 0 removes the constant.
  void setDefaultFontSizeConst(int constant) { m_defaultFontSizeConst = constant; }
  int getDefaultFontSizeConst() const { return m_defaultFontSizeConst; }

  // The font and size a request uses: resultFont is the default font when one is set, else the
  // requested font; fontSize becomes the fixed size when set, then floor(scale x size) when a
  // scale is set (held within the int range), then gains the constant (held within the int
  // range); a size of 0 or less becomes 1.
  void setDefaultValue(const char* requestedFont, int& fontSize, std::string& resultFont) const;

 private:
  UserSetting() = default;

  int m_defaultFontSize = -1;
  float m_defaultFontSizeScale = 0.0f;
  std::string m_defaultFont;
  int m_defaultFontSizeConst = 0;
};

}  // namespace Ext
}  // namespace Kestro

#pragma once

#include <string>

// The scripts' settings store: every value is kept in the engine's user-default store as the
// string cipher's text of the value under the setting's own key (see XXTEA). Values keep every
// byte, zero bytes included.
class UserDefaultExt {
 public:
  static UserDefaultExt* sharedUserDefault();

  void setIntegerForKey(const char* key, int value);
  void setFloatForKey(const char* key, float value);
  void setDoubleForKey(const char* key, double value);
  void setBoolForKey(const char* key, bool value);
  void setStringForKey(const char* key, const std::string& value);

  // A key never written gives the default; a stored text that does not decipher gives 0, 0.0,
  // false or the empty text.
  int getIntegerForKey(const char* key, int defaultValue = 0);
  float getFloatForKey(const char* key, float defaultValue = 0.0f);
  double getDoubleForKey(const char* key, double defaultValue = 0.0);
  bool getBoolForKey(const char* key, bool defaultValue = false);
  std::string getStringForKey(const char* key, const std::string& defaultValue = "");

  void flush();

 private:
  UserDefaultExt() = default;
  // The deciphered text of key; false when nothing is stored under it.
  bool readPlain(const char* key, std::string* plain);

  static UserDefaultExt* m_spUserDefaultExt;
};

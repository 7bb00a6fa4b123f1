/*
 * Keeps typed settings as enciphered text in the engine's user-default store. Every setter turns
 * its value into text and ends in setStringForKey, the one place that enciphers; every getter
 * starts in readPlain, which deciphers and tells whether anything was stored, and then parses the
 * text. The setting's key is also the cipher key, so a value must be read under the key it was
 * written with.
 */
#include "Classes/App/Storage/UserDefaultExt.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Classes/UE/Widget/xxtea/XXTEA.h"
#include "engine/files/UserDefault.h"

UserDefaultExt* UserDefaultExt::m_spUserDefaultExt = nullptr;

namespace {

// Reads the number at the start of the text: "12abc" gives 12, and text without one gives 0.
int leadingInt(const std::string& text) {
  errno = 0;
  long value = std::strtol(text.c_str(), nullptr, 10);
  // Where long has 64 bits a plain cast would wrap; 3000000000 becomes 2147483647 instead.
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

UserDefaultExt* UserDefaultExt::sharedUserDefault() {
  if (m_spUserDefaultExt == nullptr) m_spUserDefaultExt = new UserDefaultExt();
  return m_spUserDefaultExt;
}

void UserDefaultExt::setStringForKey(const char* key, const std::string& value) {
  if (key == nullptr) return;
  engine::UserDefault::getInstance()->setStringForKey(key, XXTEA::encrypt(value, key));
}

void UserDefaultExt::setIntegerForKey(const char* key, int value) {
  // The longest text, "-2147483648", takes 12 bytes with its terminator.
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  setStringForKey(key, text);
}

void UserDefaultExt::setDoubleForKey(const char* key, double value) {
  // "%f" of any double (the largest ones are over 300 characters).
  char text[400];
  // "%f" keeps six decimals, so 0.1234567 is read back as 0.123457.
  std::snprintf(text, sizeof(text), "%f", value);
  setStringForKey(key, text);
}

void UserDefaultExt::setFloatForKey(const char* key, float value) { setDoubleForKey(key, static_cast<double>(value)); }

void UserDefaultExt::setBoolForKey(const char* key, bool value) { setStringForKey(key, value ? "true" : "false"); }

bool UserDefaultExt::readPlain(const char* key, std::string* plain) {
  if (key == nullptr) return false;
  std::string stored = engine::UserDefault::getInstance()->getStringForKey(key, "");
  // An empty stored text counts as nothing stored, so the getters give their default.
  if (stored.empty()) return false;
  XXTEA::decrypt(stored, key, plain);  // a text that does not decipher reads as empty
  return true;
}

int UserDefaultExt::getIntegerForKey(const char* key, int defaultValue) {
  std::string plain;
  return readPlain(key, &plain) ? leadingInt(plain) : defaultValue;
}

double UserDefaultExt::getDoubleForKey(const char* key, double defaultValue) {
  std::string plain;
  return readPlain(key, &plain) ? std::strtod(plain.c_str(), nullptr) : defaultValue;
}

float UserDefaultExt::getFloatForKey(const char* key, float defaultValue) {
  return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

bool UserDefaultExt::getBoolForKey(const char* key, bool defaultValue) {
  std::string plain;
  // Only the exact text "true" that setBoolForKey writes counts; a stored "1" reads as false.
  return readPlain(key, &plain) ? plain == "true" : defaultValue;
}

std::string UserDefaultExt::getStringForKey(const char* key, const std::string& defaultValue) {
  std::string plain;
  return readPlain(key, &plain) ? plain : defaultValue;
}

void UserDefaultExt::flush() { engine::UserDefault::getInstance()->flush(); }

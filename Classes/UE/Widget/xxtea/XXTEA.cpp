/*
 * Encrypts text to Base64 and back with the XXTEA routines. encrypt() and decrypt() do the work on
 * byte strings; the XXTEA_ methods wrap their results in engine strings, and the C string forms
 * treat null as empty.
 */
#include "Classes/UE/Widget/xxtea/XXTEA.h"

#include <cstring>
#include <string>

#include "Classes/UE/Widget/xxtea/xxtea.h"
#include "engine/base/Settings.h"
#include "engine/base/String.h"

namespace {

// Both directions extend the key here, so a text can be read back only under the same settings
// suffix.
std::string cipherKey(const std::string& key) { return key + engine::settings::settingsSuffix(); }

}  // namespace

std::string XXTEA::encrypt(const std::string& text, const std::string& key) {
  const std::string k = cipherKey(key);
  size_t length = 0;
  unsigned char* cipher = xxtea_encrypt(reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                                        reinterpret_cast<const unsigned char*>(k.data()), k.size(), &length);
  std::string encoded = base64_encode(cipher, length);
  // The cipher routines return new arrays that the caller must free.
  delete[] cipher;
  return encoded;
}

bool XXTEA::decrypt(const std::string& text, const std::string& key, std::string* plain) {
  const std::string k = cipherKey(key);
  const std::string bytes = base64_decode(text);
  size_t length = 0;
  unsigned char* result = xxtea_decrypt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                        reinterpret_cast<const unsigned char*>(k.data()), k.size(), &length);
  // Cleared before the check, so a failure leaves an empty string, never old content.
  plain->clear();
  if (result == nullptr) return false;
  plain->assign(reinterpret_cast<const char*>(result), length);
  delete[] result;
  return true;
}

engine::String* XXTEA::XXTEA_encrypt(const std::string& text, const std::string& key) {
  return engine::String::create(encrypt(text, key));
}

engine::String* XXTEA::XXTEA_decrypt(const std::string& text, const std::string& key) {
  std::string plain;
  // The result flag is dropped: failure yields an empty string here, and only decrypt() tells it
  // from an empty text.
  decrypt(text, key, &plain);
  return engine::String::create(plain);
}

engine::String* XXTEA::XXTEA_encrypt(const char* text, const char* key) {
  return XXTEA_encrypt(std::string(text != nullptr ? text : ""), std::string(key != nullptr ? key : ""));
}

engine::String* XXTEA::XXTEA_decrypt(const char* text, const char* key) {
  std::string plain;
  decrypt(text != nullptr ? text : "", key != nullptr ? key : "", &plain);
  // the text form ends at the first zero byte
  return engine::String::create(std::string(plain.c_str()));
}

#pragma once

#include <string>

namespace engine {
class String;
}

// Text cipher: XXTEA under the caller's key text followed by the fixed key suffix (the setting
// VELMOR_SETTINGS_SUFFIX), carried as Base64 text. Stateless; results are autoreleased.
// The text forms end at the first zero byte; the std::string forms take every byte of the text
// and of the key (and the plaintext comes back whole).
class XXTEA {
 public:
  static engine::String* XXTEA_encrypt(const char* text, const char* key);
  // The plaintext, or the empty text when the input does not decipher.
  static engine::String* XXTEA_decrypt(const char* text, const char* key);

  static engine::String* XXTEA_encrypt(const std::string& text, const std::string& key);
  static engine::String* XXTEA_decrypt(const std::string& text, const std::string& key);

  // The same without an engine object: the Base64 text, and the plaintext (false when the
  // input does not decipher; plain is then empty).
  static std::string encrypt(const std::string& text, const std::string& key);
  static bool decrypt(const std::string& text, const std::string& key, std::string* plain);
};

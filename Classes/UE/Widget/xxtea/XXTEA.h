#pragma once

namespace engine {
class String;
}

// Text cipher: XXTEA under the caller's key text followed by the fixed key suffix (the setting
// VELMOR_SETTINGS_SUFFIX), carried as Base64 text. Stateless; results are autoreleased.
class XXTEA {
 public:
  static engine::String* XXTEA_encrypt(const char* text, const char* key);
  // The plaintext, or the empty text when the input does not decipher.
  static engine::String* XXTEA_decrypt(const char* text, const char* key);
};

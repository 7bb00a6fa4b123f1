#include "Classes/UE/Widget/xxtea/XXTEA.h"

#include <cstring>
#include <string>

#include "Classes/UE/Widget/xxtea/xxtea.h"
#include "engine/base/Settings.h"
#include "engine/base/String.h"

namespace {

std::string cipherKey(const char* key) { return std::string(key != nullptr ? key : "") + engine::settings::settingsSuffix(); }

}  // namespace

engine::String* XXTEA::XXTEA_encrypt(const char* text, const char* key) {
  std::string k = cipherKey(key);
  const char* plain = text != nullptr ? text : "";
  size_t length = 0;
  unsigned char* cipher = xxtea_encrypt(reinterpret_cast<const unsigned char*>(plain), std::strlen(plain),
                                        reinterpret_cast<const unsigned char*>(k.c_str()), std::strlen(k.c_str()), &length);
  std::string encoded = base64_encode(cipher, length);
  delete[] cipher;
  return engine::String::create(encoded);
}

engine::String* XXTEA::XXTEA_decrypt(const char* text, const char* key) {
  std::string k = cipherKey(key);
  std::string bytes = base64_decode(text != nullptr ? text : "");
  size_t length = 0;
  unsigned char* plain = xxtea_decrypt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                                       reinterpret_cast<const unsigned char*>(k.c_str()), std::strlen(k.c_str()), &length);
  if (plain == nullptr) return engine::String::create("");
  std::string result(reinterpret_cast<const char*>(plain));
  delete[] plain;
  return engine::String::create(result);
}

#include "Classes/App/Cipher/RC4Encrypt.h"

#include <cstring>

#include "engine/base/Settings.h"

void RC4Encrypt::swap_byte(unsigned char& a, unsigned char& b) {
  unsigned char t = a;
  a = b;
  b = t;
}

bool RC4Encrypt::GetKey(const unsigned char* pass, unsigned long passLength, unsigned char* state) {
  if (pass == nullptr || passLength == 0 || state == nullptr) return false;
  for (int i = 0; i < 256; ++i) state[i] = static_cast<unsigned char>(i);
  unsigned int j = 0;
  for (int i = 0; i < 256; ++i) {
    j = (j + state[i] + pass[i % passLength]) & 0xff;
    swap_byte(state[i], state[j]);
  }
  return true;
}

bool RC4Encrypt::RC4(const unsigned char* data, unsigned long data_len, const unsigned char* key,
                     unsigned long key_len, unsigned char* out, unsigned long& out_len) {
  if (data == nullptr || key == nullptr || out == nullptr) return false;
  unsigned char s[256];
  if (!GetKey(key, key_len, s)) return false;
  unsigned int i = 0;
  unsigned int j = 0;
  for (unsigned long n = 0; n < data_len; ++n) {
    i = (i + 1) & 0xff;
    j = (j + s[i]) & 0xff;
    swap_byte(s[i], s[j]);
    out[n] = data[n] ^ s[(s[i] + s[j]) & 0xff];
  }
  out_len = data_len;
  return true;
}

std::string RC4Encrypt::key() { return engine::settings::scriptKey(); }

namespace {

unsigned char* transform(const unsigned char* data, unsigned long length, unsigned long extra,
                         unsigned long& outLength) {
  if (data == nullptr) return nullptr;
  const std::string k = RC4Encrypt::key();
  unsigned char* out = new unsigned char[length + extra];
  if (extra) std::memset(out + length, 0, extra);
  unsigned long produced = 0;
  if (!RC4Encrypt::RC4(data, length, reinterpret_cast<const unsigned char*>(k.data()), k.size(),
                       out, produced)) {
    delete[] out;
    return nullptr;
  }
  outLength = produced;
  return out;
}

}  // namespace

unsigned char* RC4Encrypt::Encrypt(const unsigned char* data, unsigned long length,
                                   unsigned long& outLength) {
  // new[] of 0 bytes is a valid buffer; keep one byte so callers never see a null for "".
  return transform(data, length, length == 0 ? 1 : 0, outLength);
}

unsigned char* RC4Encrypt::Decrypt(const unsigned char* data, unsigned long length,
                                   unsigned long& outLength) {
  return transform(data, length, 1, outLength);
}

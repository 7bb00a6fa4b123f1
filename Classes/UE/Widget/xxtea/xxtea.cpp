#include "Classes/UE/Widget/xxtea/xxtea.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/log/Log.h"

namespace {

const uint32_t kDelta = 0x9E3779B9;

void keyWords(const unsigned char* key, size_t key_len, uint32_t k[4]) {
  unsigned char bytes[16] = {0};
  if (key != nullptr) std::memcpy(bytes, key, key_len < 16 ? key_len : 16);
  for (int i = 0; i < 4; ++i) {
    k[i] = static_cast<uint32_t>(bytes[4 * i]) | (static_cast<uint32_t>(bytes[4 * i + 1]) << 8) |
           (static_cast<uint32_t>(bytes[4 * i + 2]) << 16) | (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
  }
}

std::vector<uint32_t> toWords(const unsigned char* data, size_t length, bool withLength) {
  size_t n = (length + 3) / 4;
  std::vector<uint32_t> v(n + (withLength ? 1 : 0), 0);
  for (size_t i = 0; i < length; ++i) v[i >> 2] |= static_cast<uint32_t>(data[i]) << ((i & 3) << 3);
  if (withLength) v[n] = static_cast<uint32_t>(length);
  return v;
}

unsigned char* toBytes(const std::vector<uint32_t>& v, size_t length) {
  unsigned char* out = new unsigned char[length + 1];
  for (size_t i = 0; i < length; ++i) out[i] = static_cast<unsigned char>(v[i >> 2] >> ((i & 3) << 3));
  out[length] = 0;
  return out;
}

#define XXTEA_MX (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z))

void encipher(uint32_t* v, size_t n, const uint32_t k[4]) {
  if (n < 2) return;
  uint32_t z = v[n - 1], y, sum = 0, e;
  size_t p;
  size_t q = 6 + 52 / n;
  while (q-- > 0) {
    sum += kDelta;
    e = (sum >> 2) & 3;
    for (p = 0; p < n - 1; ++p) {
      y = v[p + 1];
      z = v[p] += XXTEA_MX;
    }
    y = v[0];
    z = v[n - 1] += XXTEA_MX;
  }
}

void decipher(uint32_t* v, size_t n, const uint32_t k[4]) {
  if (n < 2) return;
  uint32_t z, y = v[0], e;
  size_t p;
  size_t q = 6 + 52 / n;
  uint32_t sum = static_cast<uint32_t>(q * kDelta);
  while (sum != 0) {
    e = (sum >> 2) & 3;
    for (p = n - 1; p > 0; --p) {
      z = v[p - 1];
      y = v[p] -= XXTEA_MX;
    }
    z = v[n - 1];
    y = v[0] -= XXTEA_MX;
    sum -= kDelta;
  }
}

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int alphabetIndex(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

unsigned char* xxtea_encrypt(const unsigned char* data, size_t data_len, const unsigned char* key, size_t key_len,
                             size_t* ret_length) {
  if (ret_length != nullptr) *ret_length = 0;
  uint32_t k[4];
  keyWords(key, key_len, k);
  std::vector<uint32_t> v = toWords(data, data == nullptr ? 0 : data_len, true);
  encipher(v.data(), v.size(), k);
  size_t length = v.size() * 4;
  if (ret_length != nullptr) *ret_length = length;
  return toBytes(v, length);
}

unsigned char* xxtea_decrypt(const unsigned char* data, size_t data_len, const unsigned char* key, size_t key_len,
                             size_t* ret_length) {
  if (ret_length != nullptr) *ret_length = 0;
  ENGINE_ASSERT(data_len >= 1, "len < 1");
  if (data == nullptr || data_len < 1) return nullptr;
  uint32_t k[4];
  keyWords(key, key_len, k);
  std::vector<uint32_t> v = toWords(data, data_len, false);
  size_t n = v.size();
  if (n < 2) return nullptr;
  decipher(v.data(), n, k);
  uint32_t m = v[n - 1];
  if (m < 4 * n - 7 || m > 4 * n - 4) return nullptr;
  if (ret_length != nullptr) *ret_length = m;
  return toBytes(v, m);
}

std::string base64_encode(const unsigned char* bytes, size_t length) {
  std::string out;
  out.reserve((length + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 2 < length; i += 3) {
    uint32_t g = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    out += kAlphabet[(g >> 18) & 63];
    out += kAlphabet[(g >> 12) & 63];
    out += kAlphabet[(g >> 6) & 63];
    out += kAlphabet[g & 63];
  }
  if (i < length) {
    uint32_t g = bytes[i] << 16;
    if (i + 1 < length) g |= bytes[i + 1] << 8;
    out += kAlphabet[(g >> 18) & 63];
    out += kAlphabet[(g >> 12) & 63];
    out += (i + 1 < length) ? kAlphabet[(g >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string base64_decode(const std::string& text) {
  std::string out;
  uint32_t group = 0;
  int count = 0;
  for (unsigned char c : text) {
    int v = alphabetIndex(c);
    if (v < 0) break;  // "=", a line break or anything else ends the text
    group = (group << 6) | static_cast<uint32_t>(v);
    if (++count == 4) {
      out += static_cast<char>(group >> 16);
      out += static_cast<char>(group >> 8);
      out += static_cast<char>(group);
      group = 0;
      count = 0;
    }
  }
  if (count == 2) {
    out += static_cast<char>(group >> 4);
  } else if (count == 3) {
    out += static_cast<char>(group >> 10);
    out += static_cast<char>(group >> 2);
  }
  return out;
}

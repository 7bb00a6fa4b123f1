#include "Classes/App/Storage/PageCipher.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <climits>
#include <cstring>

#include "Classes/App/Cipher/codec/MD5.h"

namespace velmor {
namespace storage {

namespace {

// Filler for passphrases shorter than 32 bytes.
const unsigned char kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                                    0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                                    0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

void padPassphrase(const unsigned char* passphrase, size_t length, unsigned char out[32]) {
  size_t n = length > 32 ? 32 : length;
  if (n > 0) std::memcpy(out, passphrase, n);
  std::memcpy(out + n, kPadding, 32 - n);
}

void md5(const unsigned char* a, size_t na, const unsigned char* b, size_t nb, unsigned char out[16]) {
  zef::codec::MD5 ctx;
  ctx.MD5Update(a, na);
  if (nb > 0) ctx.MD5Update(b, nb);
  ctx.MD5Final(out);
}

void rc4(const unsigned char* key, size_t keyLength, unsigned char* data, size_t length) {
  unsigned char s[256];
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + key[i % keyLength]) & 255;
    unsigned char t = s[i];
    s[i] = s[j];
    s[j] = t;
  }
  for (size_t n = 0, i = 0, j = 0; n < length; ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    unsigned char t = s[i];
    s[i] = s[j];
    s[j] = t;
    data[n] ^= s[(s[i] + s[j]) & 255];
  }
  OPENSSL_cleanse(s, sizeof(s));
}

const EVP_CIPHER* cbc() {
  static EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  return cipher;
}

}  // namespace

void PageCipher::deriveFileKey(const void* passphrase, size_t length, unsigned char fileKey[kKeySize]) {
  unsigned char userPad[32], ownerPad[32], ownerKey[32], digest[16], mixed[16];
  padPassphrase(static_cast<const unsigned char*>(passphrase), length, userPad);
  padPassphrase(nullptr, 0, ownerPad);

  md5(ownerPad, 32, nullptr, 0, digest);
  for (int k = 0; k < 50; ++k) md5(digest, 16, nullptr, 0, digest);
  std::memcpy(ownerKey, userPad, 32);
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 16; ++j) mixed[j] = static_cast<unsigned char>(digest[j] ^ i);
    rc4(mixed, 16, ownerKey, 32);
  }

  md5(userPad, 32, ownerKey, 32, digest);
  for (int k = 0; k < 50; ++k) md5(digest, 16, nullptr, 0, digest);
  std::memcpy(fileKey, digest, kKeySize);

  OPENSSL_cleanse(userPad, sizeof(userPad));
  OPENSSL_cleanse(ownerKey, sizeof(ownerKey));
  OPENSSL_cleanse(digest, sizeof(digest));
  OPENSSL_cleanse(mixed, sizeof(mixed));
}

void PageCipher::pageKey(const unsigned char fileKey[kKeySize], uint32_t pageNumber, unsigned char out[kKeySize]) {
  unsigned char material[kKeySize + 8];
  std::memcpy(material, fileKey, kKeySize);
  material[16] = static_cast<unsigned char>(pageNumber);
  material[17] = static_cast<unsigned char>(pageNumber >> 8);
  material[18] = static_cast<unsigned char>(pageNumber >> 16);
  material[19] = static_cast<unsigned char>(pageNumber >> 24);
  std::memcpy(material + 20, "sAlT", 4);
  md5(material, sizeof(material), nullptr, 0, out);
  OPENSSL_cleanse(material, sizeof(material));
}

void PageCipher::pageIV(uint32_t pageNumber, unsigned char out[kBlock]) {
  // Four steps of a Park-Miller style generator (Schrage's method) seeded with n + 1, hashed.
  unsigned char seed[16];
  int64_t z = static_cast<int64_t>(static_cast<int32_t>(pageNumber + 1));
  for (int j = 0; j < 4; ++j) {
    int64_t q = z / 52774;
    z = 40692 * (z - 52774 * q) - 3791 * q;
    if (z < 0) z += 2147483399LL;
    uint32_t w = static_cast<uint32_t>(z);
    seed[4 * j] = static_cast<unsigned char>(w);
    seed[4 * j + 1] = static_cast<unsigned char>(w >> 8);
    seed[4 * j + 2] = static_cast<unsigned char>(w >> 16);
    seed[4 * j + 3] = static_cast<unsigned char>(w >> 24);
  }
  md5(seed, sizeof(seed), nullptr, 0, out);
}

PageCipher::PageCipher(const unsigned char fileKey[kKeySize]) : m_ctx(EVP_CIPHER_CTX_new()) {
  std::memcpy(m_fileKey, fileKey, kKeySize);
}

PageCipher::~PageCipher() {
  OPENSSL_cleanse(m_fileKey, sizeof(m_fileKey));
  EVP_CIPHER_CTX_free(m_ctx);
}

bool PageCipher::run(bool encrypt, const unsigned char key[kKeySize], const unsigned char iv[kBlock],
                     const unsigned char* in, unsigned char* out, size_t length) {
  if (m_ctx == nullptr || cbc() == nullptr || length % kBlock != 0 || length > INT_MAX) return false;
  if (EVP_CipherInit_ex2(m_ctx, cbc(), key, iv, encrypt ? 1 : 0, nullptr) != 1) return false;
  EVP_CIPHER_CTX_set_padding(m_ctx, 0);
  int produced = 0;
  if (length > 0 && EVP_CipherUpdate(m_ctx, out, &produced, in, static_cast<int>(length)) != 1) return false;
  return static_cast<size_t>(produced) == length;
}

bool PageCipher::encryptPage(uint32_t pageNumber, const unsigned char* in, unsigned char* out, size_t length) {
  unsigned char key[kKeySize], iv[kBlock];
  pageKey(m_fileKey, pageNumber, key);
  pageIV(pageNumber, iv);
  bool ok = run(true, key, iv, in, out, length);
  OPENSSL_cleanse(key, sizeof(key));
  return ok;
}

bool PageCipher::decryptPage(uint32_t pageNumber, const unsigned char* in, unsigned char* out, size_t length) {
  return decryptBlocks(pageNumber, 0, nullptr, in, out, length / kBlock) && length % kBlock == 0;
}

bool PageCipher::decryptBlocks(uint32_t pageNumber, size_t firstBlock, const unsigned char* previous,
                               const unsigned char* in, unsigned char* out, size_t count) {
  unsigned char key[kKeySize], iv[kBlock];
  pageKey(m_fileKey, pageNumber, key);
  if (firstBlock == 0 || previous == nullptr) {
    pageIV(pageNumber, iv);
  } else {
    std::memcpy(iv, previous, kBlock);
  }
  bool ok = run(false, key, iv, in, out, count * kBlock);
  OPENSSL_cleanse(key, sizeof(key));
  return ok;
}

}  // namespace storage
}  // namespace velmor

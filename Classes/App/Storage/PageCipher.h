#pragma once

#include <cstddef>
#include <cstdint>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace velmor {
namespace storage {

// The AES-128 page format of the encrypted game-data files: a 16-byte file key derived from the
// passphrase, and for page n (1-based) a page key and an initial vector derived from the file
// key and n; each page is enciphered whole with AES-128-CBC, without padding. Page 1 is
// enciphered as a whole too, header included.
class PageCipher {
 public:
  static const size_t kKeySize = 16;
  static const size_t kBlock = 16;

  // File key from a passphrase of any length (only its first 32 bytes count).
  static void deriveFileKey(const void* passphrase, size_t length, unsigned char fileKey[kKeySize]);

  explicit PageCipher(const unsigned char fileKey[kKeySize]);
  ~PageCipher();
  PageCipher(const PageCipher&) = delete;
  PageCipher& operator=(const PageCipher&) = delete;

  // Whole page (length a multiple of 16). in and out may be the same buffer.
  bool encryptPage(uint32_t pageNumber, const unsigned char* in, unsigned char* out, size_t length);
  bool decryptPage(uint32_t pageNumber, const unsigned char* in, unsigned char* out, size_t length);

  // Deciphers count whole blocks of page pageNumber starting at block firstBlock, given the
  // cipher text of those blocks and, when firstBlock > 0, the cipher block before them
  // (CBC lets any run of blocks be read without the rest of the page).
  bool decryptBlocks(uint32_t pageNumber, size_t firstBlock, const unsigned char* previous,
                     const unsigned char* in, unsigned char* out, size_t count);

  static void pageKey(const unsigned char fileKey[kKeySize], uint32_t pageNumber, unsigned char out[kKeySize]);
  static void pageIV(uint32_t pageNumber, unsigned char out[kBlock]);

 private:
  bool run(bool encrypt, const unsigned char key[kKeySize], const unsigned char iv[kBlock],
           const unsigned char* in, unsigned char* out, size_t length);

  unsigned char m_fileKey[kKeySize];
  EVP_CIPHER_CTX* m_ctx;
};

}  // namespace storage
}  // namespace velmor

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zef {
namespace codec {

// The MD5 message digest (RFC 1321); hexadecimal results are lower case.
class MD5 {
 public:
  MD5();

  void MD5Init();
  void MD5Update(const unsigned char* input, size_t length);
  // Writes the 16-byte digest and starts a new message.
  void MD5Final(unsigned char digest[16]);

  // Digest of the text's bytes as 32 hexadecimal characters.
  static std::string md5(const std::string& text);
  // The same for a byte buffer; the result lives in a static buffer overwritten by the next call
  // (one thread at a time).
  static const char* md5(const void* bytes, size_t length);
  // Digest of a file's contents; the empty text when the file cannot be opened.
  static std::string sum(const std::string& path);

  static void Encode(unsigned char* output, const uint32_t* input, size_t length);
  static void Decode(uint32_t* output, const unsigned char* input, size_t length);

 private:
  void MD5Transform(const unsigned char block[64]);

  uint32_t m_state[4];
  uint32_t m_count[2];
  unsigned char m_buffer[64];
  unsigned char m_padding[64];

  static char m_outBuf[33];
};

}  // namespace codec
}  // namespace zef

#pragma once

#include <string>

// Base64 with the standard alphabet and "=" padding, no line breaks.
class CBase64 {
 public:
  // The text of the bytes replaces out; always true.
  bool Encode(const unsigned char* bytes, unsigned long length, std::string& out);
  // Writes the text and a terminating zero into buffer; false (nothing written) when buffer is
  // null or capacity is below the text length + 1. On success capacity becomes the text length.
  bool Encode(const unsigned char* bytes, unsigned long length, char* buffer, unsigned long* capacity);
  // Decodes text into buffer, skipping characters outside the alphabet. False at the first group
  // that does not fit (the bytes before it are written, capacity unchanged); on success capacity
  // becomes the number of bytes written.
  bool Decode(const char* text, unsigned char* buffer, unsigned long* capacity);
  // Decodes into a new[] buffer of (text length * 3 / 4) bytes (at least 1) that the caller
  // frees with delete[]; *length is the decoded length.
  unsigned char* Decode(const char* text, unsigned long* length);

  // Text length for length bytes, without the terminating zero.
  static unsigned long EncodedLength(unsigned long length) { return (length + 2) / 3 * 4; }
};

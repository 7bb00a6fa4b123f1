#pragma once

#include <string>

// RC4 of scripts and packed data. There is no header, salt or check value: an enciphered file
// has exactly the length of the plain file, and enciphering and deciphering are the same
// transformation. Every Encrypt/Decrypt starts from the key again, so a file is always
// processed as one whole.
//
// The key is the setting VELMOR_SCRIPT_KEY (57 printable ASCII characters; build-time default
// in velmor/BuildSettings.h). It is never logged.
class RC4Encrypt {
 public:
  static void swap_byte(unsigned char& a, unsigned char& b);

  // Key schedule into the 256-byte state; false when key or state is missing.
  static bool GetKey(const unsigned char* pass, unsigned long passLength, unsigned char* state);

  // Keystream XOR of the input into the output (which may be the input itself); out_len is set
  // to data_len. False when input, key or output is missing.
  static bool RC4(const unsigned char* data, unsigned long data_len, const unsigned char* key,
                  unsigned long key_len, unsigned char* out, unsigned long& out_len);

  // A new[] buffer of length bytes with the enciphered data, or null when data is missing.
  static unsigned char* Encrypt(const unsigned char* data, unsigned long length,
                                unsigned long& outLength);
  // A new[] buffer of length + 1 bytes: the deciphered data and one zero byte; null when data
  // is missing. outLength is set to length.
  static unsigned char* Decrypt(const unsigned char* data, unsigned long length,
                                unsigned long& outLength);

  // The key in use (the setting, read at each call).
  static std::string key();
};

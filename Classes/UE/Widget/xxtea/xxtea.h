#pragma once

#include <cstddef>
#include <string>

// XXTEA (corrected block TEA) over bytes, with the plaintext length kept in a trailing word.
// The key is the first 16 bytes of key, zero-padded when shorter.
//
// Both return a new[] buffer that the caller frees with delete[] (followed by one zero byte).
// xxtea_encrypt: 4 x (ceil(data_len / 4) + 1) cipher bytes. xxtea_decrypt: the plaintext, or
// null when the data is not valid (ret_length then stays 0).
unsigned char* xxtea_encrypt(const unsigned char* data, size_t data_len, const unsigned char* key, size_t key_len,
                             size_t* ret_length);
unsigned char* xxtea_decrypt(const unsigned char* data, size_t data_len, const unsigned char* key, size_t key_len,
                             size_t* ret_length);

// Standard Base64 with "=" padding, no line breaks. Decoding stops at the first "=" or at the
// first character outside the alphabet.
std::string base64_encode(const unsigned char* bytes, size_t length);
std::string base64_decode(const std::string& text);

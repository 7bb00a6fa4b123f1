#pragma once

namespace zef {
namespace codec {

// DES-style block cipher on 8-byte blocks. Uses the DES tables, but with bits taken least
// significant first and the halves not swapped at the end: its results are its own, not DES's.
class DES {
 public:
  explicit DES(const unsigned char key[8]);

  void Encode(const unsigned char input[8], unsigned char output[8]) const;
  void Decode(const unsigned char input[8], unsigned char output[8]) const;

  // The published tables, one-based bit positions (S_Box: 8 boxes of 4 rows x 16 columns).
  static const unsigned char Key_Exchange[56];
  static const unsigned char Key_Move[16];
  static const unsigned char Compression[48];
  static const unsigned char Initial[64];
  static const unsigned char Expansion[48];
  static const unsigned char S_Box[8][64];
  static const unsigned char P_Box[32];
  static const unsigned char Final[64];

 private:
  void doDES(const unsigned char input[8], unsigned char output[8], bool encode) const;
  static void byteToBit(const unsigned char* bytes, bool* bits, int nBits);
  static void bitToByte(const bool* bits, unsigned char* bytes, int nBits);

  bool m_subKeys[16][48];
  const unsigned char* m_key;
};

}  // namespace codec
}  // namespace zef

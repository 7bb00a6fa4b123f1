// MD5 (RFC 1321 suite, md5sum), CBase64 (RFC 4648, the base64 command), the DES-style cipher.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "Classes/App/Cipher/codec/Base64.h"
#include "Classes/App/Cipher/codec/DES.h"
#include "Classes/App/Cipher/codec/MD5.h"
#include "DataTestSupport.h"

using zef::codec::MD5;
using namespace datatest;

namespace {

// The streaming test below takes entry 6 and relies on its text being 80 characters long, so keep
// its position and length when adding entries.
const struct {
  const char* text;
  const char* digest;
} kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The seed makes the bytes repeatable. They can include zeros and line breaks, so callers write
// them to files in binary mode.
std::string randomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// Cuts the digest out of md5sum's output, which continues with blanks and the file name.
std::string firstWord(const std::string& s) { return s.substr(0, s.find_first_of(" \n")); }

}  // namespace

TEST(MD5, Rfc1321SuiteInAllForms) {
  TempDir dir;
  for (const auto& c : kRfc1321) {
    EXPECT_EQ(MD5::md5(std::string(c.text)), c.digest) << c.text;
    EXPECT_STREQ(MD5::md5(c.text, std::strlen(c.text)), c.digest) << c.text;
    std::string path = dir.file("t.txt");
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // sum opens the file.
    std::ofstream(path, std::ios::binary) << c.text;
    EXPECT_EQ(MD5::sum(path), c.digest) << c.text;
  }
  // Fed in uneven pieces, then reused after MD5Final.
  MD5 ctx;
  unsigned char digest[16];
  const char* text = kRfc1321[6].text;
  // The pieces are 1, 2, 3 and so on bytes long: twelve of them reach 78 and the last is cut to 2.
  // The eleventh covers bytes 55 to 65 and so crosses the 64-byte block boundary.
  for (size_t i = 0, step = 1; i < 80; i += step, ++step) {
    ctx.MD5Update(reinterpret_cast<const unsigned char*>(text) + i, std::min<size_t>(step, 80 - i));
  }
  ctx.MD5Final(digest);
  char hex[33];
  // Each call writes two digits and a terminator that the next call overwrites; the last
  // terminator fills hex[32].
  for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", digest[i]);
  EXPECT_STREQ(hex, kRfc1321[6].digest);
  // No new context is made: MD5Final must leave this one ready for another message. 0x90 is the
  // first byte of the digest of "abc" in the table.
  ctx.MD5Update(reinterpret_cast<const unsigned char*>("abc"), 3);
  ctx.MD5Final(digest);
  EXPECT_EQ(digest[0], 0x90);
}

TEST(MD5, AgreesWithMd5sum) {
  TempDir dir;
  // MD5 appends one marker byte and an 8-byte length, so 55 bytes just fill a block (55 + 1 + 8 =
  // 64) and 56 need a second one. 63 to 65 and 4095 to 4097 straddle whole numbers of blocks.
  for (size_t size : {55u, 56u, 63u, 64u, 65u, 4095u, 4096u, 4097u, 1000003u}) {
    std::string path = dir.file("blob");
    std::string data = randomBytes(size, static_cast<unsigned>(size));
    std::ofstream(path, std::ios::binary) << data;
    std::string out;
    ASSERT_EQ(run("md5sum '" + path + "'", &out), 0);
    EXPECT_EQ(MD5::sum(path), firstWord(out)) << size;
    EXPECT_EQ(MD5::md5(data), firstWord(out)) << size;
  }
}

TEST(MD5, MissingFile) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(MD5::sum("/nonexistent/file"), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "/nonexistent/file can't be opened.\n");
  // Opens, but cannot be read: no digest of the empty text.
  TempDir dir;
  testing::internal::CaptureStdout();
  // The path is a directory, which fopen on Linux opens for reading, while the first read fails.
  EXPECT_EQ(MD5::sum(dir.path()), "");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), dir.path() + " can't be opened.\n");
}

TEST(CBase64, Rfc4648Vectors) {
  const char* vectors[][2] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},       {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}};
  CBase64 b64;
  for (const auto& v : vectors) {
    // The old text and the length 99 below are stale on purpose: Encode must replace its output,
    // not append, and Decode must set the length even for empty input.
    std::string out = "old";
    EXPECT_TRUE(b64.Encode(reinterpret_cast<const unsigned char*>(v[0]), std::strlen(v[0]), out));
    EXPECT_EQ(out, v[1]);
    unsigned long length = 99;
    // The caller owns the returned array and frees it with delete[]. Its size comes only from
    // length.
    unsigned char* back = b64.Decode(v[1], &length);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back), length), v[0]);
    delete[] back;
  }
}

TEST(CBase64, AgreesWithTheBase64Command) {
  TempDir dir;
  CBase64 b64;
  // The sizes cover each remainder modulo 3, and so each form of padding: 1000 leaves 1 and 65537
  // leaves 2.
  for (size_t size : {1u, 2u, 3u, 1000u, 65537u}) {
    std::string data = randomBytes(size, 7u + static_cast<unsigned>(size));
    std::ofstream(dir.file("in"), std::ios::binary) << data;
    std::string expected;
    // With -w0 the command prints no line breaks, not even at the end, so its output can be
    // compared whole.
    ASSERT_EQ(run("base64 -w0 '" + dir.file("in") + "'", &expected), 0);
    std::string encoded;
    b64.Encode(reinterpret_cast<const unsigned char*>(data.data()), data.size(), encoded);
    EXPECT_EQ(encoded, expected);
    // The command's wrapped output (line breaks every 76 characters) decodes the same.
    std::string wrapped;
    ASSERT_EQ(run("base64 '" + dir.file("in") + "'", &wrapped), 0);
    unsigned long length = 0;
    unsigned char* back = b64.Decode(wrapped.c_str(), &length);
    // A plain truth check keeps a failure from printing the binary data.
    EXPECT_TRUE(std::string(reinterpret_cast<char*>(back), length) == data);
    delete[] back;
  }
}

TEST(CBase64, BuffersAndPadding) {
  CBase64 b64;
  const unsigned char three[] = {'a', 'b', 'c'};
  char out[8];
  unsigned long capacity = 4;
  // The capacity is both input and output. Three bytes give four characters plus a terminator; a
  // refused call leaves the capacity alone, while a successful one sets it to the text length
  // without the terminator, here 4.
  EXPECT_FALSE(b64.Encode(three, 3, out, &capacity));  // 5 needed
  EXPECT_EQ(capacity, 4u);
  capacity = 5;
  EXPECT_TRUE(b64.Encode(three, 3, out, &capacity));
  EXPECT_STREQ(out, "YWJj");
  EXPECT_EQ(capacity, 4u);
  capacity = 0;
  EXPECT_FALSE(b64.Encode(three, 3, out, &capacity));
  capacity = 8;
  EXPECT_FALSE(b64.Encode(three, 3, nullptr, &capacity));

  unsigned char buffer[16];
  unsigned long room = sizeof(buffer);
  // Blanks, tabs and line breaks are skipped even inside a group of four, as in "Ym Fy".
  EXPECT_TRUE(b64.Decode(" Zm9v\r\nYm Fy\t", buffer, &room));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), room), "foobar");
  // The last call replaced the room with its byte count, so it is set again before each decode.
  room = sizeof(buffer);
  EXPECT_TRUE(b64.Decode("YQ==", buffer, &room));
  EXPECT_EQ(room, 1u);
  EXPECT_EQ(buffer[0], 'a');
  // Too small: the groups that fit are written, the capacity stays.
  std::memset(buffer, 0, sizeof(buffer));
  // The text decodes to 6 bytes. With room for 4 only the first group's 3 are written, since the
  // second group would end at 6.
  room = 4;
  EXPECT_FALSE(b64.Decode("Zm9vYmFy", buffer, &room));
  EXPECT_EQ(room, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 3), "foo");
  // Runs of "=" never write past the room nor wrap the count.
  unsigned char guarded[4] = {0, 0xAA, 0xAA, 0xAA};
  // Only guarded[0] is within the room; the 0xAA bytes behind it show any overrun. Twelve
  // characters stand for 9 bytes at most, so taking off one for each of the ten "=" would drop an
  // unsigned count below zero.
  room = 1;
  EXPECT_TRUE(b64.Decode("YQ==========", guarded, &room));
  EXPECT_EQ(room, 1u);
  EXPECT_EQ(guarded[1], 0xAA);
  room = 1;
  // Padding at the front ends the data: the call succeeds with 0 bytes and the "YQ" after it is
  // not decoded.
  EXPECT_TRUE(b64.Decode("====YQ==", guarded, &room));
  EXPECT_EQ(room, 0u);
  EXPECT_EQ(guarded[1], 0xAA);
  unsigned long length = 99;
  unsigned char* none = b64.Decode("========", &length);
  EXPECT_EQ(length, 0u);
  delete[] none;
}

namespace {

// Textbook DES (bits most significant first, halves swapped at the end) on the same tables,
// to check the tables against the published known answer.
void standardDes(const unsigned char key[8], const unsigned char in[8], unsigned char out[8]) {
  using zef::codec::DES;
  // Bit 0 is the top bit of byte 0; bit 9 is in byte 1, shifted down by 7 - 1 = 6.
  auto bit = [](const unsigned char* b, int i) { return (b[i / 8] >> (7 - i % 8)) & 1; };
  int k[64], cd[56], sub[16][48], block[64], lr[64];
  for (int i = 0; i < 64; ++i) k[i] = bit(key, i);
  for (int i = 0; i < 56; ++i) cd[i] = k[DES::Key_Exchange[i] - 1];
  for (int r = 0; r < 16; ++r) {
    // Turns both 28-bit halves left by one place per step. cd is not reset between rounds, so the
    // shifts add up and each round key depends on the ones before it.
    for (int s = 0; s < DES::Key_Move[r]; ++s) {
      int c0 = cd[0], d0 = cd[28];
      for (int i = 0; i < 27; ++i) {
        cd[i] = cd[i + 1];
        cd[28 + i] = cd[29 + i];
      }
      cd[27] = c0;
      cd[55] = d0;
    }
    for (int i = 0; i < 48; ++i) sub[r][i] = cd[DES::Compression[i] - 1];
  }
  for (int i = 0; i < 64; ++i) block[i] = bit(in, i);
  for (int i = 0; i < 64; ++i) lr[i] = block[DES::Initial[i] - 1];
  for (int r = 0; r < 16; ++r) {
    int e[48], s[32], f[32];
    // lr holds the left half in 0 to 31 and the right half in 32 to 63; only the right half is
    // expanded and mixed with the round key.
    for (int i = 0; i < 48; ++i) e[i] = lr[32 + DES::Expansion[i] - 1] ^ sub[r][i];
    for (int b = 0; b < 8; ++b) {
      // The outer two of the six bits choose the row and the inner four the column: 011011 gives
      // row 1 and column 13, which is entry 29 of the flat table.
      int row = e[6 * b] * 2 + e[6 * b + 5];
      int col = e[6 * b + 1] * 8 + e[6 * b + 2] * 4 + e[6 * b + 3] * 2 + e[6 * b + 4];
      int v = DES::S_Box[b][row * 16 + col];
      for (int j = 0; j < 4; ++j) s[4 * b + j] = (v >> (3 - j)) & 1;
    }
    for (int i = 0; i < 32; ++i) f[i] = s[DES::P_Box[i] - 1];
    for (int i = 0; i < 32; ++i) {
      int l = lr[i];
      lr[i] = lr[32 + i];
      lr[32 + i] = l ^ f[i];
    }
  }
  // The last round has exchanged the halves like the others, so this puts them in the order the
  // final permutation expects.
  int swapped[64];
  for (int i = 0; i < 32; ++i) {
    swapped[i] = lr[32 + i];
    swapped[32 + i] = lr[i];
  }
  // The bits are or-ed in below, so the output must start at zero.
  std::memset(out, 0, 8);
  for (int i = 0; i < 64; ++i) out[i / 8] |= static_cast<unsigned char>(swapped[DES::Final[i] - 1] << (7 - i % 8));
}

}  // namespace

TEST(DES, TablesGiveThePublishedKnownAnswer) {
  const unsigned char key[8] = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  const unsigned char plain[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const unsigned char cipher[8] = {0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05};
  unsigned char out[8];
  standardDes(key, plain, out);
  EXPECT_EQ(std::memcmp(out, cipher, 8), 0);
}

TEST(DES, DecodeInvertsEncodeAndDiffersFromDes) {
  // With a fixed seed the same 50 keys and blocks are used in each run, so the inequality checks
  // below cannot fail by chance now and then.
  std::mt19937 rng(3);
  for (int round = 0; round < 50; ++round) {
    unsigned char key[8], plain[8], coded[8], back[8], textbook[8];
    for (int i = 0; i < 8; ++i) {
      key[i] = static_cast<unsigned char>(rng());
      plain[i] = static_cast<unsigned char>(rng());
    }
    zef::codec::DES des(key);
    des.Encode(plain, coded);
    des.Decode(coded, back);
    EXPECT_EQ(std::memcmp(back, plain, 8), 0);
    EXPECT_NE(std::memcmp(coded, plain, 8), 0);
    standardDes(key, plain, textbook);
    // The class is meant to differ from the textbook cipher although both use the same tables;
    // data coded by it cannot be exchanged with a standard DES.
    EXPECT_NE(std::memcmp(coded, textbook, 8), 0);
  }
  // A different key does not decode.
  const unsigned char k1[8] = {1, 2, 3, 4, 5, 6, 7, 8}, k2[8] = {1, 2, 3, 4, 5, 6, 7, 9};
  const unsigned char plain[8] = {'v', 'e', 'l', 'm', 'o', 'r', '!', '?'};
  unsigned char coded[8], back[8];
  zef::codec::DES(k1).Encode(plain, coded);
  zef::codec::DES(k2).Decode(coded, back);
  EXPECT_NE(std::memcmp(back, plain, 8), 0);
}

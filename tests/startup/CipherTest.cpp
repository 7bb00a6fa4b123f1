// RC4 against the published vectors, the file and buffer cipher, and the key setting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Classes/App/Cipher/CEncrypt.h"
#include "Classes/App/Cipher/RC4Encrypt.h"
#include "StartupTestUtil.h"
#include "velmor/BuildSettings.h"

namespace {

using startup::hexToBytes;
using startup::ScopedEnv;
using startup::TempDir;

// The offset counts bytes from the start of the keystream. Key and keystream are hex text, so the
// 32 digits of a keystream stand for 16 bytes; the test cuts exactly 16 bytes from the end of its
// output, and a slice of another length would never match.
struct Rfc6229Vector {
  const char* key;
  unsigned offset;
  const char* keystream;  // 16 bytes at offset
};

// RFC 6229, section 2: keystream of RC4 (encryption of zero bytes) at the given offsets.
const Rfc6229Vector kRfc6229[] = {
    {"0102030405", 0x0000, "b2396305f03dc027ccc3524a0a1118a8"},
    {"0102030405", 0x0010, "6982944f18fc82d589c403a47a0d0919"},
    {"0102030405", 0x00f0, "28cb1132c96ce286421dcaadb8b69eae"},
    {"0102030405", 0x0100, "1cfcf62b03eddb641d77dfcf7f8d8c93"},
    {"0102030405", 0x01f0, "42b7d0cdd918a8a33dd51781c81f4041"},
    {"0102030405", 0x0200, "6459844432a7da923cfb3eb4980661f6"},
    {"0102030405", 0x02f0, "ec10327bde2beefd18f9277680457e22"},
    {"0102030405", 0x0300, "eb62638d4f0ba1fe9fca20e05bf8ff2b"},
    {"0102030405", 0x03f0, "45129048e6a0ed0b56b490338f078da5"},
    {"0102030405", 0x0400, "30abbcc7c20b01609f23ee2d5f6bb7df"},
    {"0102030405", 0x05f0, "3294f744d8f9790507e70f62e5bbceea"},
    {"0102030405", 0x0600, "d8729db41882259bee4f825325f5a130"},
    {"0102030405", 0x07f0, "1eb14a0c13b3bf47fa2a0ba93ad45b8b"},
    {"0102030405", 0x0800, "cc582f8ba9f265e2b1be9112e975d2d7"},
    {"0102030405", 0x0bf0, "f2e30f9bd102ecbf75aaade9bc35c43c"},
    {"0102030405", 0x0c00, "ec0e11c479dc329dc8da7968fe965681"},
    {"0102030405", 0x0ff0, "068326a2118416d21f9d04b2cd1ca050"},
    {"0102030405", 0x1000, "ff25b58995996707e51fbdf08b34d875"},
    {"01020304050607", 0x0000, "293f02d47f37c9b633f2af5285feb46b"},
    {"01020304050607", 0x0ff0, "f3172ceffc3b3d997c85ccd5af1a950c"},
    {"0102030405060708", 0x0000, "97ab8a1bf0afb96132f2f67258da15a8"},
    {"0102030405060708", 0x1000, "3fb46e2c8f0f068edce8cdcd7dfc5862"},
    {"0102030405060708090a", 0x00f0, "3cfd6cb58ee0fdde640176ad0000044d"},
    {"0102030405060708090a0b0c0d0e0f10", 0x0000, "9ac7cc9a609d1ef7b2932899cde41b97"},
    {"0102030405060708090a0b0c0d0e0f10", 0x0100, "d39d566bc6bce3010768151549f3873f"},
    {"0102030405060708090a0b0c0d0e0f10", 0x1000, "a36a4c301ae8ac13610ccbc12256cacc"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0x0000,
     "eaa6bd25880bf93d3f5d1e4ca2611d91"},
    {"0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20", 0x0ff0,
     "a13a7c79c7e119b5ab0296ab28c300b9"},
    {"833222772a", 0x0000, "80ad97bdc973df8a2e879e92a497efda"},
    {"833222772a", 0x0400, "7828d074119cab5c22b294d7a9bfa0bb"},
    {"1910833222772a", 0x0010, "7ae627410c9a2be693df5bb7485a63e3"},
    {"641910833222772a", 0x0100, "347938bffa4009c512cfb4034b0dd1a7"},
};

TEST(RC4Encrypt, MatchesRfc6229Keystreams) {
  for (const Rfc6229Vector& v : kRfc6229) {
    const std::vector<unsigned char> key = hexToBytes(v.key);
    // RC4 XORs its keystream onto the input, so zero bytes come out as the keystream itself. The
    // input ends 16 bytes after the offset: for 0x00f0 that is 240 + 16 = 256 bytes, and the slice
    // compared is bytes 240 to 255.
    const std::vector<unsigned char> zeros(v.offset + 16, 0);
    // The buffer starts as 0xAA and not as zero, so a byte the cipher left unwritten shows up as
    // 0xAA in a failed comparison.
    std::vector<unsigned char> out(zeros.size(), 0xAA);
    unsigned long outLength = 0;
    ASSERT_TRUE(RC4Encrypt::RC4(zeros.data(), zeros.size(), key.data(), key.size(), out.data(),
                                outLength));
    EXPECT_EQ(outLength, zeros.size());
    const std::vector<unsigned char> got(out.begin() + v.offset, out.end());
    EXPECT_EQ(got, hexToBytes(v.keystream)) << "key " << v.key << " offset " << v.offset;
  }
}

TEST(RC4Encrypt, RefusesMissingArguments) {
  unsigned char state[256];
  const unsigned char key[] = {1, 2, 3};
  unsigned char out[4];
  unsigned long length = 99;
  // One pointer is null in each call while the other arguments are usable, so the refusal can be
  // put down to that pointer. Where out is passed as the input, it serves just as a non-null
  // address.
  EXPECT_FALSE(RC4Encrypt::GetKey(nullptr, 3, state));
  EXPECT_FALSE(RC4Encrypt::GetKey(key, 3, nullptr));
  EXPECT_FALSE(RC4Encrypt::RC4(nullptr, 4, key, 3, out, length));
  EXPECT_FALSE(RC4Encrypt::RC4(out, 4, nullptr, 3, out, length));
  EXPECT_FALSE(RC4Encrypt::RC4(out, 4, key, 3, nullptr, length));
  EXPECT_EQ(RC4Encrypt::Encrypt(nullptr, 4, length), nullptr);
  EXPECT_EQ(RC4Encrypt::Decrypt(nullptr, 4, length), nullptr);
}

TEST(RC4Encrypt, RoundTripKeepsEveryByteAndTheLength) {
  std::vector<unsigned char> plain;
  // Since 7 is odd, 256 neighbouring values of i give all 256 byte values; i = 37, for example,
  // gives 259 % 256 = 3.
  for (int i = 0; i < 3000; ++i) plain.push_back(static_cast<unsigned char>((i * 7) % 256));
  // Two neighbouring zeros replace the 70 and 77 written by the loop, so code that took the data
  // for zero-terminated text would stop at byte 10.
  plain[10] = 0;
  plain[11] = 0;
  // Length 0 must still give a non-null buffer. 255 is one short of RC4's 256-byte state, and 3000
  // goes round that state more than eleven times.
  for (size_t length : {size_t{0}, size_t{1}, size_t{255}, plain.size()}) {
    unsigned long cipherLength = 0;
    // The returned array belongs to the caller, and this unique_ptr releases it with delete[], so
    // Encrypt and Decrypt have to allocate with new[].
    std::unique_ptr<unsigned char[]> cipher(
        RC4Encrypt::Encrypt(plain.data(), length, cipherLength));
    ASSERT_NE(cipher, nullptr);
    EXPECT_EQ(cipherLength, length);
    unsigned long plainLength = 0;
    std::unique_ptr<unsigned char[]> back(
        RC4Encrypt::Decrypt(cipher.get(), cipherLength, plainLength));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(plainLength, length);
    EXPECT_EQ(std::vector<unsigned char>(back.get(), back.get() + length),
              std::vector<unsigned char>(plain.begin(), plain.begin() + length));
    // Index length lies one past the reported plain text, so Decrypt must allocate length + 1
    // bytes without counting the extra one in plainLength. For length 0 this reads back[0].
    EXPECT_EQ(back[length], 0) << "the plain text is followed by a zero byte";
  }
}

// RC4 gives the same output for the same key and text, so comparing with RC4 under a key passed in
// directly tells which key Encrypt took. Each setting has its own block, so its guard is destroyed
// before the next one is made.
TEST(RC4Encrypt, UsesTheScriptKeySetting) {
  const unsigned char plain[] = "print('hello')";
  // sizeof counts the closing zero, 15 for this literal, so 14 bytes are enciphered.
  const unsigned long length = sizeof plain - 1;
  auto cipherWith = [&](const std::string& key) {
    unsigned long out = 0;
    std::vector<unsigned char> result(length);
    RC4Encrypt::RC4(plain, length, reinterpret_cast<const unsigned char*>(key.data()),
                    key.size(), result.data(), out);
    return result;
  };
  auto viaEncrypt = [&]() {
    unsigned long out = 0;
    std::unique_ptr<unsigned char[]> c(RC4Encrypt::Encrypt(plain, length, out));
    return std::vector<unsigned char>(c.get(), c.get() + out);
  };
  {
    ScopedEnv unset("VELMOR_SCRIPT_KEY", nullptr);
    EXPECT_EQ(viaEncrypt(), cipherWith(VELMOR_DEFAULT_SCRIPT_KEY));
  }
  const std::string other(57, 'k');
  {
    ScopedEnv set("VELMOR_SCRIPT_KEY", other.c_str());
    EXPECT_EQ(viaEncrypt(), cipherWith(other));
  }
  {
    // A malformed value (not 57 printable characters) falls back to the default.
    ScopedEnv bad("VELMOR_SCRIPT_KEY", "short");
    EXPECT_EQ(viaEncrypt(), cipherWith(VELMOR_DEFAULT_SCRIPT_KEY));
  }
}

TEST(CEncrypt, EncipheredFileDeciphersBackWithTheSameLength) {
  TempDir dir;
  std::string plain("line one\n");
  // The zero byte is pushed on its own because appending a C string stops at the first zero and
  // would lose it.
  plain.push_back('\0');
  plain += "after a zero byte";
  startup::writeFile(dir.path() + "/plain.lua", plain);
  ASSERT_TRUE(CEncrypt::Encrypt((dir.path() + "/plain.lua").c_str(),
                                (dir.path() + "/cipher.bin").c_str()));
  const std::string cipher = startup::readFile(dir.path() + "/cipher.bin");
  // A stream cipher adds no header or padding, so the sizes must agree; the differing content then
  // shows that the file was not merely copied.
  EXPECT_EQ(cipher.size(), plain.size());
  EXPECT_NE(cipher, plain);

  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> back(
      CEncrypt::Decrypt((dir.path() + "/cipher.bin").c_str(), length));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.get()), length), plain);
  EXPECT_EQ(back[length], 0);
}

TEST(CEncrypt, EncipheringAFileOntoItselfKeepsItsContent) {
  TempDir dir;
  const std::string path = dir.path() + "/same.lua";
  startup::writeFile(path, "return 42");
  // The source must be read completely before the target is opened for writing, because both are
  // the same file and opening it would truncate it. The size checked next is the 9 characters of
  // "return 42".
  ASSERT_TRUE(CEncrypt::Encrypt(path.c_str(), path.c_str()));
  EXPECT_EQ(startup::readFile(path).size(), 9u);
  unsigned long length = 0;
  std::unique_ptr<unsigned char[]> back(CEncrypt::Decrypt(path.c_str(), length));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back.get()), length), "return 42");
}

TEST(CEncrypt, FailuresAreReported) {
  TempDir dir;
  startup::writeFile(dir.path() + "/plain.lua", "x");
  testing::internal::CaptureStdout();
  // The first call fails on a source that does not exist, the second on a target folder that does
  // not exist although its source is readable. Each prints one line, hence the same message twice
  // in the captured text.
  EXPECT_FALSE(CEncrypt::Encrypt((dir.path() + "/missing.lua").c_str(),
                                 (dir.path() + "/out.bin").c_str()));
  EXPECT_FALSE(CEncrypt::Encrypt((dir.path() + "/plain.lua").c_str(),
                                 (dir.path() + "/no/such/folder/out.bin").c_str()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "加密失败!\n加密失败!\n");

  // Decrypt reports a file it cannot open through the log, so a log capture has to be alive before
  // the call.
  LogCapture log;
  unsigned long length = 7;
  EXPECT_EQ(CEncrypt::Decrypt((dir.path() + "/missing.bin").c_str(), length), nullptr);
  EXPECT_TRUE(log.contains("打开失败,解密失败"));
}

}  // namespace

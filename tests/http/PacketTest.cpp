#include "Classes/net/Packet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using zef::net::Packet;

namespace {

std::vector<unsigned char> bytesOf(const Packet& p) {
  return std::vector<unsigned char>(p.getBuf(), p.getBuf() + p.size());
}

std::string thrownBy(const std::function<void()>& f) {
  try {
    f();
  } catch (const std::string& text) {
    return text;
  }
  return "<nothing thrown>";
}

}  // namespace

TEST(Packet, Rfc4648Base64Vectors) {
  const std::pair<std::string, std::string> vectors[] = {
      {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
  };
  for (const auto& v : vectors) {
    Packet p;
    p.writeBytes(reinterpret_cast<const unsigned char*>(v.first.data()), 0, v.first.size());
    p.encode();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.getBuf()), p.size()), v.second) << v.first;
    EXPECT_EQ(p.getPackSize(), v.second.size());
    EXPECT_EQ(p.getPos(), 0u);
  }
  Packet empty;
  empty.encode();  // no valid bytes: nothing happens
  EXPECT_EQ(empty.size(), 0u);
  EXPECT_EQ(empty.getBuf(), nullptr);
}

TEST(Packet, EncodeBinaryBytesAndGrowsBuffer) {
  // 1000 bytes exactly filling a 1000-byte buffer: the text (1336 bytes) needs a larger one
  std::vector<unsigned char> data(1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7 + 3);
  Packet p;
  p.writeBytes(data.data(), 0, data.size());
  p.encode();
  ASSERT_EQ(p.size(), 1336u);
  // decode with the reader of four-byte encoded integers is not base64; decode by hand instead
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<unsigned char> back;
  unsigned acc = 0;
  int bits = 0;
  for (unsigned i = 0; i < p.size(); ++i) {
    char c = static_cast<char>(p.getBuf()[i]);
    if (c == '=') break;
    acc = (acc << 6) | static_cast<unsigned>(alphabet.find(c));
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      back.push_back(static_cast<unsigned char>((acc >> bits) & 0xFF));
    }
  }
  EXPECT_EQ(back, data);
}

TEST(Packet, Amf3IntegerBoundaries) {
  struct Case {
    unsigned value;
    std::vector<unsigned char> bytes;
  };
  const Case cases[] = {
      {0, {0x00}},
      {0x7F, {0x7F}},
      {0x80, {0x81, 0x00}},
      {0x3FFF, {0xFF, 0x7F}},
      {0x4000, {0x81, 0x80, 0x00}},
      {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
      {0x200000, {0x80, 0xC0, 0x80, 0x00}},
      {0x1FFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF}},
      {0x12345678, {0x80 | (0x12345678 >> 22), 0x80 | ((0x12345678 >> 15) & 0x7F),
                    0x80 | ((0x12345678 >> 8) & 0x7F), 0x78}},
  };
  for (const Case& c : cases) {
    Packet p;
    EXPECT_TRUE(p.writeUInt29(c.value));
    EXPECT_EQ(bytesOf(p), c.bytes) << std::hex << c.value;
    p.setPos(0);
    EXPECT_EQ(p.readUInt29(), c.value) << std::hex << c.value;
    EXPECT_EQ(p.getPos(), c.bytes.size());
  }
  // 29 bits is the most the reader can give back: larger values are refused, not corrupted
  Packet p;
  EXPECT_FALSE(p.writeUInt29(0x20000000));
  EXPECT_FALSE(p.writeUInt29(0x3FFFFFFF));
  EXPECT_FALSE(p.writeUInt29(0x40000000));
  EXPECT_FALSE(p.writeUInt29(0xFFFFFFFF));
  EXPECT_EQ(p.size(), 0u);
}

TEST(Packet, Uint29ReadRunningOutMovesPastConsumedBytes) {
  Packet p;
  const unsigned char two[] = {0x81, 0x82};
  p.writeBytes(two, 0, 2);
  p.setPos(0);
  EXPECT_EQ(thrownBy([&] { p.readUInt29(); }), "m_pos");
  EXPECT_EQ(p.getPos(), 2u);
}

TEST(Packet, NumbersAreBigEndian) {
  Packet p;
  p.writeDouble(1.0);
  p.writeFloat(-2.5f);
  const std::vector<unsigned char> expected = {0x3F, 0xF0, 0, 0, 0, 0, 0, 0, 0xC0, 0x20, 0, 0};
  EXPECT_EQ(bytesOf(p), expected);
  p.setPos(0);
  EXPECT_EQ(p.readDouble(), 1.0);
  EXPECT_EQ(p.readFloat(), -2.5f);
  EXPECT_EQ(thrownBy([&] { p.readFloat(); }), "m_pos");
  EXPECT_EQ(p.getPos(), 12u);  // a failed read leaves the cursor
}

TEST(Packet, Latin1TextBecomesUtf8) {
  Packet p;
  p.writeUTFBytes(std::string("\xE9", 1), 1);
  EXPECT_EQ(bytesOf(p), (std::vector<unsigned char>{0xC3, 0xA9}));
  p.setPos(0);
  EXPECT_EQ(p.readUTFBytes(2), "\xC3\xA9");
  p.writeUTF("ab\xFF");
  EXPECT_EQ(p.size(), 6u);  // no length byte in front
  EXPECT_EQ(thrownBy([&] { p.writeUTFBytes("ab", 3); }), "length > bytes");
}

TEST(Packet, TextReadersStopAtZeroButMoveFullCount) {
  Packet p;
  const unsigned char data[] = {3, 'a', 0, 'b', 'x', 'y'};
  p.writeBytes(data, 0, sizeof data);
  p.setPos(0);
  EXPECT_EQ(p.readUTF(), "a");
  EXPECT_EQ(p.getPos(), 4u);
  EXPECT_EQ(p.readUTFBytes(0), "");
  EXPECT_EQ(p.getPos(), 4u);
  EXPECT_EQ(p.readUTFBytes(10), "xy");  // more than remain reads what remains
  EXPECT_EQ(p.getPos(), 6u);
  p.setPos(1);
  EXPECT_EQ(thrownBy([&] { p.readMultiByte(6, "utf-8"); }), "offset >= m_realsize");
  EXPECT_EQ(p.readMultiByte(0, "gbk"), "a");
  EXPECT_EQ(p.getPos(), 6u);
}

TEST(Packet, EncodedIntegers) {
  Packet p;
  p.writeEncodeInt(0);
  EXPECT_EQ(bytesOf(p), (std::vector<unsigned char>{0, 'A', 'A', 'A'}));
  p.writeEncodeInt(0x3FFFF);
  p.writeEncodeInt((62u << 12) | (1u << 6) | 52u);
  p.setPos(0);
  EXPECT_EQ(p.readDecodeInt(), 0u);
  EXPECT_EQ(p.readDecodeInt(), 0x3FFFFu);
  EXPECT_EQ(p.readDecodeInt(), (62u << 12) | (1u << 6) | 52u);
  const unsigned char partial[] = {0, 'B'};
  p.writeBytes(partial, 0, 2);
  p.setPos(12);
  EXPECT_EQ(thrownBy([&] { p.readDecodeInt(); }), "m_pos");
  EXPECT_EQ(p.getPos(), 14u);
}

TEST(Packet, ReadBytesBoundsAndErrors) {
  Packet p;
  EXPECT_EQ(thrownBy([&] { p.readDouble(); }), "packet is null");
  EXPECT_EQ(thrownBy([&] { p.writeBytes(nullptr, 0, 1); }), "Packet::writeBytes() => bytes is null");
  const unsigned char data[] = "hello";
  p.writeBytes(data, 0, 0);  // 0: the zero-terminated length
  EXPECT_EQ(p.size(), 5u);
  unsigned char out[8] = {};
  EXPECT_EQ(thrownBy([&] { p.readBytes(nullptr, 0, 1); }), "Packet::readBytes() => bytes is null");
  p.readBytes(out, 0, 0);  // cursor at the end: copies nothing
  p.setPos(1);
  p.readBytes(out, 2, 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 2), 3), "ell");
  EXPECT_EQ(thrownBy([&] { p.readBytes(out, 0, 2); }), "m_pos + length >= m_realsize");
  p.setPos(0xFFFFFFF0u);  // a far cursor must not wrap the bounds check
  EXPECT_EQ(thrownBy([&] { p.readBytes(out, 0, 0x20); }), "m_pos + length >= m_realsize");
}

TEST(Packet, GrowthPackSizeAndFind) {
  Packet p;
  p.setPackSize(0, false);
  EXPECT_NE(p.getBuf(), nullptr);
  for (unsigned i = 0; i < 3000; ++i) p.writeUInt29(i & 0x7F);
  EXPECT_EQ(p.size(), 3000u);
  p.setPos(10);
  unsigned char* hit = p.find(static_cast<char>(20), 0);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit - p.getBuf(), 20);
  unsigned int word;
  std::memcpy(&word, p.getBuf() + 300, 4);
  EXPECT_EQ(p.find(word, 200) - p.getBuf(), 300);
  EXPECT_EQ(p.find(static_cast<unsigned int>(0xDEADBEEF), 0), nullptr);
  unsigned short half;
  std::memcpy(&half, p.getBuf() + 2998, 2);
  EXPECT_EQ(p.find(half, 2990) - p.getBuf(), 2998);
  p.clear();
  EXPECT_EQ(p.size(), 0u);
  EXPECT_EQ(p.getPos(), 0u);
  p.setPackSize(5000, true);
  EXPECT_EQ(p.size(), 5000u);
  EXPECT_EQ(p.getPackSize(), 5000u);
}

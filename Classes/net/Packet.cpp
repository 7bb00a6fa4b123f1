#include "Classes/net/Packet.h"

#include <cstdlib>
#include <cstring>

namespace zef {
namespace net {
namespace {

const char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

unsigned base64Value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 64;
  return 0;
}

// Text of the bytes up to the first zero byte among them.
std::string textOf(const unsigned char* bytes, unsigned count) {
  const void* zero = std::memchr(bytes, 0, count);
  size_t n = zero ? static_cast<size_t>(static_cast<const unsigned char*>(zero) - bytes) : count;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

}  // namespace

void* ReverseMem(void* dst, const void* src, int len) {
  unsigned char* d = static_cast<unsigned char*>(dst);
  const unsigned char* s = static_cast<const unsigned char*>(src);
  for (int i = 0; i < len; ++i) d[i] = s[len - 1 - i];
  return dst;
}

Packet::~Packet() { std::free(m_data); }

void Packet::requireBuffer() const {
  if (!m_data) throw std::string("packet is null");
}

void Packet::reserve(uint64_t need, unsigned step, unsigned firstSize) {
  if (!m_data) {
    uint64_t size = firstSize ? firstSize : 1024;
    while (size < need) size += step ? step : 1024;
    if (size > 0xFFFFFFFFull) throw std::string("call malloc failed!");
    m_data = static_cast<unsigned char*>(std::calloc(1, static_cast<size_t>(size)));
    if (!m_data) throw std::string("call malloc failed!");
    m_capacity = static_cast<unsigned>(size);
    m_pos = 0;
    return;
  }
  uint64_t end = static_cast<uint64_t>(m_pos) + need;
  if (end <= m_capacity) return;
  uint64_t size = m_capacity;
  if (step == 0) step = 1024;
  do {
    size += step;
  } while (size < end);
  if (size > 0xFFFFFFFFull) throw std::string("call realloc failed!");
  unsigned char* grown = static_cast<unsigned char*>(std::realloc(m_data, static_cast<size_t>(size)));
  if (!grown) throw std::string("call realloc failed!");
  std::memset(grown + m_capacity, 0, static_cast<size_t>(size - m_capacity));
  m_data = grown;
  m_capacity = static_cast<unsigned>(size);
}

void Packet::advanceWritten() {
  if (m_realsize < m_pos) m_realsize = m_pos;
}

void Packet::put(const unsigned char* bytes, unsigned count) {
  if (count) std::memcpy(m_data + m_pos, bytes, count);
  m_pos += count;
  advanceWritten();
}

// ---- reads ----

void Packet::readBytes(unsigned char* dst, unsigned offset, unsigned length) {
  requireBuffer();
  if (!dst) throw std::string("Packet::readBytes() => bytes is null");
  unsigned remain = m_pos < m_realsize ? m_realsize - m_pos : 0;
  if (length == 0) length = remain;
  if (static_cast<uint64_t>(m_pos) + length > m_realsize) throw std::string("m_pos + length >= m_realsize");
  if (length) std::memcpy(dst + offset, m_data + m_pos, length);
  m_pos += length;
}

double Packet::readDouble() {
  requireBuffer();
  if (static_cast<uint64_t>(m_pos) + 8 > m_realsize) throw std::string("m_pos");
  double value;
  ReverseMem(&value, m_data + m_pos, 8);
  m_pos += 8;
  return value;
}

float Packet::readFloat() {
  requireBuffer();
  if (static_cast<uint64_t>(m_pos) + 4 > m_realsize) throw std::string("m_pos");
  float value;
  ReverseMem(&value, m_data + m_pos, 4);
  m_pos += 4;
  return value;
}

std::string Packet::readMultiByte(unsigned length, const std::string& charset) {
  (void)charset;  // the bytes are returned as they are, whatever the character set
  requireBuffer();
  unsigned remain = m_pos < m_realsize ? m_realsize - m_pos : 0;
  if (length == 0) length = remain;
  if (length > remain) throw std::string("offset >= m_realsize");
  std::string text = textOf(m_data + m_pos, length);
  m_pos += length;
  return text;
}

std::string Packet::readUTFBytes(unsigned length) {
  requireBuffer();
  if (length == 0) return std::string();
  unsigned remain = m_pos < m_realsize ? m_realsize - m_pos : 0;
  if (length > remain) length = remain;
  std::string text = textOf(m_data + m_pos, length);
  m_pos += length;
  return text;
}

std::string Packet::readUTF() {
  requireBuffer();
  if (m_pos >= m_realsize) throw std::string("m_pos");
  unsigned length = m_data[m_pos++];
  unsigned remain = m_realsize - m_pos;
  if (length > remain) length = remain;
  std::string text = textOf(m_data + m_pos, length);
  m_pos += length;
  return text;
}

unsigned Packet::readUInt29() {
  requireBuffer();
  unsigned value = 0;
  for (int i = 0; i < 4; ++i) {
    if (m_pos >= m_realsize) throw std::string("m_pos");
    unsigned b = m_data[m_pos++];
    if (i == 3) return (value << 8) | b;
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return value;
  }
  return value;
}

unsigned Packet::readDecodeInt() {
  requireBuffer();
  unsigned remain = m_pos < m_realsize ? m_realsize - m_pos : 0;
  if (remain < 4) {
    m_pos += remain;
    throw std::string("m_pos");
  }
  unsigned x = base64Value(m_data[m_pos + 1]);
  unsigned y = base64Value(m_data[m_pos + 2]);
  unsigned z = base64Value(m_data[m_pos + 3]);
  m_pos += 4;
  return (x << 12) | (y << 6) | z;
}

// ---- writes ----

void Packet::writeBytes(const unsigned char* src, unsigned offset, unsigned length) {
  if (!src) throw std::string("Packet::writeBytes() => bytes is null");
  if (length == 0) length = static_cast<unsigned>(std::strlen(reinterpret_cast<const char*>(src + offset)));
  reserve(length, length, length);
  put(src + offset, length);
}

void Packet::writeDouble(double value) {
  unsigned char bytes[8];
  ReverseMem(bytes, &value, 8);
  reserve(8, 1024, 1024);
  put(bytes, 8);
}

void Packet::writeFloat(float value) {
  unsigned char bytes[4];
  ReverseMem(bytes, &value, 4);
  reserve(4, 1024, 1024);
  put(bytes, 4);
}

void Packet::writeUTFBytes(const std::string& text, unsigned length) {
  if (length > text.size()) throw std::string("length > bytes");
  unsigned encoded = 0;
  for (unsigned i = 0; i < length; ++i) encoded += static_cast<unsigned char>(text[i]) >= 0x80 ? 2 : 1;
  reserve(encoded, encoded, encoded);
  for (unsigned i = 0; i < length; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      m_data[m_pos++] = b;
    } else {
      m_data[m_pos++] = static_cast<unsigned char>(0xC0 | (b >> 6));
      m_data[m_pos++] = static_cast<unsigned char>(0x80 | (b & 0x3F));
    }
  }
  advanceWritten();
}

void Packet::writeUTF(const std::string& text) { writeUTFBytes(text, static_cast<unsigned>(text.size())); }

bool Packet::writeUInt29(unsigned v) {
  unsigned char bytes[4];
  unsigned count;
  if (v < 0x80) {
    bytes[0] = static_cast<unsigned char>(v);
    count = 1;
  } else if (v < 0x4000) {
    bytes[0] = static_cast<unsigned char>((v >> 7) | 0x80);
    bytes[1] = static_cast<unsigned char>(v & 0x7F);
    count = 2;
  } else if (v < 0x200000) {
    bytes[0] = static_cast<unsigned char>((v >> 14) | 0x80);
    bytes[1] = static_cast<unsigned char>((v >> 7) | 0x80);
    bytes[2] = static_cast<unsigned char>(v & 0x7F);
    count = 3;
  } else if (v <= 0x1FFFFFFF) {
    // Four bytes carry 7 + 7 + 7 + 8 = 29 bits; a larger value could not be read back.
    bytes[0] = static_cast<unsigned char>((v >> 22) | 0x80);
    bytes[1] = static_cast<unsigned char>((v >> 15) | 0x80);
    bytes[2] = static_cast<unsigned char>((v >> 8) | 0x80);
    bytes[3] = static_cast<unsigned char>(v & 0xFF);
    count = 4;
  } else {
    return false;
  }
  reserve(count, 4, 4);
  put(bytes, count);
  return true;
}

void Packet::writeEncodeInt(unsigned v) {
  unsigned char bytes[4] = {0, static_cast<unsigned char>(kBase64Alphabet[(v >> 12) & 63]),
                            static_cast<unsigned char>(kBase64Alphabet[(v >> 6) & 63]),
                            static_cast<unsigned char>(kBase64Alphabet[v & 63])};
  reserve(4, 1024, 1024);
  put(bytes, 4);
}

// ---- other ----

void Packet::clear() {
  m_pos = 0;
  m_realsize = 0;
  m_packSize = 0;
}

void Packet::setPackSize(unsigned size, bool keep) {
  if (!m_data) {
    reserve(0, size ? size : 1024, size);
  } else if (size > m_capacity) {
    unsigned pos = m_pos;
    m_pos = 0;
    reserve(size, size - m_capacity, size);
    m_pos = pos;
  }
  m_packSize = size;
  m_realsize = keep ? size : 0;
}

void Packet::encode() {
  if (m_realsize == 0 || !m_data) return;
  const unsigned n = m_realsize;
  const uint64_t outLen = 4ull * ((n + 2ull) / 3);
  std::string out;
  out.reserve(static_cast<size_t>(outLen));
  for (unsigned i = 0; i < n; i += 3) {
    unsigned b0 = m_data[i];
    unsigned b1 = i + 1 < n ? m_data[i + 1] : 0;
    unsigned b2 = i + 2 < n ? m_data[i + 2] : 0;
    unsigned triple = (b0 << 16) | (b1 << 8) | b2;
    out.push_back(kBase64Alphabet[(triple >> 18) & 63]);
    out.push_back(kBase64Alphabet[(triple >> 12) & 63]);
    out.push_back(i + 1 < n ? kBase64Alphabet[(triple >> 6) & 63] : '=');
    out.push_back(i + 2 < n ? kBase64Alphabet[triple & 63] : '=');
  }
  m_pos = 0;
  if (outLen > m_capacity) reserve(outLen, static_cast<unsigned>(outLen - m_capacity), 0);
  std::memcpy(m_data, out.data(), out.size());
  m_realsize = static_cast<unsigned>(outLen);
  m_packSize = m_realsize;
  m_pos = 0;
}

unsigned char* Packet::find(char c, unsigned start) {
  (void)start;  // the byte search runs from the cursor
  if (!m_data) return nullptr;
  for (unsigned i = m_pos; i < m_realsize; ++i)
    if (m_data[i] == static_cast<unsigned char>(c)) return m_data + i;
  return nullptr;
}

unsigned char* Packet::find(unsigned int value, unsigned start) {
  if (!m_data || m_realsize < 4) return nullptr;
  for (uint64_t i = start; i + 4 <= m_realsize; ++i) {
    unsigned int window;
    std::memcpy(&window, m_data + i, 4);
    if (window == value) return m_data + i;
  }
  return nullptr;
}

unsigned char* Packet::find(unsigned short value, unsigned start) {
  if (!m_data || m_realsize < 2) return nullptr;
  for (uint64_t i = start; i + 2 <= m_realsize; ++i) {
    unsigned short window;
    std::memcpy(&window, m_data + i, 2);
    if (window == value) return m_data + i;
  }
  return nullptr;
}

}  // namespace net
}  // namespace zef

#pragma once

#include <cstdint>
#include <string>

namespace zef {
namespace net {

// Writes the len bytes of src into dst in reverse order; len <= 0 writes nothing. Returns dst.
void* ReverseMem(void* dst, const void* src, int len);

// Growable byte buffer with a cursor: big-endian numbers, AMF 3 29-bit integers, Latin-1 text
// written as UTF-8, base64 text and a four-byte encoded integer. Failures throw the message text
// as a std::string.
class Packet {
 public:
  Packet() = default;
  virtual ~Packet();
  Packet(const Packet&) = delete;
  Packet& operator=(const Packet&) = delete;

  void readBytes(unsigned char* dst, unsigned offset, unsigned length);
  double readDouble();
  float readFloat();
  std::string readMultiByte(unsigned length, const std::string& charset);
  std::string readUTFBytes(unsigned length);
  std::string readUTF();
  unsigned readUInt29();
  unsigned readDecodeInt();

  void writeBytes(const unsigned char* src, unsigned offset, unsigned length);
  void writeDouble(double value);
  void writeFloat(float value);
  void writeUTFBytes(const std::string& text, unsigned length);
  void writeUTF(const std::string& text);
  bool writeUInt29(unsigned value);
  void writeEncodeInt(unsigned value);

  void clear();
  unsigned char* getBuf() const { return m_data; }
  unsigned size() const { return m_realsize; }
  unsigned getPos() const { return m_pos; }
  void setPos(unsigned pos) { m_pos = pos; }
  unsigned getPackSize() const { return m_packSize; }
  void setPackSize(unsigned size, bool keep);
  void encode();

  unsigned char* find(char c, unsigned start);
  unsigned char* find(unsigned int value, unsigned start);
  unsigned char* find(unsigned short value, unsigned start);

 private:
  // Makes room for `need` bytes at the cursor, growing by `step` at a time.
  void reserve(uint64_t need, unsigned step, unsigned firstSize);
  void put(const unsigned char* bytes, unsigned count);
  void requireBuffer() const;
  void advanceWritten();

  unsigned char* m_data = nullptr;
  unsigned m_pos = 0;
  unsigned m_capacity = 0;
  unsigned m_realsize = 0;
  unsigned m_packSize = 0;
};

}  // namespace net
}  // namespace zef

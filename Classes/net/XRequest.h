#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace zef {
namespace net {

// One encoded outgoing frame: id, body length, sequence number (only when not 0), payload,
// every integer 32-bit big-endian.
class XRequest : public engine::Ref {
 public:
  XRequest(uint32_t id, uint32_t sequence, const void* payload, uint32_t payloadLength);
  ~XRequest() override;

  const char* getBytes() const { return m_bytes; }
  uint32_t getId() const { return m_id; }
  uint32_t getSequence() const { return m_sequence; }
  // Whole frame length in bytes.
  int32_t getLength() const { return m_length; }

 private:
  char* m_bytes;
  uint32_t m_id;
  uint32_t m_sequence;
  int32_t m_length;
};

// Big-endian helpers shared by the frame writer and the receive parser.
inline void writeBigEndian32(char* out, uint32_t value) {
  out[0] = static_cast<char>(value >> 24);
  out[1] = static_cast<char>(value >> 16);
  out[2] = static_cast<char>(value >> 8);
  out[3] = static_cast<char>(value);
}

inline uint32_t readBigEndian32(const char* in) {
  const unsigned char* b = reinterpret_cast<const unsigned char*>(in);
  return (static_cast<uint32_t>(b[0]) << 24) | (static_cast<uint32_t>(b[1]) << 16) |
         (static_cast<uint32_t>(b[2]) << 8) | static_cast<uint32_t>(b[3]);
}

}  // namespace net
}  // namespace zef

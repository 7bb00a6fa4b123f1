#include "Classes/net/XRequest.h"

#include <cstring>

namespace zef {
namespace net {

XRequest::XRequest(uint32_t id, uint32_t sequence, const void* payload, uint32_t payloadLength)
    : m_id(id), m_sequence(sequence) {
  const uint32_t header = sequence != 0 ? 12 : 8;
  m_length = static_cast<int32_t>(payloadLength + header);
  m_bytes = new char[static_cast<size_t>(payloadLength) + header];
  writeBigEndian32(m_bytes, id);
  if (sequence != 0) {
    writeBigEndian32(m_bytes + 4, payloadLength + 4);
    writeBigEndian32(m_bytes + 8, sequence);
  } else {
    writeBigEndian32(m_bytes + 4, payloadLength);
  }
  if (payloadLength != 0) std::memcpy(m_bytes + header, payload, payloadLength);
}

XRequest::~XRequest() { delete[] m_bytes; }

}  // namespace net
}  // namespace zef

#include "Classes/net/XEvent.h"

#include <cstring>

namespace zef {
namespace net {

XEvent::XEvent(uint32_t id, uint32_t param, const void* data, uint32_t size)
    : m_id(id), m_param(param), m_size(size) {
  if (size != 0) {
    m_data = new char[size];
    std::memcpy(m_data, data, size);
  }
}

XEvent::~XEvent() { delete[] m_data; }

}  // namespace net
}  // namespace zef

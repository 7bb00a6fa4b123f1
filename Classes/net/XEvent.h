#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

namespace zef {
namespace net {

// Reserved message ids: local connection events, never sent by the server. They reach the
// script handler with parameter 0 and an empty payload.
constexpr uint32_t kXEventDisconnected = 0x40000000u;   // the socket was closed
constexpr uint32_t kXEventReconnecting = 0x40000001u;   // an attempt failed, another follows
constexpr uint32_t kXEventConnected = 0x40000002u;
constexpr uint32_t kXEventReconnectGaveUp = 0x40000003u;  // the last allowed attempt failed

// One incoming server message or connection event, with a private copy of its payload.
class XEvent : public engine::Ref {
 public:
  // Copies size bytes from data (nothing when size is 0).
  XEvent(uint32_t id, uint32_t param, const void* data, uint32_t size);
  ~XEvent() override;

  uint32_t getId() const { return m_id; }
  uint32_t getParam() const { return m_param; }
  // Null when the size is 0.
  const char* getData() const { return m_data; }
  uint32_t getSize() const { return m_size; }

 private:
  uint32_t m_id;
  uint32_t m_param;
  char* m_data = nullptr;
  uint32_t m_size;
};

}  // namespace net
}  // namespace zef

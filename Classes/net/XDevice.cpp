#include "Classes/net/XDevice.h"

#include <atomic>

namespace zef {
namespace net {

namespace {
std::atomic<XDeviceSource*> g_source{nullptr};
}

std::string XDevice::deviceId() {
  XDeviceSource* source = g_source.load();
  return source ? source->deviceId() : std::string();
}

std::string XDevice::packageName() {
  XDeviceSource* source = g_source.load();
  return source ? source->packageName() : std::string();
}

void XDevice::setSource(XDeviceSource* source) { g_source = source; }

}  // namespace net
}  // namespace zef

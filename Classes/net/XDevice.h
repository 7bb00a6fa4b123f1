#pragma once

#include <string>

namespace zef {
namespace net {

// Where the device identity comes from. The network code sits below the application services
// that know the package and the device, so the application side hands its source over when it
// starts (installNetworkServices, Classes/App/Startup/NetworkServices.h).
class XDeviceSource {
 public:
  virtual ~XDeviceSource() = default;
  virtual std::string deviceId() = 0;
  virtual std::string packageName() = 0;
};

// The device id and package name used in requests; no state of its own. Both answers come from
// the installed source, and are empty while none is installed.
class XDevice {
 public:
  virtual ~XDevice() = default;

  static std::string deviceId();
  static std::string packageName();

  // Installs the source (main thread, at start-up); null removes it.
  static void setSource(XDeviceSource* source);
};

}  // namespace net
}  // namespace zef

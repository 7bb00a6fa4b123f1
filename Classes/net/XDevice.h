#pragma once

#include <string>

namespace zef {
namespace net {

// The device id and package name used in requests (from PackageHelper); no state.
class XDevice {
 public:
  virtual ~XDevice() = default;

  static std::string deviceId();
  static std::string packageName();
};

}  // namespace net
}  // namespace zef

#pragma once

#include <string>

#include "Classes/net/XDevice.h"
#include "Classes/net/XHttpRequest.h"

// The application services that the network code below them asks for: the device identity
// (PackageHelper) for XDevice and the zip unpacker (ZipUncompress) for
// XHttpRequest::uncompressTo. The application object installs them as it launches; a program
// that uses the network code without one (a test, a tool) installs them itself.
class NetworkServices : public zef::net::XDeviceSource, public zef::net::XArchiveUnpacker {
 public:
  // Main thread; installing again changes nothing.
  static void install();

  std::string deviceId() override;
  std::string packageName() override;
  bool uncompressTo(const std::string& destination, const std::string& archive,
                    int handler) override;

 private:
  NetworkServices() = default;
};

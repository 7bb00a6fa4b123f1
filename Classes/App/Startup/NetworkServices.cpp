#include "Classes/App/Startup/NetworkServices.h"

#include "Classes/App/Platform/PackageHelper.h"
#include "Classes/App/Startup/ZipUncompress.h"

void NetworkServices::install() {
  static NetworkServices* services = new NetworkServices();
  zef::net::XDevice::setSource(services);
  zef::net::XHttpRequest::setUnpacker(services);
}

std::string NetworkServices::deviceId() { return PackageHelper::sharedAppHelper()->getDeviceID(); }

std::string NetworkServices::packageName() {
  return PackageHelper::sharedAppHelper()->getPackageName();
}

bool NetworkServices::uncompressTo(const std::string& destination, const std::string& archive,
                                   int handler) {
  return ZipUncompress::getInstance()->uncompressTo(destination.c_str(), archive.c_str(), handler,
                                                    "", nullptr);
}

#include "Classes/net/XDevice.h"

#include "Classes/App/Platform/PackageHelper.h"

namespace zef {
namespace net {

std::string XDevice::deviceId() { return PackageHelper::sharedAppHelper()->getDeviceID(); }

std::string XDevice::packageName() { return PackageHelper::sharedAppHelper()->getPackageName(); }

}  // namespace net
}  // namespace zef

#pragma once

#include <string>

// Network status values the Android side reports.
enum {
  kNetworkStatusNotReachable = 0,
  kNetworkStatusReachableViaWiFi = 1,
  kNetworkStatusReachableViaWWAN = 2,
};

namespace zef {
namespace net {

// Whether the device has network access, asked of the Android side ("utils/PSNetwork") on every
// call. A missing Android class or method gives false (0 for the status). Main thread.
class XNetwork {
 public:
  static bool isLocalWiFiAvailable();
  static bool isInternetConnectionAvailable();
  // May take as long as the Android side's reachability test.
  static bool isHostNameReachable(const std::string& host);
  // One of the status values, passed through as the Android side returns it.
  static int getInternetConnectionStatus();
};

}  // namespace net
}  // namespace zef

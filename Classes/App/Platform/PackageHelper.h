#pragma once

#include <string>

#include "engine/base/Ref.h"

// Questions about the installed package and the device, answered by the Android side
// ("utils/common/AppJniHelper"). A missing Android method gives the neutral answer (empty text,
// 0, the digest of the empty text).
class PackageHelper : public engine::Ref {
 public:
  // The singleton, created on first use.
  static PackageHelper* sharedAppHelper();

  std::string getPackageName();
  std::string getPackageVersionCode();
  std::string getPackageVersionName();
  // Lower-case hexadecimal MD5 of the device address that the Android side reports.
  std::string getDeviceID();
  // The installed package file, as the engine keeps it.
  std::string getPackageResPath();
  // Free external storage, free internal storage and free memory, as the Android side counts.
  int getCardFreeSize();
  int getSysFreeSize();
  int getFreeMemory();

 private:
  PackageHelper() = default;
};

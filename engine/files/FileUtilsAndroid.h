#pragma once

#include "engine/files/FileUtils.h"

namespace engine {

// The Android build's file utilities: the engine's file utilities plus the one operation that
// goes to the Android side. FileUtils::getInstance gives an object of this class.
class FileUtilsAndroid : public FileUtils {
 public:
  // The Android side's entry for static Java methods of signature "()V" (class in slash form):
  // false when the Java side, the class or the method is missing. The platform layer installs
  // it; until then every call reports a missing method.
  using StaticVoidCall = bool (*)(const char* className, const char* methodName);
  static void setStaticVoidCall(StaticVoidCall call);

  // The engine's Java helper class.
  static constexpr const char* kHelperClass = "engine/EngineHelper";

  // Asks the Android side to clear the application's stored data (the helper class's static
  // "cleanApplicationData" "()V"). Nothing happens when the method is missing.
  void cleanApplicationData();

 private:
  friend class FileUtils;
  FileUtilsAndroid() = default;
};

}  // namespace engine

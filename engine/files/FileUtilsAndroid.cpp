#include "engine/files/FileUtilsAndroid.h"

#include <atomic>

namespace engine {
namespace {

std::atomic<FileUtilsAndroid::StaticVoidCall> g_staticVoidCall{nullptr};

}  // namespace

void FileUtilsAndroid::setStaticVoidCall(StaticVoidCall call) { g_staticVoidCall = call; }

void FileUtilsAndroid::cleanApplicationData() {
  StaticVoidCall call = g_staticVoidCall.load();
  if (call != nullptr) call(kHelperClass, "cleanApplicationData");
}

}  // namespace engine

/*
 * Brings bitmaps from the Java side into one process-wide slot. registerTextBitmapNatives binds
 * the Java method to the native callback; when Java calls it, copyBitmapFromJava checks the size
 * against the array and makes a malloc'ed copy, the callback moves alpha to the front of each
 * pixel, and the slot takes the buffer over. A refused bitmap never reaches the slot, so its
 * content stays as it was.
 */
#include "Classes/Ext/BitmapDC.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "Classes/Ext/ImageExt.h"
#include "engine/log/Log.h"
#include "platform/JavaVirtualMachine.h"
#include "platform/JniHelper.h"

// Declared ahead of its definition because registerTextBitmapNatives needs its address.
extern "C" JNIEXPORT void JNICALL Java_com_kestro_velmor_engine_TextBitmapHelper_nativeInitBitmapDCExt(
    JNIEnv* env, jclass, jint width, jint height, jbyteArray pixels);

namespace Kestro {
namespace Ext {

const char* const kBitmapHelperClass = "com/kestro/velmor/engine/TextBitmapHelper";

BitmapDC& BitmapDC::sharedBitmapDC() {
  static BitmapDC holder;  // freed with the buffer it still holds when the process ends
  return holder;
}

unsigned char* copyBitmapFromJava(JNIEnv* env, jint width, jint height, jbyteArray pixels,
                                  const char* caller) {
  if (!env) return nullptr;
  if (width <= 0 || height <= 0 || width > ImageExt::kMaxSide || height > ImageExt::kMaxSide) {
    engine::log("%s: bitmap of %d x %d pixels refused", caller, static_cast<int>(width),
                static_cast<int>(height));
    return nullptr;
  }
  // Both sides are at most 65535, so the count fits 64 bits; a Java array holds at most
  // 2^31 - 1 bytes.
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
  // A null array counts as length -1, so it is refused below without asking the VM for its length.
  const jsize length = pixels ? env->GetArrayLength(pixels) : -1;
  // The length must match exactly: 100 x 50 pixels need 20000 bytes, and 19999 or 20001 are
  // refused.
  if (bytes > static_cast<uint64_t>(INT32_MAX) || length < 0 ||
      static_cast<uint64_t>(length) != bytes) {
    engine::log("%s: bitmap of %d x %d pixels refused: %d bytes given", caller,
                static_cast<int>(width), static_cast<int>(height), static_cast<int>(length));
    return nullptr;
  }
  unsigned char* copy = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(bytes)));
  if (!copy) {
    engine::log("%s: no memory for a bitmap of %d x %d pixels", caller, static_cast<int>(width),
                static_cast<int>(height));
    return nullptr;
  }
  env->GetByteArrayRegion(pixels, 0, length, reinterpret_cast<jbyte*>(copy));
  // A pending Java exception has to be cleared before further JNI calls, and the copy may then be
  // incomplete, so it is freed here.
  if (env->ExceptionCheck()) {
    platform::JniHelper::clearPendingException(env);
    std::free(copy);
    return nullptr;
  }
  return copy;
}

void registerTextBitmapNatives() {
  static std::once_flag once;
  std::call_once(once, [] {
    platform::JavaVirtualMachine::addNativeMethod(
        {kBitmapHelperClass, "nativeInitBitmapDCExt", "(II[B)V",
         reinterpret_cast<void*>(&Java_com_kestro_velmor_engine_TextBitmapHelper_nativeInitBitmapDCExt)});
  });
}

}  // namespace Ext
}  // namespace Kestro

// Stores the delivered pixels, each rewritten from R, G, B, A to A, R, G, B; the request that
// waits for them turns them back.
extern "C" JNIEXPORT void JNICALL Java_com_kestro_velmor_engine_TextBitmapHelper_nativeInitBitmapDCExt(
    JNIEnv* env, jclass, jint width, jint height, jbyteArray pixels) {
  unsigned char* copy =
      Kestro::Ext::copyBitmapFromJava(env, width, height, pixels, "nativeInitBitmapDCExt");
  if (!copy) return;
  const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
  unsigned char* p = copy;
  // Alpha is saved first and the colours move up from the back, so no byte is overwritten before
  // it is read: 10, 20, 30, 255 becomes 255, 10, 20, 30.
  for (size_t i = 0; i < count; ++i, p += 4) {
    const unsigned char a = p[3];
    p[3] = p[2];
    p[2] = p[1];
    p[1] = p[0];
    p[0] = a;
  }
  // The slot owns the copy from here on; it must not be freed or used in this function afterwards.
  Kestro::Ext::BitmapDC::sharedBitmapDC().deliver(width, height, copy);
}

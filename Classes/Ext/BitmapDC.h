#pragma once

#include <jni.h>

#include "Classes/Ext/BitmapSlot.h"

namespace Kestro {
namespace Ext {

// The slot of the text label's bitmaps: A, R, G, B per pixel. One per process.
class BitmapDC : public BitmapSlot {
 public:
  static BitmapDC& sharedBitmapDC();

 private:
  BitmapDC() = default;
};

// The pixels a callback hands over, checked and copied: width and height from 0 to 65535 with
// at least one pixel, and an array of exactly width x height x 4 bytes. Returns a new malloc'ed
// copy, or null (logged, with the caller's name) when anything is wrong.
unsigned char* copyBitmapFromJava(JNIEnv* env, jint width, jint height, jbyteArray pixels,
                                  const char* caller);

// Makes the text-bitmap callback known to the VM (once; the first request does it).
void registerTextBitmapNatives();

// The engine's Java bitmap class (slash form), where the text-bitmap request and its callback
// live.
extern const char* const kBitmapHelperClass;

}  // namespace Ext
}  // namespace Kestro

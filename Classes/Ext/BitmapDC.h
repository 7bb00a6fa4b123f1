#pragma once

#include <jni.h>

namespace Kestro {
namespace Ext {

// The hand-over slot between the Android side and a text picture: the last bitmap that a
// callback delivered, width x height pixels of 4 bytes. One per process, main thread only.
//
// Every request begins with an empty holder (beginRequest frees a buffer that no picture took),
// so each buffer is freed exactly once and a request that got no callback never sees an earlier
// text's pixels.
class BitmapDC {
 public:
  static BitmapDC& sharedBitmapDC();
  ~BitmapDC();

  // Frees an unclaimed buffer and empties the holder.
  void beginRequest();
  // Keeps a delivered buffer (malloc'ed), freeing one that no picture took.
  void deliver(int width, int height, unsigned char* pixels);
  // Hands the buffer over (the holder forgets it); null when none was delivered.
  unsigned char* takeData();

  int m_nWidth = 0;
  int m_nHeight = 0;
  unsigned char* m_pData = nullptr;  // A, R, G, B per pixel

 private:
  BitmapDC() = default;
  BitmapDC(const BitmapDC&) = delete;
  BitmapDC& operator=(const BitmapDC&) = delete;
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

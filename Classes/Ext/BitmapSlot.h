#pragma once

namespace Kestro {
namespace Ext {

// A hand-over slot between the Android side and a text picture: the last bitmap that a callback
// delivered, width x height pixels of 4 bytes. Main thread only.
//
// Every request begins with an empty slot (beginRequest frees a buffer that no picture took), so
// each buffer is freed exactly once and a request that got no callback never sees an earlier
// text's pixels.
class BitmapSlot {
 public:
  ~BitmapSlot();

  // Frees an unclaimed buffer and empties the slot.
  void beginRequest();
  // Keeps a delivered buffer (malloc'ed), freeing one that no picture took.
  void deliver(int width, int height, unsigned char* pixels);
  // Hands the buffer over (the slot forgets it); null when none was delivered.
  unsigned char* takeData();

  int m_nWidth = 0;
  int m_nHeight = 0;
  unsigned char* m_pData = nullptr;

 protected:
  BitmapSlot() = default;
  BitmapSlot(const BitmapSlot&) = delete;
  BitmapSlot& operator=(const BitmapSlot&) = delete;
};

}  // namespace Ext
}  // namespace Kestro

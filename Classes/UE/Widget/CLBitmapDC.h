#pragma once

#include "Classes/Ext/BitmapSlot.h"

// The slot of the bitmaps that the rich-text label's Java class delivers: R, G, B, A bytes a
// pixel, premultiplied. One per process.
class CLBitmapDC : public Kestro::Ext::BitmapSlot {
 public:
  static CLBitmapDC& sharedCLBitmapDC();

 private:
  CLBitmapDC() = default;
};

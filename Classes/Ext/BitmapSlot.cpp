/*
 * Keeps at most one malloc'ed buffer and settles who frees it: the slot until takeData, the taker
 * afterwards.
 */
#include "Classes/Ext/BitmapSlot.h"

#include <cstdlib>

namespace Kestro {
namespace Ext {

BitmapSlot::~BitmapSlot() { std::free(m_pData); }

void BitmapSlot::beginRequest() {
  std::free(m_pData);
  m_pData = nullptr;
  m_nWidth = 0;
  m_nHeight = 0;
}

void BitmapSlot::deliver(int width, int height, unsigned char* pixels) {
  std::free(m_pData);
  m_pData = pixels;
  m_nWidth = width;
  m_nHeight = height;
}

// Width and height stay set, so the taker can still read them afterwards.
unsigned char* BitmapSlot::takeData() {
  unsigned char* data = m_pData;
  m_pData = nullptr;
  return data;
}

}  // namespace Ext
}  // namespace Kestro

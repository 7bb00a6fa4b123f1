#pragma once

// The holder of the last bitmap that the rich-text label's Java class delivered: width x height
// pixels of R, G, B, A bytes, premultiplied. One per process, main thread only.
//
// Every request begins with an empty holder (a buffer that no image took is freed), each buffer
// goes to one image only and is freed exactly once.
class CLBitmapDC {
 public:
  static CLBitmapDC& sharedCLBitmapDC();
  ~CLBitmapDC();

  void beginRequest();
  void deliver(int width, int height, unsigned char* pixels);
  // The buffer, handed over (the holder forgets it); null when none was delivered.
  unsigned char* takeData();

  int m_nWidth = 0;
  int m_nHeight = 0;
  unsigned char* m_pData = nullptr;

 private:
  CLBitmapDC() = default;
  CLBitmapDC(const CLBitmapDC&) = delete;
  CLBitmapDC& operator=(const CLBitmapDC&) = delete;
};

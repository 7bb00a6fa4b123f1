package com.kestro.velmor.engine;

/** A stand-in of the rich-text label's bitmaps that hands back what the test asks for. */
public final class RichLabelBitmap {
  private RichLabelBitmap() {}

  private static native void nativeInitBitmapDC(int width, int height, byte[] pixels);

  public static void createRichLabelBitmap(String text, String font, int fontSize, float fillR,
      float fillG, float fillB, int alignment, int width, int height, boolean shadow,
      float shadowDx, float shadowDy, int shadowColor, float shadowBlur, boolean stroke,
      float strokeR, float strokeG, float strokeB, float strokeSize, float scale) {
    StubDelivery.run(RichLabelBitmap::nativeInitBitmapDC);
  }
}

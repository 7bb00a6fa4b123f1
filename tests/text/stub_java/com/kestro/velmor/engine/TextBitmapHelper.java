package com.kestro.velmor.engine;

/** A stand-in of the engine's text bitmaps that hands back what the test asks for. */
public final class TextBitmapHelper {
  private TextBitmapHelper() {}

  private static native void nativeInitBitmapDCExt(int width, int height, byte[] pixels);

  public static void createTextBitmapShadowStrokeExt(String text, String font, int fontSize,
      float fillR, float fillG, float fillB, int alignment, int width, int height,
      boolean shadow, float shadowDx, float shadowDy, float shadowBlur, boolean stroke,
      float strokeR, float strokeG, float strokeB, float strokeSize, boolean glow, int glowR,
      int glowG, int glowB, float glowSize, boolean gradient, boolean bold,
      String gradientColors, float scale, float lineSpacing, boolean rich) {
    StubDelivery.run(TextBitmapHelper::nativeInitBitmapDCExt);
  }
}

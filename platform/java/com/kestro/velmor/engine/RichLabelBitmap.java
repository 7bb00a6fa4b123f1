package com.kestro.velmor.engine;

/**
 * The rich-text label's bitmaps: the whole text, with its "&lt;font&gt;" markup, drawn into one
 * bitmap and handed to the native side through nativeInitBitmapDC before the request returns.
 */
public final class RichLabelBitmap {
  private RichLabelBitmap() {}

  /** Receives the pixels: width x height pixels of R, G, B, A bytes, premultiplied. */
  private static native void nativeInitBitmapDC(int width, int height, byte[] pixels);

  /**
   * Draws the text. Colours are 0 to 1, sizes and offsets pixels (the shadow's y down), the
   * shadow colour ARGB; see TextPainter for the fonts, the box, the alignment code, the markup
   * and what the content scale factor scales.
   */
  public static void createRichLabelBitmap(String text, String font, int fontSize, float fillR,
      float fillG, float fillB, int alignment, int width, int height, boolean shadow,
      float shadowDx, float shadowDy, int shadowColor, float shadowBlur, boolean stroke,
      float strokeR, float strokeG, float strokeB, float strokeSize, float scale) {
    TextPainter.record("createRichLabelBitmap", text, font, fontSize, fillR, fillG, fillB,
        alignment, width, height, shadow, shadowDx, shadowDy, shadowColor, shadowBlur, stroke,
        strokeR, strokeG, strokeB, strokeSize, scale);
    TextPainter.Style style = new TextPainter.Style();
    style.text = text;
    style.font = font;
    style.size = fontSize;
    style.fillR = fillR;
    style.fillG = fillG;
    style.fillB = fillB;
    style.align = alignment;
    style.boxWidth = width;
    style.boxHeight = height;
    style.shadow = shadow;
    style.shadowDx = shadowDx;
    style.shadowDy = shadowDy;
    style.shadowColor = shadowColor;
    style.shadowBlur = shadowBlur;
    style.stroke = stroke;
    style.strokeR = strokeR;
    style.strokeG = strokeG;
    style.strokeB = strokeB;
    style.strokeSize = strokeSize;
    style.scale = scale;
    style.markup = true;
    TextPainter.Bitmap bitmap = TextPainter.draw(style);
    nativeInitBitmapDC(bitmap.width, bitmap.height, bitmap.rgba);
  }
}

package engine.lib;

/** The engine's text bitmaps with the system's styles, delivered through nativeInitBitmapDCExt. */
public final class TextBitmaps {
  private TextBitmaps() {}

  /** Receives the pixels: width x height pixels of R, G, B, A bytes, premultiplied. */
  private static native void nativeInitBitmapDCExt(int width, int height, byte[] pixels);

  /**
   * Draws a text with shadow, stroke, glow, bold, gradient and line spacing; with rich set, the
   * text's "&lt;font&gt;" markup too. Fill and stroke colours are 0 to 1, the glow colour 0 to 255,
   * sizes and offsets pixels (the shadow's y down); see TextPainter for the fonts, the box, the
   * alignment code, the gradient list and what the content scale factor scales.
   */
  public static void createTextBitmapShadowStrokeExt(String text, String font, int fontSize,
      float fillR, float fillG, float fillB, int alignment, int width, int height,
      boolean shadow, float shadowDx, float shadowDy, float shadowBlur, boolean stroke,
      float strokeR, float strokeG, float strokeB, float strokeSize, boolean glow, int glowR,
      int glowG, int glowB, float glowSize, boolean gradient, boolean bold,
      String gradientColors, float scale, float lineSpacing, boolean rich) {
    TextPainter.record("createTextBitmapShadowStrokeExt", text, font, fontSize, fillR, fillG,
        fillB, alignment, width, height, shadow, shadowDx, shadowDy, shadowBlur, stroke, strokeR,
        strokeG, strokeB, strokeSize, glow, glowR, glowG, glowB, glowSize, gradient, bold,
        gradientColors, scale, lineSpacing, rich);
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
    style.shadowBlur = shadowBlur;
    style.stroke = stroke;
    style.strokeR = strokeR;
    style.strokeG = strokeG;
    style.strokeB = strokeB;
    style.strokeSize = strokeSize;
    style.glow = glow;
    style.glowR = glowR;
    style.glowG = glowG;
    style.glowB = glowB;
    style.glowSize = glowSize;
    style.gradient = gradient;
    style.bold = bold;
    style.gradientColors = gradientColors;
    style.scale = scale;
    style.lineSpacing = lineSpacing;
    style.markup = rich;
    TextPainter.Bitmap bitmap = TextPainter.draw(style);
    nativeInitBitmapDCExt(bitmap.width, bitmap.height, bitmap.rgba);
  }
}

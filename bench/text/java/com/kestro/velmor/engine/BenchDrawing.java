package com.kestro.velmor.engine;

import java.awt.image.BufferedImage;

/** The Java side's share of a text texture: the same texts drawn into pictures, nothing handed back. */
public final class BenchDrawing {
  private BenchDrawing() {}

  /** Draws each text as the styled request would and returns the pixels drawn (kept alive). */
  public static long drawAll(String[] texts, String font, int size) {
    long pixels = 0;
    for (String text : texts) {
      TextPainter.Style style = new TextPainter.Style();
      style.text = text;
      style.font = font;
      style.size = size;
      BufferedImage picture = TextPainter.render(style);
      pixels += (long) picture.getWidth() * picture.getHeight();
    }
    return pixels;
  }
}

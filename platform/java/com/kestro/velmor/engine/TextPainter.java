package com.kestro.velmor.engine;

import java.awt.AlphaComposite;
import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.LinearGradientPaint;
import java.awt.MultipleGradientPaint;
import java.awt.RenderingHints;
import java.awt.font.FontRenderContext;
import java.awt.font.LineBreakMeasurer;
import java.awt.font.TextAttribute;
import java.awt.font.TextLayout;
import java.awt.geom.AffineTransform;
import java.awt.geom.GeneralPath;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.io.File;
import java.io.IOException;
import java.text.AttributedCharacterIterator;
import java.text.AttributedString;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;
import utils.host.HostSide;

/**
 * Draws the text bitmaps of the engine's bitmap classes with Java2D: font resolution, markup,
 * wrapping, alignment and the effects (shadow with blur, stroke, glow, gradient), into a
 * premultiplied ARGB picture that is handed back as R, G, B, A bytes, rows from the top.
 *
 * <p>Fonts: a name that is a font file (".ttf", ".otf", ".ttc") that exists is loaded from that
 * file; a family installed on the machine is used by name; every other name ("微软雅黑",
 * "Helvetica" ...) falls back to DejaVu Sans. Characters the chosen font cannot display are drawn
 * in WenQuanYi Micro Hei (Chinese text).
 *
 * <p>Sizes arrive in pixels. The content scale factor multiplies what arrives unscaled: the
 * shadow blur, the glow size and the sizes of "&lt;font size=...&gt;" runs.
 *
 * <p>Box: a width of 0 fits the bitmap to the longest line (no wrapping); a non-zero width wraps
 * the text inside it (at spaces, between CJK characters, inside a word only when the word alone
 * is wider). A height of 0 fits the bitmap to the text. Effects get a margin of their own inside
 * the bitmap.
 *
 * <p>Alignment code: high hexadecimal digit vertical (1 top, 2 bottom, 3 centre), low digit
 * horizontal (1 left, 2 right, 3 centre); other digits centre.
 *
 * <p>Markup (when the request asks for it): "&lt;font color=#RRGGBB size=N&gt;...&lt;/font&gt;",
 * nested, attribute values bare or in single or double quotes, both attributes optional. A tag
 * that does not close with "&gt;" is drawn as text; a closing tag without an open one is dropped.
 *
 * <p>Gradient list: colours of six hexadecimal digits RRGGBB, each optionally after "#", every
 * item ended by ","; they fill the text from the top of its first line to the bottom of its last,
 * evenly spaced. Items that are not such a colour are skipped; no valid item means the fill
 * colour.
 */
public final class TextPainter {
  public static final String DEFAULT_FAMILY = TextBitmapHelper.FALLBACK;
  public static final String CJK_FAMILY = TextBitmapHelper.FALLBACK_CHINESE;
  /** Largest side of a bitmap (the native pictures keep 16-bit sides). */
  public static final int MAX_SIDE = 65535;
  /** Largest bitmap, in pixels. */
  public static final long MAX_PIXELS = 16L * 1024 * 1024;
  /** Lines drawn at most; the rest of the text is dropped. */
  public static final int MAX_LINES = 10000;
  /** Default shadow colour (ARGB) of requests that do not name one. */
  public static final int DEFAULT_SHADOW_COLOR = 0xFF333333;

  private static final FontRenderContext FRC = new FontRenderContext(null, true, true);

  private TextPainter() {}

  /** One request's settings. */
  public static final class Style {
    public String text = "";
    public String font = "";
    public int size = 12;
    public float fillR = 1f;
    public float fillG = 1f;
    public float fillB = 1f;
    public int align = 0x33;
    public int boxWidth;
    public int boxHeight;
    public boolean shadow;
    public float shadowDx;
    public float shadowDy;  // y down
    public float shadowBlur;
    public int shadowColor = DEFAULT_SHADOW_COLOR;
    public boolean stroke;
    public float strokeR;
    public float strokeG;
    public float strokeB;
    public float strokeSize;
    public boolean glow;
    public int glowR;
    public int glowG;
    public int glowB;
    public float glowSize;
    public boolean gradient;
    public boolean bold;
    public String gradientColors = "";
    public float scale = 1f;
    public float lineSpacing = 1f;
    public boolean markup;
  }

  /** A drawn bitmap: width x height pixels of R, G, B, A bytes, premultiplied. */
  public static final class Bitmap {
    public final int width;
    public final int height;
    public final byte[] rgba;

    Bitmap(int width, int height, byte[] rgba) {
      this.width = width;
      this.height = height;
      this.rgba = rgba;
    }
  }

  /** Draws the text and converts it to R, G, B, A bytes. */
  public static Bitmap draw(Style style) {
    BufferedImage image = render(style);
    return new Bitmap(image.getWidth(), image.getHeight(), rgbaOf(image));
  }

  /** The premultiplied R, G, B, A bytes of a TYPE_INT_ARGB_PRE picture. */
  public static byte[] rgbaOf(BufferedImage image) {
    int[] argb = ((DataBufferInt) image.getRaster().getDataBuffer()).getData();
    byte[] out = new byte[argb.length * 4];
    for (int i = 0, o = 0; i < argb.length; ++i, o += 4) {
      int p = argb[i];
      out[o] = (byte) (p >>> 16);
      out[o + 1] = (byte) (p >>> 8);
      out[o + 2] = (byte) p;
      out[o + 3] = (byte) (p >>> 24);
    }
    return out;
  }

  /**
   * Records a request when the host setting "recordTextRequests" is true (tests): the method's
   * name and its arguments, separated by tabs; backslashes, tabs and line feeds inside texts are
   * written as \\, \t and \n.
   */
  public static void record(String method, Object... args) {
    if (!HostSide.getBoolSetting("recordTextRequests", false)) return;
    StringBuilder line = new StringBuilder(method);
    for (Object arg : args) {
      line.append('\t');
      String text = String.valueOf(arg);
      for (int i = 0; i < text.length(); ++i) {
        char c = text.charAt(i);
        if (c == '\\') line.append("\\\\");
        else if (c == '\t') line.append("\\t");
        else if (c == '\n') line.append("\\n");
        else line.append(c);
      }
    }
    HostSide.record(line.toString());
  }

  // ------------------------------------------------------------------------------------------
  // Fonts

  /** The font of a font name or font file, at size 1 and plain style (the helper's rules). */
  public static Font resolveFont(String name) {
    return TextBitmapHelper.resolveFont(name);
  }

  // ------------------------------------------------------------------------------------------
  // Markup

  /** A piece of text with its colour (null: the fill colour) and size (0: the request's). */
  static final class Run {
    final String text;
    final Color color;
    final int size;

    Run(String text, Color color, int size) {
      this.text = text;
      this.color = color;
      this.size = size;
    }
  }

  private static final class RunStyle {
    final Color color;
    final int size;

    RunStyle(Color color, int size) {
      this.color = color;
      this.size = size;
    }
  }

  static Color parseColor(String value) {
    if (value == null) return null;
    String v = value.trim();
    if (v.startsWith("#")) v = v.substring(1);
    if (v.length() != 6) return null;
    try {
      return new Color(Integer.parseInt(v, 16));
    } catch (NumberFormatException e) {
      return null;
    }
  }

  /** The value of attribute name inside a tag's attribute text, or null. */
  private static String attribute(String attributes, String name) {
    String lower = attributes.toLowerCase(Locale.ROOT);
    int from = 0;
    while (from < lower.length()) {
      int at = lower.indexOf(name, from);
      if (at < 0) return null;
      from = at + name.length();
      boolean startsWord = at == 0 || Character.isWhitespace(lower.charAt(at - 1));
      int i = from;
      while (i < lower.length() && Character.isWhitespace(lower.charAt(i))) ++i;
      if (!startsWord || i >= lower.length() || lower.charAt(i) != '=') continue;
      ++i;
      while (i < lower.length() && Character.isWhitespace(lower.charAt(i))) ++i;
      if (i >= lower.length()) return "";
      char quote = attributes.charAt(i);
      if (quote == '"' || quote == '\'') {
        int end = attributes.indexOf(quote, i + 1);
        return end < 0 ? attributes.substring(i + 1) : attributes.substring(i + 1, end);
      }
      int end = i;
      while (end < attributes.length() && !Character.isWhitespace(attributes.charAt(end))) ++end;
      return attributes.substring(i, end);
    }
    return null;
  }

  /** Splits the text into runs; without markup the whole text is one run. */
  static List<Run> parseRuns(String text, boolean markup, float scale) {
    List<Run> runs = new ArrayList<>();
    if (!markup) {
      runs.add(new Run(text, null, 0));
      return runs;
    }
    List<RunStyle> stack = new ArrayList<>();
    RunStyle current = new RunStyle(null, 0);
    StringBuilder pending = new StringBuilder();
    int i = 0;
    while (i < text.length()) {
      char c = text.charAt(i);
      if (c == '<') {
        if (text.regionMatches(true, i, "</font>", 0, 7)) {
          if (pending.length() > 0) runs.add(new Run(pending.toString(), current.color, current.size));
          pending.setLength(0);
          if (!stack.isEmpty()) current = stack.remove(stack.size() - 1);
          i += 7;
          continue;
        }
        if (text.regionMatches(true, i, "<font", 0, 5) && i + 5 < text.length()
            && (text.charAt(i + 5) == '>' || Character.isWhitespace(text.charAt(i + 5)))) {
          int close = text.indexOf('>', i + 5);
          if (close > 0) {
            if (pending.length() > 0) {
              runs.add(new Run(pending.toString(), current.color, current.size));
            }
            pending.setLength(0);
            String attributes = text.substring(i + 5, close);
            Color color = parseColor(attribute(attributes, "color"));
            int size = current.size;
            String sizeText = attribute(attributes, "size");
            if (sizeText != null) {
              try {
                int s = Integer.parseInt(sizeText.trim());
                if (s > 0) size = Math.max(1, Math.round(s * scale));
              } catch (NumberFormatException e) {
                // keeps the surrounding size
              }
            }
            stack.add(current);
            current = new RunStyle(color != null ? color : current.color, size);
            i = close + 1;
            continue;
          }
        }
      }
      pending.append(c);
      ++i;
    }
    if (pending.length() > 0) runs.add(new Run(pending.toString(), current.color, current.size));
    return runs;
  }

  static List<Color> parseGradient(String list) {
    List<Color> colors = new ArrayList<>();
    if (list == null) return colors;
    for (String item : list.split(",")) {
      Color c = parseColor(item);
      if (c != null) colors.add(c);
    }
    return colors;
  }

  // ------------------------------------------------------------------------------------------
  // Layout

  private static final class Line {
    TextLayout layout;  // null for an empty line
    float ascent;
    float height;
    float width;
  }

  private static Color clampColor(float r, float g, float b) {
    return new Color(clamp01(r), clamp01(g), clamp01(b));
  }

  private static float clamp01(float v) {
    return Float.isNaN(v) ? 0f : Math.max(0f, Math.min(1f, v));
  }

  private static float finite(float v) {
    return Float.isNaN(v) || Float.isInfinite(v) ? 0f : v;
  }

  /**
   * The picture's size while its lines are laid out. It only grows with every line, so the
   * layout stops as soon as it is too large rather than after the last line.
   */
  private static final class Extent {
    final long boxWidth;
    final long boxHeight;
    final int pad;
    float textWidth;
    float textHeight;

    Extent(long boxWidth, long boxHeight, int pad) {
      this.boxWidth = boxWidth;
      this.boxHeight = boxHeight;
      this.pad = pad;
    }

    void add(List<Line> lines, Line line) {
      lines.add(line);
      textWidth = Math.max(textWidth, line.width);
      textHeight += line.height;
    }

    long width() {
      return Math.max(1, boxWidth > 0 ? boxWidth : (long) Math.ceil(textWidth) + 2L * pad);
    }

    long height() {
      return Math.max(1, boxHeight > 0 ? boxHeight : (long) Math.ceil(textHeight) + 2L * pad);
    }

    boolean tooLarge() {
      long w = width();
      long h = height();
      return w > MAX_SIDE || h > MAX_SIDE || w * h > MAX_PIXELS;
    }
  }

  /** Lays out one paragraph (text between line feeds) of runs. */
  private static void layoutParagraph(List<Run> runs, Font base, int baseSize, int style,
      Color fill, float wrapWidth, float lineSpacing, List<Line> lines, Extent extent) {
    StringBuilder text = new StringBuilder();
    for (Run r : runs) text.append(r.text);
    if (text.length() == 0) {
      Font font = base.deriveFont(style, (float) baseSize);
      TextLayout probe = new TextLayout("X", font, FRC);
      Line line = new Line();
      line.ascent = probe.getAscent();
      line.height = (probe.getAscent() + probe.getDescent() + probe.getLeading()) * lineSpacing;
      extent.add(lines, line);
      return;
    }
    AttributedString attributed = new AttributedString(text.toString());
    int at = 0;
    for (Run r : runs) {
      if (r.text.isEmpty()) continue;
      int size = r.size > 0 ? r.size : baseSize;
      Font primary = base.deriveFont(style, (float) size);
      Font cjk = null;
      Color color = r.color != null ? r.color : fill;
      int end = at + r.text.length();
      attributed.addAttribute(TextAttribute.FOREGROUND, color, at, end);
      // Characters the font cannot show go to the CJK font, in runs of their own.
      int i = at;
      while (i < end) {
        int cp = text.codePointAt(i);
        boolean fallback = false;
        if (!primary.canDisplay(cp)) {
          if (cjk == null) cjk = new Font(CJK_FAMILY, style, size);
          fallback = cjk.canDisplay(cp);
        }
        int j = i + Character.charCount(cp);
        while (j < end) {
          int next = text.codePointAt(j);
          boolean nextFallback = false;
          if (!primary.canDisplay(next)) {
            if (cjk == null) cjk = new Font(CJK_FAMILY, style, size);
            nextFallback = cjk.canDisplay(next);
          }
          if (nextFallback != fallback) break;
          j += Character.charCount(next);
        }
        attributed.addAttribute(TextAttribute.FONT, fallback ? cjk : primary, i, j);
        i = j;
      }
      at = end;
    }
    AttributedCharacterIterator iterator = attributed.getIterator();
    LineBreakMeasurer measurer = new LineBreakMeasurer(iterator, FRC);
    int limit = iterator.getEndIndex();
    while (measurer.getPosition() < limit && lines.size() < MAX_LINES && !extent.tooLarge()) {
      TextLayout layout = measurer.nextLayout(wrapWidth);
      if (layout == null) break;
      Line line = new Line();
      line.layout = layout;
      line.ascent = layout.getAscent();
      line.height = (layout.getAscent() + layout.getDescent() + layout.getLeading()) * lineSpacing;
      line.width = layout.getVisibleAdvance();
      extent.add(lines, line);
    }
  }

  /** Draws the request's text into a new TYPE_INT_ARGB_PRE picture. */
  public static BufferedImage render(Style s) {
    String text = s.text == null ? "" : s.text;
    float scale = finite(s.scale) > 0 ? s.scale : 1f;
    int baseSize = Math.max(1, s.size);
    int style = s.bold ? Font.BOLD : Font.PLAIN;
    Font base = resolveFont(s.font);
    Color fill = clampColor(s.fillR, s.fillG, s.fillB);
    float lineSpacing = finite(s.lineSpacing) > 0 ? s.lineSpacing : 1f;

    float strokeSize = s.stroke ? Math.max(0f, finite(s.strokeSize)) : 0f;
    float glowRadius = s.glow ? Math.max(0f, finite(s.glowSize) * scale) : 0f;
    float blurRadius = s.shadow ? Math.max(0f, finite(s.shadowBlur) * scale) : 0f;
    float dx = s.shadow ? finite(s.shadowDx) : 0f;
    float dy = s.shadow ? finite(s.shadowDy) : 0f;
    int pad = (int) Math.ceil(strokeSize) + (int) Math.ceil(glowRadius);
    if (s.shadow) {
      pad += (int) Math.ceil(blurRadius + Math.max(Math.abs(dx), Math.abs(dy)));
    }
    pad = Math.min(pad, 4096);

    // Paragraphs at line feeds, each a list of runs.
    List<Run> runs = parseRuns(text, s.markup, scale);
    List<List<Run>> paragraphs = new ArrayList<>();
    List<Run> paragraph = new ArrayList<>();
    for (Run r : runs) {
      int from = 0;
      int feed;
      while ((feed = r.text.indexOf('\n', from)) >= 0) {
        paragraph.add(new Run(r.text.substring(from, feed), r.color, r.size));
        paragraphs.add(paragraph);
        paragraph = new ArrayList<>();
        from = feed + 1;
      }
      paragraph.add(new Run(r.text.substring(from), r.color, r.size));
    }
    paragraphs.add(paragraph);

    float wrapWidth = s.boxWidth > 0 ? Math.max(1f, s.boxWidth - 2f * pad) : Float.MAX_VALUE;
    List<Line> lines = new ArrayList<>();
    Extent extent = new Extent(s.boxWidth, s.boxHeight, pad);
    for (List<Run> p : paragraphs) {
      if (lines.size() >= MAX_LINES || extent.tooLarge()) break;
      layoutParagraph(p, base, baseSize, style, fill, wrapWidth, lineSpacing, lines, extent);
    }
    float textWidth = extent.textWidth;
    float textHeight = extent.textHeight;
    long width = extent.width();
    long height = extent.height();
    if (extent.tooLarge()) {
      throw new IllegalArgumentException("text bitmap of " + (s.boxWidth > 0 ? "" : "at least ")
          + width + " x " + (s.boxHeight > 0 ? "" : "at least ") + height + " pixels refused");
    }
    int w = (int) width;
    int h = (int) height;

    int vertical = (s.align >> 4) & 0xF;
    int horizontal = s.align & 0xF;
    float vFactor = vertical == 1 ? 0f : vertical == 2 ? 1f : 0.5f;
    float hFactor = horizontal == 1 ? 0f : horizontal == 2 ? 1f : 0.5f;
    float innerWidth = w - 2f * pad;
    float innerHeight = h - 2f * pad;

    // Glyph outlines in picture coordinates, and where every line goes.
    GeneralPath outlines = new GeneralPath();
    float[] xs = new float[lines.size()];
    float[] baselines = new float[lines.size()];
    float y = pad + (innerHeight - textHeight) * vFactor;
    for (int i = 0; i < lines.size(); ++i) {
      Line line = lines.get(i);
      xs[i] = pad + (innerWidth - line.width) * hFactor;
      baselines[i] = y + line.ascent;
      if (line.layout != null && (s.stroke || s.glow)) {
        outlines.append(line.layout.getOutline(
            AffineTransform.getTranslateInstance(xs[i], baselines[i])), false);
      }
      y += line.height;
    }

    // The body: stroke, then the glyphs (their run colours, or the gradient).
    BufferedImage body = newPicture(w, h);
    Graphics2D g = prepare(body);
    if (s.stroke && strokeSize > 0f) {
      g.setColor(clampColor(s.strokeR, s.strokeG, s.strokeB));
      g.setStroke(new BasicStroke(2f * strokeSize, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
      g.draw(outlines);
      g.fill(outlines);
    }
    List<Color> gradient = s.gradient ? parseGradient(s.gradientColors) : new ArrayList<>();
    if (gradient.size() >= 2) {
      BufferedImage glyphs = newPicture(w, h);
      Graphics2D gg = prepare(glyphs);
      drawLines(gg, lines, xs, baselines);
      gg.setComposite(AlphaComposite.SrcIn);
      float top = pad + (innerHeight - textHeight) * vFactor;
      float[] fractions = new float[gradient.size()];
      for (int i = 0; i < fractions.length; ++i) fractions[i] = (float) i / (fractions.length - 1);
      gg.setPaint(new LinearGradientPaint(0f, top, 0f, top + Math.max(1f, textHeight), fractions,
          gradient.toArray(new Color[0]), MultipleGradientPaint.CycleMethod.NO_CYCLE));
      gg.fillRect(0, 0, w, h);
      gg.dispose();
      g.drawImage(glyphs, 0, 0, null);
    } else if (gradient.size() == 1) {
      BufferedImage glyphs = newPicture(w, h);
      Graphics2D gg = prepare(glyphs);
      drawLines(gg, lines, xs, baselines);
      gg.setComposite(AlphaComposite.SrcIn);
      gg.setColor(gradient.get(0));
      gg.fillRect(0, 0, w, h);
      gg.dispose();
      g.drawImage(glyphs, 0, 0, null);
    } else {
      drawLines(g, lines, xs, baselines);
    }
    g.dispose();

    BufferedImage out = newPicture(w, h);
    Graphics2D o = out.createGraphics();
    if (s.shadow) {
      BufferedImage shadow = tinted(body, s.shadowColor);
      blur(shadow, Math.round(blurRadius));
      o.drawImage(shadow, Math.round(dx), Math.round(dy), null);
    }
    if (s.glow && glowRadius > 0f) {
      BufferedImage glow = newPicture(w, h);
      Graphics2D gl = prepare(glow);
      gl.setColor(new Color(clampByte(s.glowR), clampByte(s.glowG), clampByte(s.glowB)));
      gl.setStroke(new BasicStroke(2f * glowRadius, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
      gl.draw(outlines);
      gl.fill(outlines);
      gl.dispose();
      blur(glow, Math.max(1, Math.round(glowRadius / 2f)));
      o.drawImage(glow, 0, 0, null);
    }
    o.drawImage(body, 0, 0, null);
    o.dispose();
    return out;
  }

  private static int clampByte(int v) {
    return Math.max(0, Math.min(255, v));
  }

  private static BufferedImage newPicture(int w, int h) {
    return new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB_PRE);
  }

  private static Graphics2D prepare(BufferedImage picture) {
    Graphics2D g = picture.createGraphics();
    g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
    g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
        RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
    g.setRenderingHint(RenderingHints.KEY_FRACTIONALMETRICS,
        RenderingHints.VALUE_FRACTIONALMETRICS_ON);
    g.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
    return g;
  }

  private static void drawLines(Graphics2D g, List<Line> lines, float[] xs, float[] baselines) {
    for (int i = 0; i < lines.size(); ++i) {
      TextLayout layout = lines.get(i).layout;
      if (layout != null) layout.draw(g, xs[i], baselines[i]);
    }
  }

  /** A picture of the colour (ARGB, its alpha included) wherever the source has alpha. */
  private static BufferedImage tinted(BufferedImage source, int argb) {
    int w = source.getWidth();
    int h = source.getHeight();
    BufferedImage out = newPicture(w, h);
    int[] in = ((DataBufferInt) source.getRaster().getDataBuffer()).getData();
    int[] px = ((DataBufferInt) out.getRaster().getDataBuffer()).getData();
    int ca = (argb >>> 24) & 0xFF;
    int cr = (argb >>> 16) & 0xFF;
    int cg = (argb >>> 8) & 0xFF;
    int cb = argb & 0xFF;
    for (int i = 0; i < in.length; ++i) {
      int a = ((in[i] >>> 24) * ca + 127) / 255;
      px[i] = (a << 24) | (((cr * a + 127) / 255) << 16) | (((cg * a + 127) / 255) << 8)
          | ((cb * a + 127) / 255);
    }
    return out;
  }

  /** Three passes of a box blur of the radius over a premultiplied picture (about Gaussian). */
  static void blur(BufferedImage picture, int radius) {
    if (radius <= 0) return;
    radius = Math.min(radius, 1024);
    int w = picture.getWidth();
    int h = picture.getHeight();
    int[] px = ((DataBufferInt) picture.getRaster().getDataBuffer()).getData();
    int[] tmp = new int[px.length];
    for (int pass = 0; pass < 3; ++pass) {
      boxBlur(px, tmp, w, h, radius, true);
      boxBlur(tmp, px, w, h, radius, false);
    }
  }

  private static void boxBlur(int[] in, int[] out, int w, int h, int r, boolean horizontal) {
    int lines = horizontal ? h : w;
    int length = horizontal ? w : h;
    int step = horizontal ? 1 : w;
    int window = 2 * r + 1;
    for (int l = 0; l < lines; ++l) {
      int start = horizontal ? l * w : l;
      int sa = 0, sr = 0, sg = 0, sb = 0;
      for (int k = -r; k <= r; ++k) {
        if (k < 0 || k >= length) continue;
        int p = in[start + k * step];
        sa += p >>> 24;
        sr += (p >>> 16) & 0xFF;
        sg += (p >>> 8) & 0xFF;
        sb += p & 0xFF;
      }
      for (int i = 0; i < length; ++i) {
        out[start + i * step] = ((sa / window) << 24) | ((sr / window) << 16)
            | ((sg / window) << 8) | (sb / window);
        int leaving = i - r;
        int entering = i + r + 1;
        if (leaving >= 0) {
          int p = in[start + leaving * step];
          sa -= p >>> 24;
          sr -= (p >>> 16) & 0xFF;
          sg -= (p >>> 8) & 0xFF;
          sb -= p & 0xFF;
        }
        if (entering < length) {
          int p = in[start + entering * step];
          sa += p >>> 24;
          sr += (p >>> 16) & 0xFF;
          sg += (p >>> 8) & 0xFF;
          sb += p & 0xFF;
        }
      }
    }
  }
}

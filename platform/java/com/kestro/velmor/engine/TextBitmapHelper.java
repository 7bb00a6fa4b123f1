package com.kestro.velmor.engine;

import java.awt.Font;
import java.awt.FontFormatException;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import java.io.IOException;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;
import java.util.Map;
import java.util.Set;

/**
 * Draws texts into bitmaps for the native labels (Java2D, headless) and hands the pixels back
 * through {@link #nativeInitBitmapDC} before the request returns: width x height pixels, rows
 * from the top, R, G, B, A bytes with the colour premultiplied by alpha. The text is white; the
 * label tints it.
 *
 * Alignment: the low four bits are horizontal (1 left, 2 right, 3 centre), the next four
 * vertical (1 top, 2 bottom, 3 centre). A box side of 0 takes the text's own extent; with a
 * width the lines wrap inside it. A bitmap over the styled texts' limits (TextPainter.MAX_SIDE a
 * side, TextPainter.MAX_PIXELS in all) is refused with an IllegalArgumentException before it is
 * allocated.
 */
public final class TextBitmapHelper {
    static final String FALLBACK = "DejaVu Sans";
    static final String FALLBACK_CHINESE = "WenQuanYi Micro Hei";
    private static final Map<String, Font> FILE_FONTS = new HashMap<>();
    // Lines of one text, at most (wrapping stops there).
    private static final int MAX_LINES = 1000;
    private static Set<String> families;

    private TextBitmapHelper() {}

    public static native void nativeInitBitmapDC(int width, int height, byte[] pixels);

    public static void createTextBitmap(String text, String fontName, int fontSize, int alignment,
                                        int width, int height) {
        if (text == null || text.isEmpty() || fontSize <= 0) {
            return;
        }
        Font font = resolveFont(fontName, fontSize, text);
        BufferedImage probe = new BufferedImage(1, 1, BufferedImage.TYPE_INT_ARGB_PRE);
        Graphics2D measure = probe.createGraphics();
        measure.setFont(font);
        FontMetrics metrics = measure.getFontMetrics();
        List<String> lines = layout(text, metrics, width);
        measure.dispose();
        int lineHeight = metrics.getHeight();
        int textWidth = 1;
        for (String line : lines) {
            textWidth = Math.max(textWidth, metrics.stringWidth(line));
        }
        long fullHeight = Math.max(1L, (long) lineHeight * lines.size());
        long wide = width > 0 ? width : textWidth;
        long tall = height > 0 ? height : fullHeight;
        // The same limits as the styled texts' bitmaps, checked before anything is allocated.
        if (wide > TextPainter.MAX_SIDE || tall > TextPainter.MAX_SIDE
                || wide * tall > TextPainter.MAX_PIXELS) {
            throw new IllegalArgumentException("text bitmap of " + wide + " x " + tall
                    + " pixels refused (font size " + fontSize + ")");
        }
        int textHeight = (int) Math.min(fullHeight, Integer.MAX_VALUE);
        int w = (int) wide;
        int h = (int) tall;
        BufferedImage image = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB_PRE);
        Graphics2D g = image.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_TEXT_ANTIALIASING,
                RenderingHints.VALUE_TEXT_ANTIALIAS_ON);
        g.setFont(font);
        g.setColor(java.awt.Color.WHITE);
        int vertical = (alignment >> 4) & 0xF;
        int top = vertical == 2 ? h - textHeight : vertical == 3 ? (h - textHeight) / 2 : 0;
        int horizontal = alignment & 0xF;
        for (int i = 0; i < lines.size(); i++) {
            String line = lines.get(i);
            int lineWidth = metrics.stringWidth(line);
            int x = horizontal == 2 ? w - lineWidth : horizontal == 3 ? (w - lineWidth) / 2 : 0;
            g.drawString(line, x, top + i * lineHeight + metrics.getAscent());
        }
        g.dispose();
        int[] argb = image.getRGB(0, 0, w, h, null, 0, w);
        byte[] rgba = new byte[w * h * 4];
        for (int i = 0; i < argb.length; i++) {
            int p = argb[i];
            int a = (p >>> 24) & 0xFF;
            // getRGB gives straight colour; the native side wants it premultiplied.
            rgba[i * 4] = (byte) ((((p >> 16) & 0xFF) * a + 127) / 255);
            rgba[i * 4 + 1] = (byte) ((((p >> 8) & 0xFF) * a + 127) / 255);
            rgba[i * 4 + 2] = (byte) (((p & 0xFF) * a + 127) / 255);
            rgba[i * 4 + 3] = (byte) a;
        }
        nativeInitBitmapDC(w, h, rgba);
    }

    /** The font of the text at that size; runs the chosen font cannot show take the CJK font. */
    static Font resolveFont(String name, int size, String text) {
        Font font = resolveFont(name).deriveFont((float) size);
        if (font.canDisplayUpTo(text) != -1 && hasChinese(text)) {
            return new Font(FALLBACK_CHINESE, Font.PLAIN, size);
        }
        return font;
    }

    /**
     * The font of a font name or font file, at size 1 and plain style: a font file (".ttf",
     * ".ttc", ".otf") that exists is loaded from it; a family installed here is used by name;
     * every other name ("微软雅黑", "Helvetica" ...) falls back to DejaVu Sans.
     */
    public static synchronized Font resolveFont(String name) {
        if (name != null && !name.isEmpty()) {
            Font cached = FILE_FONTS.get(name);
            if (cached != null) {
                return cached;
            }
            String lower = name.toLowerCase(Locale.ROOT);
            if (lower.endsWith(".ttf") || lower.endsWith(".ttc") || lower.endsWith(".otf")) {
                File file = new File(name);
                if (file.isFile()) {
                    try {
                        Font font = Font.createFont(Font.TRUETYPE_FONT, file).deriveFont(1f);
                        FILE_FONTS.put(name, font);
                        return font;
                    } catch (FontFormatException | IOException e) {
                        System.err.println("TextBitmapHelper: cannot load font file " + name);
                    }
                }
            } else if (availableFamilies().contains(name)) {
                return new Font(name, Font.PLAIN, 1);
            }
        }
        return new Font(FALLBACK, Font.PLAIN, 1);
    }

    private static synchronized Set<String> availableFamilies() {
        if (families == null) {
            families = new HashSet<>(Arrays.asList(
                    GraphicsEnvironment.getLocalGraphicsEnvironment().getAvailableFontFamilyNames()));
        }
        return families;
    }

    private static boolean hasChinese(String text) {
        return text.codePoints().anyMatch(c -> Character.UnicodeScript.of(c) == Character.UnicodeScript.HAN);
    }

    /**
     * The longest prefix of a text of two or more characters that fits the width, at least one
     * character and at most all but the last. Found by doubling, then halving, the prefix
     * length: a line of k characters costs O(k log k) measurement, not the O(n^2) of stepping
     * back from the end of an n-character text.
     */
    static int fittingPrefix(String text, FontMetrics metrics, int width) {
        final int last = text.length() - 1;
        int fits = 1;         // taken whatever its width
        int tooWide = last + 1;  // the shortest length known not to fit (or past the last)
        for (int step = 1; fits + step <= last; step *= 2) {
            if (metrics.stringWidth(text.substring(0, fits + step)) > width) {
                tooWide = fits + step;
                break;
            }
            fits += step;
        }
        while (tooWide - fits > 1) {
            int middle = (fits + tooWide) >>> 1;
            if (metrics.stringWidth(text.substring(0, middle)) > width) {
                tooWide = middle;
            } else {
                fits = middle;
            }
        }
        return fits;
    }

    /** Lines of the text: its own line breaks, and within a width, breaks at spaces or anywhere. */
    static List<String> layout(String text, FontMetrics metrics, int width) {
        List<String> lines = new ArrayList<>();
        for (String paragraph : text.split("\n", -1)) {
            if (width <= 0) {
                lines.add(paragraph);
            } else {
                String rest = paragraph;
                while (rest.length() > 1 && metrics.stringWidth(rest) > width
                        && lines.size() < MAX_LINES) {
                    int cut = fittingPrefix(rest, metrics, width);
                    int space = rest.lastIndexOf(' ', cut);
                    if (space > 0) {
                        cut = space;
                    }
                    lines.add(rest.substring(0, cut));
                    rest = rest.substring(cut).replaceFirst("^ ", "");
                }
                lines.add(rest);
            }
            if (lines.size() >= MAX_LINES) {
                System.err.println("TextBitmapHelper: more than " + MAX_LINES + " lines; the rest is left out");
                return lines.subList(0, MAX_LINES);
            }
        }
        return lines;
    }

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

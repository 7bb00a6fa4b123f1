package com.kestro.velmor.engine;

import java.awt.Font;
import java.awt.FontMetrics;
import java.awt.Graphics2D;
import java.awt.GraphicsEnvironment;
import java.awt.RenderingHints;
import java.awt.image.BufferedImage;
import java.io.File;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Draws texts into bitmaps for the native labels (Java2D, headless) and hands the pixels back
 * through {@link #nativeInitBitmapDC} before the request returns: width x height pixels, rows
 * from the top, R, G, B, A bytes with the colour premultiplied by alpha. The text is white; the
 * label tints it.
 *
 * Alignment: the low four bits are horizontal (1 left, 2 right, 3 centre), the next four
 * vertical (1 top, 2 bottom, 3 centre). A box side of 0 takes the text's own extent; with a
 * width the lines wrap inside it.
 */
public final class TextBitmapHelper {
    private static final String FALLBACK = "DejaVu Sans";
    private static final String FALLBACK_CHINESE = "WenQuanYi Micro Hei";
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
        int textHeight = Math.max(1, lineHeight * lines.size());
        int w = width > 0 ? width : textWidth;
        int h = height > 0 ? height : textHeight;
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

    /** A font file (".ttf", ".ttc", ".otf" path) or a family; a missing family falls back. */
    static Font resolveFont(String name, int size, String text) {
        if (name != null) {
            String lower = name.toLowerCase();
            if (lower.endsWith(".ttf") || lower.endsWith(".ttc") || lower.endsWith(".otf")) {
                try {
                    return Font.createFont(Font.TRUETYPE_FONT, new File(name)).deriveFont((float) size);
                } catch (Exception e) {
                    System.err.println("TextBitmapHelper: cannot load font file " + name);
                }
            } else if (availableFamilies().contains(name)) {
                return new Font(name, Font.PLAIN, size);
            }
        }
        return new Font(hasChinese(text) ? FALLBACK_CHINESE : FALLBACK, Font.PLAIN, size);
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
                    int cut = rest.length() - 1;
                    while (cut > 1 && metrics.stringWidth(rest.substring(0, cut)) > width) {
                        cut--;
                    }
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
}

package com.kestro.velmor.engine;

import java.awt.Font;
import java.awt.FontMetrics;
import java.util.List;

/**
 * The plain text bitmaps' line layout against a font of fixed advances that counts what it
 * measures: the lines of a table of texts and widths, and the measuring a long text in a narrow
 * box costs (one pass over the text per line, not one per character of it). Exits with 1 on a
 * failed check.
 */
public final class TextLayoutCheck {
    /** Every character 10 wide; counts the characters measured. */
    static final class CountingMetrics extends FontMetrics {
        long measured;

        CountingMetrics() {
            super(new Font(Font.SANS_SERIF, Font.PLAIN, 10));
        }

        @Override
        public int stringWidth(String text) {
            measured += text.length();
            return 10 * text.length();
        }

        @Override
        public int charWidth(char c) {
            ++measured;
            return 10;
        }

        @Override
        public int getHeight() {
            return 12;
        }
    }

    private static int failures;

    private static void check(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.out.println("FAILED: " + what);
        }
    }

    public static void main(String[] args) {
        String[][] cases = {
            // text, width, the lines joined by "|"
            {"one two three", "45", "one|two|thre|e"},
            {"one two three", "50", "one|two|three"},
            {"one two three", "75", "one two|three"},
            {"one two three", "80", "one two|three"},
            {"abcdefgh", "30", "abc|def|gh"},
            {"abcdefgh", "1", "a|b|c|d|e|f|g|h"},
            {"ab\ncd", "1000", "ab|cd"},
            {"aaaa bb", "55", "aaaa|bb"},
            {"x", "1", "x"},
            {"", "10", ""},
        };
        for (String[] c : cases) {
            List<String> lines = TextBitmapHelper.layout(c[0], new CountingMetrics(), Integer.parseInt(c[1]));
            String joined = String.join("|", lines);
            check(joined.equals(c[2]), "\"" + c[0] + "\" in " + c[1] + ": " + joined + " instead of " + c[2]);
        }
        // 2000 characters in a 1-pixel box: the first 1000 lines of one character each, at about
        // one measuring pass over what is left per line (1.5 * 10^6 characters; stepping back
        // from the end of the text measured 2 * 10^9).
        CountingMetrics metrics = new CountingMetrics();
        List<String> lines = TextBitmapHelper.layout("x".repeat(2000), metrics, 1);
        check(lines.size() == 1000, lines.size() + " lines instead of 1000");
        check(lines.get(999).equals("x"), "the last line is \"" + lines.get(999) + "\"");
        check(metrics.measured < 10_000_000L, metrics.measured + " characters measured");
        if (failures > 0) {
            System.out.println(failures + " checks failed");
            System.exit(1);
        }
        System.out.println("all checks passed");
    }
}

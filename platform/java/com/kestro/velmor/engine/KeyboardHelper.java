package com.kestro.velmor.engine;

/**
 * The desktop stand-in of the soft keyboard of the edit boxes. The native side opens it with
 * the box's text and closes it; what a user would type arrives through the test-only methods
 * {@link #typeText} and {@link #pressReturn}, which hand it to the native side at once (on the
 * calling thread, which must be the main one).
 */
public final class KeyboardHelper {
    private static boolean open;
    private static String text = "";
    private static int maxLength;

    private KeyboardHelper() {}

    public static synchronized void showKeyboard(String current, int max) {
        open = true;
        text = current == null ? "" : current;
        maxLength = max;
    }

    public static synchronized void hideKeyboard() {
        open = false;
    }

    public static synchronized boolean isOpen() {
        return open;
    }

    /** The text the keyboard shows now. */
    public static synchronized String currentText() {
        return text;
    }

    /** Test-only: the user replaced the text with this one. False when the keyboard is closed. */
    public static boolean typeText(String typed) {
        synchronized (KeyboardHelper.class) {
            if (!open) return false;
            text = typed == null ? "" : typed;
            if (maxLength > 0 && text.codePointCount(0, text.length()) > maxLength) {
                text = text.substring(0, text.offsetByCodePoints(0, maxLength));
            }
        }
        nativeTextChanged(text);
        return true;
    }

    /** Test-only: the user pressed the return key. False when the keyboard is closed. */
    public static boolean pressReturn() {
        synchronized (KeyboardHelper.class) {
            if (!open) return false;
        }
        nativeReturnPressed();
        return true;
    }

    private static native void nativeTextChanged(String text);

    private static native void nativeReturnPressed();
}

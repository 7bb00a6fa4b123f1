package utils.host;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * What the desktop stand-in of the app knows of its host, and what it was asked to do.
 *
 * Settings come from the values set here at run time, else from the system property
 * "velmor.KEY" (handed over by the native side when it creates the VM), else from the caller's
 * fallback. Every request that would act on the device (ending the game, downloading a package,
 * setting an alarm ...) is recorded as one line; tests read the lines back.
 */
public final class HostSide {
  private static final Map<String, String> settings = new HashMap<>();
  private static final List<String> calls = new ArrayList<>();

  private HostSide() {}

  public static synchronized String getSetting(String key, String fallback) {
    String value = settings.get(key);
    if (value != null) return value;
    value = System.getProperty("velmor." + key);
    return value != null ? value : fallback;
  }

  public static int getIntSetting(String key, int fallback) {
    String value = getSetting(key, null);
    if (value == null) return fallback;
    try {
      return Integer.parseInt(value.trim());
    } catch (NumberFormatException e) {
      return fallback;
    }
  }

  public static boolean getBoolSetting(String key, boolean fallback) {
    String value = getSetting(key, null);
    return value == null ? fallback : Boolean.parseBoolean(value.trim());
  }

  /** Sets a setting for the rest of the run; null removes it. */
  public static synchronized void setSetting(String key, String value) {
    if (value == null) {
      settings.remove(key);
    } else {
      settings.put(key, value);
    }
  }

  public static synchronized void record(String call) {
    calls.add(call);
  }

  /** The recorded lines, oldest first, separated by "\n" (empty when there are none). */
  public static synchronized String calls() {
    return String.join("\n", calls);
  }

  public static synchronized int callCount() {
    return calls.size();
  }

  /** Forgets the recorded lines and the settings set at run time. */
  public static synchronized void reset() {
    calls.clear();
    settings.clear();
  }

  /**
   * Dereferences null many times and catches what the VM makes of it. The VM turns the fault of
   * a null access into a NullPointerException through its own signal handler; this answers
   * whether that still works once native code has installed crash hooks of its own.
   */
  public static int nullAccessProbe(int rounds) {
    int caught = 0;
    int[] nothing = null;
    for (int i = 0; i < rounds; ++i) {
      try {
        caught += nothing[i & 7];
      } catch (NullPointerException e) {
        ++caught;
      }
    }
    return caught;
  }
}

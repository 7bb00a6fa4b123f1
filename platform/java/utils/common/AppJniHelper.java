package utils.common;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileReader;
import java.io.IOException;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.util.Collections;
import utils.host.HostSide;

/** The app's helper for the native library: package and device information, leaving the game,
 * package downloads and the crash notice. */
public final class AppJniHelper {
  private AppJniHelper() {}

  public static String getPackageName() {
    return HostSide.getSetting("packageName", "com.kestro.velmor");
  }

  public static String getVersionCode() {
    return HostSide.getSetting("versionCode", "1");
  }

  public static String getVersionName() {
    return HostSide.getSetting("versionName", "1.0.0");
  }

  /** The device address: the host's setting, else the hardware address of the first network
   * interface that has one, else the fixed address that newer devices report. */
  public static String getMacID() {
    String configured = HostSide.getSetting("macAddress", null);
    if (configured != null) return configured;
    try {
      for (NetworkInterface nif : Collections.list(NetworkInterface.getNetworkInterfaces())) {
        byte[] address = nif.isLoopback() ? null : nif.getHardwareAddress();
        if (address == null || address.length == 0) continue;
        StringBuilder text = new StringBuilder();
        for (byte b : address) {
          if (text.length() > 0) text.append(':');
          text.append(String.format("%02x", b & 0xff));
        }
        return text.toString();
      }
    } catch (SocketException e) {
      // no interfaces to ask
    }
    return "02:00:00:00:00:00";
  }

  /** Free space of the external storage (the writable folder's file system), in MiB. */
  public static int getCardFreeSize() {
    String path = HostSide.getSetting("storagePath", System.getProperty("user.home", "/"));
    return HostSide.getIntSetting("cardFreeSize", mebibytes(new File(path).getUsableSpace()));
  }

  /** Free space of the internal storage (the root file system), in MiB. */
  public static int getSysFreeSize() {
    return HostSide.getIntSetting("sysFreeSize", mebibytes(new File("/").getUsableSpace()));
  }

  /** Memory available to new programs, in MiB, as the operating system reports it. */
  public static int getFreeMemory() {
    return HostSide.getIntSetting("freeMemory", availableMemory());
  }

  public static void exitGame() {
    HostSide.record("exitGame");
  }

  public static void downloadApk(String url) {
    HostSide.record("downloadApk " + url);
  }

  public static void downloadAndUninstall(String url) {
    HostSide.record("downloadAndUninstall " + url);
  }

  public static void setLogUploadUrl(String url) {
    HostSide.record("setLogUploadUrl " + url);
  }

  /** The library crashed natively: the app would send its crash report now. */
  public static void onNativeCrashed() {
    HostSide.record("onNativeCrashed");
    System.err.println("AppJniHelper: native crash reported");
  }

  private static int mebibytes(long bytes) {
    return (int) Math.min(Integer.MAX_VALUE, Math.max(0L, bytes >> 20));
  }

  private static int availableMemory() {
    try (BufferedReader in = new BufferedReader(new FileReader("/proc/meminfo"))) {
      for (String line = in.readLine(); line != null; line = in.readLine()) {
        if (line.startsWith("MemAvailable:")) {
          String[] parts = line.trim().split("\\s+");
          return mebibytes(Long.parseLong(parts[1]) * 1024L);
        }
      }
    } catch (IOException | RuntimeException e) {
      // fall back to what the VM knows
    }
    return mebibytes(Runtime.getRuntime().freeMemory());
  }
}

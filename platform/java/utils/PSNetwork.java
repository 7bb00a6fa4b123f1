package utils;

import java.net.InetAddress;
import java.net.NetworkInterface;
import java.net.SocketException;
import java.net.UnknownHostException;
import java.util.Collections;
import utils.host.HostSide;

/** Network status of the device. Status values: 0 not reachable, 1 Wi-Fi, 2 mobile data. */
public final class PSNetwork {
  private PSNetwork() {}

  public static boolean isLocalWiFiAvailable() {
    return HostSide.getBoolSetting("network.wifi", hasActiveInterface());
  }

  public static boolean isInternetConnectionAvailable() {
    return HostSide.getBoolSetting("network.internet", hasActiveInterface());
  }

  public static boolean isHostNameReachable(String host) {
    HostSide.record("isHostNameReachable " + host);
    String configured = HostSide.getSetting("network.reachable." + host, null);
    if (configured != null) return Boolean.parseBoolean(configured.trim());
    if (host == null || host.isEmpty()) return false;
    try {
      InetAddress address = InetAddress.getByName(host);
      return address.isLoopbackAddress() || isInternetConnectionAvailable();
    } catch (UnknownHostException e) {
      return false;
    }
  }

  public static int getInternetConnectionStatus() {
    return HostSide.getIntSetting("network.status", hasActiveInterface() ? 1 : 0);
  }

  private static boolean hasActiveInterface() {
    try {
      for (NetworkInterface nif : Collections.list(NetworkInterface.getNetworkInterfaces())) {
        if (nif.isUp() && !nif.isLoopback()) return true;
      }
    } catch (SocketException e) {
      // no interfaces to ask
    }
    return false;
  }
}

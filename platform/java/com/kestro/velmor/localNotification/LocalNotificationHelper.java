package com.kestro.velmor.localNotification;

import utils.host.HostSide;

/** The app's alarm service for local notifications. */
public final class LocalNotificationHelper {
  private LocalNotificationHelper() {}

  public static void cancleAllAlarmServices() {
    HostSide.record("cancleAllAlarmServices");
  }

  public static void setIsEnterForeground(boolean foreground) {
    HostSide.record("setIsEnterForeground " + foreground);
  }

  public static void addAlarmService(int id, String title, String content, int triggerTime,
      boolean flag, int repeatInterval, boolean daytime) {
    HostSide.record("addAlarmService " + id + "|" + title + "|" + content + "|"
        + Integer.toUnsignedString(triggerTime) + "|" + flag + "|" + repeatInterval + "|"
        + daytime);
  }

  /** Asks the game to rebuild its notifications (the app does so when its alarms fire). */
  private static native void nativeLocalPushNotifications();

  public static void requestLocalPushNotifications() {
    nativeLocalPushNotifications();
  }

  /** The same request made from a thread of the Java side; returns when it is done. */
  public static void requestLocalPushNotificationsOnThread() throws InterruptedException {
    Thread worker = new Thread(LocalNotificationHelper::nativeLocalPushNotifications,
        "alarm-receiver");
    worker.start();
    worker.join();
  }
}

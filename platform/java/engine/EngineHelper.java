package engine;

import utils.host.HostSide;

/** The engine's Java helper as the native engine calls it. */
public final class EngineHelper {
  private EngineHelper() {}

  /** The app would clear its stored data now (the device's "clear data"); recorded here. */
  public static void cleanApplicationData() {
    HostSide.record("cleanApplicationData");
  }
}

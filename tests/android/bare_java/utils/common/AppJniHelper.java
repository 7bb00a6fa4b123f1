package utils.common;

/** An Android side that has the helper class but none of the methods the library calls (and no
 * network or notification classes at all). */
public final class AppJniHelper {
  private AppJniHelper() {}

  /** Same name as the library's getMacID, other signature: the lookup must not find it. */
  public static int getMacID(int unused) {
    return unused;
  }
}

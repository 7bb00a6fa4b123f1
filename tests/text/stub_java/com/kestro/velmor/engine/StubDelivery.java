package com.kestro.velmor.engine;

import utils.host.HostSide;

/** What the stand-in text classes hand back, chosen by the host setting "stub.mode". */
final class StubDelivery {
  interface Callback {
    void deliver(int width, int height, byte[] pixels);
  }

  private StubDelivery() {}

  static void run(Callback callback) {
    String mode = HostSide.getSetting("stub.mode", "pair");
    byte[] pair = {10, 20, 30, 40, 50, 60, 70, 80};
    switch (mode) {
      case "pair": callback.deliver(2, 1, pair); break;
      case "twice":
        callback.deliver(1, 1, new byte[] {1, 2, 3, 4});
        callback.deliver(2, 1, pair);
        break;
      case "none": break;
      case "short": callback.deliver(2, 1, new byte[7]); break;
      case "long": callback.deliver(2, 1, new byte[9]); break;
      case "negative": callback.deliver(-2, -1, pair); break;
      case "wide": callback.deliver(70000, 1, new byte[8]); break;
      case "overflow": callback.deliver(65535, 65535, new byte[8]); break;
      case "wrap": callback.deliver(65536, 16384, new byte[0]); break;
      case "zero": callback.deliver(0, 0, new byte[0]); break;
      case "null": callback.deliver(2, 1, null); break;
      case "throw":
        callback.deliver(2, 1, pair);
        throw new IllegalStateException("drawing failed");
      default: throw new IllegalArgumentException("unknown stub mode " + mode);
    }
  }
}

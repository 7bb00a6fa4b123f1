#pragma once

// Counts the frees of chosen addresses: the test binary's operator new and delete go through
// malloc and free, and while recording every address operator new hands out and operator delete
// takes back is kept in order (in a fixed table, so recording allocates nothing). For collectors of classes that have no live
// table of their own.

#include <cstddef>

namespace bindingtest {

class FreeRecorder {
 public:
  // Starts a recording (dropping the last one) and stops it.
  static void start();
  static void stop();
  // How often the object at the address when the recording started was freed in it (frees after
// the address was handed out again belong to another object).
  static int freesOf(const void* address);
  // False when the recording outgrew its table (its counts are then incomplete).
  static bool complete();
};

}  // namespace bindingtest

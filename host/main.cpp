#include "engine/log/Log.h"

int main() {
  engine::log("velmor-host");
  return 0;
}

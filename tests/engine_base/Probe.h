#pragma once

#include "engine/base/Ref.h"

// An engine object that counts its destruction.
struct Probe : engine::Ref {
  explicit Probe(int* deaths = nullptr, int value = 0) : deaths(deaths), value(value) {}
  ~Probe() override {
    if (deaths) ++*deaths;
  }
  int* deaths;
  int value;
};

#pragma once

#include <cstdint>

namespace host {

// Makes the library's random draws repeatable: installs a random source that is seeded once
// with `seed` and ignores every later reseed (the library reseeds from the clock before some
// draws), with a clock that always reads `seed` seconds. The generator is the host's own, the
// same on every platform, and safe to draw from on any thread.
void installSeededRandom(uint32_t seed);

}  // namespace host

#pragma once

namespace engine {

// Tolerance of the action clock: sums of frame times (1/60 s as a float) meet the durations
// they should meet (9 frames make 0.15 s).
constexpr double kActionTimeEpsilon = 1e-6;

// Most repetitions one step runs (a repeat of very short actions in a long frame); the rest
// continue with the next step.
constexpr unsigned int kMaxRepeatsPerStep = 10000;

}  // namespace engine

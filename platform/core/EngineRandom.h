#pragma once
// The engine's random streams: one uniform generator plus separate named streams,
// all seeded from the world seed.

#include <cstdint>

#include "platform/core/Prng.h"

namespace core {

// Per-thread streams (reset by ResetAllSingletons to the streams of seed 0).
// Each stream has its own derived seed, so draws on one never shift another.
class EngineRandom {
 public:
  // The engine's one uniform generator.
  static Prng& Global();
  static Prng& Shuffle();
  static Prng& NumberHelper();
  static Prng& RandomGenerator();

  // Re-seeds every stream from the world seed; the stream seeds are the first
  // outputs of splitmix64 started at `worldSeed`, hence all distinct.
  static void SeedAll(uint64_t worldSeed);
  static uint64_t WorldSeed();

  // Draws on the global stream.
  // int in [lo, hi); hi <= lo gives lo.
  static int Range(int lo, int hi) { return Global().NextInt(lo, hi); }
  // float in [lo, hi] inclusive: lo + (hi - lo) * NextFloat(), clamped so that
  // float rounding never leaves the interval. Works with hi < lo as well.
  static float Range(float lo, float hi);
  // float in [0, 1] inclusive.
  static float Value() { return Global().NextFloat(); }
};

}  // namespace core

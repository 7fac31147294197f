#pragma once
// Seeded pseudo-random generator (xoshiro256**) with one fixed mapping per draw form.

#include <cstdint>

namespace core {

// xoshiro256**, its four state words filled from the seed by splitmix64.
// The mappings below are part of save and replay determinism: changing any of
// them changes every seeded run, so they are fixed here once.
//   NextU64()       the raw 64-bit output.
//   NextInt(lo,hi)  int in [lo, hi): Lemire's multiply-shift on the high 32 bits
//                   of one output, redrawing only in the rare biased zone;
//                   hi <= lo returns lo without drawing.
//   NextFloat()     float in [0, 1] inclusive: (NextU64() >> 40) / 16777215.0f,
//                   so both 0 and 1 are reachable.
//   NextDouble()    double in [0, 1): (NextU64() >> 11) * 2^-53.
class Prng {
 public:
  explicit Prng(uint64_t seed = 0) { Seed(seed); }

  void Seed(uint64_t seed);

  uint64_t NextU64();
  int NextInt(int lo, int hi);
  float NextFloat() { return UnitFloat(NextU64()); }
  double NextDouble() { return UnitDouble(NextU64()); }

  // The float and double mappings of one raw output.
  static float UnitFloat(uint64_t bits) { return static_cast<float>(bits >> 40) / 16777215.0f; }
  static double UnitDouble(uint64_t bits) { return static_cast<double>(bits >> 11) * 0x1.0p-53; }

  friend bool operator==(const Prng&, const Prng&) = default;

 private:
  uint64_t s_[4] = {};
};

// The seed expander: one splitmix64 step on `state`.
uint64_t SplitMix64(uint64_t& state);

}  // namespace core

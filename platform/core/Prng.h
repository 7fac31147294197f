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

// Inline: the outcome generator draws a few dozen times a spin.
inline uint64_t Prng::NextU64() {
  auto rotl = [](uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

inline int Prng::NextInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const uint32_t range = static_cast<uint32_t>(static_cast<int64_t>(hi) - lo);
  uint64_t m = (NextU64() >> 32) * range;
  auto low = static_cast<uint32_t>(m);
  if (low < range) {
    const uint32_t threshold = (0u - range) % range;
    while (low < threshold) {
      m = (NextU64() >> 32) * range;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(m >> 32));
}

}  // namespace core

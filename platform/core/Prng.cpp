#include "platform/core/Prng.h"

namespace core {
namespace {
inline uint64_t Rotl(uint64_t x, int k) {
  return (x << k) | (x >> (64 - k));
}
}  // namespace

uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

void Prng::Seed(uint64_t seed) {
  // splitmix64's output is a bijection of its state, so the four words are
  // never all zero (the one state xoshiro cannot leave).
  for (auto& word : s_)
    word = SplitMix64(seed);
}

uint64_t Prng::NextU64() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

int Prng::NextInt(int lo, int hi) {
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

#include "platform/core/Prng.h"

namespace core {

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

}  // namespace core

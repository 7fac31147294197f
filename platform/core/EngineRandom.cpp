/*
 * Keeps one set of generators per thread and derives their seeds from a single world seed. SeedAll
 * reseeds them in place, so references handed out earlier stay valid until the singletons are
 * reset.
 */
#include "platform/core/EngineRandom.h"

#include <algorithm>

#include "platform/core/Lazy.h"

namespace core {
namespace {

struct Streams {
  uint64_t worldSeed = 0;
  Prng global, shuffle, numberHelper, randomGenerator;
  Streams() { Seed(0); }
  void Seed(uint64_t seed) {
    worldSeed = seed;
    // The order of the four draws below fixes which seed each stream gets; changing it changes the
    // sequences for a given world seed.
    uint64_t state = seed;
    global.Seed(SplitMix64(state));
    shuffle.Seed(SplitMix64(state));
    numberHelper.Seed(SplitMix64(state));
    randomGenerator.Seed(SplitMix64(state));
  }
};

Streams& S() {
  return Lazy<Streams>::Inst();
}

}  // namespace

Prng& EngineRandom::Global() {
  return S().global;
}
Prng& EngineRandom::Shuffle() {
  return S().shuffle;
}
Prng& EngineRandom::NumberHelper() {
  return S().numberHelper;
}
Prng& EngineRandom::RandomGenerator() {
  return S().randomGenerator;
}

void EngineRandom::SeedAll(uint64_t worldSeed) {
  S().Seed(worldSeed);
}
uint64_t EngineRandom::WorldSeed() {
  return S().worldSeed;
}

float EngineRandom::Range(float lo, float hi) {
  const float t = Global().NextFloat();
  const float v = lo + (hi - lo) * t;
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

}  // namespace core

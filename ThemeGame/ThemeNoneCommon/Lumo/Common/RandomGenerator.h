#pragma once
// RandomGenerator: the activities' own random stream (the engine's
// "RandomGenerator" stream, seeded from the world seed), apart from the
// outcome generator's. Probability::Dice: a weighted draw on it.

#include <cstdint>
#include <vector>

#include "platform/core/Prng.h"

namespace Lumo {

class RandomGenerator {
 public:
  RandomGenerator() = delete;

  static core::Prng& random();
  // Uniform in [min, max); min when max <= min.
  static int Range(int min, int max);
  // Uniform in [0, 1).
  static double Fraction();
};

class Probability {
 public:
  Probability() = delete;

  // Index i with chance weight[i] / total. A walk that never reaches 0 (a
  // zero total, negative weights) answers weights.size(): callers check it
  // before indexing.
  static int Dice(const std::vector<int32_t>& weights);
  // The walk for one draw r of 1..total (the tests pin the draws).
  static int DiceWithDraw(const std::vector<int32_t>& weights, int64_t r);
};

}  // namespace Lumo

#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"

#include <cstddef>
#include <cstdint>

#include "platform/core/EngineRandom.h"

namespace Lumo {

core::Prng& RandomGenerator::random() {
  return core::EngineRandom::RandomGenerator();
}

int RandomGenerator::Range(int min, int max) {
  return random().NextInt(min, max);
}

double RandomGenerator::Fraction() {
  return random().NextDouble();
}

int Probability::Dice(const std::vector<int32_t>& weights) {
  int64_t total = 0;
  for (int32_t w : weights)
    total += w;
  // A range that is empty gives its lower end without a draw, as the
  // generator's ranges do; such a walk never reaches 0 for a zero total.
  if (total <= 0) return DiceWithDraw(weights, 1);
  const int64_t r =
      total < INT32_MAX
          ? RandomGenerator::Range(1, static_cast<int>(total) + 1)
          : static_cast<int64_t>(RandomGenerator::random().NextU64() % static_cast<uint64_t>(total)) + 1;
  return DiceWithDraw(weights, r);
}

int Probability::DiceWithDraw(const std::vector<int32_t>& weights, int64_t r) {
  for (size_t i = 0; i < weights.size(); ++i) {
    r -= weights[i];
    if (r <= 0) return static_cast<int>(i);
  }
  return static_cast<int>(weights.size());
}

}  // namespace Lumo

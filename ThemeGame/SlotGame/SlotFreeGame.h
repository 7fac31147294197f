#pragma once
// SlotFreeGame: one free-game definition of a theme's data file.

#include <cstdint>
#include <string>

#include "ThemeGame/SlotGame/Target/ITarget.h"

// `_rate` (from ITarget) is its weight for the outcome generator and, on the
// economy path, the chance of the free-game step.
class SlotFreeGame : public ITarget {
 public:
  // Key in the controller's free-game map; "mini" is selected by default.
  std::string _name;
  // "wheel" starts the wheel bonus instead of free spins; "normal" offers the extra-spins video.
  std::string _type;
  // Scatters that award it.
  int16_t _symbolCount = 0;
  // Free spins it awards; also the number of planned wins of its spins.
  int16_t _bonusCount = 0;
  // Total win multiple planned for it; written by the outcome generator.
  int32_t _reward = 0;
};

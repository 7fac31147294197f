#pragma once
// SlotFortuneWheel: the shop wheel of the "fortuneWheel" section of
// "Configs/spa". The shop loads it at every login; nothing shows or sells it.

#include <cstdint>
#include <vector>

#include "SlotCore/SlotCore/SlotShop/SlotBill.h"

// One level record: prizes and their weights (percent of 100).
struct FortuneWheelConfigShop {
  int32_t _lv = 0;
  int32_t _times = 0;
  std::vector<int32_t> _golds;
  std::vector<float> _weights;

  // Swaps each entry i with an entry j drawn from 0..n-2 on the engine's
  // generator, in both lists, then turns the weights into running sums.
  // Fewer than two prizes draw nothing.
  void Sort();
  // The first index whose running weight is above a draw from 0..100, else
  // the last; one prize is index 0 without a draw, none is -1.
  int32_t Random() const;
};

// Plain singleton (per thread).
class SlotFortuneWheel {
 public:
  static SlotFortuneWheel& Inst();

  // The first record whose level is above the player's level or is -1, else
  // the first; null without records.
  const FortuneWheelConfigShop* GetConfig() const;

  SlotBill _bill;
  std::vector<FortuneWheelConfigShop> _configs;
};

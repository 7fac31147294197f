#pragma once
// Reward records: table prizes, bet-sized prizes and the bonus-wheel request
// with the rewards it hands back. None of them grants anything by itself.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/json/Node.h"

// A named reward ("coin", "double", ...) and its amount, as the mission and
// pass tables give it.
struct Prize {
  // "count" (0 when absent) and "prizeName" (empty when absent).
  explicit Prize(const json::Node& json);
  Prize(int32_t count, std::string type);

  std::string _type;
  int32_t _count = 0;
};

// A reward that may be sized by the player's history bet.
struct SlotPrize {
  // A type of "gold" is kept as "coin".
  SlotPrize(std::string type, int32_t count, bool percent);

  // With percent: count / 1000 × history bet + 2000, truncated; without it:
  // history bet × count. Amounts below zero give 0, past 2^64 - 1 saturate.
  uint64_t Coin() const;

  std::string type;
  int32_t count = 0;
  bool percent = false;
};

// One reward handed back by a bonus wheel.
struct WheelReward {
  WheelReward(std::string type, uint64_t count);

  std::string _type;
  uint64_t _count = 0;
};

// A request to spin a bonus wheel.
struct WheelAction {
  using CompleteListener = std::function<void(const std::vector<WheelReward>&)>;

  WheelAction(std::string name, bool payable, bool free, bool free0, int32_t freeCount, int32_t batchCount,
              CompleteListener listener);

  std::string _wheelName;  // such as "MainUI/wheels.slot"
  bool _payable = false;
  bool _free = false;
  bool _free0 = false;
  int32_t _freeCount = 0;
  int32_t _batchCount = 0;
  CompleteListener _completeListener;
};

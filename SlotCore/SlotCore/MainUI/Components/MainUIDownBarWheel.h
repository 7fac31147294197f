#pragma once
// What the bonus wheel has done in this lobby view, for tests and the console.

#include <cstdint>
#include <vector>

class MainUIDownBar;

struct BonusWheelRecord {
  int normalOpenings = 0;
  int purchases = 0;
  std::vector<int> sectors;      // each stop, 0-based
  std::vector<uint64_t> totals;  // each opening's total at its last roll
};

// Null before the wheel card is bound.
const BonusWheelRecord* MainUIDownBar_WheelRecord(const MainUIDownBar& bar);

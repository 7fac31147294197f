#pragma once
// The daily bonus calendar's fixed tables.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dailybonus {

struct Prize {
  std::string kind;
  uint64_t amount;
};

struct Box {
  int days;                     // collected days that open it
  std::vector<Prize> contents;  // coins in history bets
};

// Days 1 to 7 of a week; the first prize of each is its coins.
const std::array<std::vector<Prize>, 7>& Days();
const std::array<Box, 4>& Boxes();
// Of the stored (0-based) level: x1 below 30, x2 below 71, x3 below 101, else x4.
int Multiplier(int storedLevel);
// Day d's coins (0-based): multiplied for days 1 to 6, as they are for day 7.
uint64_t DayCoins(int day, int storedLevel);

}  // namespace dailybonus

#pragma once
// MakeArrangementsDataDay: per-day play counts in the "default" store, and the
// "daily_summary" of the day before.

#include <cstdint>
#include <map>
#include <string>

#include "platform/num/BigInt.h"

// Store keys are a local date "yyyy-MM-dd" followed directly by a name.
class MakeArrangementsDataDay {
 public:
  // Marks today as played and, once, sends yesterday's summary when
  // yesterday was played. currentCoins stands in for a day with no "MaxCoin".
  MakeArrangementsDataDay(std::string today, std::string yesterday, const num::BigInt& currentCoins);

  // The local date of a Unix second as "yyyy-MM-dd".
  static std::string DateText(int64_t unixSeconds);

  // Each adds to today's count and stores it at once.
  void AddSpin(int32_t count = 1);
  void AddTotalWins(int32_t count = 1);
  void AddADCount(int32_t count = 1);
  // Keeps the day's highest balance.
  void SetMaxCoin(const num::BigInt& coins);
  // Spins of one theme today.
  void AddThemeSpins(const std::string& themeName);
  void AddMoney(const num::BigInt& amount);

  const std::string& today() const { return today_; }

 private:
  int32_t Add(std::map<std::string, int32_t>& counts, const std::string& name, int32_t count);

  std::string today_;
  std::map<std::string, int32_t> counts_;      // AddSpin, AddTotalWins, AddADCount
  std::map<std::string, int32_t> themeSpins_;  // by theme name
};

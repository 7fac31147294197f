/*
 * Fills the reward records from JSON or from plain values, and sizes a SlotPrize in coins from the
 * player's history bet.
 */
#include "SlotCore/SlotCore/Prize.h"

#include <cmath>
#include <limits>
#include <utility>

#include "SlotCore/SlotCore/SlotTools.h"

Prize::Prize(const json::Node& json) : _type(json["prizeName"].AsString()), _count(json["count"].AsInt(0)) {}

Prize::Prize(int32_t count, std::string type) : _type(std::move(type)), _count(count) {}

SlotPrize::SlotPrize(std::string type_, int32_t count_, bool percent_)
    : type(type_ == "gold" ? std::string("coin") : std::move(type_)), count(count_), percent(percent_) {}

uint64_t SlotPrize::Coin() const {
  const uint64_t bet = SlotTools::HistoryBet();
  if (percent) {
    // A percent count is in thousandths of the bet: count 500 at a bet of 10000 gives 0.5 × 10000
    // + 2000 = 7000.
    const double v = static_cast<double>(count) / 1000.0 * static_cast<double>(bet) + 2000.0;
    // Converting a negative double to an unsigned integer is undefined, so it stops here; the
    // negated test also catches NaN.
    if (!(v > 0)) return 0;
    // 2^64 as a double; anything at or past it does not fit.
    if (v >= 18446744073709551616.0) return std::numeric_limits<uint64_t>::max();
    return static_cast<uint64_t>(v);
  }
  if (count <= 0) return 0;
  const uint64_t n = static_cast<uint64_t>(count);
  // Dividing finds the overflow before the product could wrap; n is at least 1 here, so the
  // division is defined.
  if (bet > std::numeric_limits<uint64_t>::max() / n) return std::numeric_limits<uint64_t>::max();
  return bet * n;
}

WheelReward::WheelReward(std::string type, uint64_t count) : _type(std::move(type)), _count(count) {}

WheelAction::WheelAction(std::string name, bool payable, bool free, bool free0, int32_t freeCount,
                         int32_t batchCount, CompleteListener listener)
    : _wheelName(std::move(name)),
      _payable(payable),
      _free(free),
      _free0(free0),
      _freeCount(freeCount),
      _batchCount(batchCount),
      _completeListener(std::move(listener)) {}

#pragma once
// SlotJackpot: one progressive jackpot of a theme (mini, minor, major, grand, ...).

#include <cstdint>
#include <string>
#include <string_view>

#include "ThemeGame/SlotGame/Target/ITarget.h"

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core
namespace json {
class Node;
}

// Built from one "jackpots" entry of the data file; the pool grows with each
// paid spin and from the counters' time share, and empties when won or when
// the theme loads again. `_rate` (from ITarget) is its weight for the outcome
// generator. The shown value and the pool's share of a bet are computed in
// single precision, as the counters have always shown them.
class SlotJackpot : public ITarget {
 public:
  std::string _name;
  // Base value in bets.
  int32_t _betTimes = 0;
  // Percent of each paid bet added to the pool.
  int16_t _betPercent = 0;
  // Locked while the player's bet level is below it.
  int16_t _betLevel = 0;
  // Jackpot symbols that trigger it.
  int16_t _triggerCount = 0;
  // The progressive pool in coins.
  uint64_t _progressived = 0;
  float basePercent = 0.9f;
  // Seconds of the counters' time share; 10 unless read from the data file.
  int32_t time = 10;

  // Fills the fields from one data-file entry ("name", "bet", "percent",
  // "level", "count", "rate", "time"); a missing key reads as empty text or 0.
  void Restore(const json::Node& entry);

  // The value shown and paid: the pool with its trailing zeros filled by its
  // last non-zero digit, plus basePercent x _betTimes x bet (float, truncated).
  uint64_t Coins() const;
  // A pick-a-jackpot prize by the fixed click table row of `_name`, plus the
  // running amount of jname. isfeatureJackpot has no effect.
  uint64_t ClickCoins(const std::string& jname, bool isfeatureJackpot, bool last,
                      bool IsSpinChangeCoin) const;
  // bet x (_betPercent / 100) in float, truncated.
  uint64_t PercentCoins(uint64_t bet) const;
  void Progressive(uint64_t bet);
  void ProgressiveAdd(uint64_t value);
  void Reset();
  bool Locked() const;
  int GetLevelTime() const;

  // The pool plus the salt as a signed 64-bit value.
  void Save(core::ByteWriter& f, int32_t salt) const;
  // Reads that value past and empties the pool: pools never survive a reload.
  void Read(core::ByteReader& f, int32_t salt);

  // The fixed pick-a-jackpot table: (multiple of the bet, percent) of a name;
  // false for a name the table does not have.
  static bool ClickBet(std::string_view name, int32_t& multiple, float& percent);
};

/*
 * Computes what a jackpot shows and pays, and grows, empties and stores its pool. Progressive and
 * ProgressiveAdd feed _progressived, and Coins adds a base value to it. Bet and bet level are
 * asked of SlotBet on each call, so the shown value and the lock follow the player without any
 * update here. ClickCoins works from the click table and does not touch the pool.
 */
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"

#include <array>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotCoreLinks.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"

namespace {

struct ClickRow {
  std::string_view name;
  int32_t multiple;
  float percent;
};
constexpr std::array<ClickRow, 5> kClickBet = {{
    {"mini", 10, 0.05f},
    {"minor", 50, 0.1f},
    {"major", 100, 0.2f},
    {"mega", 200, 0.5f},
    {"grand", 500, 1.0f},
}};

// The integer part of a float amount. Out-of-range values (a negative base
// from the data file, a float past 2^64) have no integer part in uint64.
uint64_t Truncate(float v) {
  // Written as a negated test so that NaN also ends here as 0.
  if (!(v > 0.0f)) return 0;
  // The bound is 2^64; converting a float this large to uint64_t would be undefined.
  if (v >= 18446744073709551616.0f) return UINT64_MAX;
  return static_cast<uint64_t>(v);
}

}  // namespace

void SlotJackpot::Restore(const json::Node& entry) {
  _name = entry["name"].AsString();
  _betTimes = entry["bet"].AsInt();
  _betPercent = static_cast<int16_t>(entry["percent"].AsInt());
  _betLevel = static_cast<int16_t>(entry["level"].AsInt());
  _triggerCount = static_cast<int16_t>(entry["count"].AsInt());
  _rate = entry["rate"].AsFloat();
  time = entry["time"].AsInt();
}

uint64_t SlotJackpot::Coins() const {
  const float bet = static_cast<float>(SlotBet::Inst().GetBet());
  const float base = basePercent * static_cast<float>(_betTimes) * bet;
  // With basePercent 0.9, _betTimes 100 and a bet of 1000 the base adds 90000. The digit filling
  // applies to the pool alone, before the base is added.
  return SlotTools::NormalizeTrailingByLastNonZero(_progressived) + Truncate(base);
}

bool SlotJackpot::ClickBet(std::string_view name, int32_t& multiple, float& percent) {
  for (const ClickRow& row : kClickBet) {
    if (row.name == name) {
      multiple = row.multiple;
      percent = row.percent;
      return true;
    }
  }
  return false;
}

uint64_t SlotJackpot::ClickCoins(const std::string& jname, bool /*isfeatureJackpot*/, bool last,
                                 bool IsSpinChangeCoin) const {
  int32_t k = 0;
  float p = 0.0f;
  // An unknown name leaves both values at 0, so the prize is just the running amount of jname.
  if (!ClickBet(_name, k, p)) {
    core::Log::Errorf("jackpot '{}' has no pick-a-jackpot row: its pick prize has no bet share", _name);
  }
  const uint64_t b = SlotBet::Inst().GetBet();
  uint64_t coins = b * static_cast<uint64_t>(k);
  // The column is in percent: "major" at a bet of 10000 gives 1000000 plus 20.
  if (!last && !IsSpinChangeCoin) coins += Truncate(p * static_cast<float>(b) / 100.0f);
  return coins + SlotCoreLinks::Inst().lastBetGetCoin(jname);
}

uint64_t SlotJackpot::PercentCoins(uint64_t bet) const {
  // A bet of 1000 at 2 percent gives 20; a bet of 30 gives 0.6, which truncates to 0 and adds
  // nothing to the pool.
  return Truncate(static_cast<float>(bet) * (static_cast<float>(_betPercent) / 100.0f));
}

void SlotJackpot::Progressive(uint64_t bet) {
  _progressived += PercentCoins(bet);
}

void SlotJackpot::ProgressiveAdd(uint64_t value) {
  _progressived += value;
}

void SlotJackpot::Reset() {
  _progressived = 0;
}

bool SlotJackpot::Locked() const {
  return SlotBet::Inst().PlayerBetLevel() < _betLevel;
}

int SlotJackpot::GetLevelTime() const {
  return SlotBet::Inst().GetLevelTime();
}

void SlotJackpot::Save(core::ByteWriter& f, int32_t salt) const {
  SlotDB::WriteLong(f, SlotDB::AddSalt(static_cast<int64_t>(_progressived), salt));
}

void SlotJackpot::Read(core::ByteReader& f, int32_t /*salt*/) {
  // The stored value must still be consumed, or the next read from f would start at the wrong
  // place.
  SlotDB::ReadLong(f);
  _progressived = 0;
}

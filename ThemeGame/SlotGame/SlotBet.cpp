/*
 * Turns the bet table and the player's level into the bet a spin costs. ReadConfig fills
 * _betLevels, UpdateMaxBetLevel derives the highest usable index from it, and UpdateBetLevel moves
 * the player's saved index within those limits, so they have to run in that order. VIP play uses
 * its own list and index instead. The bet averages kept here, one in SlotDB and one in members,
 * share the formula in Average.
 */
#include "ThemeGame/SlotGame/SlotBet.h"

#include <algorithm>
#include <optional>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotCoreLinks.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Resources.h"
#include "platform/json/Node.h"

namespace {

// Saved bet levels may come from an older, longer table; reads never leave it.
template <class T>
int ClampIndex(int i, const std::vector<T>& list) {
  // The list must not be empty: the upper bound would be -1, below the lower one, which std::clamp
  // does not allow. Callers return 0 for an empty list first.
  return std::clamp(i, 0, static_cast<int>(list.size()) - 1);
}

}  // namespace

SlotBet& SlotBet::Inst() {
  return core::Lazy<SlotBet>::Inst();
}

// ---- the bet table ----

void SlotBet::ReadConfig() {
  const std::string name = "Configs/" + SlotCoreLinks::Inst().dataName();
  std::optional<std::string> text = engine::Resources::LoadText(name);
  if (!text) {
    core::Log::Errorf("bet table {} is missing: there are no bet levels and every bet is 0", name);
    return;
  }
  json::Node table = json::ParseShared(*text);
  if (table.IsMissing()) return;  // the parser logged why
  ReadConfig(table);
}

void SlotBet::ReadConfig(const json::Node& table) {
  if (table.exists() && !table.IsArray()) core::Log::Error("bet table is not a list");
  for (const json::Node& e : table) {
    // Levels are appended in file order, and the limit search relies on ascending unlock levels. A
    // negative bet becomes 0 here, since the cast to unsigned would turn it into a huge one.
    _betLevels.emplace_back(e["level"].AsInt(),
                            static_cast<uint64_t>(std::max<int64_t>(0, e["bet"].AsInt64())));
  }
  // The limits below index the table with the highest level the player's
  // level unlocks; without a level open at level 1 that index would be -1.
  if (_betLevels.empty()) {
    core::Log::Error("bet table has no levels: every bet is 0");
  } else if (_betLevels.front().first > 1) {
    core::Log::Errorf("bet table's first level unlocks at level {}: it is kept open from level 1",
                      _betLevels.front().first);
  }
}

// ---- limits and the bet level ----

void SlotBet::UpdateMaxBetLevel() {
  const int n = static_cast<int>(_betLevels.size());
  const int level = SlotCoreLinks::Inst().playerLevel();
  _maxBetLevel = static_cast<int16_t>(n - 1);
  int forExp = n - 1;
  for (int i = 0; i < n; ++i) {
    // A bet level opens one player level early. With unlock levels 1, 5 and 10, a player at level
    // 4 passes 5 (not above 4 + 1) and stops at 10, so the highest index is 1.
    if (_betLevels[i].first > level + 1) {
      forExp = i - 1;
      break;
    }
  }
  if (n > 0 && forExp < 0) forExp = 0;  // logged when the table was read
  _maxBetLevelForExp = forExp;
  // When bets are open to all, _maxBetLevel stays at the table's end while _maxBetLevelForExp
  // still follows the player's level.
  if (!SlotCoreLinks::Inst().openToAll()) _maxBetLevel = static_cast<int16_t>(_maxBetLevelForExp);
}

int SlotBet::GetMinBetLevel() const {
  // The range is a window below the maximum: with a maximum of 12 and a step of 8 the lowest index
  // is 4, unless the group's minimum is higher.
  return std::max(_maxBetLevel - _betLevelStep, SlotCoreLinks::Inst().groupMinBetLevel());
}

// The flags rank initialize, maximize, increment; with none of them set the level steps down.
// Stepping past either end wraps to the other, while initializing only pulls a saved level back
// into range.
void SlotBet::UpdateBetLevel(bool shouldIncrement, bool shouldMaximize, bool shouldInitialize,
                             bool isManual) {
  if (IsVip()) {
    if (shouldInitialize) return;
    UpdateVipBetLevel(shouldMaximize, shouldIncrement);
    return;
  }
  if (!_betLevels.empty()) {
    int b = PlayerBetLevel();
    if (shouldInitialize) {
      const int min = GetMinBetLevel();
      if (b < min) {
        b = min;
      } else if (b > _maxBetLevel) {
        b = _maxBetLevel;
      }
    } else if (shouldMaximize) {
      b = isManual ? _maxBetLevel : _maxBetLevelForExp;
    } else if (shouldIncrement) {
      if (++b > _maxBetLevel) b = GetMinBetLevel();
    } else {
      if (--b < GetMinBetLevel()) b = _maxBetLevel;
    }
    // The group's minimum can lie above the maximum, so the maximum is applied last and wins.
    SlotCoreLinks::Inst().setPlayerBetLevel(std::min<int>(b, _maxBetLevel));
  }
  if (isManual && onManualBetChange) onManualBetChange();
  OnBetChanged();
}

void SlotBet::UpdateVipBetLevel(bool max, bool increment) {
  const int last = static_cast<int>(_vipBetLevels.size()) - 1;
  if (max) {
    _vipBetLevel = last;
  } else if (increment) {
    _vipBetLevel = _vipBetLevel >= last ? 0 : _vipBetLevel + 1;
  } else {
    _vipBetLevel = _vipBetLevel <= 0 ? last : _vipBetLevel - 1;
  }
  OnBetChanged();
}

// ---- bets ----

uint64_t SlotBet::GetBet() const {
  if (IsVip()) return GetVipBet();
  if (_betLevels.empty()) return 0;
  return _betLevels[ClampIndex(PlayerBetLevel(), _betLevels)].second;
}

uint64_t SlotBet::GetVipBet() const {
  if (_vipBetLevels.empty()) return 0;
  return _vipBetLevels[ClampIndex(_vipBetLevel, _vipBetLevels)];
}

bool SlotBet::IsMaxBetLevel() const {
  if (IsVip()) return IsMaxVipLevel();
  return PlayerBetLevel() == _maxBetLevel;
}

bool SlotBet::IsMaxVipLevel() const {
  return _vipBetLevel == static_cast<int>(_vipBetLevels.size()) - 1;
}

// Gives the bet of the highest level open at lv, counting one that unlocks at exactly lv + 1; -1
// means the player's own level. With unlock levels 1, 5 and 10, player level 4 gets the bet of the
// level unlocking at 5, and so does player level 6, as 10 is still too far off.
uint64_t SlotBet::GetMaxBetPerLine(int lv) const {
  if (_betLevels.empty()) return 0;
  if (lv == -1) lv = SlotCoreLinks::Inst().playerLevel();
  const int n = static_cast<int>(_betLevels.size());
  const int start = ClampIndex(_maxBetLevelForExp, _betLevels);
  for (int i = start; i < n; ++i) {
    if (_betLevels[i].first > lv) {
      if (_betLevels[i].first == lv + 1 || i == 0) return _betLevels[i].second;
      return _betLevels[i - 1].second;
    }
  }
  return _betLevels[start].second;
}

void SlotBet::OnBetChanged() {
  if (onBetChanged) onBetChanged();
}

uint64_t SlotBet::GetBigWinGold() const {
  const uint64_t tier = winDefines.size() > 1 ? winDefines[1] : 0;
  // A second win tier of 10 makes this 11 times the bet; with fewer than two tiers it is the bet
  // itself.
  return GetBet() * (tier + 1);
}

// ---- running averages ----

uint64_t SlotBet::Average(uint64_t h, uint64_t n, uint64_t bet) {
  const double count = static_cast<double>(n) + 1.0;
  // Each term is divided before the sum, in doubles, so no uint64 product can overflow. An average
  // of 2000 over 3 bets and a new bet of 6000 give 1500 + 1500 = 3000; with n = 0 the result is
  // the new bet.
  const double v =
      static_cast<double>(bet) / count + (static_cast<double>(n) / count) * static_cast<double>(h);
  // A weighted mean of two uint64 values stays in range, bar rounding at the very top.
  if (v >= 18446744073709551615.0) return UINT64_MAX;
  return static_cast<uint64_t>(v);
}

uint64_t SlotBet::HistoryBet() {
  return SlotTools::HistoryBet();
}

// Each bet raises the count, but only one above the stored average changes it. Starting from 2000,
// a bet of 1000 only counts; a following 6000 is then averaged with n = 1 to 4000.
void SlotBet::HistroyBet(uint64_t bet) {
  SlotDB& db = SlotDB::Default();
  // Every paid spin passes here: the entries are looked up once.
  thread_local const SlotDB::LongKey timesKey{"hisbt"};
  thread_local const SlotDB::LongKey betKey{"hisb"};
  const uint64_t n = db.GetLong(timesKey, 0);
  db.SetLong(timesKey, n + 1);
  const uint64_t h = db.GetLong(betKey, 2000);
  if (h < bet) db.SetLong(betKey, Average(h, n, bet));
}

void SlotBet::OnHistoryBet(uint64_t bet) {
  const uint64_t n = _historyBetTime;
  _historyBetTime = n + 1;
  // Same rule as the stored average, kept in members until ResetHistoryBet.
  if (_gameHistoryBet < bet) _gameHistoryBet = Average(_gameHistoryBet, n, bet);
}

void SlotBet::ResetHistoryBet(bool vipRoom) {
  _gameHistoryBet = vipRoom ? 1000000 : 2000;
  // With the count at 0 the starting figure carries no weight: a first bet above it replaces it
  // outright.
  _historyBetTime = 0;
}

// ---- reads for the rest of the engine ----

int SlotBet::PlayerBetLevel() const {
  return SlotCoreLinks::Inst().playerBetLevel();
}

bool SlotBet::IsVip() const {
  return SlotCoreLinks::Inst().isVip();
}

int SlotBet::GetLevelTime() const {
  if (betLevelTimes.empty()) return 0;
  const int b = PlayerBetLevel();
  for (const auto& [bound, seconds] : betLevelTimes) {
    // Bounds are exclusive and searched in order: with bounds 5 and 10, bet level 5 takes the
    // second entry's time. Levels past the last bound take the last entry's.
    if (bound > b) return seconds;
  }
  return betLevelTimes.back().second;
}

uint64_t SlotBet::GetCurrentMaxBet() const {
  if (_betLevels.empty()) return 0;
  const int i = _maxBetLevel;
  // Unlike GetBet, which clamps, a negative index here gives the last bet of the table, not the
  // first.
  if (i < 0 || i >= static_cast<int>(_betLevels.size())) return _betLevels.back().second;
  return _betLevels[i].second;
}

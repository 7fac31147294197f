#pragma once
// SlotBet: bet levels, the bet table, VIP-room bets and the running average bets.

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace json {
class Node;
}

// The bet state the slot game controller works with. The bet table is common
// to all themes and read once at login; the limits follow the player's level;
// the per-theme average restarts at each theme load. Per thread, fresh after
// core::ResetAllSingletons. The player's bet level, VIP flag and level come
// through SlotCoreLinks.
class SlotBet {
 public:
  static SlotBet& Inst();

  // (unlock level, total bet of one spin); bet level i is element i.
  std::vector<std::pair<int32_t, uint64_t>> _betLevels;
  // Highest selectable bet level; -1 until the first UpdateMaxBetLevel.
  int16_t _maxBetLevel = -1;
  // Highest bet level the player's level unlocks.
  int32_t _maxBetLevelForExp = -1;
  // How many levels below _maxBetLevel the player may go ("max-betlv").
  int16_t _betLevelStep = 0;
  // Bet index in a VIP room; not saved.
  int32_t _vipBetLevel = 0;
  std::vector<uint64_t> _vipBetLevels = {1000000,     10000000,     100000000,    1000000000,
                                         10000000000, 100000000000, 1000000000000};
  // Running average bet in the loaded theme and the paid spins counted into it.
  uint64_t _gameHistoryBet = 2000;
  uint64_t _historyBetTime = 0;
  // (bet level bound, seconds): the jackpots' time by bet level.
  std::vector<std::pair<int32_t, int32_t>> betLevelTimes = {{15, 15}, {50, 20}, {160, 25}, {480, 30}};
  // Win tier thresholds in multiples of the bet.
  std::vector<uint64_t> winDefines = {2, 4, 10, 20, 30};

  // Run by OnBetChanged: the controller's bet-dependent parts (hold-and-spin
  // master, held respin cells, bingo card).
  std::function<void()> onBetChanged;
  // Run when the player changes the bet by hand (the player strategy's reset).
  std::function<void()> onManualBetChange;

  // Appends the A/B group's bet table "Configs/" + data name. A missing or
  // unreadable file, an empty table or one whose first level needs more than
  // level 1 is logged as an error.
  void ReadConfig();
  // The same from a parsed table (a JSON array of {"level", "bet"}).
  void ReadConfig(const json::Node& table);

  // Recomputes _maxBetLevel and _maxBetLevelForExp from the player's level.
  void UpdateMaxBetLevel();
  int GetMinBetLevel() const;
  void UpdateBetLevel(bool shouldIncrement, bool shouldMaximize, bool shouldInitialize, bool isManual);
  void UpdateVipBetLevel(bool max, bool increment);

  // 0 while the bet table is empty.
  uint64_t GetBet() const;
  uint64_t GetVipBet() const;
  bool IsMaxBetLevel() const;
  bool IsMaxVipLevel() const;
  int GetMaxBetLevel() const { return _maxBetLevel; }
  // The bet that scales experience at level lv (-1: the player's level).
  uint64_t GetMaxBetPerLine(int lv = -1) const;
  void OnBetChanged();
  // Bet of one spin times (second win tier + 1).
  uint64_t GetBigWinGold() const;

  // The "default" store's "hisb" (2000 when absent): the average over all non-VIP themes.
  static uint64_t HistoryBet();
  // Counts a paid bet into "hisb" / "hisbt"; the average only grows.
  static void HistroyBet(uint64_t bet);
  // Counts a paid bet into the per-theme pair.
  void OnHistoryBet(uint64_t bet);
  // The per-theme pair as a theme load without a saved record leaves it.
  void ResetHistoryBet(bool vipRoom);

  // The player's bet level and VIP flag as the bet rules see them.
  int PlayerBetLevel() const;
  bool IsVip() const;
  // The time of the first betLevelTimes pair above the player's bet level,
  // else of the last pair (0 when there is none).
  int GetLevelTime() const;
  // The bet of the highest allowed bet level: the table entry at
  // _maxBetLevel, the last entry when that index is outside; 0 for an empty table.
  uint64_t GetCurrentMaxBet() const;

 private:
  // Averages in double precision, truncated: bet/(n+1) + n/(n+1) * h.
  static uint64_t Average(uint64_t h, uint64_t n, uint64_t bet);
};

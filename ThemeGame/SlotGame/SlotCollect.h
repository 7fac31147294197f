#pragma once
// SlotCollect: a collect meter's data and rules, with its state kept per bet.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

// Counts one symbol as it lands; when the count reaches the target the
// theme's feature fires and the next cycle has a larger target. Changing the
// bet parks the state under the old bet and restores (or starts fresh) the
// state of the new one.
class SlotCollect {
 public:
  // A bet's parked state.
  struct BetSnapshot {
    int32_t collectCount = 0;
    int32_t completeCount = 0;
    std::vector<bool> grids;
  };

  // The record version Save writes.
  static constexpr int32_t kSaveVersion = 7;

  SlotCollect(int32_t symbol, int32_t targetCount, uint64_t reward, const std::string& type, uint16_t step);

  int32_t _symbol = -1;
  // Names the meter's UI items.
  std::string _type;
  // "coin" and "diamond1" scale with the history bet; any other kind pays _reward as is.
  std::string _rewardType;
  // Target growth per completed cycle.
  uint16_t _step = 10;
  // Loop mode: the level cycles through _totalLevel levels.
  bool _loop = false;
  uint16_t _totalLevel = 0;
  // Per-cell marks a theme may keep with the meter; cleared at each completion.
  std::vector<bool> _grids;
  int32_t _baseTargetCount = 0;
  // Target ceiling outside loop mode.
  int32_t _topCount = 30;
  int32_t _collectCount = 0;
  // Cycles completed: the meter's level.
  int32_t _completeCount = 0;
  uint64_t _reward = 0;
  // Reward of the current cycle (cached).
  uint64_t _realReward = 0;
  std::map<uint64_t, BetSnapshot> _betSnapshots;
  // Bet whose state the meter holds now; 0 = none.
  uint64_t _currentBet = 0;

  void SetLoop(uint16_t levels);
  void SetLoop(int levels);

  // _baseTargetCount + _completeCount x _step.
  int32_t GetTargetCount() const;
  int32_t CurrentCount() const { return _collectCount; }
  int16_t CurrentLevel() const { return static_cast<int16_t>(_completeCount); }
  // Every played bet's level and count, the current bet's as the meter holds
  // it now; bets still at level 0 with nothing collected are left out.
  struct BetState {
    int32_t level = 0;
    int32_t count = 0;
  };
  std::map<uint64_t, BetState> StateByBet() const;
  uint64_t GetReward() const { return _realReward; }
  uint64_t GetOriginReward() const { return _reward; }
  // The cycle reward, recomputed.
  uint64_t GetReward_() const;
  float Progress() const;

  // One symbol collected; the count never passes a positive target.
  void OnCollect();
  bool IsDone() const;
  // The cycle is finished: next level, new reward, marks cleared. The count
  // stays; the meter binding calls Clear afterwards.
  void OnComplete();
  void Clear() { _collectCount = 0; }
  // The next collect step fills the meter whatever lands (the simulator's
  // forcing); taken once.
  bool _forceFill = false;
  bool TakeForceFill() { return std::exchange(_forceFill, false); }

  // Takes bet as the current one and parks the current state under it.
  void InitBet(uint64_t bet);
  void OnBetChanged(uint64_t newBet);
  void ClearAllSnapshots();
  // The bet of the game's highest allowed bet level (SlotBet::GetCurrentMaxBet).
  static uint64_t GetCurrentMaxBet();

  // The meter's block of the theme's save record; version is not used: the
  // block is always written as version 7.
  void Save(core::ByteWriter& writer, int32_t version, int32_t salt) const;
  void Read(core::ByteReader& reader, int32_t version, int32_t salt);

 private:
  BetSnapshot Snapshot() const;
};

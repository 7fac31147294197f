#pragma once
// The battle pass: a 30-day season of 100 levels raised by mission points,
// each level with a free and a premium prize, kept in the record file
// "BattlePass". Its level table comes from "dailytask"/"pass.json".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/json/Node.h"
#include "platform/ui/Object.h"

// One pass level: its free and premium prizes (only the first of each is
// granted and shown) and whether each was collected.
class Level {
 public:
  Level() = default;
  Level(const json::Node& free, const json::Node& vip);

  bool IsCollectF() const { return _collectF; }
  bool IsCollectV() const { return _collectV; }
  void SetCollectF(bool v) { _collectF = v; }
  void SetCollectV(bool v) { _collectV = v; }
  void Reset() { _collectF = _collectV = false; }
  void Save(core::ByteWriter& w, int32_t version) const;
  void Read(core::ByteReader& r, int32_t version);

  std::vector<Prize> _freePrizes;
  std::vector<Prize> _vipPrizes;
  bool _collectF = false;
  bool _collectV = false;
};

class SlotBattlePassMaster {
 public:
  using Action = std::function<void()>;

  static constexpr const char* kFile = "BattlePass";
  static constexpr int32_t kVersion = 1;
  static constexpr int32_t kTopLevel = 99;

  static SlotBattlePassMaster& Inst();
  SlotBattlePassMaster();
  SlotBattlePassMaster(const SlotBattlePassMaster&) = delete;
  SlotBattlePassMaster& operator=(const SlotBattlePassMaster&) = delete;

  // Points; every 100 raise a level. Nothing once the last level is reached.
  void AddBp(int32_t count, bool fromTask);
  void UpdateLevel(int32_t levels);
  void StartBooster();
  bool IsBoosting() const;
  // Grants one prize; the level flags are the caller's. `start` is where a
  // shown prize flies from; `listener` runs when its show is done.
  void Collect(const Prize& p, const ui::Ptr<ui::Object>& start, Action listener, bool show,
               bool isLimiteBet);
  void GetPrize(const Level& l, bool vip, const ui::Ptr<ui::Object>& start, bool show);
  // Sums the prizes by kind into one collect window; `listener` runs once the
  // window is set up and again when its coins have flown. Nothing to sum:
  // no window, no listener.
  void CollectAll(const std::vector<Prize>& prizes, Action listener);
  void CollectEnd() { CollectAll(_endPrizes, {}); }
  // Uncollected prizes of the levels reached, premium first in each level.
  std::vector<Prize> GetFruits() const;
  int32_t GetCollectCount() const;
  // The level at index, or an empty level past the table.
  const Level& GetLevel(int32_t index) const;
  int32_t GetNowLevel() const { return _nowLevel; }
  int32_t GetBp() const { return _bp; }
  int32_t GetSeason() const { return _currentSeason; }
  int32_t GetGuideId() const { return _guideId; }
  void UpdateGuideId(int32_t steps) { _guideId += steps; }
  int32_t LeftTime() const;
  bool Valid() const;
  // A new season when the current one is over.
  void MakeValid();
  // Listens to "battle_pass_add" (once), then MakeValid.
  void CheckStatu();
  bool IsCollectEnd() const { return _collectEndPrize; }
  void SetCollectEnd(bool v) { _collectEndPrize = v; }
  bool IsEndSoundPlayed() const { return _endSoundPlay; }
  void SetEndSoundPlay(bool v) { _endSoundPlay = v; }

  bool Save() const;
  void Read();

  std::vector<Level> _levels;
  int32_t _nowLevel = 0;
  int32_t _bp = 0;
  int32_t _currentSeason = 1;
  int32_t _seasonStartTime = 0;
  int32_t _seasonDuration = 2592000;
  std::string _name = kFile;
  int32_t _guideId = 0;
  int32_t _boostEndTime = 0;
  int32_t _boostDuration = 86400;
  int32_t _bpMax = 100;
  bool _collectEndPrize = false;
  bool _endSoundPlay = false;
  std::vector<std::vector<Prize>> _buyPrizes;
  std::vector<Prize> _endPrizes;
  std::vector<int32_t> diamonds;
  // What the last CollectAll summed, in the window's order.
  std::vector<std::pair<std::string, int32_t>> lastSums;

 private:
  void LoadTable();
  void Refresh() const;

  // Flags of levels the record holds past the loaded table: written back as
  // read, so a short table never loses collected prizes.
  std::vector<std::pair<bool, bool>> _extraFlags;
  int _addHandle = 0;
  bool _listening = false;
  SlotDBSource source_;
};

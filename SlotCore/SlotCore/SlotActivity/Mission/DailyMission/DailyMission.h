#pragma once
// The daily mission: four to seven tasks a day over a seven-day cycle, then
// one end task; the day's score opens two boxes in the lobby's panel. Kept in
// the record file "dtc".

#include <cstdint>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"
#include "SlotCore/SlotCore/SlotDB.h"

class DailyMission {
 public:
  static constexpr const char* kFile = "dtc";
  static constexpr const char* kLoginKey = "dtc-login-time";
  static constexpr int32_t kVersion = 1;

  // Built on first use: the record, the final reward and, above shown level
  // 10, the day check.
  static DailyMission& Inst();
  DailyMission();
  DailyMission(const DailyMission&) = delete;
  DailyMission& operator=(const DailyMission&) = delete;

  // One step of the cycle when a new local day is due; true when it stepped.
  bool CheckLoginDay();
  // Today's normal scores plus the end task's.
  int32_t GetScoreMax() const;
  // Tasks done and not collected over both unlocked lists.
  int32_t GetFruitCount() const;
  // The coin step a task's score is divided by.
  int32_t GetCoinConfig() const;
  bool IsNormalCompleted() const { return taskNormal.IsCompleted(); }
  void CalcFinalReward();

  // The panel's collect of normal task `index`: the clamped reference bet
  // times score / coin step, the score added to the day's. Collecting the
  // last normal task unlocks the end task. 0 when not collectible.
  uint64_t CollectTask(size_t index);
  // The end task: coins, diamonds and score of `endPrizes`; 0 when not
  // collectible.
  uint64_t CollectEnd();

  bool Save() const;
  void Read();

  int32_t _loginDay = 0;
  int32_t _score = 0;
  int32_t guideIndex = 0;
  uint64_t _finalReward = 0;
  DailyTask taskNormal;
  DailyTask taskEnd;
  std::vector<int32_t> dayTasks{4, 4, 5, 5, 6, 6, 7};
  bool getBox1 = false;
  bool getBox2 = false;
  std::vector<DailyTaskScore> _scores;
  int32_t _scoreMax = 0;
  std::vector<int32_t> endPrizes{30, 10, 100};

 private:
  SlotDBSource source_;
};

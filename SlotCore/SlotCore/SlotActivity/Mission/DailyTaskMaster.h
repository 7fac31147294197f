#pragma once
// The seven-day task board: one more day of tasks for each local day it is
// opened, a week's score and six milestones, kept in the record file "dtm".
// It also turns every rewarded video into the "watch-ad" task event.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"
#include "SlotCore/SlotCore/SlotDB.h"

class DailyTaskMaster {
 public:
  static constexpr const char* kFile = "dtm";
  static constexpr const char* kLoginKey = "dtm-login-time";
  static constexpr int32_t kVersion = 1;
  static constexpr int kDays = 7;

  // Built on first use: the final reward, the record, then the day check.
  static DailyTaskMaster& Inst();
  DailyTaskMaster();
  DailyTaskMaster(const DailyTaskMaster&) = delete;
  DailyTaskMaster& operator=(const DailyTaskMaster&) = delete;

  // Starts the next board day when today's local midnight is a day past the
  // stored one (one day per call however long the player was away).
  bool CheckLoginDay();
  void CalcFinalReward();
  // The rewards of the milestones collected.
  uint64_t GotRewards() const;
  // Tasks done and not collected, over the whole week.
  int32_t CompleteCount() const;

  // The panel's collect of one task of `day` (1..7): the reference bet times
  // half its score, the score added to the week's. 0 when the task is not
  // done or already collected.
  uint64_t CollectTask(int day, size_t index);
  // Pays a reached milestone once; 0 otherwise.
  uint64_t CollectMilestone(size_t index);

  bool Save() const;
  void Read();

  int32_t _loginDay = 0;
  std::array<DailyTask, kDays> _tasks;
  int32_t _score = 0;
  uint64_t _finalReward = 0;
  int32_t _finalScore = 1575;
  std::vector<DailyTaskScore> _scores;
  std::vector<int32_t> _counts{3, 4, 5, 6, 7, 8, 9};
  int32_t guideIndex = 0;

 private:
  SlotDBSource source_;
};

// The final reward both boards pay their milestones from: 100,000,000, or a
// larger reference bet rounded down to whole millions.
uint64_t MissionFinalReward();
// Each milestone's reward from the final reward; one above the score is not collected.
void RefreshMissionMilestones(std::vector<DailyTaskScore>& scores, uint64_t finalReward, int32_t score);
// The salted milestone count and its flags; false (the record marked damaged)
// when the count passes the bytes left.
bool ReadMissionMilestoneFlags(core::ByteReader& r, int32_t salt, std::vector<bool>& got);
// A goal's new day is due when today's local midnight is a full day past the
// one stored under `key`, or the goal has not started; the stored one is then
// moved to today.
bool TakeMissionDay(const char* key, int32_t loginDay);

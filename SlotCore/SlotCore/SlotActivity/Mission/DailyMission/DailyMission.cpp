/*
 * Runs a seven-day cycle of daily tasks with score milestones and keeps it in one record. The
 * constructor sets up tables and milestones, reads the record and then, from a certain player
 * level, checks for a new day. CheckLoginDay drops the old tasks, clears the score and fills the
 * new day. CollectTask pays a finished task and, after the last one, unlocks the end task that
 * CollectEnd pays. Save and Read have to keep the same field order and salting.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"

#include <algorithm>
#include <any>
#include <numeric>
#include <utility>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// One row per mission day, found by day - 1. A task whose slot lies past the end of its row scores
// 0.
const std::vector<std::vector<int32_t>> kNormalScores{
    {10, 20, 30, 40},         {10, 20, 30, 40},         {30, 40, 40, 40, 50},        {30, 40, 40, 40, 50},
    {30, 40, 50, 50, 60, 70}, {30, 40, 50, 50, 60, 70}, {20, 30, 40, 50, 50, 50, 60}};
// The end task takes slot 0 of its row, so it scores 100 on each day.
const std::vector<std::vector<int32_t>> kEndScores{{100}, {100}, {100}, {100}, {100}, {100}, {100}};

}  // namespace

DailyMission& DailyMission::Inst() {
  return core::Lazy<DailyMission>::Inst();
}

DailyMission::DailyMission() {
  // The milestones have to exist before Read, which restores their flags by position; their order
  // is thus part of the record.
  for (int i = 0; i < 3; ++i)
    _scores.emplace_back(200, 0, u'\x01', false);
  _scores.emplace_back(600, 0, u'\x01', false);
  taskNormal._dayScores = kNormalScores;
  taskEnd._dayScores = kEndScores;
  Read();
  CalcFinalReward();
  const SlotPlayer* p = SlotPlayer::Inst();
  // GetLevel counts from 0: a value of 9 is shown as level 10 and does not pass, 10 does. The day
  // check comes after Read because it replaces what Read has restored.
  if (p && p->GetLevel() + 1 > 10) CheckLoginDay();
}

void DailyMission::CalcFinalReward() {
  _finalReward = MissionFinalReward();
}

void DailyMission::Read() {
  source_.Read(
      kFile,
      [this](core::ByteReader& r, int32_t version, int32_t salt) {
        // The record is read into locals and moved into the members only after the last check, so
        // a damaged record leaves the mission as it was.
        DailyTask normal;
        DailyTask end;
        if (!normal.Read(r, version, salt) || !end.Read(r, version, salt)) return;
        std::vector<bool> got;
        if (!ReadMissionMilestoneFlags(r, salt, got)) return;
        const int32_t flags = static_cast<int32_t>(got.size());
        const int32_t score = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t loginDay = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const uint64_t finalReward = SlotDB::ReadUlong(r);
        const int32_t guide = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const bool box1 = SlotDB::ReadBool(r);
        const bool box2 = SlotDB::ReadBool(r);
        if (!r.ok()) return;
        // Day 0 means that no day has begun yet; 1 to 7 are used as day - 1 to index the tables.
        if (loginDay < 0 || loginDay > 7) {
          SlotDB::MarkDamaged(r, "a mission day outside 0..7");
          return;
        }
        if (flags > static_cast<int32_t>(_scores.size()))
          core::Log::Warningf("\"{}\": {} milestones stored, the extras are dropped", kFile, flags);
        for (size_t i = 0; i < _scores.size() && i < got.size(); ++i)
          _scores[i]._got = got[i];
        // The tables stay this mission's own; only the tasks come from the file.
        normal._dayScores = kNormalScores;
        end._dayScores = kEndScores;
        taskNormal = std::move(normal);
        taskEnd = std::move(end);
        taskNormal.StartIfUnlocked();
        taskEnd.StartIfUnlocked();
        _score = score;
        _loginDay = loginDay;
        _finalReward = finalReward;
        guideIndex = guide;
        getBox1 = box1;
        getBox2 = box2;
      },
      SlotDB::kAnyVersion, "the daily mission starts over");
  // Runs whether or not a record was read, so the milestones match the score in either case.
  RefreshMissionMilestones(_scores, _finalReward, _score);
}

bool DailyMission::Save() const {
  if (!source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t version, int32_t salt) {
    taskNormal.Save(w, version, salt);
    taskEnd.Save(w, version, salt);
    // The count goes before the flags so that Read can take a record with more or fewer milestones
    // than this list has.
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_scores.size()), salt));
    for (const auto& m : _scores)
      SlotDB::WriteBool(w, m._got);
    SlotDB::WriteInt(w, SlotDB::AddSalt(_score, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_loginDay, salt));
    SlotDB::WriteUlong(w, _finalReward);
    SlotDB::WriteInt(w, SlotDB::AddSalt(guideIndex, salt));
    SlotDB::WriteBool(w, getBox1);
    SlotDB::WriteBool(w, getBox2);
  });
}

bool DailyMission::CheckLoginDay() {
  if (!TakeMissionDay(kLoginKey, _loginDay)) return false;
  ++_loginDay;
  // The old tasks have to go first, because unlocking appends to the list.
  taskNormal.Reset();
  taskEnd.Reset();
  // Day 8 becomes day 1 of a new cycle, with a newly worked out final reward.
  if (_loginDay > 7) {
    CalcFinalReward();
    _loginDay = 1;
  }
  _score = 0;
  getBox1 = false;
  getBox2 = false;
  for (auto& m : _scores)
    m._got = false;
  // The second value is the day's task count: day 7 takes dayTasks[6], which is 7.
  taskNormal.UnlockDailyMission(_loginDay, dayTasks[static_cast<size_t>(_loginDay - 1)], false);
  taskNormal.Init();
  SlotEvent::Trigger("login",
                     std::any(TaskEvent("dtc login", "time", "any", static_cast<uint64_t>(_loginDay))));
  return true;
}

int32_t DailyMission::GetScoreMax() const {
  int32_t sum = 0;
  for (const auto& t : taskNormal._tasks)
    sum += t->_score;
  // Before the first day _loginDay is 0, which would index slot -1; such values use the row of day
  // 1.
  const int day = _loginDay >= 1 && _loginDay <= 7 ? _loginDay : 1;
  return sum + kEndScores[static_cast<size_t>(day - 1)][0];
}

int32_t DailyMission::GetFruitCount() const {
  int32_t n = 0;
  if (taskNormal._unlocked) n += taskNormal.WaitCollectCount();
  if (taskEnd._unlocked) n += taskEnd.WaitCollectCount();
  return n;
}

// Gives 10 up to day 2, 20 on days 3, 4 and 7, and 30 on days 5 and 6.
int32_t DailyMission::GetCoinConfig() const {
  if (_loginDay < 3) return 10;
  if (_loginDay == 5 || _loginDay == 6) return 30;
  return 20;
}

uint64_t DailyMission::CollectTask(size_t index) {
  if (index >= taskNormal._tasks.size()) return 0;
  DailyTaskIt& task = *taskNormal._tasks[index];
  if (!task.IsDone() || task._got) return 0;
  task._got = true;
  // The division is whole: a score of 50 on day 3 gives 50 / 20 = 2 bets. A negative score pays
  // nothing.
  const uint64_t coins = static_cast<uint64_t>(std::max(task._score, 0) / GetCoinConfig()) *
                         SlotTools::FixedHisBet(10000, 500000);
  if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins), true);
  _score += task._score;
  // Has to follow the setting of _got, which IsNormalCompleted counts. The _unlocked test keeps a
  // second end task from being added.
  if (IsNormalCompleted() && !taskEnd._unlocked) {
    taskEnd.UnlockDailyMission(_loginDay, 1, true);
    taskEnd.Init();
  }
  return coins;
}

uint64_t DailyMission::CollectEnd() {
  if (taskEnd._tasks.empty()) return 0;
  DailyTaskIt& task = *taskEnd._tasks.front();
  if (!task.IsDone() || task._got) return 0;
  task._got = true;
  // Pays 30 bets; with the bet held between 10000 and 500000 that is 300000 to 15000000 coins. The
  // 10 diamonds and 100 score points are added too but are not part of the returned value.
  const uint64_t coins = static_cast<uint64_t>(endPrizes[0]) * SlotTools::FixedHisBet(10000, 500000);
  if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins), true);
  SlotShop::Inst().AddDiamondCount(endPrizes[1]);
  _score += endPrizes[2];
  return coins;
}

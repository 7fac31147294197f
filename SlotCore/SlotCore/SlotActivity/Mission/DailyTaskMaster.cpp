/*
 * Keeps a board of seven task days, a running score and the milestones which that score opens.
 * Construction sets a final reward, lets the stored record replace it, and then runs the day
 * check, which needs the stored day to decide whether another one starts. A new day is built,
 * started and then told of the login. Collecting a task adds its score to the total, and that
 * total decides which milestones can be collected. The free functions hold the reward, milestone
 * and day-stamp rules apart from the board's own state.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"

#include <algorithm>
#include <any>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

uint64_t MissionFinalReward() {
  const uint64_t bet = SlotTools::HistoryBet();
  // Integer division drops the part below a million: a bet of 123,456,789 gives 123,000,000, while
  // 99,999,999 gives the floor of 100,000,000.
  return bet < 100000000 ? 100000000 : bet / 1000000 * 1000000;
}

void RefreshMissionMilestones(std::vector<DailyTaskScore>& scores, uint64_t finalReward, int32_t score) {
  for (auto& m : scores) {
    // Dividing by 100.0 keeps the fraction that integer division would lose: 10 percent of
    // 100,000,000 gives 10,000,000.
    m._reward = static_cast<uint64_t>(m._percent / 100.0 * static_cast<double>(finalReward));
    if (m._score > score) m._got = false;
  }
}

bool ReadMissionMilestoneFlags(core::ByteReader& r, int32_t salt, std::vector<bool>& got) {
  const int32_t flags = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (!r.ok()) return false;
  // Each flag takes at least a byte, so a larger count cannot be genuine; checking first keeps it
  // from driving the loop.
  if (flags < 0 || static_cast<uint64_t>(flags) > r.remaining()) {
    SlotDB::MarkDamaged(r, "a milestone count past the bytes left");
    return false;
  }
  for (int32_t i = 0; i < flags; ++i)
    got.push_back(SlotDB::ReadBool(r));
  return r.ok();
}

bool TakeMissionDay(const char* key, int32_t loginDay) {
  const int32_t today = SlotTools::Today(0, 0, 0);
  SlotDB& db = SlotDB::Default();
  // The difference is widened so it cannot overflow. The same midnight gives 0 and is refused,
  // 86,400 is accepted, and a goal still at day 0 passes whatever is stored.
  if (static_cast<int64_t>(today) - db.GetInt(key, 0) <= 86399 && loginDay != 0) return false;
  db.SetInt(key, today);
  return true;
}

DailyTaskMaster& DailyTaskMaster::Inst() {
  return core::Lazy<DailyTaskMaster>::Inst();
}

DailyTaskMaster::DailyTaskMaster() {
  // The rewards start at 0 and get their amounts when Read ends.
  for (auto [score, percent] : {std::pair{205, 4}, {400, 10}, {590, 13}, {830, 16}, {1145, 20}, {1570, 30}})
    _scores.emplace_back(score, 0, static_cast<char16_t>(percent), false);
  SlotEvent::RegisterEvent("watch-reward-video", [](const UniValue&) {
    SlotEvent::Trigger("watch-ad", std::any(TaskEvent("watch-ad", "time", "any", 1)));
  });
  CalcFinalReward();
  Read();
  CheckLoginDay();
}

void DailyTaskMaster::CalcFinalReward() {
  _finalReward = MissionFinalReward();
}

void DailyTaskMaster::Read() {
  source_.Read(
      kFile,
      [this](core::ByteReader& r, int32_t version, int32_t salt) {
        const int32_t lists = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        if (!r.ok()) return;
        if (lists < 0 || static_cast<uint64_t>(lists) * 5 > r.remaining()) {
          SlotDB::MarkDamaged(r, "a day-list count past the bytes left");
          return;
        }
        std::array<DailyTask, kDays> days;
        for (int32_t i = 0; i < lists; ++i) {
          // Lists past the seventh go into a throwaway, so the fields after them are still read
          // from the right place.
          DailyTask extra;
          DailyTask& into = i < kDays ? days[static_cast<size_t>(i)] : extra;
          if (!into.Read(r, version, salt)) return;
        }
        std::vector<bool> got;
        if (!ReadMissionMilestoneFlags(r, salt, got)) return;
        const int32_t flags = static_cast<int32_t>(got.size());
        const int32_t score = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const int32_t loginDay = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        const uint64_t finalReward = SlotDB::ReadUlong(r);
        const int32_t guide = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        if (!r.ok()) return;
        if (loginDay < 0 || loginDay > kDays) {
          SlotDB::MarkDamaged(r, "a board day outside 0..7");
          return;
        }
        if (lists > kDays || flags > static_cast<int32_t>(_scores.size()))
          core::Log::Warningf("\"{}\": {} day lists and {} milestones stored, the extras are dropped", kFile,
                              lists, flags);
        // The board changes only from here on, so a record refused above leaves it as it was.
        for (size_t i = 0; i < _scores.size() && i < got.size(); ++i)
          _scores[i]._got = got[i];
        _tasks = std::move(days);
        for (auto& day : _tasks)
          day.StartIfUnlocked();
        _score = score;
        _loginDay = loginDay;
        _finalReward = finalReward;
        guideIndex = guide;
      },
      SlotDB::kAnyVersion, "the seven-day board starts over");
  // The milestone amounts are not stored, so they are worked out again even when no record was
  // taken.
  RefreshMissionMilestones(_scores, _finalReward, _score);
}

bool DailyTaskMaster::Save() const {
  if (!source_.MaySave(kFile)) return false;
  // The fields go out in the order Read takes them in; a change to one side needs the same change
  // in the other.
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t version, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(kDays, salt));
    for (const auto& day : _tasks)
      day.Save(w, version, salt);
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(_scores.size()), salt));
    for (const auto& m : _scores)
      SlotDB::WriteBool(w, m._got);
    SlotDB::WriteInt(w, SlotDB::AddSalt(_score, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(_loginDay, salt));
    SlotDB::WriteUlong(w, _finalReward);
    SlotDB::WriteInt(w, SlotDB::AddSalt(guideIndex, salt));
  });
}

bool DailyTaskMaster::CheckLoginDay() {
  if (!TakeMissionDay(kLoginKey, _loginDay)) return false;
  ++_loginDay;
  // After day 7 the count reaches 8, and a fresh week begins at day 1.
  if (_loginDay > kDays) {
    CalcFinalReward();
    _loginDay = 1;
    _score = 0;
    for (auto& day : _tasks)
      day.Reset();
    for (auto& m : _scores)
      m._got = false;
  }
  DailyTask& day = _tasks[static_cast<size_t>(_loginDay - 1)];
  day.Unlock(_loginDay, _counts[static_cast<size_t>(_loginDay - 1)]);
  // Started before the login event goes out, so that the new day's tasks can count it.
  day.Init();
  SlotEvent::Trigger("login", std::any(TaskEvent("login", "time", "any", static_cast<uint64_t>(_loginDay))));
  return true;
}

uint64_t DailyTaskMaster::GotRewards() const {
  uint64_t sum = 0;
  for (const auto& m : _scores) {
    if (m._got) sum += m._reward;
  }
  return sum;
}

int32_t DailyTaskMaster::CompleteCount() const {
  int32_t n = 0;
  for (const auto& day : _tasks)
    n += day.WaitCollectCount();
  return n;
}

uint64_t DailyTaskMaster::CollectTask(int day, size_t index) {
  if (day < 1 || day > kDays) return 0;
  auto& list = _tasks[static_cast<size_t>(day - 1)]._tasks;
  if (index >= list.size()) return 0;
  DailyTaskIt& task = *list[index];
  if (!task.IsDone() || task._got) return 0;
  task._got = true;
  // The half is a whole number: a score of 25 pays 12 times the bet, and a negative score counts
  // as 0.
  const uint64_t coins = SlotTools::HistoryBet() * static_cast<uint64_t>(std::max(task._score, 0) / 2);
  if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(coins), true);
  _score += task._score;
  return coins;
}

uint64_t DailyTaskMaster::CollectMilestone(size_t index) {
  if (index >= _scores.size()) return 0;
  DailyTaskScore& m = _scores[index];
  // Reaching the score exactly is enough: 205 opens the first milestone, 204 does not.
  if (m._got || _score < m._score) return 0;
  m._got = true;
  if (SlotPlayer* p = SlotPlayer::Inst()) p->UpdateGold(num::BigInt(m._reward), true);
  return m._reward;
}

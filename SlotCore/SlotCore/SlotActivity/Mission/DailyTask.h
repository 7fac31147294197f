#pragma once
// The task engine every task-based goal counts with: what a task counts
// (DailyTaskType), one running task (DailyTaskIt), a day's or a level's list
// of tasks (DailyTask) and a board's score milestone (DailyTaskScore).
//
// Index: DailyTaskType · DailyTaskIt · DailyTaskScore · DailyTask

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

// What a task counts: the event it listens to, the kind within it and the
// theme it is kept to ("any" for every theme). Fixed once built.
class DailyTaskType {
 public:
  using Words = std::array<const char*, 4>;

  DailyTaskType(std::string name, std::string type, std::string inTheme);

  const std::string& name() const { return _name; }
  const std::string& type() const { return _type; }
  const std::string& inTheme() const { return _inTheme; }

  // The target of a task of this type built on board day `day` (1..7).
  uint64_t CalcTarget(int day) const;
  // How far the event moves a task of this type.
  uint64_t OnEvent(const TaskEvent& e) const;
  // The task's text in the player's language ("language-id"; English
  // outside 0..3).
  std::string Desc(uint64_t targetCount) const;
  // The display name of the task's theme; the id when the configuration no
  // longer holds it.
  std::string GetThemeName() const;

  std::string _name;
  std::string _type;
  std::string _inTheme;

  // The word lists the texts are made of, by language.
  static const Words login, day, watchVideio, upgradeLevel, win, wins, time, anyGame, inthe, getFreeSpin,
      maxBetSpin, bet, coins, unknown, freeGame, spin, s, empty, use, item, collect, cards, star;
};

// One task: counts events through its registration until it reaches its
// target, then stops listening and says so ("complete-task").
class DailyTaskIt : public std::enable_shared_from_this<DailyTaskIt> {
 public:
  DailyTaskIt() = default;
  DailyTaskIt(std::shared_ptr<DailyTaskType> type, int32_t score, int day);
  DailyTaskIt(std::shared_ptr<DailyTaskType> type, uint64_t target);
  ~DailyTaskIt();
  DailyTaskIt(const DailyTaskIt&) = delete;
  DailyTaskIt& operator=(const DailyTaskIt&) = delete;

  // Starts listening; a done task stays deaf. A level-up task that has
  // counted nothing starts from the player's shown level.
  void Init();
  bool IsDone() const { return _current >= _target; }
  // Stops listening; the type stays.
  void Cancel();
  // Stops listening and drops the type.
  void Dispose();
  bool listening() const { return _listening; }

  void Save(core::ByteWriter& w, int32_t version, int32_t salt) const;
  // False (the reader failed) when the record is cut short or garbled.
  bool Read(core::ByteReader& r, int32_t version, int32_t salt);

  std::shared_ptr<DailyTaskType> _type;
  int32_t _score = 0;
  uint64_t _target = 0;
  uint64_t _current = 0;
  bool _got = false;
  int32_t _tag = 0;
  int32_t _idx = 0;

 private:
  void Handle(const std::any& payload);

  bool _listening = false;
};

// One score milestone of a board.
struct DailyTaskScore {
  DailyTaskScore(int32_t score, uint64_t reward, char16_t percent, bool got)
      : _score(score), _reward(reward), _percent(percent), _got(got) {}

  int32_t _score;
  uint64_t _reward;
  char16_t _percent;
  bool _got;
};

// An ordered list of tasks with its per-day score table.
class DailyTask {
 public:
  using Tasks = std::vector<std::shared_ptr<DailyTaskIt>>;

  // The smallest task record: three empty texts, score, target, current, got.
  static constexpr size_t kMinTaskBytes = 3 * 4 + 4 + 8 + 8 + 1;

  DailyTask();
  ~DailyTask();
  DailyTask(const DailyTask&) = delete;
  DailyTask& operator=(const DailyTask&) = delete;
  DailyTask(DailyTask&&) = default;
  DailyTask& operator=(DailyTask&&) = default;

  // A seven-day-board day: login, watch-ad, then the day's own tasks.
  void Unlock(int day, int count);
  // A daily-mission list; `specail` builds the end task alone.
  void UnlockDailyMission(int day, int count, bool specail);
  // Appends one weekend level task of kind `type` (1..9); not started.
  void ProduceWeekMissions(int count, int type);
  // Starts the weekend task at `level`.
  void UnlockWeekMission(int level);
  // Starts every task in order.
  void Init();
  // Not unlocked, every task disposed and dropped.
  void Reset();
  bool IsCompleted() const;
  bool IsAllGot() const { return IsCompleted(); }
  // Tasks done and not collected.
  int32_t WaitCollectCount() const;

  void Save(core::ByteWriter& w, int32_t version, int32_t salt) const;
  // Appends the tasks read; does not start them (the owner does once the
  // whole record has read well: see StartIfUnlocked). False on a damaged
  // record, which is then marked damaged on the reader.
  bool Read(core::ByteReader& r, int32_t version, int32_t salt);
  // After a good read: starts the tasks when the list was saved unlocked.
  void StartIfUnlocked() {
    if (_unlocked) Init();
  }

  bool _unlocked = false;
  Tasks _tasks;
  std::vector<std::vector<int32_t>> _dayScores;

 private:
  void AddRandomTasks(int day, int count, const std::vector<int32_t>& scores, bool sameScore);
};

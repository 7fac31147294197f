#pragma once
// The weekend mission: missions of five levels each from "dailytask"/
// "weekend.json", counted by the task engine, collected level by level for
// prizes and points, with an end box once every level is collected. A week
// runs seven days from the local midnight it started. Kept in "week-mission".

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/json/Node.h"
#include "platform/ui/Object.h"

namespace ui {
class TextField;
class Window;
}  // namespace ui

// One level of a mission: its base target and its prizes (names with a count above 0).
struct WeekLevel {
  explicit WeekLevel(const json::Node& j);
  WeekLevel(int32_t target, std::vector<std::pair<std::string, int32_t>> prizes)
      : target(target), prizes(std::move(prizes)) {}

  int32_t target = 0;
  std::vector<std::pair<std::string, int32_t>> prizes;
  static const std::vector<std::string> names;
};

struct WeekTask {
  int32_t type = 0;
  std::vector<WeekLevel> levels;
  int32_t GetScore() const { return static_cast<int32_t>(levels.size()); }
};

class WeekMission {
 public:
  using Action = std::function<void()>;

  static constexpr const char* kFile = "week-mission";
  static constexpr int32_t kVersion = 1;
  // CollectFruits' id for the end box.
  static constexpr int kEndBox = 100;

  static WeekMission& Inst();
  // Reads "dailytask"/"weekend.json".
  WeekMission();
  // A board of that configuration (the file's shape), for tests.
  explicit WeekMission(const json::Node& config);
  WeekMission(const WeekMission&) = delete;
  WeekMission& operator=(const WeekMission&) = delete;

  // A new week when none is stored or the stored one began more than 604799 s before today's midnight.
  bool CheckLoginDay();
  int32_t LeftTime() const;
  // Missions whose current level is done and not collected.
  int32_t GetFruitCount() const;
  bool IsScoreFull() const { return _score >= _scoreMax; }
  bool IsMaxLevel(int id) const;
  void LevelUp(int id);
  // id < 0: every finished level; kEndBox: the end box; else mission id's level.
  // `listener` runs once the whole collect is over, not when nothing was collected.
  void CollectFruits(const ui::Ptr<ui::Object>& start, Action listener, int id);
  bool Save() const;

  void ReadConfig();
  void Configure(const json::Node& config);
  void ProduceTasks();
  void Read();

  std::string keyTime = "week-login-time";
  std::vector<WeekTask> taskDatas;
  int32_t _score = 0;
  int32_t _scoreMax = 0;
  int32_t guideIndex = 0;
  std::vector<DailyTask> _tasks;
  std::vector<int32_t> levels;
  bool getEndBox = false;
  std::vector<std::pair<std::string, int32_t>> endPrizes;
  std::map<std::string, ui::Ptr<ui::TextField>> pTexts;
  ui::Ptr<ui::Object> sPassEnd;
  ui::Ptr<ui::Object> passFly;

  // What the last collect summed, in the window's order (for the console and tests).
  std::vector<std::pair<std::string, int32_t>> lastSums;

 private:
  void Setup();
  void ProduceTasks(size_t mission);
  // The last level index a mission can stand on.
  int32_t LastLevel(size_t mission) const;
  void Grant(const std::vector<std::pair<std::string, int32_t>>& sums, int32_t scoreAdd,
             const ui::Ptr<ui::Window>& win, const ui::Ptr<ui::Object>& start, Action listener);

  bool configured_ = false;
  SlotDBSource source_;
};

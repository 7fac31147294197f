#pragma once
// The world quest's progress, kept in the default store under the quest id:
// the current task's goal counts and progress, the task rewards and the run's
// state, on the quest's persistent timer.

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Object;
}
class SlotWorldQuest;
struct TaskEvent;

class SlotQuestRuntime {
 public:
  // The task index of a finished run.
  static constexpr int32_t kDone = std::numeric_limits<int32_t>::max();

  // What one task event did to one goal.
  struct Count {
    bool counted = false;    // the event was taken
    bool completed = false;  // it took the goal from below its count to its count or above
  };

  // Loads the saved run, or starts afresh; an expired run is dropped and not valid.
  explicit SlotQuestRuntime(SlotWorldQuest& q);

  void ActiveStage();
  void ActiveTask();
  void ActiveNextTask();
  // The goal's count for a task opening now (times the reference bet for the scaled goals).
  uint64_t TargetCount(const std::string& goal, int32_t count) const;
  bool IsCurrentTaskComplete() const;
  // The whole task's share done, each goal weighing a third.
  float GetIconProgress() const;
  // Counts one event for one goal of the current task.
  Count CountEvent(const std::string& goal, const TaskEvent& e);
  void OnSave() const;
  void ClearSave();
  // Seconds left of the quest's timer, shown on node every second.
  void Tick(const std::shared_ptr<ui::Object>& node, std::function<void(int32_t)> perSecond);
  std::string TimerName() const;

  SlotWorldQuest& _q;
  std::map<std::string, uint64_t> _targets;
  std::map<std::string, uint64_t> _currents;
  std::vector<uint64_t> _taskRewards;
  uint64_t _stageReward = 0;
  uint64_t _totalReward = 0;
  int32_t _stageIdx = 0;
  bool _first = true;
  int32_t _taskIdx = 0;
  bool _valid = false;

 private:
  void Fresh();
  bool Load();
};

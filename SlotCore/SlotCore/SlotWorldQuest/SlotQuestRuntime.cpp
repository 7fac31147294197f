/*
 * Keeps the progress of one world quest: it restores or starts a run, counts task events towards
 * the current task's goals, and moves on to the next task. Targets and progress sit in two maps
 * keyed by goal name, filled together by Load or ActiveTask. The store keys are built from the
 * quest's id, and OnSave, Load and ClearSave must spell them alike. Counting an event or moving to
 * the next task changes memory alone; OnSave has to be called to keep it.
 */
#include "SlotCore/SlotCore/SlotWorldQuest/SlotQuestRuntime.h"

#include <algorithm>
#include <string>

#include "SlotCore/SlotCore/Data/VersionData.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/core/Log.h"

namespace {

SlotDB& Store() {
  return SlotDB::Default();
}

// Gives null for an index outside the configured stages, so callers can handle a missing stage
// without indexing past the end.
const SlotQuestStage* Stage(const SlotWorldQuest& q, int32_t idx) {
  if (idx < 0 || static_cast<size_t>(idx) >= q._stages.size()) return nullptr;
  return &q._stages[static_cast<size_t>(idx)];
}

}  // namespace

SlotQuestRuntime::SlotQuestRuntime(SlotWorldQuest& q) : _q(q) {
  // Must come before the store is read: it clears the "_e_b" flag, so the check below starts a new
  // run.
  if (VersionData::IsFirstVersion1()) ClearSave();
  const std::string id = _q._id;
  // Without a running timer the members still get fresh values, but the run is not valid. Removing
  // the flag makes the next construction start anew instead of loading the old run.
  if (!SlotTimer::Inst().RunTimer(TimerName(), _q._duration, _q._loop, _q._interval)) {
    Fresh();
    _valid = false;
    Store().Remove(id + "_e_b");
    return;
  }
  // Load may fail after filling some members; Fresh then sets them all again.
  if (!Store().GetBool(id + "_e_b", false) || !Load()) Fresh();
  // Replaces the total that Load read, so it follows the present configuration.
  _totalReward = SlotTools::RewardCount(static_cast<uint64_t>(std::max(_q._reward, 0)));
  _valid = _taskIdx != kDone;
}

// The constructor starts the timer under this name and Tick listens under it, so the two must stay
// the same.
std::string SlotQuestRuntime::TimerName() const {
  return _q._id + "_sqr";
}

bool SlotQuestRuntime::Load() {
  const std::string id = _q._id;
  SlotDB& db = Store();
  _taskIdx = db.GetInt(id + "_ta_i", 0);
  // A finished run has no current task, so the remaining keys are not read; the constructor then
  // marks it not valid.
  if (_taskIdx == kDone) return true;
  const int32_t stageIdx = db.GetInt(id + "_st_i", 0);
  const SlotQuestStage* stage = Stage(_q, stageIdx);
  // A run saved against a longer configuration would index past its tasks.
  if (!stage || _taskIdx < 0 || static_cast<size_t>(_taskIdx) >= stage->_tasks.size()) {
    core::Log::Errorf(
        "world quest: the saved run (stage {}, task {}) is beyond \"Configs/wq\"; a new run starts", stageIdx,
        _taskIdx);
    db.Remove(id + "_e_b");
    return false;
  }
  _first = db.GetBool(id + "_fst_", true);
  _stageIdx = stageIdx;
  _totalReward = db.GetLong(id + "_trd_i", 0);
  _stageReward = db.GetLong(id + "_srd_i", 0);
  _taskRewards.clear();
  for (size_t i = 0; i < stage->_tasks.size(); ++i)
    _taskRewards.push_back(db.GetLong(id + "_trd_" + std::to_string(i), 0));
  _targets.clear();
  _currents.clear();
  // Targets come from the store and are not computed anew, so a scaled goal keeps the amount it
  // had when its task began.
  for (const auto& goal : stage->_tasks[static_cast<size_t>(_taskIdx)]._targets) {
    const uint64_t target = db.GetLong(id + goal._name + "_ta", 0);
    // A run whose targets a damaged store lost would count as done at 0/0.
    if (target == 0 && TargetCount(goal._name, goal._target) > 0) {
      core::Log::Infof("world quest: the saved run lost the target of \"{}\"; a new run starts", goal._name);
      db.Remove(id + "_e_b");
      return false;
    }
    _targets[goal._name] = target;
    _currents[goal._name] = db.GetLong(id + goal._name + "_cr", 0);
  }
  return true;
}

void SlotQuestRuntime::Fresh() {
  _totalReward = SlotTools::RewardCount(static_cast<uint64_t>(std::max(_q._reward, 0)));
  _stageIdx = 0;
  _first = true;
  ActiveStage();
}

void SlotQuestRuntime::ActiveStage() {
  const SlotQuestStage* stage = Stage(_q, _stageIdx);
  _stageReward = SlotTools::RewardCount(static_cast<uint64_t>(std::max(stage ? stage->_reward : 0, 0)));
  _taskRewards.clear();
  // Task rewards are kept as configured, while the stage and total rewards go through RewardCount.
  // The length of this list is also the task count that ActiveNextTask checks.
  if (stage) {
    for (const SlotQuest& t : stage->_tasks)
      _taskRewards.push_back(static_cast<uint64_t>(std::max(t._reward, 0)));
  }
  _taskIdx = 0;
  ActiveTask();
}

void SlotQuestRuntime::ActiveTask() {
  _targets.clear();
  _currents.clear();
  const SlotQuestStage* stage = Stage(_q, _stageIdx);
  // An index out of range leaves both maps empty, and IsCurrentTaskComplete answers true for empty
  // maps.
  if (!stage || _taskIdx < 0 || static_cast<size_t>(_taskIdx) >= stage->_tasks.size()) return;
  for (const auto& goal : stage->_tasks[static_cast<size_t>(_taskIdx)]._targets) {
    _targets[goal._name] = TargetCount(goal._name, goal._target);
    _currents[goal._name] = 0;
  }
}

void SlotQuestRuntime::ActiveNextTask() {
  core::Log::Info("sz task ++");
  ++_taskIdx;
  // Moves within the current stage: with three tasks the index goes 0, 1, 2 and then kDone, which
  // ends the run.
  if (_taskIdx < static_cast<int32_t>(_taskRewards.size())) {
    ActiveTask();
  } else {
    _taskIdx = kDone;
    _valid = false;
  }
}

// A negative count is taken as 0 before the cast, which would otherwise turn it into a huge
// unsigned number.
uint64_t SlotQuestRuntime::TargetCount(const std::string& goal, int32_t count) const {
  const uint64_t n = static_cast<uint64_t>(std::max(count, 0));
  return NameSlotWq::SlotTarget::Scaled(goal) ? SlotTools::RewardCount(n) : n;
}

bool SlotQuestRuntime::IsCurrentTaskComplete() const {
  for (const auto& [goal, target] : _targets) {
    auto it = _currents.find(goal);
    if (target > (it == _currents.end() ? 0 : it->second)) return false;
  }
  return true;
}

float SlotQuestRuntime::GetIconProgress() const {
  float sum = 0.0f;
  for (const auto& [goal, target] : _targets) {
    auto it = _currents.find(goal);
    const uint64_t done = it == _currents.end() ? 0 : it->second;
    // A goal of count 0 is met from the start.
    const float share =
        target == 0 ? 1.0f : static_cast<float>(std::min(done, target)) / static_cast<float>(target);
    // Each goal adds up to a third, so three goals at 1, 0.5 and 0 give 0.5. Progress is capped at
    // the target above because counting can run past it.
    sum += share / 3.0f;
  }
  return sum;
}

SlotQuestRuntime::Count SlotQuestRuntime::CountEvent(const std::string& goal, const TaskEvent& e) {
  Count c;
  auto target = _targets.find(goal);
  if (target == _targets.end()) return c;
  const std::string type = NameSlotWq::SlotTarget(goal, 0).Type();
  if (type != "*" && type != e._type) return c;
  // Once all goals are met nothing more is counted, but a goal already met goes on counting while
  // another is still open.
  if (IsCurrentTaskComplete()) return c;
  // Goals that take any type, such as "spin", skip events whose count is above 1.
  if (type == "*" && e._count > 1) return c;
  uint64_t& done = _currents[goal];
  // Read before the sum changes, so that completed is true just for the event that crosses the
  // target: 4 of 5 plus 3 gives 7 and completes, and a later event does not report it again.
  const bool below = done < target->second;
  // Compared by subtraction because the sum itself could wrap round; it stops at the largest value
  // instead.
  done = e._count > UINT64_MAX - done ? UINT64_MAX : done + e._count;
  c.counted = true;
  c.completed = below && done >= target->second;
  return c;
}

void SlotQuestRuntime::OnSave() const {
  const std::string id = _q._id;
  SlotDB& db = Store();
  // For a finished run this puts kDone beside the flag saved earlier, so the next Load sees the
  // run as done. The other keys keep their last values.
  if (!_valid) {
    db.SetInt(id + "_ta_i", _taskIdx);
    return;
  }
  db.SetBool(id + "_e_b", true);
  db.SetBool(id + "_fst_", _first);
  db.SetInt(id + "_st_i", _stageIdx);
  db.SetInt(id + "_ta_i", _taskIdx);
  db.SetLong(id + "_trd_i", _totalReward);
  db.SetLong(id + "_srd_i", _stageReward);
  for (size_t i = 0; i < _taskRewards.size(); ++i)
    db.SetLong(id + "_trd_" + std::to_string(i), _taskRewards[i]);
  for (const auto& [goal, target] : _targets)
    db.SetLong(id + goal + "_ta", target);
  for (const auto& [goal, done] : _currents)
    db.SetLong(id + goal + "_cr", done);
}

void SlotQuestRuntime::ClearSave() {
  // Every new install passes here: its first session logs no error or warning.
  core::Log::Info("clear save");
  const std::string id = SlotWorldQuest::kId;
  SlotDB& db = Store();
  db.SetBool(id + "_e_b", false);
  db.SetBool(id + "_fst_", true);
  db.SetInt(id + "_st_i", 0);
  db.SetInt(id + "_ta_i", 0);
  db.SetLong(id + "_trd_i", 0);
  db.SetLong(id + "_srd_i", 0);
  // These loops reach just the keys held in memory. From the constructor nothing is loaded yet, so
  // old goal keys stay in the store, and the cleared flag is what keeps them from being read.
  for (size_t i = 0; i < _taskRewards.size(); ++i)
    db.SetLong(id + "_trd_" + std::to_string(i), 0);
  for (const auto& [goal, target] : _targets) {
    db.SetLong(id + goal + "_ta", 0);
    db.SetLong(id + goal + "_cr", 0);
  }
  // Emptied after the loops above, which take their keys from these members.
  _taskRewards.clear();
  _targets.clear();
  _currents.clear();
  db.SetBool("event_first_magic_explore_task1_finish", true);
  _taskIdx = 0;
  _totalReward = 0;
  _stageReward = 0;
  _stageIdx = 0;
  _first = true;
  _valid = true;
}

void SlotQuestRuntime::Tick(const std::shared_ptr<ui::Object>& node, std::function<void(int32_t)> perSecond) {
  SlotTimer::Inst().Tick(node, TimerName(), std::move(perSecond));
}

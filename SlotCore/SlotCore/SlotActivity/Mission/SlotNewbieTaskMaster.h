#pragma once
// The newbie chain: spin 10 times, reach level 3, then level 5, one task
// listening at a time. Off unless "sys_has_newbie_task" holds 1; nothing in
// the game sets it, so players start with the chain finished.

#include <cstdint>
#include <memory>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"
#include "SlotCore/SlotCore/SlotDB.h"

class SlotNewbieTaskMaster {
 public:
  static constexpr const char* kFile = "s_nt";
  static constexpr const char* kSwitchKey = "sys_has_newbie_task";
  static constexpr int32_t kVersion = 0;

  static SlotNewbieTaskMaster& Inst();
  SlotNewbieTaskMaster();
  SlotNewbieTaskMaster(const SlotNewbieTaskMaster&) = delete;
  SlotNewbieTaskMaster& operator=(const SlotNewbieTaskMaster&) = delete;

  // The first task not both done and collected, or null.
  std::shared_ptr<DailyTaskIt> Current();
  // Every task done and collected: the chain ends and switches itself off.
  void CheckTasks();
  void OnCompleted();
  bool HasTasks() const { return !completed; }
  bool Save() const;
  // Every task stops listening; the chain ends.
  void ForceComplete();

  bool completed = true;
  std::vector<std::shared_ptr<DailyTaskIt>> tasks;

 private:
  void Read();
  void Init();
  void Finish();

  SlotDBSource source_;
};

/*
 * Restores or creates a chain of three tasks and moves it along. Construction reads the save first
 * and then starts the current task. OnCompleted starts the next one or, when none is left, lets
 * the chain finish and clear its switch, so a later construction stops at the switch test.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/SlotNewbieTaskMaster.h"

#include <utility>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

SlotNewbieTaskMaster& SlotNewbieTaskMaster::Inst() {
  return core::Lazy<SlotNewbieTaskMaster>::Inst();
}

SlotNewbieTaskMaster::SlotNewbieTaskMaster() {
  if (SlotDB::Default().GetInt(kSwitchKey, -1) != 1) return;
  completed = false;
  Read();
  Init();
}

void SlotNewbieTaskMaster::Read() {
  source_.Read(
      kFile,
      [this](core::ByteReader& r, int32_t version, int32_t salt) {
        const int32_t n = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
        if (!r.ok()) return;
        // The product is taken in 64 bits so a huge count cannot wrap past the test and drive the
        // loop below.
        if (n < 0 || static_cast<uint64_t>(n) * DailyTask::kMinTaskBytes > r.remaining()) {
          SlotDB::MarkDamaged(r, "a task count past the bytes left");
          return;
        }
        std::vector<std::shared_ptr<DailyTaskIt>> read;
        for (int32_t i = 0; i < n; ++i) {
          auto task = std::make_shared<DailyTaskIt>();
          if (!task->Read(r, version, salt)) return;
          read.push_back(std::move(task));
        }
        // Replaced only after every task has parsed, so a failed read leaves tasks as it was and
        // Init fills in the defaults if it is empty.
        tasks = std::move(read);
      },
      SlotDB::kAnyVersion, "the newbie tasks start over");
}

void SlotNewbieTaskMaster::Init() {
  if (tasks.empty()) {
    tasks.push_back(
        std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>("spin", "time", "any"), 10));
    tasks.push_back(
        std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>("level-up", "level", "any"), 3));
    tasks.push_back(
        std::make_shared<DailyTaskIt>(std::make_shared<DailyTaskType>("level-up", "level", "any"), 5));
  } else {
    CheckTasks();
  }
  // CheckTasks may just have finished a restored chain whose tasks were all collected.
  if (completed) return;
  if (auto task = Current()) task->Init();
}

std::shared_ptr<DailyTaskIt> SlotNewbieTaskMaster::Current() {
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (!(tasks[i]->IsDone() && tasks[i]->_got)) {
      // The lookup also writes the task's place in the chain into _idx.
      tasks[i]->_idx = static_cast<int32_t>(i);
      return tasks[i];
    }
  }
  return nullptr;
}

void SlotNewbieTaskMaster::Finish() {
  completed = true;
  SlotDB::Default().SetInt(kSwitchKey, 0);
}

void SlotNewbieTaskMaster::CheckTasks() {
  for (const auto& t : tasks) {
    if (!(t->IsDone() && t->_got)) return;
  }
  Finish();
}

void SlotNewbieTaskMaster::OnCompleted() {
  if (auto task = Current()) {
    task->Init();
  } else {
    CheckTasks();
  }
}

bool SlotNewbieTaskMaster::Save() const {
  // A finished chain is not written, so the file keeps its last saved state.
  if (completed || !source_.MaySave(kFile)) return false;
  return SlotDB::SaveDB(kFile, kVersion, [this](core::ByteWriter& w, int32_t version, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(static_cast<int32_t>(tasks.size()), salt));
    for (const auto& t : tasks)
      t->Save(w, version, salt);
  });
}

void SlotNewbieTaskMaster::ForceComplete() {
  for (auto& t : tasks)
    t->Cancel();
  Finish();
}

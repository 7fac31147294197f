/*
 * Adds the world quest's commands and probes to the debug console. Each command looks the quest up
 * when it is typed, answers a failure if there is none, and otherwise acts and returns the
 * one-line text built by State. The probes read the same instance but fall back to a fixed string,
 * so they give an answer even before the lobby has built the quest.
 */
#include "SlotCore/SlotCore/SlotWorldQuest/WorldQuestCommands.h"

#include <fmt/format.h>

#include <string>

#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/debug/Console.h"
#include "platform/engine/Resources.h"

using debug::Arg;
using debug::ArgKind;
using debug::Result;

namespace {

// Reads the quest without changing its progress. The runtime is dereferenced unchecked, so the
// quest passed in must already have one.
std::string State(const SlotWorldQuest& q) {
  const SlotQuestRuntime& r = *q._runtime;
  const SlotQuest* task = q.CurrentTask();
  std::string out;
  if (!task) {
    out = fmt::format("quest {} finished or not running (task {}), valid {}", q._id, r._taskIdx, r._valid);
  } else {
    // The index counts from 0 and is printed from 1: index 0 of 3 tasks shows as "task 1/3". The
    // finished branch above prints the raw index.
    out = fmt::format("quest {} task {}/{} in {}, valid {}:", q._id, r._taskIdx + 1, q.Tasks().size(),
                      task->_theme, r._valid);
    for (const auto& goal : task->_targets) {
      auto t = r._targets.find(goal._name);
      auto c = r._currents.find(goal._name);
      // A goal with no entry in either map prints as 0, so an untouched goal with target 5 reads
      // "0/5".
      out += fmt::format(" {} {}/{}", goal._name, c == r._currents.end() ? 0 : c->second,
                         t == r._targets.end() ? 0 : t->second);
    }
    out += r.IsCurrentTaskComplete() ? " (complete)" : "";
  }
  // The time left is asked for only while the timer ticks; otherwise 0 is printed.
  out +=
      fmt::format("; last chest paid {}; {} s left", q.lastPay,
                  SlotTimer::Inst().IsTick(r.TimerName()) ? SlotTimer::Inst().GetLeftTime(r.TimerName()) : 0);
  return out;
}

}  // namespace

void RegisterWorldQuestCommands(debug::Console& console) {
  console.Register("wq open", "opens the world quest's window as the lobby's Trip button does", ArgKind::None,
                   [](const Arg&) {
                     SlotWorldQuest* q = SlotWorldQuest::Instance();
                     if (!q) return Result::Fail("there is no world quest (the lobby builds it)");
                     q->Popup();
                     return Result::Ok(State(*q));
                   });
  console.Register("wq start", "the world quest's start popup, as the daily bonus shows it", ArgKind::None,
                   [](const Arg&) {
                     SlotWorldQuest* q = SlotWorldQuest::Instance();
                     if (!q) return Result::Fail("there is no world quest (the lobby builds it)");
                     q->PopupStart();
                     return Result::Ok(State(*q));
                   });
  console.Register("wq state", "the world quest: current task, goal progress, last chest paid, time left",
                   ArgKind::None, [](const Arg&) {
                     SlotWorldQuest* q = SlotWorldQuest::Instance();
                     if (!q) return Result::Fail("there is no world quest (the lobby builds it)");
                     return Result::Ok(State(*q));
                   });
  console.Register("wq reload", "builds the quest again from \"Configs/wq\", as the next launch does",
                   ArgKind::None, [](const Arg&) {
                     // Install runs only on text that was loaded, and a null from either step ends
                     // in the failure answer.
                     const auto text = engine::Resources::LoadText(SlotWorldQuest::kConfig);
                     SlotWorldQuest* q = text ? SlotWorldQuest::Install(*text) : nullptr;
                     if (!q) return Result::Fail("\"Configs/wq\" cannot be read");
                     return Result::Ok(State(*q));
                   });
  // Gives the raw index, one less than the task number State prints while a task is current.
  console.RegisterProbe("wq.task", [] {
    SlotWorldQuest* q = SlotWorldQuest::Instance();
    return q ? std::to_string(q->_runtime->_taskIdx) : std::string("none");
  });
  // "false" stands both for a missing quest and for one that is not valid.
  console.RegisterProbe("wq.valid", [] {
    SlotWorldQuest* q = SlotWorldQuest::Instance();
    return q && q->IsValid() ? std::string("true") : std::string("false");
  });
  console.RegisterProbe("wq.pay", [] {
    SlotWorldQuest* q = SlotWorldQuest::Instance();
    return q ? std::to_string(q->lastPay) : std::string("0");
  });
}

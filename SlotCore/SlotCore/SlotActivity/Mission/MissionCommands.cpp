#include "SlotCore/SlotCore/SlotActivity/Mission/MissionCommands.h"

#include <fmt/format.h>

#include <any>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/debug/Console.h"

using debug::Arg;
using debug::ArgKind;
using debug::Result;

namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

bool ParseCount(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoull(text);
  return true;
}

std::string RunningTheme() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game && !game->GetGameId().empty() ? game->GetGameId() : std::string("any");
}

std::string TaskLine(size_t n, const DailyTaskIt& t) {
  const std::string state = t._got ? "collected" : t.IsDone() ? "done" : "open";
  return fmt::format("  {} {} | {}/{} | score {} | {}\n", n, t._type ? t._type->Desc(t._target) : "-",
                     t._current, t._target, t._score, state);
}

std::string List() {
  std::string out;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  out += fmt::format("board day {} score {}/{} waiting {}\n", board._loginDay, board._score,
                     board._finalScore, board.CompleteCount());
  size_t n = 0;
  for (int d = 0; d < DailyTaskMaster::kDays; ++d) {
    for (const auto& t : board._tasks[static_cast<size_t>(d)]._tasks)
      out += TaskLine(++n, *t);
  }
  DailyMission& mission = DailyMission::Inst();
  out += fmt::format("mission day {} score {}/{} waiting {}\n", mission._loginDay, mission._score,
                     mission.GetScoreMax(), mission.GetFruitCount());
  n = 0;
  for (const auto& t : mission.taskNormal._tasks)
    out += TaskLine(++n, *t);
  for (const auto& t : mission.taskEnd._tasks)
    out += "  end" + TaskLine(0, *t).substr(3);
  return out;
}

// "board N|all", "board box K", "mission N|all", "mission end".
Result Collect(const std::string& text) {
  const auto w = Words(text);
  if (w.size() < 2) return Result::Fail("expects board N|all|box K, or mission N|all|end");
  std::string out;
  uint64_t paid = 0;
  if (w[0] == "board") {
    DailyTaskMaster& board = DailyTaskMaster::Inst();
    if (w[1] == "box") {
      uint64_t k = 0;
      if (w.size() < 3 || !ParseCount(w[2], k) || k < 1) return Result::Fail("expects a box number");
      paid = board.CollectMilestone(static_cast<size_t>(k - 1));
      return paid ? Result::Ok(fmt::format("box {} paid {}", k, paid))
                  : Result::Fail("that box is not ready");
    }
    uint64_t want = 0;
    const bool all = w[1] == "all";
    if (!all && (!ParseCount(w[1], want) || want < 1)) return Result::Fail("expects a task number or all");
    size_t n = 0;
    for (int d = 1; d <= DailyTaskMaster::kDays; ++d) {
      auto& list = board._tasks[static_cast<size_t>(d - 1)]._tasks;
      for (size_t i = 0; i < list.size(); ++i) {
        ++n;
        if (!all && n != want) continue;
        const bool was = list[i]->_got;
        const uint64_t coins = board.CollectTask(d, i);
        if (!was && list[i]->_got)
          out += fmt::format("collected {}: {} pays {}\n", n, list[i]->_type->Desc(list[i]->_target), coins);
        paid += coins;
      }
    }
  } else if (w[0] == "mission") {
    DailyMission& mission = DailyMission::Inst();
    if (w[1] == "end") {
      paid = mission.CollectEnd();
      return paid ? Result::Ok(fmt::format("end task pays {}", paid))
                  : Result::Fail("the end task is not done");
    }
    uint64_t want = 0;
    const bool all = w[1] == "all";
    if (!all && (!ParseCount(w[1], want) || want < 1)) return Result::Fail("expects a task number or all");
    auto& list = mission.taskNormal._tasks;
    for (size_t i = 0; i < list.size(); ++i) {
      if (!all && i + 1 != want) continue;
      const bool was = list[i]->_got;
      const uint64_t coins = mission.CollectTask(i);
      if (!was && list[i]->_got)
        out +=
            fmt::format("collected {}: {} pays {}\n", i + 1, list[i]->_type->Desc(list[i]->_target), coins);
      paid += coins;
    }
  } else {
    return Result::Fail("expects board or mission");
  }
  if (out.empty()) return Result::Fail("nothing to collect");
  return Result::Ok(out + fmt::format("paid {}", paid));
}

}  // namespace

void RegisterMissionCommands(debug::Console& console) {
  console.Register("task event", "NAME TYPE [COUNT] [THEME]: raises a task event as the game does",
                   ArgKind::Text, [](const Arg& a) {
                     const auto w = Words(a.text);
                     uint64_t count = 1;
                     if (w.size() < 2 || w.size() > 4 || (w.size() > 2 && !ParseCount(w[2], count)))
                       return Result::Fail("expects NAME TYPE [COUNT] [THEME]");
                     const std::string theme = w.size() > 3 ? w[3] : RunningTheme();
                     SlotEvent::Trigger(w[0], std::any(TaskEvent(w[0], w[1], theme, count)));
                     return Result::Ok(fmt::format("raised {} {} {} {}", w[0], w[1], count, theme));
                   });
  console.Register("task open", "opens the seven-day board and the daily mission as their panel does",
                   ArgKind::None, [](const Arg&) {
                     const bool board = DailyTaskMaster::Inst().CheckLoginDay();
                     const bool mission = DailyMission::Inst().CheckLoginDay();
                     return Result::Ok(fmt::format("board day {}{}, mission day {}{}",
                                                   DailyTaskMaster::Inst()._loginDay, board ? " (new)" : "",
                                                   DailyMission::Inst()._loginDay, mission ? " (new)" : ""));
                   });
  console.Register("task list", "both goals' tasks: text, count/target, score, state", ArgKind::None,
                   [](const Arg&) { return Result::Ok(List()); });
  console.Register("task collect", "board N|all|box K, or mission N|all|end: collects as the panel does",
                   ArgKind::Text, [](const Arg& a) { return Collect(a.text); });

  console.RegisterProbe("task.board.day", [] { return std::to_string(DailyTaskMaster::Inst()._loginDay); });
  console.RegisterProbe("task.board.score", [] { return std::to_string(DailyTaskMaster::Inst()._score); });
  console.RegisterProbe("task.board.waiting",
                        [] { return std::to_string(DailyTaskMaster::Inst().CompleteCount()); });
  console.RegisterProbe("task.mission.day", [] { return std::to_string(DailyMission::Inst()._loginDay); });
  console.RegisterProbe("task.mission.score", [] { return std::to_string(DailyMission::Inst()._score); });
  console.RegisterProbe("task.mission.waiting",
                        [] { return std::to_string(DailyMission::Inst().GetFruitCount()); });
}

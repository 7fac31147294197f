/*
 * Makes the theme map and the level challenge readable from the debug console. MapStateText
 * gathers the map's report from two singletons, ThemeMapData for the round, level and tasks and
 * ThemeMap for the running flag and counters. The commands and probes hold no state of their own
 * and read the singletons anew at each call. Only "challenge skip" sets anything directly.
 */
#include "SlotCore/ZephActivity/MapCommands.h"

#include <fmt/format.h>

#include "SlotCore/SlotCore/Activity/LevelActivity.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/ZephActivity/ThemeMap.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"
#include "platform/debug/Console.h"

namespace Zeph::Activity {

// Before the map data is loaded the text is a single line, and neither the tasks nor the counters
// are touched.
std::string MapStateText() {
  const ThemeMapData& data = ThemeMapData::Inst();
  const ThemeMap& map = ThemeMap::Inst();
  if (!data.inited) return "theme map: not loaded\n";
  const auto& games = SlotConfig::Inst()._games;
  // In round 0 the level is an index into the game list, so level 2 names the third game. Later
  // rounds accept any theme, and a level outside the list prints "-".
  const std::string theme = data.round > 0 ? std::string("any theme")
                            : data.level >= 0 && static_cast<size_t>(data.level) < games.size()
                                ? games[static_cast<size_t>(data.level)]->_name
                                : std::string("-");
  std::string out = fmt::format("theme map: round {}, level {} of {} ({}), tasks {}\n", data.round,
                                data.level, data.LevelCount(), theme, map.start ? "running" : "not running");
  int i = 0;
  for (const MapTask& t : ThemeMapData::Inst().GetCurrentTasks()) {
    // Tasks are numbered from 1. A spin task at 3 of 10 prints as "task 1: spin 3/10 (Spin 10
    // time)".
    out += fmt::format("  task {}: {} {}/{}{} ({})\n", ++i, MapTaskTypeName(t.type), t.collectCount,
                       t.targetCount, t.IsCompleted() ? " done" : "", t.GetDesc());
  }
  for (const std::string& done : map.doneLevels)
    out += "  done " + done + "\n";
  // Tallies kept by ThemeMap: StartTask raises the first, CheckTaskStatu the second, and
  // ResumeSpinEnd the last.
  const ThemeMap::Counts& c = map.counts;
  out += fmt::format(
      "  started {}, levels done {}, next-theme popups {}, all-complete popups {}, prize popups {}, spin-end "
      "chain resumed {}\n",
      c.started, c.levelsDone, c.nextPopups, c.completeAllPopups, c.prizePopups, c.chainResumed);
  return out;
}

}  // namespace Zeph::Activity

void RegisterMapCommands(debug::Console& console) {
  using namespace Zeph::Activity;
  console.Register("map state", "the theme map: round, level, its tasks with targets and progress",
                   debug::ArgKind::None, [](const debug::Arg&) { return debug::Result::Ok(MapStateText()); });
  // The map probes do not check whether the map is loaded; they give the fields as they stand.
  console.RegisterProbe("map.round", [] { return std::to_string(ThemeMapData::Inst().round); });
  console.RegisterProbe("map.level", [] { return std::to_string(ThemeMapData::Inst().level); });
  console.RegisterProbe("map.running", [] { return ThemeMap::Inst().start ? "true" : "false"; });
  console.RegisterProbe("map.levels_done", [] { return std::to_string(ThemeMap::Inst().counts.levelsDone); });
  console.Register("challenge state",
                   "the level challenge's day: start level, levels gained, steps paid, flags",
                   debug::ArgKind::None, [](const debug::Arg&) {
                     LevelActivityData& d = LevelActivity::GetInstance().data;
                     return debug::Result::Ok(fmt::format(
                         "level challenge: start level {}, levels gained {}, steps paid {}, popup shown {}, "
                         "running {}, over {}\n",
                         d.GetStartLevel(), d.GetUpgradeLevel(), d.GetCollectCount(),
                         d.GetIsShowPopupStartToday(), d.GetIsCanGetReward(), d.GetIsTodayOver()));
                   });
  console.Register("challenge skip",
                   "today's level-challenge popup counts as shown: the day's challenge stays off",
                   debug::ArgKind::None, [](const debug::Arg&) {
                     LevelActivityData& d = LevelActivity::GetInstance().data;
                     // The result is dropped, so the call matters only for what it does to the
                     // day's data. It comes before the flag is set so that nothing it does can
                     // undo the flag.
                     d.IsSameDay();
                     d.SetIsShowPopupStartToday(true);
                     return debug::Result::Ok();
                   });
}

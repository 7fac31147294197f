/*
 * Runs the tasks of the current theme-map level. StartTask marks the level as running and hooks
 * its open tasks to slot events, whose handlers add to the counts in ThemeMapData. CheckTaskStatu
 * later tests whether all are complete; if so it levels up and shows a popup, and if not it lets
 * the game's spin-end chain go on. The round and level in ThemeMapData decide which popup comes
 * and which events still count.
 */
#include "SlotCore/ZephActivity/ThemeMap.h"

#include <fmt/format.h>

#include <any>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/ZephActivity/ThemeMapData.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Root.h"

namespace Zeph::Activity {
namespace {

// Ties a task type to the slot event it listens for, the key that picks its share of that event,
// and its task bar icon.
struct TypeRow {
  MapTaskType type;
  const char* event;
  const char* key;
  const char* icon;
};

// Several types share one event and differ by key: a "spin" event serves bet, spin and max bet
// tasks. The icon names are separate from the level file's strings, as "free game" here against
// "freegame" there.
constexpr TypeRow kRows[] = {
    {MapTaskType::WIN_COIN, "win", "gold", "win coin"},
    {MapTaskType::BET_COIN, "spin", "gold", "bet"},
    {MapTaskType::SPIN_TIME, "spin", "time", "spin"},
    {MapTaskType::COLLECT_ITEM, "collect", "collect_item", "collect_item"},
    {MapTaskType::MAX_BET_TIME, "spin", "max", "max bet time"},
    {MapTaskType::FREE_TRIGGER, "win", "freegame", "free game"},
    {MapTaskType::FEATURE_TRIGGER, "win", "featuregame", "featuregame"},
    {MapTaskType::FREE_COIN, "win", "freegamecoin", "freegamecoin"},
    {MapTaskType::BONUS_TIME, "win", "bonusgame", "bonusgame"},
    {MapTaskType::BINGO_TIME, "win", "bingotime", "bingotime"},
    {MapTaskType::BIG_WIN_TIME, "big-win", "", "big win"},
    {MapTaskType::WIN_TIME, "win", "time", "win time"},
};

// The handlers the current tasks hold, so a second start never counts twice.
struct Handles {
  std::vector<std::pair<std::string, int>> list;
};

// The first eight finished levels are kept; later ones are not recorded.
constexpr size_t kDoneLevelsKept = 8;

// With no game running the id is empty and matches no theme.
std::string RunningGameId() {
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->GetGameId() : std::string();
}

}  // namespace

ThemeMap& ThemeMap::Inst() {
  return core::Lazy<ThemeMap>::Inst();
}

// Spreads the rows into arrays indexed by the type's enum value, so the order of the rows does not
// matter.
ThemeMap::ThemeMap() {
  for (const TypeRow& r : kRows) {
    const auto i = static_cast<size_t>(r.type);
    dicEvents[i] = r.event;
    eventKeys[i] = r.key;
    task_bar_Icon[i] = r.icon;
  }
}

bool ThemeMap::IsRound0() const {
  return ThemeMapData::Inst().round == 0;
}

// Round 0 ties each level to the game at the same index, and a level outside the list matches
// nothing. From round 1 on, every theme counts.
bool ThemeMap::IsCurrentTheme(std::string_view name) const {
  const ThemeMapData& data = ThemeMapData::Inst();
  if (data.round > 0) return true;
  const auto& games = SlotConfig::Inst()._games;
  if (data.level < 0 || static_cast<size_t>(data.level) >= games.size()) return false;
  return games[static_cast<size_t>(data.level)]->_name == name;
}

// At level 3 the ids 0, 1 and 2 are unlocked, while 3 itself is not.
bool ThemeMap::IsThemeUnlocked(int id) const {
  return id < ThemeMapData::Inst().level;
}

void ThemeMap::StartTask(ui::Ptr<ui::Component> content, bool) {
  ThemeMapData& data = ThemeMapData::Inst();
  if (!data.inited || data.GetCurrentTasks().empty()) {
    core::Log::Info("theme map: no map is loaded; no tasks start");
    return;
  }
  start = true;
  ++counts.started;
  UpdateProgress(std::move(content), true);
  RegisterTask();
  if (RunningGameId() == "theme_snowwhite") {
    // Its opening animation runs first.
    ui::Root::Inst().SetTouchable(false);
    tween::TweenClock::ui().Delay(2.0, [] {
      // Touch comes back before the popup opens; without this the screen would stay blocked after
      // the two seconds.
      ui::Root::Inst().SetTouchable(true);
      Inst().PopupThemeTasks();
    });
  } else {
    PopupThemeTasks();
  }
}

void ThemeMap::RegisterTask() {
  Handles& held = core::Lazy<Handles>::Inst();
  // Old handlers go first, or one event would be counted by both the old and the new set.
  for (const auto& [event, handle] : held.list)
    SlotEvent::RemoveEvent(event, handle);
  held.list.clear();
  ThemeMapData& data = ThemeMapData::Inst();
  std::vector<MapTask>& tasks = data.GetCurrentTasks();
  for (size_t i = 0; i < tasks.size(); ++i) {
    if (tasks[i].IsCompleted()) continue;
    const std::string event = EventOf(tasks[i].type);
    if (event.empty()) continue;
    // The handler needs its own id to remove itself, but the id exists only once RegisterEvent
    // returns. The shared int is captured now and filled in afterwards.
    auto handle = std::make_shared<int>(0);
    const int level = data.level;
    const int round = data.round;
    *handle =
        SlotEvent::RegisterEvent(kOwner, event, [i, level, round, event, handle](const std::any& payload) {
          const auto* te = std::any_cast<TaskEvent>(&payload);
          if (!te) return;
          ThemeMapData& d = ThemeMapData::Inst();
          // The level and round were captured at registration, so a handler left from an earlier
          // level cannot add to the new level's task at the same index.
          if (d.level != level || d.round != round) return;
          std::vector<MapTask>& current = d.GetCurrentTasks();
          if (i >= current.size() || current[i].IsCompleted()) return;
          const uint64_t n = GetEventCount(*te, current[i].type);
          if (n == 0) return;
          current[i].AddCount(n);
          Inst().UpdateProgress(nullptr, false);
          if (current[i].IsCompleted()) SlotEvent::RemoveEvent(event, *handle);
        });
    held.list.emplace_back(event, *handle);
  }
}

uint64_t ThemeMap::GetEventCount(const TaskEvent& te, MapTaskType type) {
  // A "spin" event of type "gold" gives its count to a bet task, but 0 to a spin task, whose key
  // is "time". A big win whose type does not match counts as one.
  if (te._type == Inst().KeyOf(type)) return te._count;
  if (te._name == "big-win") return 1;
  return 0;
}

// Lets the game go on to its next spin-end handler. With no game running only the counter moves.
void ThemeMap::ResumeSpinEnd() {
  ++Inst().counts.chainResumed;
  if (ILegacySlotGame* game = LegacySlot::SlotGame::Inst()) game->HandNextSpinEndHandler();
}

// A level that is not running or not complete resumes the chain at once. A finished one opens a
// popup instead, and the all-complete popup gets the resume call as its callback.
void ThemeMap::CheckTaskStatu() {
  isChecked = true;
  ThemeMapData& data = ThemeMapData::Inst();
  if (!start || !data.IsCompletedTasks()) {
    ResumeSpinEnd();
    return;
  }
  // Cleared before the level changes, so another check before the next StartTask only resumes the
  // chain.
  start = false;
  // Kept because LevelUp may move to another round, and the popup depends on both the old and the
  // new one.
  const int r = data.round;
  if (doneLevels.size() < kDoneLevelsKept) {
    // Written before LevelUp, while the tasks are still those of the finished level, for example
    // "round 0 level 2: spin 10/10".
    std::string line = fmt::format("round {} level {}:", data.round, data.level);
    for (const MapTask& t : data.GetCurrentTasks())
      line += fmt::format(" {} {}/{};", MapTaskTypeName(t.type), t.collectCount, t.targetCount);
    line.pop_back();
    doneLevels.push_back(std::move(line));
  }
  data.LevelUp();
  ++counts.levelsDone;
  core::Log::Infof("theme map: level done; now round {} level {}", data.round, data.level);
  // Staying in round 0 announces the next theme, leaving it announces that all are complete, and a
  // level finished in a later round shows the prize.
  if (r == 0 && data.round == 0) {
    PopupNext();
  } else if (r == 0) {
    PopupCompleteAll([] { ResumeSpinEnd(); });
  } else {
    PopupPrize();
  }
}

}  // namespace Zeph::Activity

/*
 * Gives the debug console its commands and probes for the task boards, the weekend missions, the
 * battle pass and the endless treasure. Handlers that take text split or parse it, refuse bad
 * input with a failure message, and otherwise call the goals' own shared objects, so a command
 * changes the same state the game runs on. The helpers ahead of the registration build the state
 * texts and walk through the collections. Several commands that change something answer with the
 * resulting state, read after the change. Probes hand out single numbers as text.
 */
#include "SlotCore/SlotCore/SlotActivity/Mission/MissionCommands.h"

#include <fmt/format.h>

#include <any>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "SlotCore/Debug/ConsoleChecks.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotActivity/BattlePass/SlotBattlePassMaster.h"
#include "SlotCore/SlotCore/SlotActivity/EndLessTreasure/Endlesstreasure.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyMission/DailyMission.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTaskMaster.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/WeekMission/WeekMission.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/debug/Console.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Window.h"

using debug::Arg;
using debug::ArgKind;
using debug::Result;

namespace {

// Splits on runs of whitespace, so extra spaces give no empty words. Blank text gives an empty
// list, so callers check the size before they index.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;)
    out.push_back(w);
  return out;
}

bool ParseCount(const std::string& text, uint64_t& out) {
  // Nineteen digits is the limit because the largest such number, 9,999,999,999,999,999,999, still
  // fits in 64 unsigned bits, so stoull cannot throw for range. Signs, spaces and empty text are
  // refused, and `out` then keeps its value, which lets a caller preset a default.
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoull(text);
  return true;
}

std::string RunningTheme() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // Without a game, or with one whose id is empty, the theme is "any", so a raised event still
  // carries one.
  return game && !game->GetGameId().empty() ? game->GetGameId() : std::string("any");
}

std::string TaskLine(size_t n, const DailyTaskIt& t) {
  // A collected task has also reached its target, so the collected test has to come first or it
  // would show as done. A task whose type was dropped prints "-" for its text.
  const std::string state = t._got ? "collected" : t.IsDone() ? "done" : "open";
  return fmt::format("  {} {} | {}/{} | score {} | {}\n", n, t._type ? t._type->Desc(t._target) : "-",
                     t._current, t._target, t._score, state);
}

std::string List() {
  std::string out;
  DailyTaskMaster& board = DailyTaskMaster::Inst();
  out += fmt::format("board day {} score {}/{} waiting {}\n", board._loginDay, board._score,
                     board._finalScore, board.CompleteCount());
  // The numbering runs on across the days, because `task collect board N` counts the same way:
  // with five tasks on day 1, the first task of day 2 is number 6.
  size_t n = 0;
  for (int d = 0; d < DailyTaskMaster::kDays; ++d) {
    for (const auto& t : board._tasks[static_cast<size_t>(d)]._tasks)
      out += TaskLine(++n, *t);
  }
  DailyMission& mission = DailyMission::Inst();
  out += fmt::format("mission day {} score {}/{} waiting {}\n", mission._loginDay, mission._score,
                     mission.GetScoreMax(), mission.GetFruitCount());
  // The mission has its own numbering from 1, matching `mission N`.
  n = 0;
  for (const auto& t : mission.taskNormal._tasks)
    out += TaskLine(++n, *t);
  // TaskLine(0) begins with two spaces and a 0; cutting those three characters puts "end" where
  // the number stood. The cut relies on a one-digit number.
  for (const auto& t : mission.taskEnd._tasks)
    out += "  end" + TaskLine(0, *t).substr(3);
  return out;
}

// "board N|all", "board box K", "mission N|all", "mission end".
Result Collect(const std::string& text) {
  const auto w = Words(text);
  // Each form needs at least two words, so w[0] and w[1] can be read from here on.
  if (w.size() < 2) return Result::Fail("expects board N|all|box K, or mission N|all|end");
  std::string out;
  uint64_t paid = 0;
  if (w[0] == "board") {
    DailyTaskMaster& board = DailyTaskMaster::Inst();
    if (w[1] == "box") {
      uint64_t k = 0;
      if (w.size() < 3 || !ParseCount(w[2], k) || k < 1) return Result::Fail("expects a box number");
      // Boxes count from 1 here and milestones from 0, so box 1 is index 0. k is at least 1, so
      // the subtraction cannot wrap, and CollectMilestone answers 0 for an index past the end.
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
        // Counted before the skip, so that tasks passed over still use up their number and N means
        // the same task as in the list.
        ++n;
        if (!all && n != want) continue;
        // Comparing the flag before and after tells a collection from a refusal. The amount could
        // not: a task with a score of 1 is collected yet pays 0, because half its score rounds
        // down to nothing.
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
      // The normal tasks sit in a single list, so a task's number is simply its position plus one.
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
  // Judged by the text and not by `paid`, so collecting tasks worth 0 coins still counts as
  // success. A number beyond the last task matches nothing and also ends here.
  if (out.empty()) return Result::Fail("nothing to collect");
  return Result::Ok(out + fmt::format("paid {}", paid));
}

std::string PassState() {
  const SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  return fmt::format("pass season {} level {} points {}/{} waiting {} left {} s", pass.GetSeason(),
                     pass.GetNowLevel(), pass.GetBp(), pass._bpMax, pass.GetCollectCount(), pass.LeftTime());
}

// One level for the diamond price of its block of ten, as the pass panel sells it.
Result BuyLevels(int64_t n) {
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  std::string out;
  // Level, price and balance are looked up afresh on each turn, since a purchase changes them. A
  // stop partway answers with a failure, but the levels already bought stay bought and their lines
  // are kept in the message.
  for (int64_t i = 0; i < n; ++i) {
    if (pass.GetNowLevel() >= SlotBattlePassMaster::kTopLevel)
      return Result::Fail(out + "the pass is at its top");
    // Levels 0 to 9 use the first price and 10 to 19 the second, so level 23 reads index 2. A
    // block past the table takes the last price, and an empty table gives a price of 0, which also
    // keeps back() from being called on it.
    const size_t block = static_cast<size_t>(pass.GetNowLevel() / 10);
    const int32_t price = block < pass.diamonds.size() ? pass.diamonds[block]
                          : pass.diamonds.empty()      ? 0
                                                       : pass.diamonds.back();
    if (SlotShop::Inst().getDiamondCount() < price)
      return Result::Fail(out + fmt::format("a level costs {} diamonds", price));
    SlotShop::Inst().AddDiamondCount(-price);
    pass.UpdateLevel(1);
    out += fmt::format("level {} for {} diamonds\n", pass.GetNowLevel(), price);
  }
  return Result::Ok(out + PassState());
}

// "LEVEL free|vip", or "all": the panel's collect of one prize or of every reachable one.
Result CollectPass(const std::string& text) {
  SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
  const auto w = Words(text);
  std::string out;
  // Tries one prize and stays silent when it cannot be had: an index below 0, above the pass level
  // or past the table, or a prize already flagged, adds nothing to `out`. The empty text is how
  // the code below learns that nothing was collected.
  auto one = [&](int32_t index, bool vip) {
    if (index < 0 || index > pass.GetNowLevel() || index >= static_cast<int32_t>(pass._levels.size())) return;
    Level& l = pass._levels[static_cast<size_t>(index)];
    if (vip ? l._collectV : l._collectF) return;
    const auto& prizes = vip ? l._vipPrizes : l._freePrizes;
    // The flag is set ahead of the empty check, so a level without a prize is marked too and adds
    // no line. It is also set before Collect runs, so the level already counts as collected during
    // that call.
    vip ? l.SetCollectV(true) : l.SetCollectF(true);
    if (prizes.empty()) return;
    pass.Collect(prizes.front(), nullptr, {}, false, true);
    out += fmt::format("level {} {}: {} {}\n", index, vip ? "vip" : "free", prizes.front()._type,
                       prizes.front()._count);
  };
  if (w.size() == 1 && w[0] == "all") {
    // Level 0 and the current level are both included. When the pass level goes past the table,
    // `one` turns the extra indexes away.
    for (int32_t i = 0; i <= pass.GetNowLevel(); ++i) {
      one(i, true);
      one(i, false);
    }
  } else {
    uint64_t level = 0;
    // The size is tested first, so that w[0] and w[1] exist when the later conditions read them.
    if (w.size() != 2 || !ParseCount(w[0], level) || (w[1] != "free" && w[1] != "vip"))
      return Result::Fail("expects LEVEL free|vip, or all");
    one(static_cast<int32_t>(level), w[1] == "vip");
  }
  if (out.empty()) return Result::Fail("nothing to collect");
  return Result::Ok(out + PassState());
}

std::string WeekState() {
  WeekMission& week = WeekMission::Inst();
  std::string out =
      fmt::format("week score {}/{} waiting {} end box {} left {} s\n", week._score, week._scoreMax,
                  week.GetFruitCount(), week.getEndBox ? "opened" : "closed", week.LeftTime());
  for (size_t m = 0; m < week._tasks.size(); ++m) {
    const auto& list = week._tasks[m]._tasks;
    // levels[m] is used as the position of the mission's current task in its list. A position at
    // or past the end has no task to show, so the mission is left out of the text.
    const size_t at = static_cast<size_t>(week.levels[m]);
    if (at >= list.size()) continue;
    const DailyTaskIt& t = *list[at];
    // The mission number is printed from 0, as `week collect` takes it, while the level is printed
    // from 1: position 0 shows as level 1.
    out += fmt::format("  {} level {} {} | {}/{} | {}\n", m, at + 1, t._type ? t._type->Desc(t._target) : "-",
                       t._current, t._target,
                       t._got       ? "collected"
                       : t.IsDone() ? "done"
                                    : "open");
  }
  return out;
}

// Joins the pairs with commas, for example "x 3, y 1". `out` is still empty only for the first
// pair, which is how the leading comma is avoided.
std::string Sums(const std::vector<std::pair<std::string, int32_t>>& sums) {
  std::string out;
  for (const auto& [name, n] : sums)
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", name, n);
  return out.empty() ? "nothing" : out;
}

std::string EndlessState() {
  PassConfig& config = PassConfig::GetInstance();
  config.SetSO();
  const int32_t step = config.GetLevel();
  // The lookup takes the step plus one and the text prints the id less one, so both are on the
  // same base: step 4 asks for id 5, and a row with id 5 is shown as table 4.
  const PassLevelData d = config.GetLevelById(step + 1);
  // The words are picked by the numeric value of the enums, so their order has to follow the
  // enums' order. A new enum value needs its word here, or the index would run past the array.
  static constexpr const char* kTypes[] = {"free", "video", "purchase"};
  static constexpr const char* kRewards[] = {"coin",  "double", "diamond", "card1",
                                             "card2", "card3",  "wheel",   "slot"};
  return fmt::format("endless step {} (table {} of {}): {} {} x{}", step, (d.id - 1), config.so.levels.size(),
                     kTypes[static_cast<int>(d.type)], kRewards[static_cast<int>(d.rewardType)],
                     d.rewardAmount);
}

// Opens the ladder's page over the screen, as the events window shows it.
Result EndlessOpen() {
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow("pack_endlesstreasure", "pack_endlesstreasure_main",
                                                         {}, true, false, false);
  // A window that was not made and a window without content both end as null, so one check covers
  // them.
  ui::Ptr<ui::Component> content = win ? win->content() : nullptr;
  if (!content) return Result::Fail("the endless treasure page cannot be made");
  SlotTools::ShowPopupWindow(win, "popup_open");
  // The handler is stored in a button inside the window's content, so a strong pointer there could
  // keep the window alive through its own child.
  std::weak_ptr<ui::Window> weak = win;
  if (auto close = content->Child<ui::Button>("bt_close")) {
    close->onClick.Add([weak](const ui::TouchEvent&) {
      // By the time of a tap the window may be gone; it is closed only if it can still be locked
      // and is alive.
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    });
  }
  Endlesstreasure::GetInstance().EventOpen(content, content);
  return Result::Ok(EndlessState());
}

// A finger on the current step's button: the first cell of the board's first row.
Result EndlessTake() {
  Endlesstreasure& page = Endlesstreasure::GetInstance();
  // The list exists only while the page is open, and it needs at least one row before child 0 can
  // be asked for.
  if (!ui::Alive(page.list) || page.list->numChildren() == 0)
    return Result::Fail("the endless treasure is not open");
  auto row = std::dynamic_pointer_cast<ui::Component>(page.list->GetChildAt(0));
  // A first child that is not a component gives a null row, and then a null cell, so both cases
  // reach the same failure.
  auto cell = row ? row->Child<ui::Component>("n0") : nullptr;
  if (!cell) return Result::Fail("the board shows no step");
  const PassLevelData d = PassConfig::GetInstance().GetLevelById(PassConfig::GetInstance().GetLevel() + 1);
  // The name follows the current step's type; a step that is neither ad nor purchase is looked for
  // under bt_free.
  const char* name = d.type == PassType::ad ? "bt_ad" : d.type == PassType::purchase ? "bt_buy" : "bt_free";
  auto button = cell->Child<ui::Button>(name);
  if (!button) return Result::Fail(std::string("the step has no ") + name);
  // The tap goes through the pointer input and does not call the button's handler directly. Down
  // and up land on the same point, so it is a tap and not a drag.
  const ui::Vec2 at = ui::Input::CentreOf(*button);
  ui::Input::PointerDown(at);
  ui::Input::PointerUp(at);
  // The state is read after the tap, so the text may already describe the step that follows.
  return Result::Ok(std::string("tapped ") + name + " of " + EndlessState());
}

}  // namespace

// The handlers capture nothing and look up the shared objects when they run, so registering does
// not by itself build a goal or read its record.
void RegisterMissionCommands(debug::Console& console) {
  console.Register("task event", "NAME TYPE [COUNT] [THEME]: raises a task event as the game does",
                   ArgKind::Text, [](const Arg& a) {
                     const auto w = Words(a.text);
                     uint64_t count = 1;
                     // ParseCount runs only when there is a third word, so COUNT stays 1 without
                     // one. The places are fixed: a THEME can be given only after a COUNT.
                     if (w.size() < 2 || w.size() > 4 || (w.size() > 2 && !ParseCount(w[2], count)))
                       return Result::Fail("expects NAME TYPE [COUNT] [THEME]");
                     const std::string theme = w.size() > 3 ? w[3] : RunningTheme();
                     // The first word is used twice, as the name of the event raised and as the
                     // name inside it, just as the board does for its login event.
                     SlotEvent::Trigger(w[0], std::any(TaskEvent(w[0], w[1], theme, count)));
                     return Result::Ok(fmt::format("raised {} {} {} {}", w[0], w[1], count, theme));
                   });
  console.Register("task open", "opens the seven-day board and the daily mission as their panel does",
                   ArgKind::None, [](const Arg&) {
                     // Both checks run before the text is built, so it shows the days after any
                     // change. If this call is the board's first use, its constructor has already
                     // run the check, and a day started there is not marked as new.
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

  console.Register("pass add", "N: adds battle-pass points as a collected task does", ArgKind::Int,
                   [](const Arg& a) {
                     if (auto refused = debug::CountOutside(a.integer)) return *refused;
                     SlotBattlePassMaster::Inst().AddBp(static_cast<int32_t>(a.integer), false);
                     return Result::Ok(PassState());
                   });
  console.Register("pass buy", "N: buys N pass levels for diamonds", ArgKind::Int, [](const Arg& a) {
    // The top level is passed as the limit for N, since no pass needs more levels than that. A
    // refusal is returned as the command's answer before anything is bought.
    if (auto refused = debug::CountOutside(a.integer, SlotBattlePassMaster::kTopLevel)) return *refused;
    return BuyLevels(a.integer);
  });
  console.Register("pass collect", "LEVEL free|vip, or all: collects pass prizes as the pass panel does",
                   ArgKind::Text, [](const Arg& a) { return CollectPass(a.text); });
  console.Register("pass open", "opens the pass as the task panel does (a new season when one is due)",
                   ArgKind::None, [](const Arg&) {
                     SlotBattlePassMaster::Inst().CheckStatu();
                     return Result::Ok(PassState());
                   });
  console.Register("pass state", "the battle pass: season, level, points, prizes waiting, time left",
                   ArgKind::None, [](const Arg&) { return Result::Ok(PassState()); });
  console.Register("week open", "opens the weekend missions as their panel does (a new week when one is due)",
                   ArgKind::None, [](const Arg&) {
                     // Runs ahead of WeekState, so the text describes the week as it stands after
                     // a possible roll.
                     const bool rolled = WeekMission::Inst().CheckLoginDay();
                     return Result::Ok((rolled ? "a new week\n" : "") + WeekState());
                   });
  console.Register("week state", "the weekend missions: score, each mission's level and count", ArgKind::None,
                   [](const Arg&) { return Result::Ok(WeekState()); });
  console.Register("week collect",
                   "N|all|box: collects a mission's level, every finished one, or the end box", ArgKind::Text,
                   [](const Arg& a) {
                     WeekMission& week = WeekMission::Inst();
                     uint64_t n = 0;
                     // The value -1 means no single mission and is what "all" leaves in place; a
                     // number or kEndBox replaces it.
                     int id = -1;
                     if (a.text == "box") {
                       // The box needs a full score and must still be closed. It is flagged as
                       // opened before CollectFruits is called, so a second "box" is refused.
                       if (!week.IsScoreFull()) return Result::Fail("the end box is not ready");
                       if (week.getEndBox) return Result::Fail("the end box is open already");
                       week.getEndBox = true;
                       id = WeekMission::kEndBox;
                     } else if (a.text != "all") {
                       // Missions count from 0, so with three of them the valid numbers are 0 to
                       // 2, and 3 is refused.
                       if (!ParseCount(a.text, n) || n >= week._tasks.size())
                         return Result::Fail("expects N, all or box");
                       id = static_cast<int>(n);
                     }
                     week.CollectFruits(nullptr, {}, id);
                     // lastSums is read straight after the call, and an empty one is reported as
                     // nothing collected.
                     if (week.lastSums.empty()) return Result::Fail("nothing to collect");
                     return Result::Ok("collected " + Sums(week.lastSums));
                   });
  console.Register("pass collect-all", "every reachable pass prize at once, in the collect window",
                   ArgKind::None, [](const Arg&) {
                     SlotBattlePassMaster& pass = SlotBattlePassMaster::Inst();
                     // A list of its own, taken before the flags below are set, so that marking
                     // the levels cannot change what is handed to CollectAll.
                     const std::vector<Prize> prizes = pass.GetFruits();
                     // Two bounds are needed, because the pass level can be beyond the end of the
                     // table. Each level in reach gets both flags, with or without a prize.
                     for (int32_t i = 0;
                          i <= pass.GetNowLevel() && i < static_cast<int32_t>(pass._levels.size()); ++i) {
                       pass._levels[static_cast<size_t>(i)].SetCollectF(true);
                       pass._levels[static_cast<size_t>(i)].SetCollectV(true);
                     }
                     pass.CollectAll(prizes, {});
                     if (pass.lastSums.empty()) return Result::Fail("nothing to collect");
                     return Result::Ok("collect window: " + Sums(pass.lastSums));
                   });
  console.Register("endless open", "opens the endless treasure's page", ArgKind::None,
                   [](const Arg&) { return EndlessOpen(); });
  console.Register("endless take", "taps the current step of the open endless treasure", ArgKind::None,
                   [](const Arg&) { return EndlessTake(); });
  console.Register("endless state", "the endless treasure's current step", ArgKind::None,
                   [](const Arg&) { return Result::Ok(EndlessState()); });
  // Each probe looks its number up when it is asked, so no copy is kept that could fall behind the
  // goals. Asking about a goal that is not yet built can build it.
  console.RegisterProbe("week.score", [] { return std::to_string(WeekMission::Inst()._score); });
  console.RegisterProbe("pass.level",
                        [] { return std::to_string(SlotBattlePassMaster::Inst().GetNowLevel()); });
  console.RegisterProbe("pass.points", [] { return std::to_string(SlotBattlePassMaster::Inst().GetBp()); });
  console.RegisterProbe("task.board.day", [] { return std::to_string(DailyTaskMaster::Inst()._loginDay); });
  console.RegisterProbe("task.board.score", [] { return std::to_string(DailyTaskMaster::Inst()._score); });
  console.RegisterProbe("task.board.waiting",
                        [] { return std::to_string(DailyTaskMaster::Inst().CompleteCount()); });
  console.RegisterProbe("task.mission.day", [] { return std::to_string(DailyMission::Inst()._loginDay); });
  console.RegisterProbe("task.mission.score", [] { return std::to_string(DailyMission::Inst()._score); });
  console.RegisterProbe("task.mission.waiting",
                        [] { return std::to_string(DailyMission::Inst().GetFruitCount()); });
}

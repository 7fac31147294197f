/*
 * Registers three console commands and three probes for the running dice board. The roll command
 * plays it by taps: it runs the frame loop until nothing moves or waits, taps the full target's
 * box or the dice button, and repeats until the rolls are done, the dice run out, the board ends
 * or a wait times out. Answer decides what to do at each check of that wait, closing popups and
 * opening the board again. What landed and paid reaches the command through two listeners set on
 * the board for the length of the run.
 */
#include "ThemeGame/Themes/SlotSantaDiceMaster/DiceCommands.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/Debug/ConsoleChecks.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Window.h"

using debug::Arg;
using debug::ArgKind;
using debug::CannotRun;
using debug::Result;

namespace {

// A roll's whole turn (the 7.8 s wheel, the hops, the landing's windows) ends well within this.
constexpr int kTurnFrames = 60 * 60;

// Indexed by the landing kind that SlotSantaDiceMaster::Landed switches on, so the order is fixed:
// 0 is coins, 7 prison, 12 santa, 17 cards.
constexpr std::array<const char*, 18> kKindNames = {
    "coins", "penalty", "step+", "step-", "tickets", "dice",  "mystery", "prison", "snowman",
    "socks", "elk",     "tree",  "santa", "bag 1",   "bag 2", "bag 3",   "chests", "cards"};

// Null when the activity is absent or of another type. The callers test for that and look the
// board up afresh on each command.
std::shared_ptr<SlotSantaDiceMaster> Dice() {
  return std::dynamic_pointer_cast<SlotSantaDiceMaster>(
      SlotActivityMaster::Inst().GetHotMaster("pack_christmas"));
}

bool Open(const std::shared_ptr<ui::Window>& w) {
  return w && ui::Alive(w) && w->content() && w->showing();
}

// Taps only a button that is touchable and visible. False means no tap went out, so the caller can
// try another name or report that it is stuck.
bool Click(const std::shared_ptr<ui::Component>& c, const char* name) {
  // Looked up quietly: the bot tries the names a window may offer.
  auto b = ui::Alive(c) ? std::dynamic_pointer_cast<ui::Button>(c->FindChild(name)) : nullptr;
  if (!b || !b->touchable() || !b->visible()) return false;
  b->FireClick(false);
  return true;
}

// The top showing popup that is not the board.
std::shared_ptr<ui::Window> TopPopup(const SlotSantaDiceMaster& d) {
  const auto& showings = SlotTools::popupWindowsData().showings;
  // Goes from the last entry back to reach the top one first. An entry whose window is gone locks
  // to null, and Open rejects it.
  for (auto it = showings.rbegin(); it != showings.rend(); ++it) {
    auto w = it->lock();
    if (Open(w) && w != d.window) return w;
  }
  return nullptr;
}

// A tap a feature offers inside the window (the album's bag, its collect).
bool TapOffered(const std::shared_ptr<ui::Component>& content) {
  // The path is followed one child name at a time. With content named A, the offer "window:A/x/y"
  // leaves "x/y": x is looked up in the content, then y in x. A name that is not found leaves
  // target null, and the offer is passed over.
  const std::string prefix = "window:" + content->name + "/";
  const std::vector<BotChoices::Offer> offers = BotChoices::Inst().offers();
  for (const BotChoices::Offer& offer : offers) {
    if (offer.kind == BotChoices::Kind::Video || offer.path.rfind(prefix, 0) != 0) continue;
    std::shared_ptr<ui::Component> at = content;
    std::shared_ptr<ui::Object> target;
    std::string rest = offer.path.substr(prefix.size());
    while (at && !rest.empty()) {
      const size_t slash = rest.find('/');
      target = at->FindChild(rest.substr(0, slash));
      rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
      at = std::dynamic_pointer_cast<ui::Component>(target);
    }
    auto b = std::dynamic_pointer_cast<ui::Button>(target);
    if (b && b->touchable() && b->visible()) {
      b->FireClick(false);
      return true;
    }
  }
  return false;
}

// The bot's answer to what shows: the plain collects, the penalty's "play",
// and out of prison by level-ups, the board opened again. True while
// something still moves or waits.
bool Answer(SlotSantaDiceMaster& d, int& levelUps) {
  // The how-to shows 0.8 s after it is made; the board takes no tap meanwhile.
  if (d.rolling || (d.howToWindow && ui::Alive(d.howToWindow) && !d.howToWindow->showing())) return true;
  if (auto w = TopPopup(d)) {
    auto c = w->content();
    // With its first controller on page 1 this window is answered by "go"; on another page it goes
    // on to the offers and names below.
    if (c->name == "Coin_Minus" && c->numControllers() > 0 && c->ControllerAt(0)->selectedIndex() == 1) {
      Click(c, "go");
      return true;
    }
    if (TapOffered(c)) return true;
    // The first name that takes a tap ends the search, so a collect is preferred to a close. True
    // is returned even if none did, and the wait goes on until a button can be tapped or the
    // frames run out.
    for (const char* name : {"bt_get", "play", "bt_collect", "collect", "bt_close", "close"})
      if (Click(c, name)) break;
    return true;
  }
  if (d.rolling || d.moving || d.flying > 0 || d.boxOpening) return true;
  if (!Open(d.window)) {
    if (d.prisonCount > 0) {
      // Each level-up takes one off prisonCount in OnLevelUp, so a count of 3 adds 3 to levelUps
      // before the board is shown.
      while (d.prisonCount > 0) {
        SlotEvent::Trigger("level-up", UniValue(int32_t{0}));
        ++levelUps;
      }
    }
    d.Show();
    return true;
  }
  return false;
}

std::string Waiting(const SlotSantaDiceMaster& d) {
  if (auto w = TopPopup(d)) return "the window " + w->content()->name;
  return fmt::format("rolling {}, moving {}, flies {}, box {}, board {}", d.rolling, d.moving, d.flying,
                     d.boxOpening, Open(d.window) ? "open" : "closed");
}

// The condition acts as well as tests: each check may itself tap a button or open the board. On
// false, Roll's loop stops and reports what it was waiting on.
bool Settle(engine::FrameLoop& loop, SlotSantaDiceMaster& d, int& levelUps) {
  return loop.RunUntil([&] { return !Answer(d, levelUps); }, kTurnFrames);
}

Result Roll(const Arg& a) {
  if (auto fail = CannotRun()) return *fail;
  std::shared_ptr<SlotSantaDiceMaster> dice = Dice();
  if (!dice) return Result::Fail("dice: no dice board is running");
  if (a.integer < 1) return Result::Fail("expects a number of rolls, 1 or more");
  SlotSantaDiceMaster& d = *dice;
  engine::FrameLoop loop(*engine::World::Current());
  std::map<int, int> landings;
  std::string paid;
  int levelUps = 0;
  const int helpBefore = d.helpHits;
  const int levelBefore = d.nowLevel;
  d.landingListener = [&landings](int kind, int) { ++landings[kind]; };
  // A box is paid before UpdateLevel moves nowLevel on, so nowLevel + 1 is the level just
  // finished, counted from 1.
  d.paidListener = [&paid, &d](std::string_view what, const num::BigInt& amount) {
    if (what == "end prize")
      paid += fmt::format("end prize {} coins + {} tickets + {} diamonds\n", SlotTools::FormatGold(amount),
                          d.endPrizes[1], d.endPrizes[2]);
    else if (what == "level box")
      paid += fmt::format("level {} box {} coins\n", d.nowLevel + 1, SlotTools::FormatGold(amount));
  };
  int rolls = 0;
  bool stuck = false;
  while (rolls < a.integer && !d.end) {
    if (!Settle(loop, d, levelUps)) {
      stuck = true;
      break;
    }
    // SpendDie refuses a roll while the target is full, so the box has to be opened first. That is
    // not counted as a roll, and the next pass settles its payout.
    if (d.IsTargetFull()) {
      auto n11 = d.Content() ? d.Content()->Child<ui::Component>("n11") : nullptr;
      if (!Click(n11, "box")) {
        stuck = true;
        break;
      }
      continue;
    }
    // Running out of dice is a normal end, so the totals are still returned as Ok.
    if (SlotSantaDiceMaster::DiceCount() <= 0) break;
    if (!Click(d.Content(), "bt_wheel")) {
      stuck = true;
      break;
    }
    ++rolls;
  }
  // The last roll has only been tapped so far; settling lets its landing and payout reach the
  // listeners.
  if (!stuck) Settle(loop, d, levelUps);
  // The listeners refer to locals of this function, so they are cleared before it returns,
  // whichever way the loop ended.
  d.landingListener = {};
  d.paidListener = {};
  std::string out = "landings:";
  for (const auto& [kind, n] : landings)
    out += fmt::format(" {} {}", kind >= 0 && kind < 18 ? kKindNames[static_cast<size_t>(kind)] : "?", n);
  out += "\n" + paid;
  // UpdateLevel leaves nowLevel on the last level when the board ends, hence the extra 1: a run
  // from index 2 to the end of 5 levels gives 4 - 2 + 1 = 3 levels done.
  out += fmt::format(
      "{} rolls, {} dice left; levels done {} (level {} of {}{}); help-cell hits {}; level-ups out "
      "of prison {}{}",
      rolls, SlotSantaDiceMaster::DiceCount(), d.nowLevel - levelBefore + (d.end ? 1 : 0), d.nowLevel + 1,
      d.levels.size(), d.end ? ", board ended" : "", d.helpHits - helpBefore, levelUps,
      stuck ? "; stopped, waiting on " + Waiting(d) : "");
  return stuck ? Result::Fail(out) : Result::Ok(out);
}

std::string StateText() {
  auto d = Dice();
  if (!d) return "dice: no dice board is running";
  const auto* level = d->GetCurrentLevel();
  return fmt::format(
      "dice board: level {} of {}, cell {}, target {} {}/{}, dice {}, prison {}, no-collect {}, help cell "
      "{}, "
      "bar {}/{}, ended {}, window {}",
      d->nowLevel + 1, d->levels.size(), d->nowPos, level ? level->targetName : "-", d->targetCompleteCount,
      level ? level->targetCount : 0, SlotSantaDiceMaster::DiceCount(), d->prisonCount, d->noCollectCount,
      d->helpId, d->progress, d->progressMax, d->end, Open(d->window) ? "open" : "closed");
}

}  // namespace

void RegisterDiceCommands(debug::Console& console) {
  console.Register("dice add", "N: adds N dice to the dice board (a negative N takes them)", ArgKind::Int,
                   [](const Arg& a) {
                     auto d = Dice();
                     if (!d) return Result::Fail("dice: no dice board is running");
                     const int32_t dice = SlotSantaDiceMaster::DiceCount();
                     const std::optional<int32_t> held = debug::HeldAfter(dice, a.integer);
                     if (!held) return debug::TooMany(dice, a.integer);
                     // The shop takes a change, not a total: with 4 dice now and 9 to be held, 5
                     // is passed.
                     SlotShop::Inst().AddSantaDiceCount(*held - dice);
                     d->UpdateIcon();
                     d->UpdateWheelCountUI();
                     return Result::Ok(fmt::format("dice {}", SlotSantaDiceMaster::DiceCount()));
                   });
  console.Register("dice state", "the dice board: level, cell, target, dice, prison, help cell, bar",
                   ArgKind::None, [](const Arg&) { return Result::Ok(StateText()); });
  console.Register("dice roll",
                   "N: rolls N dice from the board's \"bt_wheel\" by taps (plain collects, level-ups out of "
                   "prison) until the board ends; prints landings per kind, boxes, levels and help-cell hits",
                   ArgKind::Int, Roll);
  console.RegisterProbe("dice.level", [] {
    auto d = Dice();
    return d ? std::to_string(d->nowLevel) : std::string("null");
  });
  console.RegisterProbe("dice.cell", [] {
    auto d = Dice();
    return d ? std::to_string(d->nowPos) : std::string("null");
  });
  console.RegisterProbe("dice.ended", [] {
    auto d = Dice();
    return d ? std::string(d->end ? "true" : "false") : std::string("null");
  });
}

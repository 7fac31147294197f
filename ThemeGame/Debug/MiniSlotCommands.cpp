/*
 * Opens the mini slot window from the console and plays it through its real buttons, stepping
 * frames until the run is over. Progress is read from the one record TigerSlotLog returns, which
 * the commands and most probes share. Open shows the window with N spins; Play then needs that
 * window showing, spins left and a world that is not being stepped. Play notes where the record
 * stands, waits for it to move, and reports the difference.
 */
#include "ThemeGame/Debug/MiniSlotCommands.h"

#include <fmt/format.h>

#include <string>

#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/TigerSlotPopup.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

namespace {

using debug::Result;

// Also bounds the wait in Play: 1000 spins at 1200 frames each make 1,200,000 frames, well inside
// an int.
constexpr int kMaxSpins = 1000;
// A spin rolls, settles and counts its coins within a few seconds.
constexpr int kFramesPerSpin = 60 * 20;

std::string Coins(uint64_t v) {
  return SlotTools::FormatGold(num::BigInt(v));
}

// A window that exists but is not showing counts as closed, so callers test for null only.
ui::Window* Window() {
  ui::Window* w = ui::Root::Inst().FindWindow("Slots");
  return w && w->showing() ? w : nullptr;
}

Result Open(const debug::Arg& a) {
  // Checked on the full integer before the cast to int below, so a huge N cannot wrap into the
  // range.
  if (a.integer < 1 || a.integer > kMaxSpins)
    return Result::Fail(fmt::format("expects N from 1 to {}", kMaxSpins));
  SlotGame* game = SlotGame::Inst();
  if (!game) return Result::Fail("no game controller");
  // The login comes first, so that the window opens with a player present.
  ShopConsoleLogin();
  const int n = static_cast<int>(a.integer);
  game->PopupTigerReelSlot(n, [] {});
  // Asked right after the call, with no frame stepped between: the window has to be showing by
  // then.
  if (!Window()) return Result::Fail("the mini slot did not open");
  return Result::Ok(
      fmt::format("mini slot: {} spins, pays at a bet of {}", n, Coins(SlotTools::FixedHisBet())));
}

Result Play(const debug::Arg&) {
  engine::World* world = engine::World::Current();
  if (!world) return Result::Fail("no world is running");
  // Play runs its own FrameLoop, which would step a frame inside another if the command came from
  // within one.
  if (world->stepping()) return Result::Fail("cannot play while a frame is being stepped");
  if (!Window()) return Result::Fail("the mini slot is not open (minislot N)");
  TigerSlotRecord& r = TigerSlotLog();
  if (r.left <= 0) return Result::Fail("no spins left");
  auto spin = ui::Query::TryFind("window:Slots/bt_spin");
  // The tap is sent only when Blocker names nothing in the way. The order matters: the pointer is
  // tested before it is dereferenced, and the tap comes last.
  if (!spin || !ui::Input::Blocker(*spin).empty() || !ui::Input::Tap(spin))
    return Result::Fail("the spin button cannot be tapped");
  // The record goes on over several runs, so this start index separates the new spins from the
  // old. After a run of 5, a run of 3 is printed as spins 6 to 8.
  const size_t first = r.spins.size();
  const int runs = r.runsEnded;
  const int spins = r.left;
  engine::FrameLoop loop(*world);
  // A single tap plays the whole run, so the wait is for runsEnded to rise and its limit grows
  // with the spins: 10 spins may take 12,000 frames.
  if (!loop.RunUntil([&r, runs] { return r.runsEnded > runs; }, kFramesPerSpin * spins))
    return Result::Fail(fmt::format("the run did not end; {} spins left", r.left));
  std::string out;
  uint64_t won = 0;
  for (size_t i = first; i < r.spins.size(); ++i) {
    out += fmt::format("spin {}: bucket {}, {} coins\n", i + 1, r.spins[i].bucket, Coins(r.spins[i].coins));
    won += r.spins[i].coins;
  }
  out += fmt::format("run: {} spins, won {}", r.spins.size() - first, Coins(won));
  // A run that won opens the win popup: its collect pays, as a player's would.
  ui::Window* popup = ui::Root::Inst().FindWindow("popup_collect_coin");
  if (won > 0 && popup && popup->showing()) {
    // A copy, not a reference: the wait below ends when r.paid differs from it, and the reply
    // prints the difference.
    const num::BigInt paidBefore = r.paid;
    auto collect = ui::Query::TryFind("window:popup_collect_coin/bt_collect");
    if (!collect || !ui::Input::Blocker(*collect).empty() || !ui::Input::Tap(collect))
      return Result::Fail(out + "\nthe win popup's collect cannot be tapped");
    if (!loop.RunUntil([&r, paidBefore] { return r.paid != paidBefore; }, kFramesPerSpin))
      return Result::Fail(out + "\nthe win popup did not pay");
    out += fmt::format(", paid {}", SlotTools::FormatGold(r.paid - paidBefore));
  }
  return Result::Ok(out);
}

// Totals of the whole record, not of the last run as Play prints them.
Result Log(const debug::Arg&) {
  const TigerSlotRecord& r = TigerSlotLog();
  return Result::Ok(fmt::format("{} spins, {} runs, paid {}, bought {}", r.spins.size(), r.runsEnded,
                                SlotTools::FormatGold(r.paid), r.purchases));
}

}  // namespace

void RegisterMiniSlotCommands(debug::Console& console) {
  console.Register("minislot", "N: opens the classic 3x3 mini slot with N spins", debug::ArgKind::Int, Open);
  console.Register("minislot play", "plays every spin left of the open mini slot", debug::ArgKind::None,
                   Play);
  console.Register("minislot log", "the mini slot's spins, runs, pays and purchases", debug::ArgKind::None,
                   Log);
  console.RegisterProbe("minislot.left", [] { return std::to_string(TigerSlotLog().left); });
  console.RegisterProbe("minislot.won", [] { return std::to_string(TigerSlotLog().winCoin); });
  console.RegisterProbe("minislot.paid", [] { return TigerSlotLog().paid.ToString(); });
  console.RegisterProbe("minislot.spins", [] { return std::to_string(TigerSlotLog().spins.size()); });
  console.RegisterProbe("minislot.purchases", [] { return std::to_string(TigerSlotLog().purchases); });
  console.RegisterProbe("minislot.completed", [] { return std::to_string(TigerSlotLog().completed); });
  // Reads the selected page of the content's first controller; "-1" stands for a window that is
  // closed or has no content or controller.
  console.RegisterProbe("minislot.page", [] {
    ui::Window* w = Window();
    auto content = w ? w->content() : nullptr;
    return content && content->numControllers() > 0
               ? std::to_string(content->ControllerAt(0)->selectedIndex())
               : std::string("-1");
  });
}

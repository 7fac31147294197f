/*
 * Adds console commands that change the bingo ball count and play the open bingo window by
 * themselves, plus two probes that report balls and stage. The bot presses the real buttons and
 * steps the frame loop between presses, so the game's own code does the drawing, marking and
 * paying. Each round waits for the window to settle, draws a ball, then presses the cells that can
 * be marked. Waits have a frame limit, so a stuck window ends the run instead of hanging the
 * console.
 */
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoCommands.h"

#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "SlotCore/Debug/ConsoleChecks.h"
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using debug::Arg;
using debug::ArgKind;
using debug::CannotRun;
using debug::Result;

namespace {

// A ball's whole turn, its chest, bingo flow and windows included, ends well within this.
constexpr int kTurnFrames = 60 * 60;

// Null when the activity is not running or is not a BingoMaster; callers must test it.
std::shared_ptr<BingoMaster> Bingo() {
  return std::dynamic_pointer_cast<BingoMaster>(SlotActivityMaster::Inst().GetHotMaster("pack_bingo"));
}

bool Open(const std::shared_ptr<ui::Window>& w) {
  return w && ui::Alive(w) && w->content() && w->showing();
}

// Clicks a touchable button of the window by name, as a tap would.
bool Click(const std::shared_ptr<ui::Window>& w, const char* name) {
  if (!Open(w)) return false;
  auto b = w->content()->Child<ui::Button>(name);
  if (!b || !b->touchable()) return false;
  b->FireClick(false);
  return true;
}

// The bot's taps between draws: the plain collect of a reward on show; the
// step window pays itself. True while something still moves.
bool Answer(BingoMaster& b) {
  // While the reward is on show and not yet being collected, this presses the plain collect, with
  // "collect" as the fallback name. It reports movement even if neither button could be pressed,
  // so the caller tries again on a later check.
  if (Open(b.chestRewardWindow) && !b.chestRewardCollecting) {
    if (!Click(b.chestRewardWindow, "bt_collect_normal")) Click(b.chestRewardWindow, "collect");
    return true;
  }
  return b.ballMoving || b.ballSlotMoving || b.boardClickResolving || b.chestRewardCollecting ||
         b.stepRewardCollecting || Open(b.stepWindow) || Open(b.chestRewardWindow);
}

// Steps frames, answering windows, until nothing moves but the marking wait.
bool Settle(engine::FrameLoop& loop, BingoMaster& b) {
  // The condition does work as well as testing: each check may press a collect button. The limit
  // is 60 * 60 = 3600 frames, and running out of them gives false.
  return loop.RunUntil([&b] { return !Answer(b); }, kTurnFrames);
}

Result Bot(const Arg& a) {
  if (auto fail = CannotRun()) return *fail;
  std::shared_ptr<BingoMaster> bingo = Bingo();
  if (!bingo) return Result::Fail("bingo: no bingo activity is running");
  if (!Open(bingo->window)) return Result::Fail("bingo: the bingo window is not open");
  if (a.integer < 1) return Result::Fail("expects a number of balls, 1 or more");
  BingoMaster& b = *bingo;
  engine::FrameLoop loop(*engine::World::Current());
  std::string out;
  int played = 0;
  // The listener refers to locals of this function, so it must be removed before returning. That
  // is why the loop below leaves by break and not by return. The ball number is the count of
  // presses so far, so the first ball prints as 1.
  b.paidListener = [&out, &played](std::string_view kind, const num::BigInt& coins, int tickets,
                                   int diamonds) {
    out += fmt::format("ball {}: {} {}", played, kind, SlotTools::FormatGold(coins));
    if (tickets > 0) out += fmt::format(" + {} tickets + {} diamonds", tickets, diamonds);
    out += "\n";
  };
  for (int i = 0; i < a.integer; ++i) {
    // Settled first, so rewards of the previous ball are finished and counted before the number of
    // balls left is read.
    if (!Settle(loop, b)) break;
    // Closes the windows that wait on the player (the sale, the gift).
    if (b.availableBallCount <= 0) break;
    auto play = b.window->content()->Child<ui::Button>("btn_play");
    // Until the marking wait ends the play button takes no tap.
    if (!loop.RunUntil([&b, &play] { return !Answer(b) && play && play->touchable(); }, kTurnFrames)) break;
    // Taken before the press, since the wait below recognises the draw by this list growing. The
    // wait also ends if the window closes, and the cell loop then does nothing.
    const size_t before = b.ballSlotNumbers.size();
    play->FireClick(false);
    ++played;
    if (!loop.RunUntil([&b, before] { return b.ballSlotNumbers.size() > before || !Open(b.window); },
                       kTurnFrames))
      break;
    // Every cell the balls of the stage allow, in card order.
    for (int cell = 0; cell < BingoMaster::kCells && Open(b.window); ++cell) {
      // Board, cell and text are looked up again for each cell, because settling after a press
      // runs frames in which the window may change or close.
      auto c = b.window->content()->Child<ui::Component>("module_board");
      auto target =
          c ? std::dynamic_pointer_cast<ui::Button>(c->FindChild(BingoMaster::CellName(cell))) : nullptr;
      auto text = target ? target->Child<ui::TextField>("num_nobingo") : nullptr;
      if (!text) continue;
      // Selected index 1 is taken as already marked. Such cells are skipped, as are those whose
      // number the balls do not allow.
      const bool marked = target->numControllers() > 0 && target->ControllerAt(0)->selectedIndex() == 1;
      if (marked || !b.IsMarkable(std::atoi(text->text().c_str()))) continue;
      target->FireClick(false);
      // Marking a cell can start a bingo and its reward windows; these have to finish before the
      // next cell is pressed.
      Settle(loop, b);
    }
  }
  Settle(loop, b);
  // Removed after the last settle, so late rewards still reach the output, and before the locals
  // it refers to go away.
  b.paidListener = {};
  out += fmt::format("{} balls played, {} left; stage {} of the series ({} bingos)", played,
                     b.availableBallCount, b.GetTableProgressIndex(), b.completeCount);
  return Result::Ok(out);
}

}  // namespace

void RegisterBingoCommands(debug::Console& console) {
  console.Register("bingo balls", "N: adds N balls to the bingo (a negative N takes them)", ArgKind::Int,
                   [](const Arg& a) {
                     std::shared_ptr<BingoMaster> bingo = Bingo();
                     if (!bingo) return Result::Fail("bingo: no bingo activity is running");
                     // An empty result means the new total is not acceptable, and the command
                     // refuses without changing the count.
                     const std::optional<int32_t> held =
                         debug::HeldAfter(bingo->availableBallCount, a.integer);
                     if (!held) return debug::TooMany(bingo->availableBallCount, a.integer);
                     // The master takes a change and not a total, so the difference is passed:
                     // going from 5 balls to 2 adds -3.
                     bingo->AddAvailableBallCount(*held - bingo->availableBallCount);
                     return Result::Ok(fmt::format("bingo balls {}", bingo->availableBallCount));
                   });
  console.Register("bingo bot", "N: plays N balls in the open bingo window by taps and prints every reward",
                   ArgKind::Int, Bot);
  // Probes answer with text in every case; without a running bingo the answer is the word null.
  console.RegisterProbe("bingo.balls", [] {
    auto bingo = Bingo();
    return bingo ? std::to_string(bingo->availableBallCount) : std::string("null");
  });
  console.RegisterProbe("bingo.stage", [] {
    auto bingo = Bingo();
    return bingo ? std::to_string(bingo->GetTableProgressIndex()) : std::string("null");
  });
}

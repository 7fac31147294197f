#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ThemeGame/SlotGame/SpinTestWorld.h"

namespace {

using spintest::ScriptedTheme;
using spintest::SpinWorld;
using Log = std::vector<std::string>;

// The log with the amounts of jackpot wins left out (they grow with every bet).
Log Steps(const Log& log, uint64_t jackpotWin) {
  Log out;
  for (const auto& e : log) {
    out.push_back(e == "WIN " + std::to_string(jackpotWin) ||
                          e == "win freegamecoin " + std::to_string(jackpotWin)
                      ? e.substr(0, e.rfind(' ')) + " <jackpot>"
                      : e);
  }
  return out;
}

const Log kPaidSpinEvents = {"bet 2000",         "spin time 1", "spin gold 2000", "cost-bet-win gold 2000",
                             "spin-time time 1", "spin 1"};

// Line win, jackpot and three scatters on a paid spin; the free game's first
// spin wins a line, the rest lose. Each result is credited and shown in the
// fixed order, each continuation re-runs the sequence from its first step,
// the free game starts from the spin-end stack after the spin's last step,
// and the spin ends once, after the free game.
TEST(ChainOrder, LineJackpotAndFreeGameInOrderThenTheSpinEndsAfterTheFreeGame) {
  SpinWorld s;
  SlotGame& g = s.game();
  const num::BigInt start = s.player->GetGold();
  s.log.clear();
  ASSERT_TRUE(s.SpinAndSettle({spintest::kEverything, spintest::kLineWin}));
  // The second win shown is the jackpot's.
  ASSERT_GE(s.Only("WIN ").size(), 2u);
  const uint64_t jackpotWin = std::stoull(s.Only("WIN ")[1].substr(4));
  EXPECT_GT(jackpotWin, 0u);

  Log expected = kPaidSpinEvents;
  const Log paid = {"OnReelDownStart",
                    // Collect (the meter's symbols land), then merge, each continuation
                    // re-running the sequence.
                    "PreReelDoneHandler", "PreReelDoneHandler", "PreReelDoneHandler",
                    // The line win, held by the win counter.
                    "OnWin 0", "WIN 5000", "OnSpinEnd",
                    // "ring", the jackpot, its event and window.
                    "PreReelDoneHandler", "OnWin 2", "WIN <jackpot>", "win jackpot 1", "WIN_JACKPOT",
                    // The free-game animation, then the scatter pay.
                    "PreReelDoneHandler", "FREE_GAME_ANIMATION", "OnWin 1", "WIN 4000",
                    // The spin's end: its win event over the whole total, the post hook, and
                    // the queued free game from the spin-end stack.
                    "PreReelDoneHandler", "win gold " + std::to_string(5000 + jackpotWin + 4000),
                    "win time 1", "AfterReelDonePostHandler", "WIN_FREE_GAME 8",
                    // The window's start; the first free spin wins a line, and each free
                    // spin's end presses the button for the next.
                    "set-feature-spin 8", "spin free 1", "set-feature-spin 7", "spin 2", "OnReelDownStart",
                    "PreReelDoneHandler", "PreReelDoneHandler", "PreReelDoneHandler", "OnWin 0",
                    "win freegamecoin 5000", "WIN 5000", "OnSpinEnd", "PreReelDoneHandler",
                    "AfterReelDonePostHandler", "set-feature-spin 7"};
  expected.insert(expected.end(), paid.begin(), paid.end());
  // Without waits a losing spin's whole sequence runs before the theme hears of its end.
  for (int left = 6; left >= 0; --left) {
    const Log losing = {"spin free 1",
                        "set-feature-spin " + std::to_string(left),
                        "spin " + std::to_string(9 - left),
                        "OnReelDownStart",
                        "PreReelDoneHandler",
                        "PreReelDoneHandler",
                        "PreReelDoneHandler",
                        "AfterReelDonePostHandler"};
    expected.insert(expected.end(), losing.begin(), losing.end());
    const Log next = {"set-feature-spin " + std::to_string(left), "OnSpinEnd"};
    if (left > 0) expected.insert(expected.end(), next.begin(), next.end());
  }
  // The result window's collect unwinds the stack: the free game's end step, the spin's end.
  const Log end = {"FREE_GAME_COMPLETED 8", "OnFreeGameEnd", "OnSpinEnd", "set-feature-spin 0", "spin ended"};
  expected.insert(expected.end(), end.begin(), end.end());
  EXPECT_EQ(Steps(s.log, jackpotWin), expected);

  // Back in the base game with nothing left over.
  EXPECT_EQ(s.ended, 1);
  EXPECT_TRUE(g.spinCompleteHandlerStack.empty());
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_FALSE(g._spinListener);
  EXPECT_EQ(g.GetGameType(), static_cast<int>(SlotGameType::MAIN_GAME));
  const uint64_t credited = 5000 + jackpotWin + 4000 + 5000;
  EXPECT_EQ(s.player->GetGold(), start - num::BigInt(2000) + num::BigInt(credited));
}

TEST(ChainOrder, ALosingPaidSpinRaisesPureLostWithTheBetAndNoWin) {
  SpinWorld s;
  s.log.clear();
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  Log expected = kPaidSpinEvents;
  // Nothing waits: the spin has ended before the theme hears of it.
  // The meter's two symbols land first: the collection re-runs the sequence too.
  const Log rest = {"OnReelDownStart", "PreReelDoneHandler",       "PreReelDoneHandler", "PreReelDoneHandler",
                    "pure_lost 2000",  "AfterReelDonePostHandler", "spin ended",         "OnSpinEnd"};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(s.log, expected);
}

// A hook that waits holds the rest of the sequence, which then goes on in
// the same order; only the theme's spin-end hook, not waited for, comes first.
TEST(ChainOrder, AWaitingHookHoldsTheSequenceThenItGoesOnInOrder) {
  SpinWorld s;
  ScriptedTheme::preWaitFrames = 2;
  s.log.clear();
  ASSERT_TRUE(s.SpinAndSettle({spintest::kLosing}));
  EXPECT_TRUE(s.Only("spin ended").empty());
  EXPECT_GT(s.StepUntilIdle(10), 0);
  Log expected = kPaidSpinEvents;
  const Log rest = {"OnReelDownStart",          "PreReelDoneHandler", "OnSpinEnd",
                    "PreReelDoneHandler",       "PreReelDoneHandler", "pure_lost 2000",
                    "AfterReelDonePostHandler", "spin ended"};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(s.log, expected);
}

TEST(ChainOrder, OutsideTheGameNothingFollowsTheStop) {
  SpinWorld s;
  SlotGame& g = s.game();
  g._gs() = GameStatu::MAIN;
  s.log.clear();
  s.SpinAndSettle({spintest::kLineWin});
  EXPECT_TRUE(s.Only("WIN").empty());
  EXPECT_TRUE(s.Only("OnWin").empty());
  EXPECT_EQ(s.ended, 0);
  EXPECT_EQ(s.player->GetGold(), num::BigInt(1000000 - 2000));
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "tests/ThemeGame/SlotGame/SpinTestWorld.h"

namespace {

using spintest::SpinWorld;
using Log = std::vector<std::string>;

// A step that throws ends its run of the sequence, logged, as a failed task
// of the chain did; the frames go on.
TEST(ChainFaults, AThrowingStepEndsItsRunLogged) {
  SpinWorld s;
  spintest::ScriptedTheme::onWinThrows = "the theme's win hook broke";
  s.SpinAndSettle({spintest::kLineWin});
  EXPECT_TRUE(s.h().log().ContainsAt(core::LogLevel::Error, "the theme's win hook broke"));
  EXPECT_EQ(s.ended, 0);
  EXPECT_EQ(s.StepUntilIdle(5), -1);
}

// The rescue window re-runs the sequence after the spin's last step; the
// spin's end events, its rescue offer and the theme's post hook belong to
// the spin and happen once, whatever the window does.
TEST(ChainRescue, TheReRunRaisesTheEndEventsAndThePostHookOnce) {
  struct Case {
    const char* name;
    spintest::ScriptedTheme::Rows grid;
    bool windowResetsTheDay;
    Log endEvents;
  };
  const Case cases[] = {
      {"a win, declined", spintest::kLineWin, true, {"win gold 5000", "win time 1"}},
      {"a loss, declined", spintest::kLosing, true, {"pure_lost 2000"}},
      {"a win, a window that resets nothing", spintest::kLineWin, false, {"win gold 5000", "win time 1"}},
  };
  for (const auto& c : cases) {
    SpinWorld s(100000);
    // The day started with far more: this spin leaves less than 30% of it.
    s.player->todayStartCoin = num::BigInt(10000000);
    int offers = 0;
    SlotSpinLinks::Inst().popupRescuePrize = [&](SlotSpinLinks::Action listener) {
      ++offers;
      s.log.push_back("rescue");
      if (c.windowResetsTheDay) s.player->UpdateTodadyStartCoin();
      s.pending.push_back(std::move(listener));
    };
    s.log.clear();
    ASSERT_TRUE(s.SpinAndSettle({c.grid})) << c.name;

    EXPECT_EQ(offers, 1) << c.name;
    EXPECT_EQ(spintest::ScriptedTheme::postHandlers, 1) << c.name;
    EXPECT_EQ(s.ended, 1) << c.name;
    Log ends = s.Only("win ");
    for (const auto& e : s.Only("pure_lost"))
      ends.push_back(e);
    EXPECT_EQ(ends, c.endEvents) << c.name;
    // The offer comes after the post hook, from the spin-end stack; its close
    // re-runs the sequence, which passes every step and ends the spin.
    Log steps;
    for (const auto& e : s.log) {
      if (e != "OnSpinEnd") steps.push_back(e);
    }
    const Log tail(steps.end() - 4, steps.end());
    EXPECT_EQ(tail, (Log{"AfterReelDonePostHandler", "rescue", "PreReelDoneHandler", "spin ended"}))
        << c.name;
    EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty()) << c.name;
  }
}

// A scatter win in a theme whose current free game has no definition: one
// logged error, no free game, and the spin ends as if none was won.
TEST(ChainFreeGame, WithoutItsDefinitionNothingStartsAndTheSpinEnds) {
  SpinWorld s;
  SlotGame& g = s.game();
  g._currentFreeGameName = "super";
  s.log.clear();
  ASSERT_TRUE(s.SpinAndSettle({spintest::kScatters}));
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "has no free game \"super\""), 1);
  EXPECT_TRUE(s.Only("WIN_FREE_GAME").empty());
  EXPECT_EQ(s.ended, 1);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_FALSE(g._spinListener);
  EXPECT_TRUE(g.spinCompleteHandlerStack.empty());
  // The scatter pay itself is credited: twice the bet.
  EXPECT_EQ(s.player->GetGold(), num::BigInt(1000000 - 2000 + 4000));
}

// Three scatters again during a free game: the running context gains the
// spins, no second context is made, and the game plays all of them.
TEST(ChainFreeGame, AFreeGameWonDuringAFreeGameAddsSpinsToTheRunningOne) {
  SpinWorld s;
  size_t deepest = 0;
  std::vector<uint16_t> spinsLeft;
  s.onWinFreeGame = [&] {
    deepest = std::max(deepest, SpinPipeline::spinPipeline().size());
    spinsLeft.push_back(SpinPipeline::Current()->spinTime);
    s.game().OnFreeGameStart(false);
  };
  s.log.clear();
  // The paid spin and the third free spin win the mini free game (8 spins).
  ASSERT_TRUE(
      s.SpinAndSettle({spintest::kScatters, spintest::kLosing, spintest::kLosing, spintest::kScatters}));
  EXPECT_EQ(deepest, 2u);
  EXPECT_EQ(spinsLeft, (std::vector<uint16_t>{8, 5 + 8}));
  EXPECT_EQ(s.Only("WIN_FREE_GAME"), (Log{"WIN_FREE_GAME 8", "WIN_FREE_GAME 8"}));
  EXPECT_EQ(s.Only("spin free").size(), 16u);
  EXPECT_EQ(s.Only("FREE_GAME_COMPLETED"), (Log{"FREE_GAME_COMPLETED 16"}));
  EXPECT_EQ(s.ended, 1);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
}

// A theme loaded without an outcome generator is not spun: nothing is
// taken, booked, raised or rolled.
TEST(SpinRefused, WithoutAnOutcomeGeneratorBeforeAnyCoinIsTaken) {
  SpinWorld s;
  SlotGame& g = s.game();
  g._controller.reset();
  const num::BigInt coins = s.player->GetGold();
  const uint64_t exp = s.player->GetExp();
  const uint64_t jackpot = g.GetJackpot("mini")->Coins();
  s.log.clear();
  EXPECT_FALSE(g.Spin([&s] { ++s.ended; }));
  EXPECT_EQ(s.player->GetGold(), coins);
  EXPECT_EQ(s.player->GetExp(), exp);
  EXPECT_EQ(g.GetJackpot("mini")->Coins(), jackpot);
  EXPECT_TRUE(s.log.empty());
  EXPECT_TRUE(g.spinCompleteHandlerStack.empty());
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "has no outcome generator"), 1);
}

}  // namespace

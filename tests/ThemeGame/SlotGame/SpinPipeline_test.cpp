/*
 * Checks the stack of spin contexts and what a context does during play: counting spins and wins,
 * drawing the guaranteed free spin and handing events to listeners. Create pushes a context, Main
 * and Current give the bottom and the top, and DestroyCurrent pops. The stack, the event registry
 * and the respin links are shared state, so the fixture's harness is set up before they are used.
 * Listener slots are optional; the tests cover both an empty slot and a filled one.
 */
#include "ThemeGame/SlotGame/SpinPipeline.h"

#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "platform/testing/Harness.h"

namespace {

struct PipelineFixture : ::testing::Test {
  testkit::Harness h;
  std::vector<uint64_t> totals;  // every "win-update-total"

  // The handler captures the fixture and appends to totals, so a test can compare the whole
  // sequence of raised values and not just the last one.
  void SetUp() override {
    SlotEvent::RegisterEvent("win-update-total",
                             [this](const UniValue& v) { totals.push_back(v.Get<uint64_t>()); });
  }
};

TEST_F(PipelineFixture, TheStackKeepsTheBaseGameBelowTheFreeGames) {
  EXPECT_EQ(SpinPipeline::Main(), nullptr);
  EXPECT_EQ(SpinPipeline::Current(), nullptr);
  SpinPipeline::DestroyCurrent();  // nothing to remove

  auto base = SpinPipeline::Create(0, 0, false);
  EXPECT_EQ(SpinPipeline::Main(), base);
  EXPECT_EQ(SpinPipeline::Current(), base);

  auto free = SpinPipeline::Create(uint16_t{10}, 0, true);
  EXPECT_EQ(SpinPipeline::Main(), base);
  EXPECT_EQ(SpinPipeline::Current(), free);
  EXPECT_TRUE(free->free);
  EXPECT_EQ(free->spinTime, 10);
  EXPECT_EQ(free->totalSpinTime, 10);

  std::vector<std::string> exits;
  base->onExitListener = [&] { exits.push_back("base"); };
  free->onExitListener = [&] { exits.push_back("free"); };
  SpinPipeline::DestroyCurrent();
  EXPECT_EQ(SpinPipeline::Current(), base);
  EXPECT_EQ(exits, std::vector<std::string>{"free"});

  SpinPipeline::Create(3, 0, true);
  // Clearing the stack must not run listeners: the base listener is still set here, and "base"
  // would show up in exits if it were called.
  SpinPipeline::DestroyAll();  // leaving the game: no exit listener
  EXPECT_EQ(SpinPipeline::Main(), nullptr);
  EXPECT_EQ(exits, std::vector<std::string>{"free"});
}

TEST_F(PipelineFixture, AnExitListenerThatPushesAContextKeepsIt) {
  auto base = SpinPipeline::Create(0, 0, false);
  auto feature = SpinPipeline::Create(2, 0, true);
  std::shared_ptr<SpinPipeline> pushed;
  feature->onExitListener = [&] { pushed = SpinPipeline::Create(5, 0, true); };
  SpinPipeline::DestroyCurrent();
  // The finished feature is gone and the pushed context took its place above the base. Removing
  // the top after running the listener would delete the new context instead.
  ASSERT_EQ(SpinPipeline::spinPipeline().size(), 2u);
  EXPECT_EQ(SpinPipeline::Main(), base);
  EXPECT_EQ(SpinPipeline::Current(), pushed);
}

TEST_F(PipelineFixture, EveryTotalChangeRaisesTheNewTotal) {
  // Starting with a total of 70 already raises the event, which is why the expected sequence
  // begins with 70 before any win.
  auto ctx = SpinPipeline::Create(0, 70, false);
  std::vector<bool> adds;
  ctx->OnWin(30, true);
  // The listener's return value is what gets booked, so doubling makes a skipped listener visible:
  // 100 + 20 = 120, then 120 - 50 = 70. The win of 30 came before it was set and is booked
  // unchanged.
  ctx->onWinListener = [&](uint64_t w, bool add) {
    adds.push_back(add);
    return w * 2;
  };
  ctx->OnWin(10, true);   // booked as 20
  ctx->OnWin(25, false);  // a deduction of 50
  ctx->setTotalWin(5);
  EXPECT_EQ(totals, (std::vector<uint64_t>{70, 100, 120, 70, 5}));
  EXPECT_EQ(adds, (std::vector<bool>{true, false}));
  // win sums the additions, 30 + 20 = 50. Neither the deduction nor setTotalWin lowers it, so it
  // can differ from the total.
  EXPECT_EQ(ctx->win, 50u);
  EXPECT_EQ(ctx->totalWin(), 5u);
}

TEST_F(PipelineFixture, SpinCountsGrowWithRetriggers) {
  auto ctx = SpinPipeline::Create(8, 0, true);
  ctx->spinTime = 3;  // five spins played
  // A retrigger raises both the spins left, 3 + 5 = 8, and the overall count, 8 + 5 = 13.
  // SetSpinTime further down instead overwrites both with the same number.
  ctx->OnWinSpinTime(5);
  EXPECT_EQ(ctx->spinTime, 8);
  EXPECT_EQ(ctx->totalSpinTime, 13);
  EXPECT_FALSE(ctx->additionalWin);
  ctx->OnWinAdditionalSpinTime(2);
  EXPECT_EQ(ctx->GetSpinTime(), 10);
  EXPECT_EQ(ctx->totalSpinTime, 15);
  EXPECT_TRUE(ctx->additionalWin);
  ctx->SetSpinTime(4);
  EXPECT_EQ(ctx->spinTime, 4);
  EXPECT_EQ(ctx->totalSpinTime, 4);
}

TEST_F(PipelineFixture, TheGuaranteedSpinIsDrawnFromTheSpinsLeft) {
  struct Case {
    int spins;
    std::set<int> possible;
  };
  // With n spins the draw covers 0 to n - 1, matching the spins left after the current one is
  // taken off. Zero spins must give 0 and not draw from an empty range.
  const Case cases[] = {{0, {0}}, {1, {0}}, {2, {0, 1}}, {10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // Fixed seeds keep the test repeatable, and 400 of them, with two draws each, are enough to
    // reach all ten values of the largest case. Both the constructor and OneFreePrepare are
    // sampled.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
      SlotRandom::SeedForTests(seed);
      SpinPipeline ctx(static_cast<uint16_t>(c.spins), 0, true);
      seen.insert(ctx.oneFreeTime);
      ctx.OneFreePrepare();
      seen.insert(ctx.oneFreeTime);
    }
    EXPECT_EQ(seen, c.possible) << c.spins << " spins";
  }
}

TEST_F(PipelineFixture, TheGuaranteeHoldsOnceAndOnlyWhileNothingWasWon) {
  auto ctx = SpinPipeline::Create(10, 0, true);
  const uint16_t at = ctx->oneFreeTime;
  // Counts down as play does, from 9 left during the first of ten spins to 0 during the last.
  // Asking on the drawn spin uses the guarantee up, so IsFreeTime must not be called twice for one
  // spin.
  for (int left = 9; left >= 0; --left) {
    ctx->spinTime = static_cast<uint16_t>(left);
    EXPECT_EQ(ctx->IsFreeTime(), left == at) << "spins left " << left;
  }
  ctx->spinTime = at;
  EXPECT_FALSE(ctx->IsFreeTime());  // used
  // Draws again and re-arms the guarantee. Without this the next check would be false because it
  // was used, not because of the win.
  ctx->OneFreePrepare();
  ctx->spinTime = ctx->oneFreeTime;
  ctx->OnWin(1, true);
  EXPECT_FALSE(ctx->IsFreeTime());  // won something before that spin
  EXPECT_FALSE(ctx->oneFree);
}

TEST_F(PipelineFixture, ListenerSlotsFallBackToTheContinuation) {
  auto ctx = SpinPipeline::Create(0, 0, false);
  SlotWin_ slotWin;
  int continued = 0;
  ctx->OnEnter([&] { ++continued; });
  ctx->OnReelDone(slotWin, [&] { ++continued; });
  EXPECT_EQ(continued, 2);
  // False tells the caller that no listener took the event, so it has to go on by itself. OnEnter
  // and OnReelDone have no such answer and run the continuation instead.
  EXPECT_FALSE(ctx->OnFreeGame(10, 500));
  EXPECT_FALSE(ctx->OnBonusGame());
  std::vector<uint16_t> grid(15, 0);
  ctx->OnBeforeSpin(grid);
  ctx->OnAfterSpin(grid);
  ctx->OnExit();

  SpinPipeline::Action held;
  // Keeps the continuation without calling it, as a theme would during an intro. The count stays
  // at 2 until held() makes it 3, and the reel-done listener then makes it 4.
  ctx->onEnterListener = [&](SpinPipeline::Action next) { held = next; };
  ctx->onReelDoneListener = [&](SlotWin_& w, SpinPipeline::Action next) {
    w._hasRespin = true;
    next();
  };
  int freeCount = 0;
  ctx->onFreeGameListener = [&](int count, uint64_t) { freeCount = count; };
  ctx->onBonusGameListener = [] {};
  ctx->beforeSpinListener = [](std::vector<uint16_t>& g) { g[0] = 7; };
  ctx->afterSpinListener = [](std::vector<uint16_t>& g) { g[1] = 8; };
  ctx->OnEnter([&] { ++continued; });
  EXPECT_EQ(continued, 2);  // the theme holds it
  held();
  ctx->OnReelDone(slotWin, [&] { ++continued; });
  EXPECT_EQ(continued, 4);
  EXPECT_TRUE(slotWin._hasRespin);
  EXPECT_TRUE(ctx->OnFreeGame(12, 0));
  EXPECT_EQ(freeCount, 12);
  EXPECT_TRUE(ctx->OnBonusGame());
  ctx->OnBeforeSpin(grid);
  ctx->OnAfterSpin(grid);
  EXPECT_EQ(grid[0], 7);
  EXPECT_EQ(grid[1], 8);
}

TEST_F(PipelineFixture, AWonRespinGameGoesToTheThemeOrTheRespinWindow) {
  enum Route { kListener, kThemeFeature, kWindow };
  struct Case {
    const char* name;
    Route route;
    bool answer;
  };
  const Case cases[] = {
      {"the theme's listener takes it over", kListener, true},
      {"a feature-game theme plays it", kThemeFeature, false},
      {"otherwise the respin window", kWindow, false},
  };
  for (const Case& c : cases) {
    testkit::Harness fresh;
    std::vector<std::string> calls;
    std::vector<std::string> themes;
    SlotEvent::RegisterEvent("win", [&](const std::any& a) {
      const auto& e = std::any_cast<const TaskEvent&>(a);
      calls.push_back("win " + e._type + " " + std::to_string(e._count));
      themes.push_back(e._theme);
    });
    // Each route starts on a stopped win presentation.
    auto stopped = [] { return SlotEffect::Inst().IsStopped() ? "" : " over a running presentation"; };
    SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN_RESPIN_GAME, [&](const std::any& data, SlotNextAction next) {
      calls.push_back(std::string(data.has_value() ? "window with payload" : "window") + stopped());
      next();
    });
    // This is a reference to the links the pipeline itself uses; assigning to a copy would change
    // nothing for OnReSpinGame.
    auto& links = SpinPipeline::respinGameLinks();
    links.gameId = []() -> const std::string& {
      static const std::string id("theme_zeus");
      return id;
    };
    links.isPlayFeatureGame = [&] { return c.route == kThemeFeature; };
    links.playFeatureGame = [&](SpinPipeline::Action next) {
      calls.push_back(std::string("feature game") + stopped());
      next();
    };
    links.handNextSpinEnd = [&] { calls.push_back("next spin-end handler"); };

    auto base = SpinPipeline::Create(0, 0, false);
    if (c.route == kListener) {
      base->onRespinGameListener = [&] { calls.push_back(std::string("listener") + stopped()); };
    }
    // The presentation has to be running at first, or the check inside each route would pass
    // without anything having been stopped.
    ASSERT_FALSE(SlotEffect::Inst().IsStopped());
    EXPECT_EQ(base->OnReSpinGame(), c.answer) << c.name;

    // The win event comes first on each route. With a listener the next spin-end handler isn't
    // handed over, since the theme has taken charge; the other two routes hand it over after the
    // feature or window, and the call returns false.
    std::vector<std::string> want = {"win featuregame 1"};
    switch (c.route) {
      case kListener:
        want.push_back("listener");
        break;
      case kThemeFeature:
        want.insert(want.end(), {"feature game", "next spin-end handler"});
        break;
      case kWindow:
        want.insert(want.end(), {"window", "next spin-end handler"});
        break;
    }
    EXPECT_EQ(calls, want) << c.name;
    EXPECT_EQ(themes, std::vector<std::string>{"theme_zeus"}) << c.name;
  }
}

}  // namespace

#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

constexpr uint16_t W = 10;  // the plain fixture's wild
constexpr uint64_t kBet = 500;

// The plain fixture on one payline (the middle row) at a bet of 500; sets
// without a screen, so a spin ends as it starts.
struct SetsWorld {
  SetsWorld() {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer::Create(slotgametest::kPlayer);
    w.game().AfterLogin();
    EXPECT_TRUE(w.game().TryLoadGame("theme_fixtureplain"));
    SlotBet::Inst()._betLevels = {{0, kBet}};
    w.game().UpdateBetLevel(false, false, true, false);
    w.game()._payLines = {{1, 1, 1, 1, 1}};
    SlotUIMaster::Inst().BindUI(SlotUIMSG::WIN, [this](const std::any&, SlotNextAction next) {
      ++winDisplays;
      if (next) next();
    });
  }
  // Five wilds on the line pay `multiple` x the bet; nothing else pays.
  void OnlyWildsPay(int32_t multiple) {
    w.game()._payTable.clear();
    w.game()._payTable.Set(W, {0, 0, 0, multiple});
  }
  num::BigInt Gold() const { return SlotPlayer::Inst()->GetGold(); }

  slotgametest::GameWorld w;
  int winDisplays = 0;
};

ExtraReelSetSpins::Setup Sets(int n, std::vector<int> wild) {
  ExtraReelSetSpins::Setup s;
  s.roots.assign(static_cast<size_t>(n), nullptr);
  s.wildColumns = std::move(wild);
  s.feature = "reel sets";
  return s;
}

TEST(ExtraReelSetSpins, WildCodesAreOneBasedColumnDigits) {
  struct Case {
    int code;
    std::vector<int> columns;
  } cases[] = {
      {15, {0, 4}}, {24, {1, 3}}, {45, {3, 4}}, {5, {4}}, {1, {0}},
      {12, {0, 1}}, {0, {}},      {16, {0}},    {60, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExtraReelSetSpins::ColumnsOfCode(c.code), c.columns) << c.code;
}

// Layout 45 on 4 sets: every spin of every set has columns 4 and 5 wild in
// all rows (and marked occupied); losing spins follow each other at once and
// the end runs once, when no spin is left.
TEST(ExtraReelSetSpins, LayoutOnEverySetAndLosingSpinsRunOn) {
  SetsWorld s;
  s.w.game()._payTable.clear();
  auto context = SpinPipeline::Create(3, 0, true);
  std::vector<int32_t> spinsLeft;
  const int handle = SlotEvent::RegisterEvent(
      "set-feature-spin", [&spinsLeft](const UniValue& v) { spinsLeft.push_back(v.Get<int32_t>()); });
  ExtraReelSetSpins::Setup setup = Sets(4, ExtraReelSetSpins::ColumnsOfCode(45));
  std::shared_ptr<ExtraReelSetSpins> spins;
  int grids = 0, ends = 0;
  auto check = [&] {
    for (const auto& set : spins->sets()) {
      const Reel::Grid& g = set->GetResultSymbols();
      if (g.empty()) return;  // before the first spin
      ASSERT_EQ(g.size(), 15u);
      for (int r = 0; r < 3; ++r) {
        for (int c : {3, 4}) {
          EXPECT_EQ(g[static_cast<size_t>(c + 5 * r)], W) << "row " << r << " column " << c;
          EXPECT_TRUE(s.w.game()._occupiedCells[static_cast<uint16_t>(c + 5 * r)]);
        }
      }
      ++grids;
    }
  };
  setup.beforeSpin = check;
  setup.onEnd = [&] {
    check();
    ++ends;
  };
  spins = ExtraReelSetSpins::Create(setup);
  ASSERT_EQ(spins->sets().size(), 4u);
  spins->Start(context);
  // No frame has passed: no pause after a spin that won nothing.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(grids, 3 * 4);
  EXPECT_EQ(spinsLeft, (std::vector<int32_t>{2, 1, 0}));
  EXPECT_EQ(context->spinTime, 0);
  EXPECT_EQ(s.winDisplays, 0);
  EXPECT_EQ(context->totalWin(), 0u);
  SlotEvent::RemoveEvent("set-feature-spin", handle);
}

// Three all-wild sets win on every spin: their wins are added and credited
// once a spin (coins, context, ledger, one win display), and the next spin
// waits 2.5 s after the display.
TEST(ExtraReelSetSpins, WinsOfAllSetsCreditOnceThenPause) {
  SetsWorld s;
  s.OnlyWildsPay(100);
  const uint64_t perSet = kBet * 100;  // one line: the line bet is the bet
  auto context = SpinPipeline::Create(2, 0, true);
  int ends = 0;
  ExtraReelSetSpins::Setup setup = Sets(3, {0, 1, 2, 3, 4});
  setup.onEnd = [&ends] { ++ends; };
  auto spins = ExtraReelSetSpins::Create(setup);
  const num::BigInt before = s.Gold();
  spins->Start(context);
  EXPECT_EQ(spins->lastWin(), 3 * perSet);
  EXPECT_EQ(s.Gold() - before, num::BigInt(3 * perSet));
  EXPECT_EQ(context->totalWin(), 3 * perSet);
  EXPECT_EQ(s.winDisplays, 1);
  EXPECT_EQ(context->spinTime, 1);
  s.w.h.Advance(2.4);
  EXPECT_EQ(context->spinTime, 1);
  s.w.h.Advance(0.2);
  EXPECT_EQ(context->spinTime, 0);
  EXPECT_EQ(s.winDisplays, 2);
  EXPECT_EQ(ends, 0);
  s.w.h.Advance(2.6);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(s.Gold() - before, num::BigInt(6 * perSet));
  EXPECT_EQ(context->totalWin(), 6 * perSet);
  const auto& booked = FeatureStats::Inst().data().at("reel sets");
  EXPECT_EQ(booked.coins.at("paid"), num::BigInt(6 * perSet));
  EXPECT_EQ(booked.counts.at("booked reel sets"), 2u);
}

// Disposed mid-feature (the game left): the pending spin never runs.
TEST(ExtraReelSetSpins, DisposeStopsTheLoop) {
  SetsWorld s;
  s.OnlyWildsPay(10);
  auto context = SpinPipeline::Create(3, 0, true);
  int ends = 0;
  ExtraReelSetSpins::Setup setup = Sets(2, {0, 1, 2, 3, 4});
  setup.onEnd = [&ends] { ++ends; };
  auto spins = ExtraReelSetSpins::Create(setup);
  spins->Start(context);
  spins->Dispose();
  s.w.h.Advance(10);
  EXPECT_EQ(context->spinTime, 2);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(spins->sets().empty());
}

}  // namespace

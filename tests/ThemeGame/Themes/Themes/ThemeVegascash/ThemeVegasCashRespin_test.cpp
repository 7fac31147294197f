#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr uint64_t kBet = 2000;

// The theme entered on its screen with its board up: 5 x 3 single cells,
// the respins started, the jackpots fixed at 10, 50, 100 and 500 bets.
struct Board {
  Board() : s(Opts()) {
    s.h().Advance(3);
    SlotRespinMaster::Inst()._bet = kBet;
    t().jackpotCoin = {{"mini", 20000}, {"minor", 100000}, {"major", 200000}, {"grand", 1000000}};
    t().respinCount = 10;
    t().SetRespinReel();
    // Whatever the entry spin left on the cells is not this board's.
    t().board.assign(15, ThemeCoinBoard::Cell{});
    t().CoinPairs.clear();
  }
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = "theme_vegascash";
    o.scripted = false;
    return o;
  }
  ThemeVegasCash& t() { return *dynamic_cast<ThemeVegasCash*>(s.game().gameTheme.get()); }
  ResetableSymbol& Symbol(int column, int row) { return *t().FirstSymbol(column, row); }
  // The hook's draw on a cell, as a rolling cell sets its symbol up.
  void Draw(ResetableSymbol& c) {
    t().SpectialResetableSymbolReset(c._symbol, c._mask, c._coinText, 0, c, true, true);
  }
  // A coin of this value comes to rest on the cell.
  void Land(int column, int row, uint64_t value) {
    ResetableSymbol& c = Symbol(column, row);
    c._symbol->SetFrame(ThemeVegasCash::kCoinFrame);
    c._gold = value;
    t().KnowSymOnReelDown(c, true);
  }
  int Label(int column, int row) { return Symbol(column, row)._root->ControllerAt(0)->selectedIndex(); }
  screentest::ScreenWorld s;
};

// Below the cap a rolling cell lands the coin one time in its clip's
// frames; once the counted coins reach the cap it never does.
TEST(ThemeVegasCashRespin, NoCoinIsDrawnOnceTheCountedCoinsReachTheCap) {
  Board b;
  ResetableSymbol& cell = b.Symbol(2, 1);
  const int frames = cell._symbol->frameCount();
  SlotRandom::SeedForTests(9);
  constexpr int kDraws = 13000;
  for (int counted : {9, 10, 11}) {
    SCOPED_TRACE(counted);
    b.t().CoinPairs.clear();
    for (int i = 0; i < counted; ++i)
      b.t().CoinPairs.insert({i / 3, i % 3});
    int coins = 0;
    for (int i = 0; i < kDraws; ++i) {
      b.Draw(cell);
      coins += cell._symbol->frame() == ThemeVegasCash::kCoinFrame;
      EXPECT_EQ(cell._reel->_stick, cell._symbol->frame() == ThemeVegasCash::kCoinFrame);
    }
    if (counted < b.t().respinCount) {
      EXPECT_NEAR(coins, kDraws / frames, 5 * std::sqrt(kDraws / frames));
    } else {
      EXPECT_EQ(coins, 0);
    }
  }
}

// A landed coin is labelled by its value. The first jackpot coin (a plain
// coin of a jackpot's value is one) stops jackpot draws for the feature.
TEST(ThemeVegasCashRespin, LandedCoinsAreLabelledByValueAndAJackpotStopsJackpotDraws) {
  Board b;
  ResetableSymbol& cell = b.Symbol(0, 0);
  // Drawn as a plain coin, landing on the minor's value.
  SlotRandom::SeedForTests(3);
  do {
    b.Draw(cell);
  } while (cell._symbol->frame() != ThemeVegasCash::kCoinFrame ||
           cell._root->ControllerAt(0)->selectedIndex() != 0);
  cell._gold = b.t().jackpotCoin["minor"];
  FeatureStats::Inst().Clear();
  b.t().KnowSymOnReelDown(cell, true);
  EXPECT_EQ(b.Label(0, 0), ThemeVegasCash::LabelPage("minor"));
  EXPECT_TRUE(b.t().hasGrand);
  EXPECT_EQ(b.t().CellAt(0, 0).kind, ThemeVegasCash::LabelPage("minor"));
  EXPECT_EQ(b.t().CellAt(0, 0).value, 100000u);
  EXPECT_EQ(FeatureStats::Inst().data().at("coin respin").counts.at("plain coins equal to a jackpot"), 1u);
  for (int i = 0; i < 20000; ++i)
    EXPECT_EQ(b.t().SpawnDifRespin().label, "coin");
  b.Land(4, 2, 3000);
  EXPECT_EQ(b.Label(4, 2), 0);
  EXPECT_EQ(b.t().CellAt(4, 2).value, 3000u);
}

// The coins are collected by column, each column from the top row down;
// a jackpot coin is in the ledger before its popup opens, and the popup only
// shows it; the end popup pays exactly the ledger, whatever count-up total
// was left over, and hands the spin back once, after the win display.
TEST(ThemeVegasCashRespin, JackpotsAreAddedInTheLoopAndTheLedgerIsPaid) {
  Board b;
  ThemeVegasCash& t = b.t();
  b.Land(0, 0, 1000);
  b.Land(0, 2, 4000);
  b.Land(1, 1, 20000);  // the mini
  b.Land(3, 0, 3000);
  ASSERT_TRUE(t.IsHaveCoin());
  NumberHelper::AddNumber(t.winCoin_, 777777);
  int handedBack = 0;
  t.featureNextAction = [&] { ++handedBack; };
  const num::BigInt before = b.s.player->GetGold();
  t.Run(t.CollectCoins());
  // Column 0 top row first: 4000, then 1000, then the mini.
  ASSERT_TRUE(b.s.h().RunUntil([&] { return b.s.Showing("jackpot_trigger"); }, 60 * 10));
  EXPECT_EQ(t.ledger.coins, 5000u);
  EXPECT_EQ(t.ledger.Total(), 25000u);
  EXPECT_EQ(b.s.PageIndex("window:jackpot_trigger"), 0);
  b.s.h().Advance(3);
  EXPECT_EQ(b.s.Text("window:jackpot_trigger/Coin"), "20,000");
  ASSERT_TRUE(b.s.h().Tap("window:jackpot_trigger/n5"));
  b.s.h().Advance(2);
  EXPECT_FALSE(b.s.Showing("jackpot_trigger"));
  EXPECT_EQ(t.ledger.Total(), 28000u);
  t.ShowPopupRespinEnd();
  EXPECT_EQ(b.s.PageIndex("window:popup_featuregame"), 1);
  EXPECT_EQ(b.s.Text("window:popup_featuregame/free_win_gold"),
            SlotTools::FormatGoldUnit(num::BigInt(28000), 0, 11));
  ASSERT_TRUE(b.s.h().Tap("window:popup_featuregame/collect"));
  EXPECT_EQ(b.s.player->GetGold() - before, num::BigInt(28000));
  ASSERT_TRUE(b.s.h().RunUntil([&] { return handedBack > 0; }, 60 * 30));
  b.s.h().Advance(10);
  EXPECT_EQ(handedBack, 1);
  EXPECT_TRUE(t.CoinPairs.empty());
  EXPECT_EQ(t.ledger.Total(), 0u);
  EXPECT_EQ(b.s.game().GetReels().size(), 5u);
}

// Whole features forced on the screen: every credit booked is credited, no
// board ends with fewer coins than the trigger's, the game goes on.
TEST(ThemeVegasCashRespin, ForcedFeaturesPayWhatTheyBook) {
  core::Log::SetMinLevel(core::LogLevel::Warning);
  SlotSimulationSetup setup;
  setup.themeId = "theme_vegascash";
  setup.seed = 5;
  setup.full = true;
  setup.forceFeature = "respin";
  setup.forceEvery = 5;
  const SlotSimulationResult r = RunSlotSimulation(setup, 60, 1);
  core::Log::SetMinLevel(core::LogLevel::Info);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  const FeatureStats::Feature& f = r.features.at("coin respin");
  EXPECT_GE(f.counts.at(FeatureStats::kTriggers), 10u);
  EXPECT_EQ(f.coins.at("credited"), f.coins.at("paid"));
  EXPECT_GE(f.histograms.at("coins per feature").begin()->first, 6);
  for (const auto& [cap, n] : f.histograms.at("coin cap"))
    EXPECT_TRUE(cap >= 7 && cap <= 14) << cap;
}

}  // namespace

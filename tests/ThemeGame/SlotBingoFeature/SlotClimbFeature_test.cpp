#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;

// Pearson's statistic of counts against weights.
double ChiSquare(const std::map<int, int>& counts, const std::map<int, double>& weights) {
  double total = 0, sum = 0;
  for (const auto& [k, n] : counts)
    total += n;
  for (const auto& [k, w] : weights)
    sum += w;
  double chi = 0;
  for (const auto& [k, w] : weights) {
    const double expected = total * w / sum;
    const double seen = counts.contains(k) ? counts.at(k) : 0;
    chi += (seen - expected) * (seen - expected) / expected;
  }
  for (const auto& [k, n] : counts) {
    if (!weights.contains(k)) chi += 1e9;  // a value the weights never give
  }
  return chi;
}

// Critical values at p = 0.001 by degrees of freedom.
double Critical(size_t df) {
  static const double kTable[] = {0, 10.83, 13.82, 16.27, 18.47, 20.52};
  return kTable[std::min<size_t>(df, 5)];
}

void LoadClimb(GameWorld& w) {
  ABTestManager::Instance().InitAbTest();
  SlotPlayer::Create(slotgametest::kPlayer);
  w.game().AfterLogin();
  ASSERT_TRUE(w.game().TryLoadGame("theme_fixtureclimb"));
}

// The climb fixture's game screen, the theme's own outcomes.
screentest::Options ClimbScreen() {
  screentest::Options o;
  o.theme = "theme_fixtureclimb";
  o.scripted = false;
  return o;
}

TEST(SlotClimbFeature, CoinsFollowTheirWeights) {
  struct Case {
    bool free;
    std::map<int, double> kinds, coins, bigs;
  } cases[] = {
      {false, {{0, 80}, {1, 5}, {2, 15}}, {{5, 60}, {7, 20}, {9, 15}, {10, 5}}, {{15, 80}, {20, 20}}},
      {true, {{0, 80}, {1, 10}, {2, 10}}, {{5, 70}, {7, 15}, {9, 10}, {10, 5}}, {{15, 95}, {20, 5}}},
  };
  GameWorld w;
  SlotRandom::SeedForTests(11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.free);
    std::map<int, int> kinds, coins, bigs;
    for (int i = 0; i < 40000; ++i) {
      const auto [kind, multiple] = SlotClimbFeature::ProduceCoin(c.free);
      ++kinds[kind];
      if (kind == 0) ++coins[multiple];
      if (kind == 1) ++bigs[multiple];
      if (kind == 2) {
        EXPECT_EQ(multiple, 0);
      }
    }
    EXPECT_LT(ChiSquare(kinds, c.kinds), Critical(2));
    EXPECT_LT(ChiSquare(coins, c.coins), Critical(3));
    EXPECT_LT(ChiSquare(bigs, c.bigs), Critical(1));
  }
}

// Where the symbol lands: a base-game win in columns 0, 2, 4, a shown-only
// symbol in 1 or 3 half the time, a free-game win anywhere; how often it wins
// follows the group's weights.
TEST(SlotClimbFeature, CellChoiceByGroupAndGame) {
  struct Case {
    const char* name;
    bool free;
    bool groupC;
    double winRate;
  } cases[] = {
      {"group A", false, false, 0.01}, {"group C", false, true, 0.02}, {"free games", true, false, 0.2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameWorld w;
    LoadClimb(w);
    if (c.groupC) ABTestManager::Instance().abTest = std::make_unique<AbTest_C>();
    SlotRandom::SeedForTests(5);
    SlotClimbFeature& f = SlotClimbFeature::Inst();
    constexpr int kDraws = 60000;
    std::map<int, int> wins, shown, noneOrWin;
    std::map<int, int> winCols, missCols;
    for (int i = 0; i < kDraws; ++i) {
      f.ProduceBuffaloId(c.free);
      ++noneOrWin[f.win ? 1 : 0];
      if (f.buffId < 0) {
        EXPECT_EQ(f.buffCol, -1);
        continue;
      }
      ASSERT_GE(f.buffId, 0);
      ASSERT_LE(f.buffId, 14);
      EXPECT_EQ(f.buffCol, f.buffId % 5);
      EXPECT_EQ(f.buffRow, f.buffId / 5);
      if (f.win) {
        ++winCols[f.buffCol];
        if (!c.free) {
          EXPECT_EQ(f.buffCol % 2, 0) << f.buffId;
        }
      } else {
        EXPECT_FALSE(c.free) << "a free game places no losing symbol";
        ++missCols[f.buffCol];
        EXPECT_TRUE(f.buffCol == 1 || f.buffCol == 3) << f.buffId;
      }
    }
    EXPECT_LT(ChiSquare(noneOrWin, {{0, 1 - c.winRate}, {1, c.winRate}}), Critical(1));
    if (c.free) {
      std::map<int, double> even;
      for (int col = 0; col < 5; ++col)
        even[col] = 1;
      EXPECT_LT(ChiSquare(winCols, even), Critical(4));
    } else {
      EXPECT_LT(ChiSquare(winCols, {{0, 1}, {2, 1}, {4, 1}}), Critical(2));
      // Of the spins without a win, half place a symbol that only shows.
      const int misses = missCols[1] + missCols[3];
      EXPECT_LT(ChiSquare({{0, noneOrWin[0] - misses}, {1, misses}}, {{0, 1}, {1, 1}}), Critical(1));
    }
  }
}

// The symbol takes the coin that arrives at its column's slot; the strip has
// moved on by one with a new coin at the end; no symbol, no coin.
TEST(SlotClimbFeature, ApplyTakesTheArrivingCoinAndMovesTheStripOn) {
  GameWorld w;
  LoadClimb(w);
  SlotClimbFeature& f = SlotClimbFeature::Inst();
  SlotRandom::SeedForTests(3);
  int placed = 0, without = 0;
  for (int i = 0; i < 400 && (placed < 5 || without < 5); ++i) {
    const auto before = f.coinDatas;
    int cell = -1;
    f.Apply(
        [&cell](int32_t c, int32_t sym) {
          cell = c;
          EXPECT_EQ(sym, 13);
        },
        false);
    for (int k = 0; k + 1 < SlotClimbFeature::kSlots; ++k)
      EXPECT_EQ(f.coinDatas[static_cast<size_t>(k)], before[static_cast<size_t>(k + 1)]);
    if (cell < 0) {
      ++without;
      EXPECT_EQ(f.GetNowData(), (SlotClimbFeature::Coin{-1, -1}));
    } else {
      ++placed;
      EXPECT_EQ(cell, f.buffId);
      EXPECT_EQ(f.GetNowData(), before[static_cast<size_t>(f.buffCol + 1)]);
    }
  }
  EXPECT_GE(placed, 5);
  EXPECT_GE(without, 5);
}

// Leaving the theme drops the strip: the next theme starts with no climbing
// symbol, no coins and no screen of this one.
TEST(SlotClimbFeature, LeavingTheThemeResetsTheStrip) {
  screentest::ScreenWorld s(ClimbScreen());
  SlotClimbFeature& f = SlotClimbFeature::Inst();
  ASSERT_EQ(f.GetBuffSym(), 13);
  ASSERT_TRUE(f.coinComps[0]);
  ASSERT_TRUE(f.gameView);
  for (int i = 0; i < 20 && f.buffId < 0; ++i)
    f.Apply([](int32_t, int32_t) {}, false);
  s.game().Clear();
  EXPECT_EQ(f.GetBuffSym(), -1);
  EXPECT_EQ(f.buffId, -1);
  EXPECT_EQ(f.GetNowData(), (SlotClimbFeature::Coin{-1, -1}));
  EXPECT_EQ(f.coinDatas, (std::array<SlotClimbFeature::Coin, SlotClimbFeature::kSlots>{}));
  EXPECT_EQ(f.coinComps[0], nullptr);
  EXPECT_EQ(f.gameView, nullptr);
  ASSERT_TRUE(s.game().TryLoadGame("theme_fixtureplain"));
  EXPECT_EQ(f.GetBuffSym(), -1);
}

TEST(SlotClimbFeature, AGridOtherThanFiveByThreeRefusesTheStrip) {
  GameWorld w;
  LoadClimb(w);
  w.game()._col = 4;
  SlotClimbFeature& f = SlotClimbFeature::Inst();
  f.Init(nullptr, 13);
  EXPECT_EQ(f.GetBuffSym(), -1);
  int calls = 0;
  f.Apply([&calls](int32_t, int32_t) { ++calls; }, true);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(slotgametest::CountLines(w.h.log(), core::LogLevel::Error, "not 5x3"), 1);
}

// A bet change shows the multiples at the new bet on a dark strip; a
// free-games coin shows page 2 and no coin text.
TEST(SlotClimbFeature, BetChangeRefreshesTheStrip) {
  screentest::ScreenWorld s(ClimbScreen());
  SlotClimbFeature& f = SlotClimbFeature::Inst();
  ASSERT_EQ(f.GetBuffSym(), 13);
  ASSERT_TRUE(f.coinComps[0]);
  f.coinDatas = {SlotClimbFeature::Coin{0, 5}, {1, 20}, {2, 0}, {0, 10}, {0, 7}, {1, 15}};
  s.player->SetBetLevel(1);
  const uint64_t bet = s.game().GetBet();
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  for (int i = 0; i < SlotClimbFeature::kSlots; ++i) {
    SCOPED_TRACE(i);
    const auto& slot = f.coinComps[static_cast<size_t>(i)];
    const auto& coin = f.coinDatas[static_cast<size_t>(i)];
    EXPECT_EQ(slot->ControllerAt(0)->selectedIndex(), coin.first);
    if (coin.first < 2) {
      EXPECT_EQ(slot->Child<ui::TextField>("coin")->text(),
                SlotTools::FormatGoldUnit(num::BigInt(bet) * num::BigInt(coin.second), 2));
    }
  }
  auto reel = s.Comp(s.Root() + "/feature_reel");
  ASSERT_NE(reel, nullptr);
  EXPECT_EQ(reel->ControllerAt(0)->selectedPage(), "dark");
}

// A cell showing the climbing symbol shows its "n6" mark and is drawn over
// its column, and its column over the others; any other symbol hides it.
TEST(SlotClimbFeature, TheClimbingCellIsMarkedAndOnTop) {
  screentest::ScreenWorld s(ClimbScreen());
  ASSERT_FALSE(s.game()._reels.empty());
  SlotReel& reel = *s.game()._reels[1];
  std::shared_ptr<SymbolNode> node = reel.GetSymbolNode(1);
  ASSERT_NE(node, nullptr);
  auto cell = std::dynamic_pointer_cast<ui::Component>(node->GetRoot());
  ASSERT_NE(cell, nullptr);
  ui::Component* column = cell->parent();
  ASSERT_NE(column, nullptr);
  reel.SetSymbol(*node, 13, 6, true);
  EXPECT_TRUE(cell->FindChild("n6")->visible());
  EXPECT_EQ(column->GetChildIndex(*cell), std::min(5, column->numChildren() - 1));
  ASSERT_NE(column->parent(), nullptr);
  EXPECT_EQ(column->parent()->GetChildIndex(*column), std::min(5, column->parent()->numChildren() - 1));
  reel.SetSymbol(*node, 4, 6, true);
  EXPECT_FALSE(cell->FindChild("n6")->visible());
  EXPECT_EQ(column->GetChildIndex(*cell), 0);
}

// A free-games coin pays nothing and starts 7 free spins, or adds 2 to the
// free game it lands in: every free spin of a run comes from one of them.
TEST(SlotClimbFeature, FreeGamesCoinsGiveSevenOrTwoMore) {
  core::Log::SetMinLevel(core::LogLevel::Warning);
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureclimb";
  setup.seed = 9;
  const SlotSimulationResult r = RunSlotSimulation(setup, 20000, 1);
  core::Log::SetMinLevel(core::LogLevel::Info);
  ASSERT_TRUE(r.ok()) << r.error;
  const auto& climb = r.features.at("climb");
  const auto count = [](const std::map<int64_t, uint64_t>& h, int64_t k) {
    auto it = h.find(k);
    return it == h.end() ? uint64_t{0} : it->second;
  };
  const uint64_t baseFree = count(climb.histograms.at("coin kinds won"), 2);
  const uint64_t inFree = climb.histograms.contains("coin kinds won, free")
                              ? count(climb.histograms.at("coin kinds won, free"), 2)
                              : 0;
  ASSERT_GT(baseFree, 0u);
  EXPECT_EQ(r.freeGames, baseFree);
  EXPECT_EQ(r.freeSpins, 7 * baseFree + 2 * inFree);
  EXPECT_TRUE(r.ledgerExact);
}

}  // namespace

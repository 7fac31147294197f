#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/ThemeRoyalGanesh.h"
#include "ThemeGame/Themes/Themes/ThemeThanksgivingparty.h"
#include "ThemeGame/Themes/Themes/ThemeVero777/ThemeVero777.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// A theme loaded without a screen, its package registered.
struct ThemeWorld {
  explicit ThemeWorld(const std::string& theme) : id(theme) {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(100000000000LL));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui"})
      AssetManager::AddPackageToUi(pkg);
    AssetManager::AddPackageToUi(id);
    EXPECT_TRUE(game().TryLoadGame(id));
    game().UpdateBetLevel(false, false, true, false);
    binding = std::make_unique<HeadlessUiBinding>(game());
    start = Gold();
  }
  SlotGame& game() { return w.game(); }
  template <class T>
  T& theme() {
    return static_cast<T&>(*game().gameTheme);
  }
  num::BigInt Gold() const { return SlotPlayer::Inst()->GetGold(); }
  void Settle(int frames = 3600) {
    for (int i = 0; i < frames && !(binding->idle() && i > 2); ++i) {
      binding->Pump();
      w.h.Advance(1.0 / 60);
    }
  }
  void Round() {
    ASSERT_TRUE(binding->Tap());
    Settle();
    ASSERT_TRUE(binding->idle());
  }
  // Leaves (which saves) and loads the theme again.
  void Restart() {
    binding.reset();
    game().Clear();
    ASSERT_TRUE(game().TryLoadGame(id));
    game().UpdateBetLevel(false, false, true, false);
    binding = std::make_unique<HeadlessUiBinding>(game());
  }
  void ExpectLedger() {
    const auto& l = binding->ledger();
    EXPECT_EQ(Gold(), start - l.bets + l.wins + featuretest::Paid());
  }

  QuietLog quiet;
  slotgametest::GameWorld w;
  std::string id;
  std::unique_ptr<HeadlessUiBinding> binding;
  num::BigInt start;
};

int CountOf(const std::vector<uint16_t>& grid, int symbol) {
  return static_cast<int>(std::count(grid.begin(), grid.end(), static_cast<uint16_t>(symbol)));
}

void ExpectNear(uint64_t got, double share, int draws, const std::string& what) {
  const double expected = share * draws;
  // Four standard deviations.
  EXPECT_NEAR(static_cast<double>(got), expected, 4 * std::sqrt(expected * (1 - share)) + 1) << what;
}

// [SECTION] pays and draws

TEST(QuickFirePays, PrizeIsTheCountsMultipleOfTheBetFromFiveToNine) {
  struct Case {
    int count;
    uint64_t prize;
  };
  for (const Case& c : {Case{0, 0}, Case{4, 0}, Case{5, 10 * 300}, Case{6, 30 * 300}, Case{7, 100 * 300},
                        Case{8, 700 * 300}, Case{9, 1000 * 300}, Case{10, 0}, Case{-1, 0}})
    EXPECT_EQ(QuickFirePays::Prize(c.count, 300), c.prize) << c.count;
}

// A quick-fire win of a count that cannot pay logs, pays nothing and goes on.
TEST(QuickFirePays, ACountOutsideFiveToNinePaysNothingAndGoesOn) {
  ThemeWorld s("theme_royalganesh");
  for (int count : {0, 4, 10}) {
    const num::BigInt before = s.Gold();
    int next = 0;
    QuickFirePays::PayThroughPopup(QuickFirePays::Popup{}, count, {}, [&next] { ++next; });
    EXPECT_EQ(next, 1) << count;
    EXPECT_EQ(s.Gold(), before) << count;
  }
  EXPECT_EQ(s.w.h.log().Errors(), 3);
}

// The drawn counts follow their weights; a forced draw only gives the paying counts.
TEST(QuickFirePays, DrawsFollowTheWeightsAndAForcedOnePays) {
  slotgametest::GameWorld w;
  SlotQuickFireController& qf = SlotQuickFireController::Inst();
  constexpr int kDraws = 40000;
  std::map<int, uint64_t> got;
  for (int i = 0; i < kDraws; ++i)
    ++got[qf.ProduceQfCountAll(15)];
  for (int c = 0; c < SlotQuickFireController::kCounts; ++c)
    ExpectNear(got[c], SlotQuickFireController::kWeights[c] / 10000.0, kDraws, std::to_string(c));
  std::map<int, uint64_t> forced;
  for (int i = 0; i < 2000; ++i) {
    qf.ForceFeature();
    const int n = qf.ProduceQfCountAll(15);
    ++forced[n];
    EXPECT_TRUE(qf.feature);
  }
  EXPECT_EQ(forced.begin()->first, 5);
  ExpectNear(forced[5], 67.0 / 120, 2000, "forced 5");
  // The next unforced draw is an ordinary one again.
  std::map<int, uint64_t> after;
  for (int i = 0; i < 2000; ++i)
    ++after[qf.ProduceQfCountAll(15)];
  EXPECT_GT(after[0] + after[1], 0u);
}

// [SECTION] base spins

// Every main-reel spin (base, and the engine's free spins) shows max(n, 1)
// quick-fire symbols: placed only by the theme, never drawn; five or more
// pay their count's prize once.
TEST(QuickFireThemes, EveryBaseSpinShowsItsDrawnCountAndFiveOrMorePay) {
  struct Case {
    const char* theme;
    int q;
  };
  for (const Case& c :
       {Case{"theme_royalganesh", 9}, Case{"theme_thanksgivingparty", 12}, Case{"theme_vero777", 12}}) {
    ThemeWorld s(c.theme);
    EXPECT_EQ(SlotQuickFireController::Inst().GetSym(), c.q);
    EXPECT_EQ(s.game().gameTheme->quickFireCollectSym, c.q);
    int mismatches = 0;
    int baseSpins = 0;
    const int handle = SlotEvent::RegisterEvent("spin", [&](const UniValue&) {
      auto p = SpinPipeline::Current();
      if (!p || !p->free) ++baseSpins;
      const int n = SlotQuickFireController::Inst().GetQfCount();
      if (CountOf(s.game()._resultSymbols, c.q) != std::max(n, 1)) ++mismatches;
    });
    for (int i = 0; i < 600; ++i) {
      SlotQuickFireController::Inst().qFCountAll = -1;
      if (i % 50 == 0) SlotQuickFireController::Inst().ForceFeature();
      // The engine's own free spins place theirs too.
      if (i % 200 == 0) SlotDB::Inst("default").SetBool("Test_Ani_free", true);
      s.Round();
    }
    SlotEvent::RemoveEvent("spin", handle);
    EXPECT_GE(baseSpins, 600) << c.theme;
    EXPECT_EQ(mismatches, 0) << c.theme;
    const std::string feature = c.q == 9                                  ? "royalganesh quick fire"
                                : std::string(c.theme) == "theme_vero777" ? "vero777 quick fire"
                                                                          : "thanksgivingparty quick fire";
    EXPECT_GE(featuretest::Count(feature, FeatureStats::kTriggers), 12u) << c.theme;
    s.ExpectLedger();
  }
}

// [SECTION] the wheel free game

TEST(QuickFireWheel, LayoutKeysGiveTheirWildColumns) {
  struct Case {
    int key;
    std::vector<int> columns;
  };
  for (const Case& c : {Case{1, {0}}, Case{5, {4}}, Case{12, {0, 1}}, Case{13, {0, 2}}, Case{14, {0, 3}},
                        Case{15, {0, 4}}, Case{24, {1, 3}}, Case{45, {3, 4}}}) {
    EXPECT_EQ(QuickFireWheelTheme::WildColumns(c.key), c.columns) << c.key;
    EXPECT_EQ(QuickFireWheelTheme::WildReelsShown(c.key), static_cast<int>(c.columns.size())) << c.key;
  }
}

// Royal decides on strip cell 2 (2, 3, 4 at 80/10/10 %), Thanksgiving on
// cell 3 (1 to 4 alike); the layouts follow their weights.
TEST(QuickFireWheel, StripsDecideTheSetsAndLayoutsByTheirTables) {
  slotgametest::GameWorld w;
  constexpr int kDraws = 40000;
  std::map<int, uint64_t> royal;
  std::map<int, uint64_t> party;
  std::map<int, uint64_t> keys;
  for (int i = 0; i < kDraws; ++i) {
    const std::vector<int32_t> strip = QuickFireWheelTheme::DrawReelStrip();
    ASSERT_EQ(strip.size(), 5u);
    ++royal[strip[static_cast<size_t>(ThemeRoyalGanesh::RoyalLook().decidingCell)]];
    ++party[strip[static_cast<size_t>(ThemeThanksgivingparty::PartyLook().decidingCell)]];
    ++keys[QuickFireWheelTheme::DrawWildStrip()[2]];
  }
  EXPECT_EQ(royal.count(1), 0u);
  for (auto [n, share] : std::map<int, double>{{2, 0.8}, {3, 0.1}, {4, 0.1}})
    ExpectNear(royal[n], share, kDraws, "royal " + std::to_string(n));
  for (int n = 1; n <= 4; ++n)
    ExpectNear(party[n], 0.25, kDraws, "party " + std::to_string(n));
  const auto& t = QuickFireWheelTheme::kWildLayouts;
  for (size_t i = 0; i < t.size(); i += 2)
    ExpectNear(keys[t[i]], t[i + 1] / 100.0, kDraws, "key " + std::to_string(t[i]));
}

// A won free game plays every spin on all drawn sets: the same wild columns
// on each, each set showing (and reporting) the share of the spin's
// quick-fire count it was given, the shares adding up to the count; the
// sets go after the result, the spin ends once, the coins add up.
TEST(QuickFireWheel, FreeSpinsPlayAllSetsWithSharedWildsAndQuickFireShares) {
  for (const char* theme : {"theme_royalganesh", "theme_thanksgivingparty"}) {
    ThemeWorld s(theme);
    auto& t = s.theme<QuickFireWheelTheme>();
    const int q = t.look().quickSymbol;
    int spins = 0;
    int bad = 0;
    // The sets have stopped and shown their draws when the next spin counts down.
    const int handle = SlotEvent::RegisterEvent("set-feature-spin", [&](const UniValue&) {
      const auto& reels = t.freeReels();
      // Before a game's first spin the sets have drawn nothing yet.
      if (!reels || reels->sets().empty() || reels->sets()[0]->GetResultSymbols().size() < 15) return;
      ++spins;
      int sum = 0;
      for (size_t i = 0; i < reels->sets().size(); ++i) {
        const auto& set = reels->sets()[i];
        const Reel::Grid& g = set->GetResultSymbols();
        for (int c : QuickFireWheelTheme::WildColumns(t.wildKey()))
          for (int r = 0; r < 3; ++r)
            bad += g[static_cast<size_t>(c + 5 * r)] != s.game()._WILD;
        bad += CountOf(g, q) != t.shares()[i] || set->GetRealQuickCount() != t.shares()[i];
        sum += t.shares()[i];
      }
      bad += sum != t.freeQuickCount();
    });
    for (int game = 0; game < 3; ++game) {
      SlotDB::Inst("default").SetBool("Test_Ani_free", true);
      s.Round();
      EXPECT_EQ(t.freeReels(), nullptr) << theme;
      EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty()) << theme;
      EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u) << theme;
    }
    SlotEvent::RemoveEvent("set-feature-spin", handle);
    EXPECT_GT(spins, 3) << theme;
    EXPECT_EQ(bad, 0) << theme;
    s.ExpectLedger();
  }
}

// [SECTION] Vero777

using Vero = ThemeVero777;

// Each bet keeps its own stars, also across a restart; a stored count
// outside 0..10 loads clamped.
TEST(ThemeVero777, StarsFollowTheBet) {
  ThemeWorld s("theme_vero777");
  Vero& v = s.theme<Vero>();
  const uint64_t a = s.game().GetBet();
  for (int i = 0; i < 3; ++i)
    v.OnEndFreeGame();
  EXPECT_EQ(v.stars(), 3);
  const uint64_t b = a * 5;
  v.OnBetChanged(b);
  EXPECT_EQ(v.stars(), 0);
  v.OnBetChanged(a);
  EXPECT_EQ(v.stars(), 3);
  s.Restart();
  Vero& again = s.theme<Vero>();
  again.OnBetChanged(a);
  EXPECT_EQ(again.stars(), 3);
  for (auto [stored, loaded] : std::map<int, int>{{15, 10}, {-3, 0}, {7, 7}}) {
    ThemeDB::Inst().AddData(Vero::GetCollectKey(b), stored);
    again.LoadCollectProgress(b);
    EXPECT_EQ(again.stars(), loaded) << stored;
  }
}

// The ninth collected free game lights star 9 and nothing more; the tenth
// plays the feature: 7 spins, every one winning, none of 1, 2, 6, 7, 8 on
// the reels, the stars back to 0 and the symbols drawn again after; the
// spin that lit the star ends once, after the feature.
TEST(ThemeVero777, TheTenthStarPlaysAWinningFeatureAndEmptiesTheMeter) {
  ThemeWorld s("theme_vero777");
  Vero& v = s.theme<Vero>();
  ThemeDB::Inst().AddData(Vero::GetCollectKey(s.game().GetBet()), 8);
  v.LoadCollectProgress(s.game().GetBet());
  SlotDB::Inst("default").SetBool("Test_Ani_free", true);
  s.Round();
  SlotDB::Inst("default").SetBool("Test_Ani_free", false);
  ASSERT_EQ(v.stars(), 9);
  EXPECT_EQ(featuretest::Count(Vero::kFeature, FeatureStats::kTriggers), 0u);

  int featureSpins = 0;
  int excludedShown = 0;
  const int handle = SlotEvent::RegisterEvent("spin", [&](const UniValue&) {
    if (!v.featureRunning()) return;
    ++featureSpins;
    for (int sym : Vero::kExcluded)
      excludedShown += CountOf(s.game()._resultSymbols, sym);
  });
  const int ended = static_cast<int>(s.binding->spinsEnded());
  SlotDB::Inst("default").SetBool("Test_Ani_free", true);
  s.Round();
  SlotDB::Inst("default").SetBool("Test_Ani_free", false);
  SlotEvent::RemoveEvent("spin", handle);
  EXPECT_EQ(static_cast<int>(s.binding->spinsEnded()), ended + 1);
  EXPECT_EQ(featuretest::Count(Vero::kFeature, FeatureStats::kTriggers), 1u);
  EXPECT_EQ(featureSpins, Vero::FeatureFreeSpinCount);
  EXPECT_EQ(featuretest::Count(Vero::kFeature, "losing feature spins"), 0u);
  EXPECT_EQ(excludedShown, 0);
  EXPECT_EQ(v.stars(), 0);
  EXPECT_FALSE(v.featureRunning());
  EXPECT_FALSE(v.isMustWinInFree);
  EXPECT_EQ(ThemeDB::Inst().GetData(Vero::GetCollectKey(s.game().GetBet()), -1), 0);
  for (int sym : Vero::kExcluded)
    EXPECT_FALSE(SlotExcludeFeature::Inst().IsExclude(sym, SlotGameType::FREE_GAME)) << sym;
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  s.ExpectLedger();
}

}  // namespace

#include "ThemeGame/Themes/Themes/ThemeTheGoldenLotus.h"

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
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "platform/core/Log.h"
#include "platform/ui/Root.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

using Lotus = ThemeTheGoldenLotus;
constexpr const char* kTheme = "theme_thegoldenlotus";

SlotDB& Store() {
  return SlotDB::Inst("default");
}

// The lotus loaded headless with its package (its popups have their buttons,
// which the theme taps itself without a screen).
struct LotusWorld : themetest::HeadlessWorld {
  LotusWorld() : HeadlessWorld(kTheme) {}
  Lotus& theme() { return static_cast<Lotus&>(*game().gameTheme); }
  SlotCollect& meter() { return *game()._collects.at(0); }
  SlotCollectConfig& config() { return *game()._collectConfigs.at(0); }
  // Fills the meter at `level` and hands the listener a counting continuation.
  void Complete(int level) {
    meter()._completeCount = level;
    meter()._collectCount = meter().GetTargetCount();
    ASSERT_TRUE(config().OnCollected([this] { ++continued; }));
    Settle();
  }
  void Settle() { HeadlessWorld::Settle(600); }
  uint64_t Count(const std::string& feature, const std::string& name) const {
    const auto& data = FeatureStats::Inst().data();
    auto f = data.find(feature);
    if (f == data.end()) return 0;
    auto n = f->second.counts.find(name);
    return n == f->second.counts.end() ? 0 : n->second;
  }

  int continued = 0;
};

// [SECTION] the meter

TEST(ThemeTheGoldenLotus, ArrivalShowsOnlyTheLowestThresholdItCrosses) {
  struct Case {
    float p, last;
    int bubble;
  } cases[] = {
      {0.1f, 0.0f, 0},
      {0.2f, 0.1f, 1},
      {0.5f, 0.1f, 1},
      {0.5f, 0.3f, 2},
      {1.0f, 0.0f, 1},
      {0.98f, 0.9f, 5},
      {0.97f, 0.9f, 0},
      {0.6f, 0.6f, 0},
      // The first arrival after a completion: the ratio before it was still full.
      {0.05f, 1.0f, 0},
      {0.25f, 1.0f, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Lotus::Bubble(c.p, c.last), c.bubble) << c.p << " after " << c.last;
}

TEST(ThemeTheGoldenLotus, SetsItsMeterUpAsALoopOfSixteenFlatLevels) {
  LotusWorld s;
  EXPECT_EQ(s.meter()._step, 0);
  EXPECT_TRUE(s.meter()._loop);
  EXPECT_EQ(s.meter()._totalLevel, 16);
  EXPECT_FALSE(s.config()._win);
  EXPECT_FLOAT_EQ(s.config()._time, 0.1f);
  EXPECT_TRUE(s.config()._onCollectedListener);
}

// More lotus than the level needs: the count stops at the target and the
// level completes once, its continuation run once.
TEST(ThemeTheGoldenLotus, SurplusSymbolsCapTheCountAndCompleteOnce) {
  LotusWorld s;
  s.meter()._baseTargetCount = 3;
  SpinPipeline::Main()->afterSpinListener = [](std::vector<uint16_t>& grid) {
    // No paying run (neighbouring columns share no symbol), five lotus.
    grid = {1, 4, 8, 1, 4, 2, 5, 8, 2, 8, 3, 8, 8, 3, 6};
  };
  Store().SetInt(Lotus::kCharacterKey, 1);
  ASSERT_TRUE(s.binding->Tap());
  s.Settle();
  SpinPipeline::Main()->afterSpinListener = nullptr;
  EXPECT_TRUE(s.binding->idle());
  EXPECT_EQ(s.Count("meter lotus", "completions"), 1u);
  EXPECT_EQ(s.meter().CurrentLevel(), 1);
  EXPECT_EQ(s.meter()._collectCount, 0);
}

TEST(ThemeTheGoldenLotus, EachBetKeepsItsOwnMapLevel) {
  LotusWorld s;
  const uint64_t first = s.game().GetBet();
  s.meter()._completeCount = 6;
  s.meter()._collectCount = 40;
  s.config().OnBetChanged(first * 2);
  EXPECT_EQ(s.meter().CurrentLevel(), 0);
  EXPECT_EQ(s.meter()._collectCount, 0);
  s.config().OnBetChanged(first);
  EXPECT_EQ(s.meter().CurrentLevel(), 6);
  EXPECT_EQ(s.meter()._collectCount, 40);
  std::string digest;
  s.theme().AddStateDigest(digest, first);
  EXPECT_NE(digest.find("level 6"), std::string::npos) << digest;
}

// [SECTION] the map

// Completing each level: its point's kind, the reward queued for the spin's
// end, the continuation once and the next level.
TEST(ThemeTheGoldenLotus, EachLevelPassesItsPointAndQueuesItsReward) {
  for (int level = 0; level < 15; ++level) {
    SCOPED_TRACE(level);
    LotusWorld s;
    Store().SetInt(Lotus::kCharacterKey, 0);
    const std::string kind = Lotus::pointTypes[static_cast<size_t>(level)] == 0   ? "normal"
                             : Lotus::pointTypes[static_cast<size_t>(level)] == 1 ? "key point"
                                                                                  : "final";
    const size_t before = s.game().spinCompleteHandlerStack.size();
    s.Complete(level);
    EXPECT_EQ(s.continued, 1);
    EXPECT_EQ(s.Count("lotus map", "completions " + kind), 1u);
    EXPECT_EQ(s.meter().CurrentLevel(), level + 1);
    // One handler for the reward (a key point's free games queue theirs too).
    EXPECT_EQ(s.game().spinCompleteHandlerStack.size(), before + 1);
    EXPECT_EQ(ui::Root::Inst().FindWindow("Scene_Map"), nullptr);
    const uint64_t keys = s.Count("lotus key point", "coin respin") +
                          s.Count("lotus key point", "coin wheel") + s.Count("lotus key point", "free games");
    EXPECT_EQ(keys, kind == "key point" ? 1u : 0u);
    s.game().spinCompleteHandlerStack.clear();
  }
}

TEST(ThemeTheGoldenLotus, TheEndOfTheMapResetsTheMeterAndForgetsTheCharacter) {
  LotusWorld s;
  Store().SetInt(Lotus::kCharacterKey, 2);
  s.meter()._completeCount = Lotus::FINAL_LEVEL;
  s.theme().showMap(nullptr, true);
  s.Settle();
  EXPECT_EQ(s.meter().CurrentLevel(), 0);
  EXPECT_FALSE(Store().HasInt(Lotus::kCharacterKey));
  EXPECT_EQ(s.Count("lotus map", "maps ended"), 1u);
  EXPECT_EQ(ui::Root::Inst().FindWindow("Scene_Map"), nullptr);
}

// The first opening without a character offers the cards with the hint, once
// ever; the character is drawn apart from the card and kept for every bet.
TEST(ThemeTheGoldenLotus, TheFirstCompletionAsksForACardAndTheHintShowsOnce) {
  LotusWorld s;
  ASSERT_FALSE(Store().GetBool(Lotus::kFingerKey, false));
  s.Complete(0);
  EXPECT_EQ(s.continued, 1);
  EXPECT_TRUE(Store().GetBool(Lotus::kFingerKey, false));
  const int character = Store().GetInt(Lotus::kCharacterKey, -1);
  EXPECT_GE(character, 0);
  EXPECT_LE(character, 2);
  EXPECT_EQ(s.meter().CurrentLevel(), 1);
}

// A tap without a character: the cards, then a map that only shows where the
// player stands; it closes on its close button and changes no level.
TEST(ThemeTheGoldenLotus, ATapWithoutACharacterChoosesOneAndOnlyShowsTheMap) {
  LotusWorld s;
  s.meter()._completeCount = 4;
  s.theme().showMap(nullptr, true);
  s.Settle();
  EXPECT_NE(Lotus::ReadCharacter(), -1);
  EXPECT_EQ(s.meter().CurrentLevel(), 4);
  EXPECT_EQ(s.game().spinCompleteHandlerStack.size(), 0u);
  EXPECT_EQ(ui::Root::Inst().FindWindow("Scene_Map"), nullptr);
}

TEST(ThemeTheGoldenLotus, AStoredCharacterOutsideTheCardsReadsAsNone) {
  slotgametest::GameWorld w;
  struct Case {
    int stored;
    int read;
    bool warned;
  } cases[] = {{0, 0, false}, {2, 2, false}, {-1, -1, false}, {3, -1, true}, {-7, -1, true}};
  for (const auto& c : cases) {
    w.h.log().Clear();
    Store().SetInt(Lotus::kCharacterKey, c.stored);
    EXPECT_EQ(Lotus::ReadCharacter(), c.read) << c.stored;
    EXPECT_EQ(w.h.log().ContainsAt(core::LogLevel::Warning, "stored character"), c.warned) << c.stored;
  }
}

// [SECTION] the rewards, over whole maps

// Forced fills walk the map: per map ten normal points, four key points and
// the final one; the key points split three ways; every credit is in the ledger.
TEST(ThemeTheGoldenLotus, ForcedFillsWalkWholeMapsWithAnExactLedger) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = kTheme;
  setup.seed = 5;
  setup.forceFeature = "meter";
  SlotSimulationResult r = RunSlotSimulation(setup, 150, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  const FeatureStats::Feature& map = r.features.at("lotus map");
  EXPECT_EQ(map.counts.at("completions normal"), 100u);
  EXPECT_EQ(map.counts.at("completions key point"), 40u);
  EXPECT_EQ(map.counts.at("completions final"), 10u);
  EXPECT_EQ(map.counts.at("maps ended"), 10u);
  const FeatureStats::Feature& keys = r.features.at("lotus key point");
  uint64_t split = 0;
  for (const auto& [name, n] : keys.counts)
    split += n;
  EXPECT_EQ(split, 40u);
  const auto& sets = r.features.at("lotus wild-reel wheel").histograms.at("reel sets");
  EXPECT_EQ(sets.count(1), 0u);
  EXPECT_EQ(r.features.at("lotus multiplier spins").counts.at(FeatureStats::kTriggers), 100u);
}

TEST(ThemeTheGoldenLotus, BetSwitchesAndRestartsKeepEveryBetsLevelAndTheCharacter) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = kTheme;
  setup.seed = 11;
  setup.forceFeature = "meter";
  setup.forceEvery = 3;
  setup.betSwitchEvery = 7;
  setup.restartEvery = 23;
  SlotSimulationResult r = RunSlotSimulation(setup, 300, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_TRUE(r.ledgerExact);
  EXPECT_GT(r.restarts, 0u);
  EXPECT_GT(r.betSwitches, 0u);
  EXPECT_EQ(r.restartMismatches, 0u);
  EXPECT_EQ(r.betMismatches, 0u);
}

// The coin respin pays history bet x r exactly, at a history bet below 2 too
// (its coin unit is then 1, not 0).
TEST(ThemeTheGoldenLotus, TheCoinRespinPaysTheDrawnTotalAtAnyHistoryBet) {
  for (uint64_t hb : {uint64_t{2000}, uint64_t{1}}) {
    SCOPED_TRACE(hb);
    LotusWorld s;
    Store().SetInt(Lotus::kCharacterKey, 0);
    for (int i = 0; i < 40 && s.Count("lotus coin respin", FeatureStats::kTriggers) == 0; ++i) {
      Store().SetLong("hisb", hb);
      s.Complete(2);
      s.game().HandNextSpinEndHandler();
      s.Settle();
      s.game().spinCompleteHandlerStack.clear();
    }
    const FeatureStats::Feature& f = FeatureStats::Inst().data().at("lotus coin respin");
    ASSERT_EQ(f.counts.at(FeatureStats::kTriggers), 1u);
    const auto& drawn = f.histograms.at("times the history bet");
    ASSERT_EQ(drawn.size(), 1u);
    const int64_t r = drawn.begin()->first;
    EXPECT_GE(r, 3);
    EXPECT_LE(r, 50);
    EXPECT_EQ(f.coins.at("booked coin respin"), num::BigInt(hb * static_cast<uint64_t>(r)));
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  }
  EXPECT_EQ(Lotus::CoinRespinUnit(1), 1u);
  EXPECT_EQ(Lotus::CoinRespinUnit(0), 1u);
  EXPECT_EQ(Lotus::CoinRespinUnit(2000), 1000u);
}

// The digit wheels over seeded draws: the units' last pair takes what its
// weights leave of 10000, the thousands show 0 nine times in ten, and no
// number is below 111.
TEST(ThemeTheGoldenLotus, CoinWheelDigitsFollowTheirTables) {
  slotgametest::GameWorld w;
  SlotRandom::SeedForTests(3);
  const auto& wheels = Lotus::CoinWheels();
  EXPECT_EQ(wheels[0].pairs.size(), 20u);
  EXPECT_EQ(wheels[1].pairs.size(), 36u);
  EXPECT_EQ(wheels[2].pairs.size(), 60u);
  EXPECT_EQ(wheels[3].pairs.size(), 80u);
  constexpr int kDraws = 100000;
  int unitsFive = 0;
  int thousandsZero = 0;
  int lowest = 10000;
  for (int i = 0; i < kDraws; ++i) {
    int digits[4];
    for (int k = 0; k < 4; ++k)
      digits[k] = Lotus::DrawDigit(wheels[static_cast<size_t>(k)]);
    unitsFive += digits[0] == 5;
    thousandsZero += digits[3] == 0;
    lowest = std::min(lowest, digits[0] + 10 * digits[1] + 100 * digits[2] + 1000 * digits[3]);
  }
  // Value 5 twice on the units: 629 of 10000, and the last pair's 2499 (not its 2500).
  EXPECT_NEAR(unitsFive / double(kDraws), (629 + 2499) / 10000.0, 0.006);
  EXPECT_NEAR(thousandsZero / double(kDraws), 0.9, 0.005);
  EXPECT_GE(lowest, 111);
  EXPECT_EQ(Lotus::CoinWheelPay(2000, 111), 2220u);
  EXPECT_EQ(Lotus::CoinWheelPay(1, 9999), 99u);
}

TEST(ThemeTheGoldenLotus, TheFinalPopupCountsOneWildReelForLayoutsOneAndFive) {
  struct Case {
    int layout, shown;
  } cases[] = {{1, 1}, {5, 1}, {15, 2}, {24, 2}, {45, 2}, {12, 2}, {13, 2}, {14, 2}};
  for (const auto& c : cases)
    EXPECT_EQ(Lotus::WildReelsShown(c.layout), c.shown) << c.layout;
}

TEST(ThemeTheGoldenLotus, WithoutAPlayEntryNothingFills) {
  LotusWorld s;
  s.w.h.log().Clear();
  s.game()._collects.clear();
  s.theme().OnGameLoad();
  EXPECT_TRUE(s.w.h.log().ContainsAt(core::LogLevel::Error, "no \"play\" entry"));
}

}  // namespace

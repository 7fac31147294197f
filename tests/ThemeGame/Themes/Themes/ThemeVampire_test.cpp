#include "ThemeGame/Themes/Themes/ThemeVampire.h"

#include <gtest/gtest.h>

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
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "platform/core/Log.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

constexpr const char* kTheme = "theme_vampire";

using featuretest::Count;

num::BigInt Coins(const std::string& feature, const std::string& name) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(feature);
  if (f == data.end()) return {};
  auto n = f->second.coins.find(name);
  return n == f->second.coins.end() ? num::BigInt() : n->second;
}

using featuretest::Paid;

// The vampire loaded without a screen, its package registered (the engine's
// popups it opens are tapped by the theme itself).
struct VampireWorld : themetest::HeadlessWorld {
  VampireWorld() : HeadlessWorld(kTheme) {}
  ThemeVampire& theme() { return static_cast<ThemeVampire&>(*game().gameTheme); }
  SlotCollect& meter() { return *game()._collects.at(0); }
  SlotCollectConfig& config() { return *game()._collectConfigs.at(0); }
  uint64_t Reward(int level) {
    return game()._collects.at(0)->_reward * SlotTools::HistoryBet() * static_cast<uint64_t>(level + 1);
  }

  void Settle(int frames = 1200) { HeadlessWorld::Settle(frames); }
  void Round() { HeadlessWorld::Round(1200); }
  void ExpectLedger(uint64_t added = 0) { HeadlessWorld::ExpectLedger(num::BigInt(added)); }
};

TEST(ThemeVampire, WheelTables) {
  // The layout keys only name segments.
  struct Case {
    int layout;
    std::vector<int> reels;
  } cases[] = {{1, {0}},     {13, {0, 1}}, {14, {3, 4}}, {15, {4}}, {12, {0, 2}},
               {45, {0, 3}}, {5, {0, 4}},  {24, {1, 3}}, {2, {}},   {0, {}}};
  for (const auto& c : cases)
    EXPECT_EQ(ThemeVampire::WildReels(c.layout), c.reels) << c.layout;
  for (size_t i = 0; i < ThemeVampire::kLayouts.size(); i += 2)
    EXPECT_FALSE(ThemeVampire::WildReels(ThemeVampire::kLayouts[i]).empty()) << ThemeVampire::kLayouts[i];

  // One reel set is a segment of the wheel but never drawn; 2, 3 and 4 sets
  // come 70, 20 and 10 in 100.
  slotgametest::GameWorld w;
  constexpr int kDraws = 20000;
  std::map<int, int> sets;
  for (int i = 0; i < kDraws; ++i)
    ++sets[ExtraReelSetSpins::DrawPair(ThemeVampire::kSetCounts, 100)];
  EXPECT_EQ(sets.count(1), 0u);
  EXPECT_EQ(sets.size(), 3u);
  for (auto [count, share] : std::map<int, double>{{2, 0.7}, {3, 0.2}, {4, 0.1}}) {
    const double expected = share * kDraws;
    // Four standard deviations.
    EXPECT_NEAR(sets[count], expected, 4 * std::sqrt(expected * (1 - share))) << count << " sets";
  }
}

TEST(ThemeVampire, SetsItsMeterUpAsAnEightStageLoopOfWinningLineSymbols) {
  VampireWorld s;
  EXPECT_TRUE(s.config()._win);
  EXPECT_FLOAT_EQ(s.config()._time, 0.3f);
  EXPECT_TRUE(s.meter()._loop);
  EXPECT_EQ(s.meter()._totalLevel, ThemeVampire::kLevels);
  EXPECT_EQ(s.meter()._rewardType, "coin");
  for (int level : {0, 3, 6}) {
    s.meter()._completeCount = level;
    EXPECT_EQ(s.meter().GetTargetCount(), 7 + 3 * level) << level;
  }
}

// A completed level pays the level it reaches, "reward" x history bet x
// (level + 1), and goes on once; the first completion pays x2.
TEST(ThemeVampire, CompletedLevelPaysTheNewLevelsReward) {
  for (int level : {0, 2, 5}) {
    SCOPED_TRACE(level);
    VampireWorld s;
    s.meter()._completeCount = level;
    s.meter()._collectCount = s.meter().GetTargetCount();
    int continued = 0;
    ASSERT_TRUE(s.config().OnCollected([&continued] { ++continued; }));
    s.Settle(120);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(s.meter().CurrentLevel(), level + 1);
    EXPECT_EQ(s.meter()._collectCount, 0);
    EXPECT_EQ(s.Gold() - s.start, num::BigInt(s.Reward(level + 1)));
    EXPECT_EQ(Count("vampire castle", "booked level " + std::to_string(level + 1)), 1u);
    EXPECT_EQ(Count("vampire double", FeatureStats::kTriggers), 0u);
  }
}

// The 7th completed level pays x8, the castle starts again at level 0, and
// the Double's 10 spins run at the end of that spin, inside its round. A
// win added after a Double spin's own (a big win's video double) is paid as
// it is, not multiplied again.
TEST(ThemeVampire, SeventhLevelPaysEightfoldThenDoubleEndsTheSpin) {
  VampireWorld s;
  s.meter()._completeCount = ThemeVampire::kFinalLevel - 1;
  s.meter()._forceFill = true;
  int freeSpins = 0;
  constexpr uint64_t kAdded = 777;
  const int handle = SlotEvent::RegisterEvent("spin", [&s, &freeSpins](const std::any& d) {
    const auto* e = std::any_cast<TaskEvent>(&d);
    if (!e || e->_type != "free") return;
    // The previous spin's win has been credited by now.
    if (freeSpins++ > 0) s.game().UpdateReward(kAdded, true);
  });
  s.Round();
  SlotEvent::RemoveEvent("spin", handle);
  EXPECT_EQ(s.meter().CurrentLevel(), 0);
  EXPECT_EQ(Coins("vampire castle", "booked level 7"), num::BigInt(s.Reward(7)));
  EXPECT_EQ(Count("vampire double", FeatureStats::kTriggers), 1u);
  EXPECT_EQ(freeSpins, ThemeVampire::kDoubleSpins);
  EXPECT_EQ(s.binding->spinsEnded(), 1u);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_TRUE(s.game()._collectable);
  EXPECT_EQ(s.theme().doubleStrip(), nullptr);
  EXPECT_GE(Count("vampire double", "booked multiplied"), 1u);
  s.ExpectLedger(kAdded * (ThemeVampire::kDoubleSpins - 1));
}

// Free games: the wheels draw 2 to 4 sets and a layout; every spin of the
// won count plays on all sets with the layout's reels wild in every row;
// coins as the records and the sets' credits say.
TEST(ThemeVampire, FreeGamesPlayTheWonSpinsOnTheDrawnSets) {
  VampireWorld s;
  SlotDB::Inst("default").SetBool("Test_Ani_free", true);
  int spins = 0;
  int total = 0;
  bool wildEverywhere = true;
  const int handle = SlotEvent::RegisterEvent("set-feature-spin", [&](const UniValue& left) {
    const auto& sets = s.theme().reelSets();
    if (!sets || left.Get<int32_t>() < 0) return;
    if (auto c = SpinPipeline::Current()) total = c->totalSpinTime;
    ++spins;
    EXPECT_EQ(static_cast<int>(sets->sets().size()), s.theme().setCount());
    for (const auto& set : sets->sets()) {
      const Reel::Grid& g = set->GetResultSymbols();
      if (g.empty()) continue;
      for (int c : ThemeVampire::WildReels(s.theme().layout())) {
        for (int r = 0; r < 3; ++r)
          wildEverywhere = wildEverywhere && g[static_cast<size_t>(c + 5 * r)] == s.game()._WILD;
      }
    }
  });
  s.Round();
  SlotEvent::RemoveEvent("set-feature-spin", handle);
  EXPECT_EQ(Count("vampire free games", FeatureStats::kTriggers), 1u);
  EXPECT_GE(s.theme().setCount(), 2);
  EXPECT_LE(s.theme().setCount(), 4);
  EXPECT_GT(total, 0);
  EXPECT_EQ(spins, total);
  EXPECT_TRUE(wildEverywhere);
  EXPECT_EQ(s.theme().reelSets(), nullptr);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_TRUE(s.game()._collectable);
  s.ExpectLedger();
}

// Free games won during the Double add their spins to it: one more
// announcement, no wheels.
TEST(ThemeVampire, FreeGamesWonInTheDoubleAddToIt) {
  VampireWorld s;
  auto context = SpinPipeline::Create(ThemeVampire::kDoubleSpins, 0, true);
  s.game().OnWinFreeGame(8, 0);
  s.game().HandNextSpinEndHandler();
  s.Settle(60);
  EXPECT_EQ(context->spinTime, ThemeVampire::kDoubleSpins + 8);
  EXPECT_TRUE(context->additionalWin);
  EXPECT_EQ(Count("vampire free games", FeatureStats::kTriggers), 0u);
  EXPECT_EQ(s.theme().setCount(), 0);
}

// [SECTION] on the screen

struct VampireScreen {
  VampireScreen() : s(Opts()) { meter = s.game()._collects.at(0); }
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = kTheme;
    o.scripted = false;
    o.coins = 1000000000;
    return o;
  }
  std::string Icon() const { return s.Root() + "/MainWheel/Wheel_Bg/effect_diamond"; }
  std::string CastlePage() { return s.Page(s.Root() + "/Bg", "Bg"); }
  std::string CastleAnim() {
    auto castle = s.Find<ui::SkeletonLoader>(s.Root() + "/Bg/Castle");
    auto* state = castle ? castle->statePtr() : nullptr;
    auto entry = state ? state->Current(0) : nullptr;
    return entry ? entry->name() : "<none>";
  }
  QuietLog quiet;
  screentest::ScreenWorld s;
  std::shared_ptr<SlotCollect> meter;
};

// The castle shows on a tap of the meter icon, and not in auto-spin, while
// the reels spin or while it already shows.
TEST(ThemeVampire, CastleTapShowsTheCastleOnlyWhenIdle) {
  VampireScreen v;
  ThemeVampire& theme = static_cast<ThemeVampire&>(*v.s.game().gameTheme);
  ASSERT_TRUE(v.s.h().Tap(v.Icon()));
  v.s.h().Step();
  EXPECT_EQ(v.CastlePage(), "Castle");
  EXPECT_FALSE(theme.TapCastle()) << "while it shows";
  v.s.h().Advance(3.1);
  EXPECT_EQ(v.CastlePage(), "Normal");

  theme.spinning = true;
  EXPECT_FALSE(theme.TapCastle()) << "while spinning";
  theme.spinning = false;
  auto spin = v.s.Find<ui::Component>(v.s.Down("Spin_Button"));
  ASSERT_NE(spin, nullptr);
  ASSERT_NE(spin->FindController("spin"), nullptr);
  spin->FindController("spin")->SetSelectedPage("auto");
  EXPECT_FALSE(theme.TapCastle()) << "in auto-spin";
  spin->FindController("spin")->SetSelectedIndex(0);
  ASSERT_TRUE(v.s.TapSpin());
  v.s.h().Step();
  ASSERT_TRUE(v.s.bar().spinning);
  v.s.h().Tap(v.Icon());
  v.s.h().Step(2);
  EXPECT_EQ(v.CastlePage(), "Normal") << "a tap while the reels spin";
  ASSERT_TRUE(v.s.SettleSpin(60));
  for (int i = 0; i < 600 && ui::Root::Inst().openWindowCount() > 0; ++i)
    v.s.h().Step();
}

// Completing level 0 grows the castle with "castle_2" and its popup pays
// x2 on the button.
TEST(ThemeVampire, FirstCompletionPlaysCastleTwoAndPaysDouble) {
  VampireScreen v;
  v.meter->_collectCount = v.meter->GetTargetCount();
  int continued = 0;
  ASSERT_TRUE(v.s.game()._collectConfigs.at(0)->OnCollected([&continued] { ++continued; }));
  ASSERT_TRUE(v.s.h().RunUntil([&v] { return v.s.Showing("FreeGame"); }, 600));
  EXPECT_EQ(v.CastleAnim(), "castle_2");
  const uint64_t reward = v.meter->_reward * SlotTools::HistoryBet() * 2;
  EXPECT_EQ(v.s.Text("window:FreeGame/Coin"), "$" + SlotTools::FormatGoldUnit(num::BigInt(reward), 0, 11));
  EXPECT_EQ(continued, 0);
  const num::BigInt before = v.s.player->GetGold();
  ASSERT_TRUE(v.s.h().Tap("window:FreeGame/Button"));
  v.s.h().Step(2);
  EXPECT_EQ(v.s.player->GetGold() - before, num::BigInt(reward));
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(v.CastlePage(), "Normal");
  EXPECT_TRUE(v.s.view->touchable());
  EXPECT_TRUE(ui::Diagnostics::Inst().empty()) << ui::Diagnostics::Inst().Report();
}

}  // namespace

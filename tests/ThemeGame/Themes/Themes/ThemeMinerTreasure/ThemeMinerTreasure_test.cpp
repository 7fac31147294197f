#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/ThemeMinerTreasure.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr const char* kCollect = "window:popup_featuregame/collect";

bool Offered(const std::string& path) {
  for (const auto& offer : BotChoices::Inst().offers())
    if (offer.path == path) return true;
  return false;
}

num::BigInt Coins(const FeatureStats::Feature& f, const std::string& name) {
  auto it = f.coins.find(name);
  return it == f.coins.end() ? num::BigInt() : it->second;
}

// Lets the spin end, closing the big-win window the reward may bring.
bool SettleClosingWins(screentest::ScreenWorld& s) {
  return s.h().RunUntil(
      [&s] {
        if (s.Showing("Win") && !s.h().Tap("window:Win/bt_collect_normal"))
          s.h().Tap("window:Win/bt_collect");
        return !s.bar().spinning;
      },
      60 * 600);
}

struct MinerScreen {
  MinerScreen() : s(Opts()) {}
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = "theme_minertreasure";
    o.scripted = false;
    o.coins = 100000000;
    return o;
  }
  auto& planner() { return StartRespinController::RespinController::Inst(); }
  ThemeMinerTreasure& theme() { return dynamic_cast<ThemeMinerTreasure&>(*s.game().gameTheme); }
  screentest::ScreenWorld s;
};

// A full meter plays the planned respin on the feature reels and pays the
// plan: every planned cell ends stuck with its coin, the counter is shown,
// the popup's collect (offered to the bot) lets the spin end, and the
// player gains the line wins and exactly the planned reward.
TEST(ThemeMinerTreasure, FullMeterPlaysThePlanAndPaysIt) {
  MinerScreen m;
  screentest::ScreenWorld& s = m.s;
  ASSERT_EQ(s.game()._featureReels.size(), 5u);
  SlotRandom::SeedForTests(3);
  FeatureStats::Inst().Clear();
  s.game()._collects.at(0)->_forceFill = true;
  const num::BigInt before = s.player->GetGold();
  ASSERT_TRUE(s.TapSpin());
  uint64_t lineWins = 0;
  for (const auto& [kind, result] : s.game().GetSlotWin()->_wins)
    lineWins += result._totalWin;

  ASSERT_TRUE(s.h().RunUntil([] { return Offered(kCollect); }, 60 * 600));
  const uint64_t reward = m.planner().plan.reward;
  const uint64_t hb = SlotTools::HistoryBet();
  // The first level completed before the plan: T = 70.
  EXPECT_GE(reward, hb * 7);
  EXPECT_LE(reward, hb * 112 / 10);
  EXPECT_TRUE(m.theme()._respinFeatureStarted);
  EXPECT_GE(s.game()._featureEffect->GeteStickSyms().size(), 8u);
  EXPECT_EQ(s.Page(s.Root(), "c1"), "default");
  EXPECT_EQ(s.Text("window:popup_featuregame/free_win_gold"),
            SlotTools::FormatGoldUnit(num::BigInt(reward), 0, 11));

  ASSERT_TRUE(s.h().Tap(kCollect));
  ASSERT_TRUE(SettleClosingWins(s));
  EXPECT_FALSE(Offered(kCollect));
  EXPECT_FALSE(m.theme()._respinFeatureStarted);
  EXPECT_TRUE(s.game()._featureEffect->GeteStickSyms().empty());
  EXPECT_TRUE(s.game()._coins.empty());
  EXPECT_EQ(s.player->GetGold() - before + num::BigInt(s.game().GetBet()), num::BigInt(lineWins + reward));
  const FeatureStats::Feature& f = FeatureStats::Inst().data().at(ThemeMinerTreasure::kFeature);
  EXPECT_EQ(Coins(f, "paid"), num::BigInt(reward));
  EXPECT_EQ(Coins(f, "planned"), num::BigInt(reward));
  EXPECT_EQ(f.counts.count("counter ran out early"), 0u);
  EXPECT_EQ(s.game()._collects.at(0)->GetTargetCount(), 70);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u) << ui::Diagnostics::Inst().Report();
}

// A plan left unfinished when the game is left is dropped: the next feature
// plans with its own target instead of going on with the old steps.
TEST(ThemeMinerTreasure, LeavingTheGameDropsAnUnfinishedPlan) {
  MinerScreen m;
  SlotRandom::SeedForTests(4);
  SlotCollect& meter = *m.s.game()._collects.at(0);
  ASSERT_FALSE(m.planner().Apply(meter, {}));
  ASSERT_FALSE(m.planner().plan.frames.empty());
  m.theme().OnGameExit();
  EXPECT_TRUE(m.planner().plan.frames.empty());
}

// Without its popup the feature still shows its win and pays it, once.
TEST(ThemeMinerTreasure, MissingPopupStillPaysThePlanOnce) {
  MinerScreen m;
  screentest::ScreenWorld& s = m.s;
  SlotRandom::SeedForTests(5);
  FeatureStats::Inst().Clear();
  s.game()._collects.at(0)->_forceFill = true;
  ASSERT_TRUE(s.TapSpin());
  // The popup's start page shows first: its collect goes then.
  ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_featuregame"); }, 60 * 60));
  auto content = ui::Root::Inst().FindWindow("popup_featuregame")->content();
  content->RemoveChild(*content->FindChild("collect"), true);
  ASSERT_TRUE(SettleClosingWins(s));
  EXPECT_FALSE(m.theme()._respinFeatureStarted);
  const FeatureStats::Feature& f = FeatureStats::Inst().data().at(ThemeMinerTreasure::kFeature);
  EXPECT_EQ(Coins(f, "paid"), num::BigInt(m.planner().plan.reward));
  EXPECT_EQ(f.counts.at("booked respin reward"), 1u);
  EXPECT_TRUE(s.h().log().Contains("has no collect"));
}

}  // namespace

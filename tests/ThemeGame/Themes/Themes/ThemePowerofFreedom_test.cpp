#include "ThemeGame/Themes/Themes/ThemePowerofFreedom.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr const char* kTheme = "theme_poweroffreedom";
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

bool SettleClosingWins(screentest::ScreenWorld& s) {
  return s.h().RunUntil(
      [&s] {
        if (s.Showing("Win") && !s.h().Tap("window:Win/bt_collect_normal"))
          s.h().Tap("window:Win/bt_collect");
        return !s.bar().spinning;
      },
      60 * 900);
}

struct FreedomScreen {
  FreedomScreen() : s(Opts()) {}
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = kTheme;
    o.scripted = false;
    o.coins = 100000000;
    return o;
  }
  ThemePowerofFreedom& theme() { return dynamic_cast<ThemePowerofFreedom&>(*s.game().gameTheme); }
  SlotCollect& meter() { return *s.game()._collects.at(0); }
  const FeatureStats::Feature& stats() {
    return FeatureStats::Inst().data().at(ThemePowerofFreedom::kFeature);
  }
  screentest::ScreenWorld s;
};

// A full meter: the light, the transition video in the popup, the steps, one
// flight per recorded coin into "Win_Coin", then the result popup with the
// planned reward; its collect (offered to the bot) pays exactly the plan and
// ends the spin.
TEST(ThemePowerofFreedom, FullMeterPlaysVideoStepsFlightAndPaysThePlan) {
  FreedomScreen f;
  screentest::ScreenWorld& s = f.s;
  SlotRandom::SeedForTests(6);
  FeatureStats::Inst().Clear();
  f.meter()._forceFill = true;
  const num::BigInt before = s.player->GetGold();
  ASSERT_TRUE(s.TapSpin());
  uint64_t lineWins = 0;
  for (const auto& [kind, result] : s.game().GetSlotWin()->_wins)
    lineWins += result._totalWin;

  // The video plays in the popup on its "video" page.
  ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_featuregame"); }, 60 * 10));
  EXPECT_EQ(s.Page("window:popup_featuregame", "c1"), "video");
  EXPECT_TRUE(s.Find("window:popup_featuregame/video_player")->visible());

  ASSERT_TRUE(s.h().RunUntil([] { return Offered(kCollect); }, 60 * 900));
  const uint64_t reward = f.theme()._respin.reward;
  const uint64_t hb = SlotTools::HistoryBet();
  // The first level completed before the plan: T = 80.
  EXPECT_GE(reward, hb * 16);
  EXPECT_LE(reward, hb * 24);
  EXPECT_EQ(s.Page("window:popup_featuregame", "c1"), "result");
  const size_t entries = f.theme()._symbol5DataList.size();
  ASSERT_GE(entries, 10u);
  // Each landed flight adds reward / entries, rounded down.
  const std::string flown = SlotTools::FormatGoldUnit(num::BigInt(reward / entries * entries), 0, 11);
  ASSERT_TRUE(s.h().RunUntil([&] { return s.Text(s.Down("Win_Coin")) == flown; }, 60 * 5));

  ASSERT_TRUE(s.h().Tap(kCollect));
  ASSERT_TRUE(SettleClosingWins(s));
  EXPECT_FALSE(f.theme()._respinFeatureStarted);
  EXPECT_TRUE(f.theme()._symbol5DataList.empty());
  EXPECT_EQ(s.Page(s.Root(), "c1"), "default");
  EXPECT_EQ(s.player->GetGold() - before + num::BigInt(s.game().GetBet()), num::BigInt(lineWins + reward));
  EXPECT_EQ(Coins(f.stats(), "paid"), num::BigInt(reward));
  EXPECT_EQ(Coins(f.stats(), "planned"), num::BigInt(reward));
  EXPECT_EQ(f.meter()._collectCount, 0);
  EXPECT_EQ(f.meter().GetTargetCount(), 80);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u) << ui::Diagnostics::Inst().Report();
}

// A feature played at the top target starts the meter over when collected.
TEST(ThemePowerofFreedom, FeatureAtTheTopStartsTheMeterOver) {
  FreedomScreen f;
  screentest::ScreenWorld& s = f.s;
  SlotRandom::SeedForTests(8);
  FeatureStats::Inst().Clear();
  f.meter()._completeCount = (ThemePowerofFreedom::kTopTarget - 60) / 20;
  f.meter()._forceFill = true;
  ASSERT_TRUE(s.TapSpin());
  ASSERT_TRUE(s.h().RunUntil([] { return Offered(kCollect); }, 60 * 1800));
  // The top level does not advance: the plan was made at 500.
  EXPECT_EQ(f.stats().histograms.at("target T").count(ThemePowerofFreedom::kTopTarget), 1u);
  ASSERT_TRUE(s.h().Tap(kCollect));
  ASSERT_TRUE(SettleClosingWins(s));
  EXPECT_EQ(f.meter()._completeCount, 0);
  EXPECT_EQ(f.meter().GetTargetCount(), 60);
  EXPECT_EQ(s.Find<ui::ProgressBar>(s.Root() + "/bar")->max(), 60);
  EXPECT_FALSE(f.theme().istop_Collect);
}

// A stuck coin plays its star only when its "c1" still shows the hit page
// 0.15 s later; the coin text shows at once either way.
TEST(ThemePowerofFreedom, StarOnlyWhenTheHitPageHolds) {
  struct Case {
    const char* name;
    bool resetWithin;
  } cases[] = {{"kept", false}, {"reset within 0.15 s", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreedomScreen f;
    screentest::ScreenWorld& s = f.s;
    f.theme()._respinFeatureStarted = true;
    s.game()._coins[7] = 123000;
    auto coin = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(kTheme, "GameCoin"));
    ASSERT_NE(coin, nullptr);
    ui::Root::Inst().AddChild(coin);
    SymbolNode node(7, 0, coin, -1);
    node.SetFrame(ThemePowerofFreedom::kCoinSymbol, false);
    SlotSymbolController::Inst().OnHit(node);
    EXPECT_EQ(coin->Child<ui::TextField>("coin")->text(), SlotTools::FormatGoldUnit(num::BigInt(123000), 0));
    auto state = coin->Child<ui::SkeletonLoader>("state");
    s.h().Advance(0.1);
    if (c.resetWithin) coin->FindController("c1")->SetSelectedIndex(0);
    s.h().Advance(0.1);
    EXPECT_EQ(state->visible(), !c.resetWithin);
    EXPECT_EQ(s.audio().Played("feature_down"), !c.resetWithin);
    EXPECT_EQ(s.h().log().Contains("控制器状态已被重置"), c.resetWithin);
  }
}

// Showing a stuck coin again records its loader and position once.
TEST(ThemePowerofFreedom, EachLoaderIsRecordedOnce) {
  FreedomScreen f;
  ThemePowerofFreedom& t = f.theme();
  auto make = [](float x) {
    auto c = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(kTheme, "GameCoin"));
    ui::Root::Inst().AddChild(c);
    c->SetPosition(x, 300);
    return c;
  };
  auto a = make(100);
  auto b = make(400);
  SymbolNode na(3, 0, a, -1);
  SymbolNode nb(4, 0, b, -1);
  for (int i = 0; i < 3; ++i)
    t.CollectSymbol5Position(&na);
  EXPECT_EQ(t._symbol5DataList.size(), 1u);
  t.CollectSymbol5Position(&nb);
  EXPECT_EQ(t._symbol5DataList.size(), 2u);
  EXPECT_EQ(t._symbol5DataDict.size(), 2u);
  t.CollectSymbol5Position(nullptr);
  EXPECT_EQ(t._symbol5DataList.size(), 2u);
}

// A popup without its playable clip starts the feature 1 s later, once.
TEST(ThemePowerofFreedom, VideoWithoutItsClipStartsAfterOneSecond) {
  FreedomScreen f;
  ui::Ptr<ui::Window> plain = SlotTools::CreatePopupWindow(kTheme, "GameCoin");
  int started = 0;
  f.theme().PlayMP4Video(plain, [&started] { ++started; });
  f.s.h().Advance(0.9);
  EXPECT_EQ(started, 0);
  f.s.h().Advance(0.2);
  EXPECT_EQ(started, 1);
  f.s.h().Advance(5);
  EXPECT_EQ(started, 1);
}

// Missing popup parts end the feature through its continuation, with the won
// reward paid once and the part named in the log.
TEST(ThemePowerofFreedom, MissingPopupPartsStillPayTheRewardOnce) {
  struct Case {
    const char* part;
    const char* message;
  } cases[] = {{"Coin", "Coin text component not found in popup!"},
               {"collect", "collect button not found in popup!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    FreedomScreen f;
    screentest::ScreenWorld& s = f.s;
    SlotRandom::SeedForTests(12);
    FeatureStats::Inst().Clear();
    f.meter()._forceFill = true;
    ASSERT_TRUE(s.TapSpin());
    ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_featuregame"); }, 60 * 10));
    auto content = ui::Root::Inst().FindWindow("popup_featuregame")->content();
    content->RemoveChild(*content->FindChild(c.part), true);
    ASSERT_TRUE(SettleClosingWins(s));
    EXPECT_FALSE(f.theme()._respinFeatureStarted);
    EXPECT_TRUE(s.h().log().Contains(c.message));
    EXPECT_EQ(Coins(f.stats(), "paid"), num::BigInt(f.theme()._respin.reward));
    EXPECT_EQ(f.stats().counts.at("booked respin reward"), 1u);
  }
}

}  // namespace

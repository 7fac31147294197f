#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdkTypes.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/anim/SkeletonState.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::ScreenWorld;

struct Shown {
  std::string name;
  double at;
};

// WIN of `multiple` times the bet, with a continuation counted in `nexts`.
void Win(ScreenWorld& s, uint64_t multiple, int& nexts) {
  SlotUIMaster::Inst().TriggerWin(
      multiple * s.game().GetBet(), [&nexts] { ++nexts; }, true);
}

// The popup's tier animations as they change, with their start times.
std::vector<Shown> WatchAnimations(ScreenWorld& s, double secs) {
  auto win = std::dynamic_pointer_cast<ui::SkeletonLoader>(s.bar().winState()->winAnim);
  std::vector<Shown> out;
  const double t0 = s.h().world().time().time();
  for (int f = 0; f < static_cast<int>(secs * 60); ++f) {
    auto cur = win->state().Current(0);
    const std::string name = cur ? cur->name() : "";
    if (!name.empty() && (out.empty() || out.back().name != name))
      out.push_back({name, s.h().world().time().time() - t0});
    s.h().Step();
  }
  return out;
}

// A legendary win without a touch: four stages with the outros between them,
// the tier sounds in order, the 5 s automatic close, then the continuation.
TEST(BigWin, ALegendaryWinCountsThroughFourStages) {
  ScreenWorld s;
  s.Listen({"pause-autospin", "resume-autospin", "big-win", "close-mega-win"});
  int nexts = 0;
  Win(s, 40, nexts);
  EXPECT_TRUE(s.Showing("Win"));
  const auto shown = WatchAnimations(s, 19);
  std::vector<std::string> names;
  for (const auto& a : shown)
    names.push_back(a.name);
  EXPECT_EQ(names, (std::vector<std::string>{"big_win1", "big_win2", "big_win3", "huge_win1", "huge_win2",
                                             "huge_win3", "massive_win1", "massive_win2", "massive_win3",
                                             "legendary_win1", "legendary_win2"}));
  // Each stage rolls 150 frames and pauses 0.5 s; each outro takes 0.4 s.
  ASSERT_EQ(shown.size(), 11u);
  EXPECT_NEAR(shown[2].at, 3.0, 0.05);
  EXPECT_NEAR(shown[3].at, 3.4, 0.05);
  EXPECT_NEAR(shown[9].at, 10.2, 0.1);
  for (const char* sound : {"bigwin", "hugewin", "massivewin", "legendarywin", "bigwin_bg", "bigwin_huanhu"})
    EXPECT_TRUE(s.audio().Played(sound)) << sound;
  EXPECT_FALSE(s.Showing("Win"));
  EXPECT_EQ(nexts, 1);
  s.h().Advance(2.5);
  EXPECT_EQ(s.Text(s.Down("Win_Coin")),
            SlotTools::FormatGoldUnit(num::BigInt(40 * s.game().GetBet()), 0, 11));
  EXPECT_EQ(s.log, (std::vector<std::string>{"pause-autospin 0",
                                             "big-win big-win legendary theme_fixturefreejackpot 1",
                                             "close-mega-win 0", "resume-autospin 0"}));
}

// A tap on "blank" skips the count-up: no stage callback of the cut stage
// runs later, and the popup closes 5 s after the skip.
TEST(BigWin, ASkipLeavesNoStaleCallback) {
  ScreenWorld s;
  int nexts = 0;
  Win(s, 40, nexts);
  s.h().Advance(3.2);  // inside the first outro
  ASSERT_TRUE(s.h().Tap("window:Win/blank"));
  EXPECT_TRUE(s.audio().Played("bigwin_finish"));
  EXPECT_EQ(s.Text("window:Win/Coin"), SlotTools::FormatGoldUnit(num::BigInt(40 * s.game().GetBet()), 0, 11));
  const int hugeBefore = s.audio().Count("hugewin");
  const auto shown = WatchAnimations(s, 4.9);
  EXPECT_EQ(s.audio().Count("hugewin"), hugeBefore);
  for (const auto& a : shown)
    EXPECT_EQ(a.name, "legendary_win2");
  EXPECT_TRUE(s.Showing("Win"));
  s.h().Advance(0.3);
  EXPECT_FALSE(s.Showing("Win"));
  EXPECT_EQ(nexts, 1);
  s.h().Advance(20);
  EXPECT_EQ(nexts, 1);
}

// The offer: a ticket before a video, a video before the plain collect.
TEST(BigWin, OffersAndTheirButtons) {
  struct Case {
    const char* name;
    int tickets;
    bool video;
    int layout;
  };
  const Case cases[] = {
      {"a ticket and a video", 1, true, 2}, {"a video", 0, true, 0}, {"neither", 0, false, 1}};
  for (const auto& c : cases) {
    ScreenWorld s;
    SlotShop::Inst().AddTicketCount(c.tickets);
    s.sdk().SetRewardedAvailable(c.video);
    int nexts = 0;
    Win(s, 8, nexts);
    const auto& content = s.bar().winState()->content;
    EXPECT_EQ(content->ControllerAt(0)->selectedIndex(), c.layout) << c.name;
  }
}

// The ticket doubles without a video; the count goes on to the doubled win,
// then the popup closes by itself; coins and the ticket are booked once.
TEST(BigWin, ATicketDoublesTheWin) {
  ScreenWorld s;
  SlotShop::Inst().AddTicketCount(1);
  s.Listen({"big-win", "win"});
  const num::BigInt before = s.player->GetGold();
  int nexts = 0;
  Win(s, 8, nexts);
  ASSERT_TRUE(s.h().Tap("window:Win/Button"));
  EXPECT_EQ(SlotShop::Inst().GetTicketCount(), 0);
  EXPECT_EQ(s.player->GetGold(), before + num::BigInt(8 * s.game().GetBet()));
  s.h().Advance(30);
  EXPECT_FALSE(s.Showing("Win"));
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(s.Count("win win double theme_fixturefreejackpot 1"), 1);
  // 16 times the bet is a huge win.
  EXPECT_EQ(s.Count("big-win big-win huge theme_fixturefreejackpot 1"), 1);
}

// A video closed early closes the popup without doubling; a reward doubles
// once even when the SDK answers twice.
TEST(BigWin, VideoDoublingRewardedOrClosedEarly) {
  for (bool rewarded : {false, true}) {
    ScreenWorld s;
    s.sdk().SetRewardedAvailable(true);
    s.sdk().QueueAd(rewarded ? sdk::AdOutcome::Reward : sdk::AdOutcome::Close);
    s.Listen({"close-mega-win"});
    const num::BigInt before = s.player->GetGold();
    int nexts = 0;
    Win(s, 8, nexts);
    ASSERT_TRUE(s.h().Tap("window:Win/Button"));
    s.h().Advance(0.5);
    if (!rewarded) {
      EXPECT_FALSE(s.Showing("Win"));
      EXPECT_EQ(nexts, 1);
      EXPECT_EQ(s.Count("close-mega-win 0"), 1);
      EXPECT_EQ(s.player->GetGold(), before);
      continue;
    }
    EXPECT_EQ(s.player->GetGold(), before + num::BigInt(8 * s.game().GetBet()));
    SlotTools::adDone(AdEvents::AD_REWARD_USER, "big-win");
    EXPECT_EQ(s.player->GetGold(), before + num::BigInt(8 * s.game().GetBet()));
    s.h().Advance(30);
    EXPECT_FALSE(s.Showing("Win"));
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(s.Count("close-mega-win 0"), 0);
  }
}

// Every fifth close first offers half of what the popup paid; a stored count
// outside 0..4 reads as 0.
TEST(BigWin, TheFifthCloseOffersHalfOfTheWin) {
  ScreenWorld s;
  SlotDB::Inst("default").SetInt("popup_double_time", 17);
  int nexts = 0;
  for (int i = 1; i <= 5; ++i) {
    Win(s, 8, nexts);
    ASSERT_TRUE(s.h().Tap("window:Win/bt_collect_normal")) << i;
    s.h().Advance(0.2);
    if (i < 5) {
      EXPECT_EQ(nexts, i);
      EXPECT_FALSE(s.Showing("Popup_win_double"));
    }
  }
  EXPECT_EQ(SlotDB::Inst("default").GetInt("popup_double_time"), 0);
  ASSERT_TRUE(s.Showing("Popup_win_double"));
  EXPECT_EQ(nexts, 4);
  EXPECT_EQ(s.Text("window:Popup_win_double/coin"),
            SlotTools::FormatGoldUnit(num::BigInt(4 * s.game().GetBet()), 0, 11));
  ASSERT_TRUE(s.h().Tap("window:Popup_win_double/bt_close"));
  s.h().Advance(0.5);
  EXPECT_EQ(nexts, 5);
}

// The popup is reused: a later big win's collect runs its own handler only.
TEST(BigWin, ALaterBigWinRebindsEveryOffer) {
  ScreenWorld s;
  int first = 0;
  int second = 0;
  s.sdk().SetRewardedAvailable(true);
  Win(s, 8, first);
  ASSERT_TRUE(s.h().Tap("window:Win/bt_collect"));
  s.sdk().SetRewardedAvailable(false);
  Win(s, 8, second);
  ASSERT_TRUE(s.h().Tap("window:Win/bt_collect_normal"));
  s.h().Advance(0.2);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

// A nice win plays the bar's flourish; a free spin's win sends no GOLD.
TEST(WinCounter, NiceWinsAndFreeSpins) {
  ScreenWorld s;
  int golds = 0;
  s.Listen({"win"});
  int nexts = 0;
  s.game().GetSlotWin()->_isFreeSpin = true;
  auto counter = [&golds](const std::any&, SlotNextAction) { ++golds; };
  SlotUIMaster::Inst().BindUI(SlotUIMSG::GOLD, counter);
  SlotUIMaster::Inst().TriggerWin(
      3 * s.game().GetBet(), [&nexts] { ++nexts; }, true);
  EXPECT_EQ(s.Page(s.Root() + "/gameui/downbar", "c1"), "nicewin");
  s.h().Advance(4);
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(golds, 0);
  EXPECT_EQ(s.Page(s.Root() + "/gameui/downbar", "c1"), "normal");
  EXPECT_TRUE(s.audio().Played("nicewin"));
  s.game().GetSlotWin()->_isFreeSpin = false;
  SlotUIMaster::Inst().TriggerWin(
      1, [&nexts] { ++nexts; }, true);
  s.h().Advance(0.2);
  EXPECT_EQ(golds, 1);
  // WIN 0 empties the counter and continues at once; off the stage it is dropped.
  SlotUIMaster::Inst().TriggerWin(
      0, [&nexts] { ++nexts; }, true);
  EXPECT_EQ(nexts, 3);
  EXPECT_EQ(s.Text(s.Down("Win_Coin")), "");
  s.view->RemoveFromParent();
  SlotUIMaster::Inst().TriggerWin(
      5, [&nexts] { ++nexts; }, true);
  s.h().Advance(1);
  EXPECT_EQ(nexts, 3);
}

// A big win pauses auto-spin; its close resumes it, and the next spin follows.
TEST(BigWin, AutoSpinWaitsForThePopup) {
  ScreenWorld s;
  s.Listen({"spin"});
  s.bar().autoSpinning = true;
  s.bar().autoSpinTime = 10;
  int nexts = 0;
  Win(s, 8, nexts);
  EXPECT_TRUE(s.bar().pauseAutoSpin);
  ASSERT_TRUE(s.h().Tap("window:Win/bt_collect_normal"));
  EXPECT_FALSE(s.bar().pauseAutoSpin);
  EXPECT_EQ(s.Count("spin 1"), 1);
}

}  // namespace

/*
 * Plays the daily level challenge against a simulated SDK, clock and UI, and checks its payouts,
 * countdown, day change and displayed values. The usual path is to build a Challenge, set the
 * player's level, collect the start popup, which arms the day, and then raise level-up events.
 * Time moves in two ways: the harness runs the game forward second by second, while setting the
 * core clock jumps over hours at once. The popups, the store and the LevelActivity singleton's
 * data share one state, so a test may act through one and check through another.
 */
#include "SlotCore/SlotCore/Activity/LevelActivity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/Helper/CountdownTimer.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/Clock.h"
#include "platform/testing/Harness.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

// 2026-01-05 00:00 UTC, a Monday.
constexpr int64_t kMonday = 1767571200;

// A player in a running game, the challenge's package on the UI, the clock
// at `localSeconds` into the local day of `offset`.
class Challenge {
 public:
  // Local time becomes UTC by subtracting the offset: 23:00 at UTC+8 is kMonday + 82800 - 28800,
  // which is 15:00 UTC. The harness is built in the initializer list, so the clock is already set
  // when the services in the body start.
  explicit Challenge(int64_t localSeconds = 10 * 3600, int32_t offset = 0)
      : h(testkit::At(kMonday + localSeconds - offset, offset)) {
    OrvelSdk::Instance().Init();
    SlotDB::InitWithUUID("p1");
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    for (const char* pkg : {"common", "pack_levelchallenge"})
      ui::PackageRegistry::Inst().Add(pkg,
                                      ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    player = SlotPlayer::Create("p1");
    player->SetGold(num::BigInt(0));
  }
  // The level as shown.
  void Level(int shown) { player->SetLevel(shown - 1); }
  std::string Top() {
    ui::Window* w = ui::Root::Inst().TopWindow();
    return w ? w->name : "none";
  }
  std::string Timer() {
    // Casting a null result gives null again, so a missing popup and a missing timer both read as
    // "-", which cannot be mistaken for a time.
    auto t = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind("window:popup_start/timer"));
    return t ? t->text() : "-";
  }
  // The day's start popup, collected.
  void Start() {
    // A failed ASSERT returns only from this helper; the calling test still runs on. The second
    // advanced at the end already counts against the countdown.
    LevelActivity::GetInstance().ShowPopupStart();
    ASSERT_EQ(Top(), "popup_start");
    ASSERT_TRUE(h.Tap("window:popup_start/bt_collect"));
    h.Advance(1);
  }
  // A level-up to `shown`, as the level-up display raises it, and its pay.
  void LevelUpTo(int shown) {
    // The level has to be in place before the event, because the payout is worked out from the
    // level the player has by then. The eight seconds let the reward window open, pay and close
    // before the caller compares coins.
    Level(shown);
    NewSlotEvent::Trigger(SlotEventCmd::OnLevelActivity);
    h.Advance(8);
  }
  num::BigInt Coins() { return player->GetGold(); }
  LevelActivityData& Data() { return LevelActivity::GetInstance().data; }
  SlotDB& Store() { return SlotDB::Inst("default"); }

  testkit::Harness h;
  SlotPlayer* player = nullptr;
};

// The limit is the shown level and includes 5. Below it ShowLV answers with a toast, while the
// start popup stays away and arms nothing.
TEST(LevelActivity, BelowLevelFiveNothingOpens) {
  Challenge c;
  c.Level(4);
  EXPECT_FALSE(LevelActivity::IsValid());
  LevelActivity::GetInstance().ShowLV(true);
  EXPECT_EQ(c.h.sdk()->toasts().back(), "Unlock at level 5");
  LevelActivity::GetInstance().ShowPopupStart();
  EXPECT_EQ(c.Top(), "none");
  EXPECT_FALSE(c.Data().GetIsCanGetReward());
  c.Level(5);
  EXPECT_TRUE(LevelActivity::IsValid());
}

TEST(LevelActivity, LevelsLostWithTheStoreAreNoLevelsGained) {
  Challenge c;
  c.Level(9);
  c.Data().SetStartLevel(9);
  // The plain difference would be 1 - 9 = -8; the gain is held at 0 instead.
  c.Level(1);
  EXPECT_EQ(c.Data().GetUpgradeLevel(), 0);
}

TEST(LevelActivity, TheStartPopupArmsOnceADayWithAtMostAnHour) {
  struct Case {
    int64_t local;
    int seconds;
  };
  // At 23:30 only 1800 seconds are left before midnight, so midnight sets the limit; at 10:00
  // there are fourteen hours left and the one-hour cap applies.
  for (const Case& k : {Case{23 * 3600 + 1800, 1800}, Case{10 * 3600, 3600}}) {
    SCOPED_TRACE(k.local);
    Challenge c(k.local);
    c.Level(6);
    EXPECT_EQ(LevelActivity::GetCountDownToMidnightOrOneHour(), k.seconds);
    c.Start();
    EXPECT_TRUE(c.Data().GetIsCanGetReward());
    EXPECT_EQ(CountdownTimer::GetRemain(LevelActivity::kCountdownKey), k.seconds - 1);
    LevelActivity::GetInstance().ShowPopupStart();
    EXPECT_EQ(c.Top(), "none") << "once a day";
  }
}

TEST(LevelActivity, ANewLocalDayOnTheSameUtcDayRunsItsOwnCountdown) {
  // UTC+8: 23:00 local is 15:00 UTC; the next day's 05:00 local is 21:00 UTC, the same UTC day.
  Challenge c(23 * 3600, 8 * 3600);
  c.Level(6);
  c.Start();
  c.h.Advance(2);
  // Six hours on from 23:00 is 05:00 on the next local day. A day change judged by UTC would miss
  // it and keep the old start level of 6.
  core::Clock::Get().Set(core::Clock::Get().NowUnix() + 6 * 3600);
  c.Level(8);
  LevelActivity::GetInstance().ShowPopupStart();
  ASSERT_EQ(c.Top(), "popup_start");
  EXPECT_EQ(c.Timer(), "01:00:00");
  EXPECT_FALSE(c.Data().GetIsTodayOver());
  EXPECT_TRUE(c.Data().GetIsCanGetReward());
  EXPECT_EQ(c.Data().GetStartLevel(), 8) << "the new day starts from the present level";
  EXPECT_EQ(c.Data().GetCollectCount(), 0);
}

// Steps lie at gains of 3, 5 and 10 over the start level, here 23, 25 and 30. A step pays once,
// when the gain reaches or passes it, so 24, 29 and 31 pay nothing after their predecessors. Going
// from 20 to 26 passes two steps and pays 10 + 30 = 40 bets.
TEST(LevelActivity, StepsPayTenThirtyAndFiftyHistoryBets) {
  struct Step {
    int level;
    int64_t coins;  // history bets paid by that level-up
    int tickets;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"one by one",
       {{21, 0, 0}, {22, 0, 0}, {23, 10, 0}, {24, 0, 0}, {25, 30, 0}, {29, 0, 0}, {30, 50, 2}, {31, 0, 0}}},
      {"22 straight to 24 pays the +3", {{22, 0, 0}, {24, 10, 0}, {25, 30, 0}}},
      {"a jump over two steps pays both, in order", {{26, 40, 0}, {30, 50, 2}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Challenge c;
    c.Store().SetLong("hisb", 2000);
    c.Level(20);
    c.Start();
    ASSERT_EQ(c.Data().GetStartLevel(), 20);
    for (const Step& s : k.steps) {
      SCOPED_TRACE(s.level);
      // Coins and tickets are compared as differences, so each level-up is judged apart from what
      // earlier ones paid.
      const num::BigInt before = c.Coins();
      const int tickets = SlotShop::Inst().GetTicketCount();
      c.LevelUpTo(s.level);
      EXPECT_EQ(c.Coins() - before, num::BigInt(s.coins * 2000));
      EXPECT_EQ(SlotShop::Inst().GetTicketCount() - tickets, s.tickets);
      EXPECT_EQ(c.Top(), "none") << "the window closes itself";
    }
  }
}

TEST(LevelActivity, ARestartedProcessPaysTheArmedDay) {
  Challenge c;
  c.Level(10);
  c.Start();
  // A fresh process: nothing in memory reads the store before the level-up.
  LevelActivityData fresh;
  c.Level(13);
  // The gain of 3 comes from the stored start level of 10. This call also fills NowUpGradeLevel,
  // which lives in memory only and which GetDescLevel counts from: 5 - 3 = 2. The untouched object
  // in the last check still counts from zero to the first step.
  EXPECT_TRUE(fresh.IsGetTargetLevel());
  EXPECT_EQ(fresh.NowUpGradeLevel, 3);
  EXPECT_EQ(fresh.GetDescLevel(), 2) << "2 more to the +5";
  EXPECT_EQ(LevelActivityData().GetDescLevel(), 3) << "no step reached in this process";
}

TEST(LevelActivity, AfterTheCountdownNothingPaysAndTheLevelsFreeze) {
  Challenge c;
  c.Level(10);
  c.Start();
  c.LevelUpTo(13);
  // The countdown was capped at 3600 seconds and some have already run, so this jump takes it past
  // its end.
  core::Clock::Get().Set(core::Clock::Get().NowUnix() + 3600);
  c.Level(14);
  // The end is seen by a countdown display.
  LevelActivity::GetInstance().ShowLV(true);
  c.h.Advance(1);
  EXPECT_TRUE(c.Data().GetIsTodayOver());
  EXPECT_EQ(c.Data().GetTodayOverLevel(), 14);
  ASSERT_TRUE(c.h.Tap("window:pack_levelchallenge/bt_close"));
  c.h.Advance(1);
  const num::BigInt before = c.Coins();
  // Levels 15 and 20 would be the +5 and +10 steps from a start of 10, so unchanged coins show
  // that the ended day blocks them.
  c.LevelUpTo(15);
  c.LevelUpTo(20);
  EXPECT_EQ(c.Coins(), before);
  EXPECT_EQ(c.Data().GetUpgradeLevel(), 4) << "g frozen at 14 - 10";
  LevelActivity::GetInstance().ShowLV(false);
  auto tip = ui::Query::TryFind("window:pack_levelchallenge/tip_level");
  ASSERT_TRUE(tip);
  EXPECT_FALSE(tip->visible());
  auto timer =
      std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind("window:pack_levelchallenge/timer"));
  ASSERT_TRUE(timer);
  EXPECT_EQ(timer->text(), "00:00:00");
  ASSERT_TRUE(c.h.Tap("window:pack_levelchallenge/bt_close"));
}

TEST(LevelActivity, ProgressShownCoinsAndPositions) {
  Challenge c;
  c.Level(20);
  // Called for its effect, not its result: the first read fixes the start level at 20, and the
  // levels below are measured from it.
  c.Data().GetStartLevel();
  // The bar is not linear in levels: a gain of 3 shows 39, 5 shows 65 and 10 shows 100.
  for (auto [shown, progress] : {std::pair{23, 39}, {25, 65}, {30, 100}, {20, 0}}) {
    c.Level(shown);
    EXPECT_EQ(c.Data().GetProgressValue(), progress) << shown;
  }
  for (auto [bet, shownCoins] : {std::pair<uint64_t, uint64_t>{2000, 20000},
                                 {1234000, 12340000},
                                 {1234500, 945000000},
                                 {999999, 9999990}}) {
    c.Store().SetLong("hisb", bet);
    EXPECT_EQ(LevelActivity::GetBetMoneyLimit(), shownCoins) << bet;
  }
  const float scale = ui::Root::Inst().scale().y;
  // Gains outside 0 to 10 are clamped, so -1 sits where 0 does and 12 where 10 does. The positions
  // are scaled by the root's vertical scale and then rounded.
  for (auto [levels, y] :
       {std::pair{-1, 1433.0f}, {0, 1433.0f}, {3, 1124.0f}, {4, 1022.0f}, {10, 649.0f}, {12, 649.0f}}) {
    EXPECT_EQ(LevelActivityData::GetValueByLevel(levels), static_cast<int>(std::nearbyint(y * scale)))
        << levels;
  }
}

TEST(LevelActivity, ANewDayClearsTheDay) {
  Challenge c;
  c.Level(10);
  c.Start();
  c.LevelUpTo(13);
  ASSERT_EQ(c.Data().GetCollectCount(), 1);
  core::Clock::Get().Set(core::Clock::Get().NowUnix() + 86400);
  c.Level(15);
  // Opening the window is enough to notice the new day. It clears the old one and takes 15 as the
  // new start, but does not arm it; that is left to the start popup.
  LevelActivity::GetInstance().ShowLV(false);
  EXPECT_EQ(c.Data().GetCollectCount(), 0);
  EXPECT_EQ(c.Data().GetStartLevel(), 15);
  EXPECT_FALSE(c.Data().GetIsCanGetReward());
  EXPECT_FALSE(c.Data().GetIsShowPopupStartToday());
  EXPECT_FALSE(c.Data().GetIsTodayOver());
  EXPECT_FALSE(c.Data().GetTimeOver());
  ASSERT_TRUE(c.h.Tap("window:pack_levelchallenge/bt_close"));
}

}  // namespace

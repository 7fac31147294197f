// The daily bonus calendar: the week shown, the coins by level, buying a
// missed day back, the boxes and the new period.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/SlotCore/MainUI/SlotMainUIDailyBonus.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/ui/TextField.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

// A calendar whose period began `day` days ago, with the given days collected.
void Period(LobbyWorld& l, int day, std::initializer_list<int> collected) {
  // day counts from zero: 0 makes today day 1 of the period, 8 makes it day 9, and a negative
  // value puts the start in the future.
  l.Default().SetInt("dailybonus-30days-start", SlotTools::Today() - day * 86400);
  // The flags are zero-based as well, so day n is flags[n - 1]. They are cleared first so that
  // nothing the booted player had collected leaks into the case.
  auto& flags = l.Player().dailyCollects;
  std::fill(flags.begin(), flags.end(), false);
  for (int d : collected)
    flags[d] = true;
}

std::string Text(const std::string& path) {
  // A missing object reads as "-", so a wrong path shows up as a failed comparison instead of a
  // null access.
  auto t = ui::Query::TryFind(path);
  return t ? t->As<ui::TextField>()->text() : "-";
}

std::string Tile(int i) {
  // The tiles d1 to d7 are places in the week shown, not days of the period: on day 9 today's tile
  // is d2.
  return "window:dailybonus/d" + std::to_string(i);
}

// Opens the calendar, taps today and waits for the coins to land.
num::BigInt CollectToday(LobbyWorld& l) {
  const num::BigInt before = l.Player().GetGold();
  l.UI().PopupDailyBonus();
  EXPECT_EQ(l.Top(), "dailybonus");
  // The gain comes from the close button, which collects today's coins on the way out; the three
  // seconds let them reach the balance before it is read.
  EXPECT_TRUE(l.Tap("window:dailybonus/bt_close")) << "closing collects";
  l.h().Advance(3);
  return l.Player().GetGold() - before;
}

TEST(DailyBonus, DayNineShowsTheSecondWeek) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  // Day 9 lies in the week of days 8 to 14, so d1 is day 8 and d2 is today. The state is on the
  // tile's second controller, hence the 1 passed to Page.
  Period(l, 8, {});
  l.UI().PopupDailyBonus();
  EXPECT_EQ(l.Page(Tile(1), 1), "miss") << "day 8 is past";
  EXPECT_EQ(l.Page(Tile(2), 1), "today") << "day 9";
  EXPECT_EQ(l.Page(Tile(3), 1), "normal");
  EXPECT_EQ(Text(Tile(2) + "/day"), "Day 2");
}

TEST(DailyBonus, CoinsGrowWithTheLevelButNotOnDaySeven) {
  struct Case {
    int storedLevel, day;
    int64_t coins;
  };
  // Stored levels 30, 71 and 101 are where the factor steps to 2, 3 and 4: 470000 becomes 940000,
  // 1410000 and 1880000. At level 44 day 2 pays 1120000, twice 560000, while day 7 pays its
  // 1400000 without a factor.
  const Case cases[] = {{29, 0, 470000},   {30, 0, 940000},   {70, 0, 940000},  {71, 0, 1410000},
                        {100, 0, 1410000}, {101, 0, 1880000}, {44, 1, 1120000}, {44, 6, 1400000}};
  for (const Case& c : cases) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    l.Player().SetLevel(c.storedLevel);
    Period(l, c.day, {});
    const num::BigInt before = l.Player().GetGold();
    l.UI().PopupDailyBonus();
    // The cases all lie in the first week, so the zero-based day plus one is the tile's number.
    ASSERT_TRUE(l.Tap(Tile(c.day + 1)));
    l.h().Advance(3);
    // On day 7 the balance does not move until the reward popup's own button is tapped, so reading
    // it earlier would show no gain.
    if (c.day == 6) {
      ASSERT_EQ(l.Top(), "Popup_collect_prop") << "day 7 pays through the reward popup";
      ASSERT_TRUE(l.Tap("window:Popup_collect_prop/bt_collect"));
      l.h().Advance(3);
    }
    EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(c.coins)) << c.storedLevel << " day " << c.day + 1;
    EXPECT_TRUE(l.Player().dailyCollects[c.day]);
    EXPECT_TRUE(l.Player().IsTodayCollected());
  }
}

TEST(DailyBonus, AMissedDayIsBoughtBackByVideo) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Period(l, 4, {0, 1});  // day 5, days 3 and 4 missed
  const int diamonds = SlotShop::Inst().getDiamondCount();
  // No video: the tip toast, nothing paid.
  l.h().sdk()->SetRewardedAvailable(false);
  l.UI().PopupDailyBonus();
  const num::BigInt before = l.Player().GetGold();
  ASSERT_TRUE(l.Tap(Tile(3)));
  l.h().Advance(1);
  EXPECT_EQ(l.Player().GetGold(), before);
  EXPECT_EQ(l.Top(), "Popup_Tip");
  // The tip lies on top of the calendar and has to go before the tile can be tapped again.
  SlotTools::ClosePopupWindow(ui::Root::Inst().TopWindow()->As<ui::Window>());
  l.h().Advance(1);
  // A video: day 3's coins and its 5 diamonds; the popup stays open.
  l.h().sdk()->SetRewardedAvailable(true);
  ASSERT_TRUE(l.Tap(Tile(3)));
  l.h().Advance(3);
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(750000));
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 5);
  EXPECT_TRUE(l.Player().dailyCollects[2]);
  EXPECT_EQ(l.Top(), "dailybonus");
  // The balance is still compared with the value from before the purchase, so an unchanged 750000
  // shows that the second tap paid nothing.
  ASSERT_TRUE(l.Tap(Tile(3)));
  l.h().Advance(3);
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(750000)) << "bought back once";
}

TEST(DailyBonus, TheFifthWeekShowsDaysThatNeverComeAndDayThirtyEndsThePeriod) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Period(l, 29, {});
  l.UI().PopupDailyBonus();
  // The fifth week covers days 29 to 35 of a 30-day period: d2 is day 30, and d3 stands for day
  // 31, which is drawn as a normal day.
  EXPECT_EQ(l.Page(Tile(2), 1), "today") << "day 30 is the fifth week's second day";
  EXPECT_EQ(l.Page(Tile(3), 1), "normal");
  ASSERT_TRUE(l.Tap("window:dailybonus/bt_close"));
  l.h().Advance(3);
  // A day later the popup starts a new period.
  Period(l, 30, {29});
  l.Default().SetInt("dailybonus-30days-start", SlotTools::Today() - 30 * 86400);
  EXPECT_GT(CollectToday(l), num::BigInt(0));
  // A count of 1, not 2, shows that the flag of the old day 30 was cleared before today's was set.
  EXPECT_EQ(l.Player().GetDailyCollectDayCount(), 1);
  EXPECT_TRUE(l.Player().dailyCollects[0]);
}

TEST(DailyBonus, AClockSetBackStartsANewPeriod) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  // The start lies three days ahead, as after a clock set back. The calendar starts over: both old
  // flags go and today pays as day 1.
  Period(l, -3, {0, 1});
  EXPECT_EQ(CollectToday(l), num::BigInt(470000));
  EXPECT_EQ(l.Player().GetDailyCollectDayCount(), 1);
}

TEST(DailyBonus, BoxTwoAtFifteenDays) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  l.Default().SetLong("hisb", 10000);
  // Today is day 17, but the box goes by the days collected, here days 1 to 15, and not by the
  // date. The two days left open do not matter.
  Period(l, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14});
  l.UI().PopupDailyBonus();
  EXPECT_EQ(Text("window:dailybonus/day_progress/progress"), "15/30");
  EXPECT_EQ(Text("window:dailybonus/progress/box2/n4/1/num"), "700K");
  const num::BigInt before = l.Player().GetGold();
  const int diamonds = SlotShop::Inst().getDiamondCount();
  ASSERT_TRUE(l.Tap("window:dailybonus/progress/box2"));
  // The second tap falls while the first is being handled; the totals below show that the box pays
  // 700000 coins and 50 diamonds once.
  l.Tap("window:dailybonus/progress/box2");
  l.h().Advance(2);
  ASSERT_EQ(l.Top(), "Popup_collect_prop");
  ASSERT_TRUE(l.Tap("window:Popup_collect_prop/bt_collect"));
  l.h().Advance(3);
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(700000));
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - diamonds, 50);
  EXPECT_TRUE(l.Player().dailyBoxCollects[1]);
  EXPECT_FALSE(l.Player().dailyBoxCollects[0]) << "box 1 waits for its own tap";
}

TEST(DailyBonus, ADoubleTapPaysOnce) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  Period(l, 0, {});
  const num::BigInt before = l.Player().GetGold();
  l.UI().PopupDailyBonus();
  ASSERT_TRUE(l.Tap(Tile(1)));
  l.Tap(Tile(1));
  // Closing collects too, so there are three chances to pay day 1 here, and the sum must still be
  // a single 470000.
  l.Tap("window:dailybonus/bt_close");
  l.h().Advance(3);
  EXPECT_EQ(l.Player().GetGold() - before, num::BigInt(470000));
  EXPECT_EQ(l.Top(), "none");
}

}  // namespace

/*
 * Checks a plain countdown and a "started today" mark, both stored as text under prefixed keys.
 * Start writes now plus the given seconds, and GetRemain and IsFinished compare that with the
 * clock on every call, so the tests only set the clock. The day mark is separate: it holds the UTC
 * day of the year and no year.
 */
#include "SlotCore/Helper/CountdownTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/testing/Harness.h"

namespace {

constexpr int64_t kEpoch = 1767225600;     // 2026-01-01 00:00:00 UTC, day 1 of the year
constexpr int64_t kYear2025 = 1735689600;  // 2025-01-01 00:00:00 UTC

using testkit::At;

class CountdownTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { SlotDB::InitWithUUID("player"); }
  SlotDB& Store() { return SlotDB::Inst("default"); }

  // Local time is eight hours ahead of UTC, so local and UTC days turn at different moments and a
  // mix-up would show.
  testkit::Harness h_{At(kEpoch, 28800)};
};

TEST_F(CountdownTimerTest, RemainGoesNegativeAfterTheEndAndIsZeroWithoutOne) {
  EXPECT_EQ(CountdownTimer::GetRemain("WeekTheme"), 0);
  CountdownTimer::Start("WeekTheme", 100);
  EXPECT_EQ(Store().GetString("COUNTDOWN_WeekTheme"), std::to_string(kEpoch + 100));
  struct Case {
    int64_t at;
    int32_t remain;
    bool finished;
  };
  // The end itself counts as finished: at 100 the remainder is 0, and 30 seconds later it is -30,
  // not clamped.
  const Case cases[] = {{0, 100, false}, {99, 1, false}, {100, 0, true}, {130, -30, true}};
  for (const auto& c : cases) {
    core::Clock::Get().Set(kEpoch + c.at);
    EXPECT_EQ(CountdownTimer::GetRemain("WeekTheme"), c.remain) << c.at;
    EXPECT_EQ(CountdownTimer::IsFinished("WeekTheme"), c.finished) << c.at;
  }
  // A later Start replaces the end.
  CountdownTimer::Start("WeekTheme", 5);
  EXPECT_EQ(CountdownTimer::GetRemain("WeekTheme"), 5);
}

TEST_F(CountdownTimerTest, NonNumericEndIsTakenAsAbsent) {
  // The whole text must be a number: "12:00" may not read as 12, and a leading space is refused as
  // well.
  for (const char* stored : {"soon", "12:00", " 5"}) {
    h_.log().Clear();
    Store().SetString("COUNTDOWN_k", stored);
    EXPECT_EQ(CountdownTimer::GetRemain("k"), 0) << stored;
    EXPECT_TRUE(CountdownTimer::IsFinished("k")) << stored;
    EXPECT_TRUE(h_.log().Contains("COUNTDOWN_k")) << stored;
  }
  Store().SetString("COUNTDOWN_TODAY_k", "first");
  // An unreadable mark can't match a day, so it reads as not started.
  EXPECT_FALSE(CountdownTimer::HasStartedToday("k"));
}

TEST_F(CountdownTimerTest, StartedTodayComparesTheUtcDayOfTheYearOnly) {
  struct Case {
    const char* what;
    int64_t markAt, askAt;
    bool today;
  };
  // Half an hour before the new year is UTC day 365 and half an hour after it is day 1, though
  // both fall on one local day. The start of 2025 and that of 2026 are both day 1, so they match
  // although a year lies between them.
  const Case cases[] = {
      {"same moment", kEpoch, kEpoch, true},
      {"same UTC day", kEpoch + 60, kEpoch + 86399, true},
      {"next UTC day, same local day", kEpoch - 1800, kEpoch + 1800, false},  // 07:30 -> 08:30 local
      {"same day of an earlier year", kYear2025 + 3600, kEpoch + 7200, true},
      {"day before", kEpoch - 86400, kEpoch + 100, false},
  };
  for (const auto& c : cases) {
    core::Clock::Get().Set(c.markAt);
    CountdownTimer::MarkStartedToday("k");
    core::Clock::Get().Set(c.askAt);
    EXPECT_EQ(CountdownTimer::HasStartedToday("k"), c.today) << c.what;
  }
  // 31 days after 1 January is 1 February, the 32nd day of the year.
  core::Clock::Get().Set(kEpoch + 31 * 86400);
  CountdownTimer::MarkStartedToday("k");
  EXPECT_EQ(Store().GetString("COUNTDOWN_TODAY_k"), "32") << "days count from 1";
}

TEST_F(CountdownTimerTest, ClearRemovesBothKeys) {
  CountdownTimer::Start("k", 50);
  CountdownTimer::MarkStartedToday("k");
  // A neighbouring key, to show that Clear removes only the entries of the name it is given.
  Store().SetString("COUNTDOWN_other", "7");
  CountdownTimer::Clear("k");
  EXPECT_FALSE(Store().HasString("COUNTDOWN_k"));
  EXPECT_FALSE(Store().HasString("COUNTDOWN_TODAY_k"));
  EXPECT_TRUE(Store().HasString("COUNTDOWN_other"));
}

}  // namespace

/*
 * Checks the shared clock in its virtual and system modes, along with local midnight, weekday and
 * calendar fields under a UTC offset. Virtual tests set a start time and shift it by hand, so
 * their results do not depend on when or where they run.
 */
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace core {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  // The clock is one shared object, so a mode or offset left set would leak into the next test.
  void TearDown() override { Clock::Get().Reset(); }
  Clock& clock = Clock::Get();
};

// 1700000000 is Tuesday 2023-11-14 22:13:20 UTC; its UTC midnight is 1699920000.
constexpr int64_t kTue = 1700000000;
constexpr int64_t kTueMidnightUtc = 1699920000;

TEST_F(ClockTest, VirtualSetAndShiftKeepFractions) {
  clock.SetVirtual(kTue);
  EXPECT_EQ(clock.mode(), ClockMode::Virtual);
  EXPECT_EQ(clock.NowUnix(), kTue);
  clock.Shift(0.6);
  EXPECT_EQ(clock.NowUnix(), kTue);
  clock.Shift(0.6);
  EXPECT_EQ(clock.NowUnix(), kTue + 1);
  EXPECT_DOUBLE_EQ(clock.NowExact(), kTue + 1.2);
  // The clock stood 1.2 s past kTue, so this leaves it 0.8 s before.
  clock.Shift(-2.0);
  EXPECT_EQ(clock.NowUnix(), kTue - 1);  // floor, not truncation toward zero
  clock.Set(100);
  EXPECT_EQ(clock.NowUnix(), 100);
  EXPECT_DOUBLE_EQ(clock.NowExact(), 100.0);
}

TEST_F(ClockTest, SystemClockIgnoresSetAndShift) {
  LogCapture capture;
  ASSERT_EQ(clock.mode(), ClockMode::System);
  const int64_t before = clock.NowUnix();
  clock.Set(5);
  clock.Shift(-1e6);
  EXPECT_GE(clock.NowUnix(), before);
  // Set and Shift each warn once and change nothing.
  EXPECT_EQ(capture.Warnings(), 2);
}

TEST_F(ClockTest, LocalMidnightAndDayOfWeekWithOffsets) {
  struct Case {
    const char* name;
    int64_t unix;
    int32_t offset;
    int64_t midnight;
    int weekday;
  };
  // Midnight is found in local time and returned as UTC. At +2h, 22:13:20 becomes 00:13:20 on
  // Wednesday, whose midnight is the next UTC midnight less 7200 s. Weekdays count from Sunday as
  // 0. Times before the epoch need division that rounds down: -1 belongs to the day starting at
  // -86400, not at 0.
  const Case cases[] = {
      {"utc", kTue, 0, kTueMidnightUtc, 2},
      {"+1h same day", kTue, 3600, kTueMidnightUtc - 3600, 2},
      {"+2h next day", kTue, 7200, kTueMidnightUtc + 86400 - 7200, 3},
      {"-8h same day", kTue, -8 * 3600, kTueMidnightUtc + 8 * 3600, 2},
      {"-1h previous day", kTueMidnightUtc + 1800, -3600, kTueMidnightUtc - 86400 + 3600, 1},
      {"+5:30 next day", kTue, 19800, kTueMidnightUtc + 86400 - 19800, 3},
      {"exactly at local midnight", kTueMidnightUtc - 3600, 3600, kTueMidnightUtc - 3600, 2},
      {"one second before", kTueMidnightUtc - 3601, 3600, kTueMidnightUtc - 3600 - 86400, 1},
      {"before the epoch", -1, 0, -86400, 3},
      {"before the epoch, -1h", 3599, -3600, -86400 + 3600, 3},
  };
  clock.SetVirtual(0);
  for (const auto& c : cases) {
    clock.SetUtcOffset(c.offset);
    EXPECT_EQ(clock.LocalMidnight(c.unix), c.midnight) << c.name;
    EXPECT_EQ(clock.DayOfWeek(c.unix), c.weekday) << c.name;
  }
}

TEST_F(ClockTest, NowFormsFollowTheVirtualClockAcrossMidnight) {
  clock.SetVirtual(kTueMidnightUtc + 86400 - 1);  // Tue 23:59:59 UTC
  clock.SetUtcOffset(0);
  EXPECT_EQ(clock.DayOfWeek(), 2);
  EXPECT_EQ(clock.LocalMidnight(), kTueMidnightUtc);
  clock.Shift(1.0);
  EXPECT_EQ(clock.DayOfWeek(), 3);
  EXPECT_EQ(clock.LocalMidnight(), kTueMidnightUtc + 86400);
}

TEST_F(ClockTest, VirtualClockWithoutOffsetIsUtc) {
  clock.SetVirtual(kTue);
  EXPECT_FALSE(clock.hasUtcOffset());
  EXPECT_EQ(clock.UtcOffsetAt(kTue), 0);
  auto t = clock.ToLocal(kTue);
  EXPECT_EQ(t.year, 2023);
  EXPECT_EQ(t.month, 11);
  EXPECT_EQ(t.day, 14);
  EXPECT_EQ(t.hour, 22);
  EXPECT_EQ(t.minute, 13);
  EXPECT_EQ(t.second, 20);

  clock.SetUtcOffset(-10 * 3600 - 1800);
  // An offset of -10:30 turns 22:13 into 11:43, so the half hour must reach the minutes.
  t = clock.ToLocal(kTue);
  EXPECT_EQ(t.day, 14);
  EXPECT_EQ(t.hour, 11);
  EXPECT_EQ(t.minute, 43);
  clock.ClearUtcOffset();
  EXPECT_EQ(clock.ToLocal(kTue).hour, 22);
}

}  // namespace
}  // namespace core

TEST(ClockVirtual, FrameStepsNearALateEpochDoNotDrift) {
  core::Clock& c = core::Clock::Get();
  c.SetVirtual(1800000000);
  // 216000 steps make one hour. Near 1.8e9 neighbouring doubles lie about 2.4e-7 apart, so adding
  // 1/60 to one large double would lose about 1.6e-8 a step, some 3 ms in all. That would miss the
  // tolerance below and leave the whole seconds one short.
  for (int i = 0; i < 60 * 3600; ++i) c.Shift(1.0 / 60.0);
  EXPECT_EQ(c.NowUnix(), 1800000000 + 3600);
  EXPECT_NEAR(c.NowExact(), 1800003600.0, 1e-6);
  // This test does not use the fixture, so it resets the shared clock itself.
  c.Reset();
}

/*
 * Drives the countdown display against a simulated clock and checks its text, its stored keys and
 * its finish callback. Start writes the text at once and a chain of ticks on the UI tween clock
 * then updates it. A once-per-day countdown also leaves two keys in the store, which let a later
 * object pick it up. The tests move time in two ways: advancing the harness runs the ticks, while
 * setting the clock jumps over them as if the app had been closed.
 */
#include "SlotCore/Helper/UiCountDown.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "SlotCore/Helper/CountdownTimer.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

namespace {

constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

using testkit::At;

class UiCountDownTest : public ::testing::Test {
 protected:
  void SetUp() override { SlotDB::InitWithUUID("player"); }
  SlotDB& Store() { return SlotDB::Inst("default"); }
  // Counts every active entry on the shared UI tween clock, so 0 proves that no countdown has left
  // a tick behind.
  int PendingTicks() const { return tween::TweenClock::ui().ActiveCount(); }

  // The start is 01:00 UTC on 1 January with the device five hours behind, where it is still 20:00
  // on 31 December.
  testkit::Harness h_{At(kEpoch + 3600, -18000)};
  std::shared_ptr<ui::TextField> txt_ = std::make_shared<ui::TextField>();
  int finished_ = 0;
  std::function<void()> OnFinish() {
    return [this] { ++finished_; };
  }
};

TEST_F(UiCountDownTest, OneDayModeShowsHoursWithinTheDay) {
  struct Case {
    int64_t duration;
    bool isOneDay;
    const char* text;
  };
  // One-day mode drops whole days: 100 h 1 min 1 s is four days and 4 h, so it shows 04:01:01,
  // while the plain mode lets the hours run past 24.
  const Case cases[] = {
      {25 * 3600, true, "01:00:00"},
      {25 * 3600, false, "25:00:00"},
      {100 * 3600 + 61, false, "100:01:01"},
      {100 * 3600 + 61, true, "04:01:01"},
      {59, true, "00:00:59"},
  };
  for (const auto& c : cases) {
    UiCountDown cd(txt_);
    cd.Start("WeekTheme", c.duration, nullptr, false, c.isOneDay);
    EXPECT_EQ(txt_->text(), c.text) << c.duration << " " << c.isOneDay;
    // A chain can outlive its object, so each case is stopped before the next one writes to the
    // same field.
    cd.Stop();
  }
}

TEST_F(UiCountDownTest, TicksEverySecondAndFinishesOnce) {
  UiCountDown cd(txt_);
  cd.Start("FIRST_LOGIN_CD", 3, OnFinish(), true);
  EXPECT_EQ(txt_->text(), "00:00:03");
  EXPECT_TRUE(CountdownTimer::HasStartedToday("FIRST_LOGIN_CD"));
  h_.Advance(1.05);
  EXPECT_EQ(txt_->text(), "00:00:02");
  // 5.05 s have now passed for a 3 s countdown: the text must hold at zero and the callback must
  // not repeat.
  h_.Advance(4.0);
  EXPECT_EQ(txt_->text(), "00:00:00");
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(cd.running());
  EXPECT_FALSE(Store().HasString("COUNTDOWN_FIRST_LOGIN_CD"));
  EXPECT_FALSE(Store().HasString("COUNTDOWN_TODAY_FIRST_LOGIN_CD")) << "a later Start today begins anew";
  h_.Advance(2.0);
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(PendingTicks(), 0);
}

TEST_F(UiCountDownTest, OncePerDayKeepsTodaysCountdownAndRestartsOnAnotherDay) {
  {
    UiCountDown cd(txt_);
    cd.Start("FIRST_LOGIN_CD", 3600, nullptr, true);
    // Stop leaves the stored countdown in place, which is what the next object resumes.
    cd.Stop();
  }
  core::Clock::Get().Set(kEpoch + 3600 + 600);
  UiCountDown again(txt_);
  again.Start("FIRST_LOGIN_CD", 3600, nullptr, true);
  // 3600 s less the 600 s that passed leaves 3000 s, or 50 minutes.
  EXPECT_EQ(txt_->text(), "00:50:00") << "the same countdown, not restarted";
  again.Stop();

  // Without onlyOncePerDay every Start is fresh.
  UiCountDown fresh(txt_);
  fresh.Start("FIRST_LOGIN_CD", 3600, nullptr, false);
  EXPECT_EQ(txt_->text(), "01:00:00");
  fresh.Stop();

  // The next UTC day the mark no longer holds: both keys go and a new countdown starts.
  core::Clock::Get().Set(kEpoch + 86400 + 60);
  UiCountDown nextDay(txt_);
  // The new length differs from the old 3600 s, so the text shows which countdown is running.
  nextDay.Start("FIRST_LOGIN_CD", 7200, nullptr, true);
  EXPECT_EQ(txt_->text(), "02:00:00");
  EXPECT_TRUE(CountdownTimer::HasStartedToday("FIRST_LOGIN_CD"));
  nextDay.Stop();
}

TEST_F(UiCountDownTest, OncePerDayCountdownThatRanOutWhileClosedFinishesAtOnce) {
  // The stored state is written directly, without a display object, as an earlier session would
  // leave it. Its 60 s are long over when the clock jumps 500 s.
  CountdownTimer::Start("FIRST_LOGIN_CD", 60);
  CountdownTimer::MarkStartedToday("FIRST_LOGIN_CD");
  core::Clock::Get().Set(kEpoch + 3600 + 500);  // the app was closed meanwhile, same day
  UiCountDown cd(txt_);
  cd.Start("FIRST_LOGIN_CD", 3600, OnFinish(), true);
  EXPECT_EQ(txt_->text(), "00:00:00");
  // The callback has run inside Start, since no time was advanced after it.
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(cd.running());
  EXPECT_EQ(PendingTicks(), 0) << "no tick scheduled";
  EXPECT_FALSE(Store().HasString("COUNTDOWN_FIRST_LOGIN_CD"));
  EXPECT_FALSE(Store().HasString("COUNTDOWN_TODAY_FIRST_LOGIN_CD"));
}

TEST_F(UiCountDownTest, StopEndsTheChainAtItsNextTick) {
  UiCountDown cd(txt_);
  cd.Start("WeekTheme", 100, OnFinish(), false, false);
  h_.Advance(1.05);
  EXPECT_EQ(txt_->text(), "00:01:39");
  cd.Stop();
  // The tick still waiting when Stop was called comes due here and must neither change the text
  // nor schedule another.
  h_.Advance(3.0);
  EXPECT_EQ(txt_->text(), "00:01:39");
  EXPECT_EQ(PendingTicks(), 0);
  EXPECT_EQ(finished_, 0);
}

TEST_F(UiCountDownTest, ChainOutlivesItsObjectButNotItsField) {
  {
    UiCountDown cd(txt_);
    // The object goes out of scope without Stop, leaving its chain running. The callback captures
    // the fixture, which outlives it.
    cd.Start("WeekTheme", 100, OnFinish(), false, false);
  }
  h_.Advance(1.05);
  EXPECT_EQ(txt_->text(), "00:01:39") << "the display goes on without the object";
  txt_->Dispose();
  h_.Advance(3.0);
  EXPECT_EQ(txt_->text(), "00:01:39");
  EXPECT_EQ(PendingTicks(), 0);

  // A field released outright ends it the same way.
  auto field = std::make_shared<ui::TextField>();
  UiCountDown cd(field);
  cd.Start("WeekTheme", 100, OnFinish(), false, false);
  // This drops the test's only reference, so the field dies only if the countdown does not own it.
  field.reset();
  h_.Advance(2.0);
  EXPECT_FALSE(cd.running());
  EXPECT_EQ(PendingTicks(), 0);
  EXPECT_EQ(finished_, 0);
}

}  // namespace

/*
 * Covers a countdown whose end is stored as text holding Unix seconds under "CDTimer_" plus its
 * key. Start keeps an end that is still ahead or writes a new one, shows the time left in the
 * field and runs a chain of ticks, which removes the entry and calls back at the end. The tests
 * move either the clock alone or, with Advance, the clock together with the ticks. Storage must be
 * opened before use, which SetUp does.
 */
#include "SlotCore/Helper/CDTimer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Clock.h"
#include "platform/testing/Harness.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/TextField.h"

namespace {

constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

using testkit::At;

class CDTimerTest : public ::testing::Test {
 protected:
  void SetUp() override { SlotDB::InitWithUUID("player"); }

  SlotDB& Store() { return SlotDB::Inst("default"); }
  std::string StoredEnd(const std::string& key) { return Store().GetString("CDTimer_" + key); }
  void SetEnd(const std::string& key, const std::string& text) { Store().SetString("CDTimer_" + key, text); }
  int64_t Now() { return core::Clock::Get().NowUnix(); }

  // The local time is five hours behind UTC, yet the expected ends are plain UTC seconds, so the
  // offset must not enter the sums.
  testkit::Harness h_{At(kEpoch, -18000)};
  std::shared_ptr<ui::TextField> txt_ = std::make_shared<ui::TextField>();
  int finished_ = 0;
  std::function<void()> OnFinish() {
    return [this] { ++finished_; };
  }
};

// Hours aren't folded into days, so three days show as 72:00:00. 3661 seconds split into one hour,
// one minute and one second.
TEST_F(CDTimerTest, ShowsTotalHours) {
  struct Case {
    int64_t left;
    const char* text;
  };
  const Case cases[] = {
      {3 * 86400, "72:00:00"}, {100 * 3600, "100:00:00"}, {3661, "01:01:01"}, {59, "00:00:59"}};
  for (const auto& c : cases) {
    SetEnd("k", std::to_string(Now() + c.left));
    CDTimer::RefreshTxt("k", txt_);
    EXPECT_EQ(txt_->text(), c.text) << c.left;
  }
}

TEST_F(CDTimerTest, StartStoresDaysAheadAndKeepsAnEndStillAhead) {
  CDTimer::Start("EndlessTreasure", 3, OnFinish(), txt_);
  EXPECT_EQ(StoredEnd("EndlessTreasure"), std::to_string(kEpoch + 3 * 86400));
  EXPECT_EQ(txt_->text(), "72:00:00");

  // Later, whatever days are passed, the stored end stands.
  core::Clock::Get().Set(kEpoch + 3600);
  // Asks for 7 days after an hour has passed, but the first end of 3 days stands, leaving 72 - 1 =
  // 71 hours.
  CDTimer::Start("EndlessTreasure", 7, OnFinish(), txt_);
  EXPECT_EQ(StoredEnd("EndlessTreasure"), std::to_string(kEpoch + 3 * 86400));
  EXPECT_EQ(txt_->text(), "71:00:00");
  EXPECT_EQ(finished_, 0);
}

TEST_F(CDTimerTest, StartReplacesAPastEmptyOrNonNumericEnd) {
  struct Case {
    const char* what;
    std::string stored;
    bool logged;
  };
  // An end equal to now already counts as past. "1767225700x" would lie 100 seconds ahead if
  // parsing stopped at the x, so it must be rejected whole. Only text that isn't empty and isn't a
  // number is logged.
  const Case cases[] = {
      {"past", std::to_string(kEpoch - 10), false},
      {"at now", std::to_string(kEpoch), false},
      {"empty", "", false},
      {"not a number", "3 days", true},
      {"trailing junk", "1767225700x", true},
  };
  for (const auto& c : cases) {
    h_.log().Clear();
    SetEnd("k", c.stored);
    EXPECT_TRUE(CDTimer::IsExpired(c.stored)) << c.what;
    // Also covers a start with neither a callback nor a field.
    CDTimer::Start("k", 1, nullptr);
    EXPECT_EQ(StoredEnd("k"), std::to_string(kEpoch + 86400)) << c.what;
    EXPECT_EQ(h_.log().Errors() > 0, c.logged) << c.what;
    CDTimer::Reset("k");
  }
}

TEST_F(CDTimerTest, RemainSecondsNeverBelowZero) {
  struct Case {
    std::string stored;
    int32_t remain;
  };
  // Past, empty, unreadable and negative ends all give 0, so callers need no check for negative
  // values.
  const Case cases[] = {
      {std::to_string(kEpoch + 90), 90}, {std::to_string(kEpoch - 90), 0}, {"", 0}, {"abc", 0}, {"-5", 0}};
  for (const auto& c : cases) {
    SetEnd("k", c.stored);
    EXPECT_EQ(CDTimer::GetRemainSeconds("k"), c.remain) << c.stored;
  }
  CDTimer::Reset("k");
  EXPECT_FALSE(Store().HasString("CDTimer_k"));
  EXPECT_EQ(CDTimer::GetRemainSeconds("k"), 0);
}

TEST_F(CDTimerTest, ChainTicksEverySecondThenFinishesOnce) {
  CDTimer::Start("k", 3, OnFinish(), txt_);
  // Moves only the clock. The stored end is absolute, so the chain sees 3 seconds left instead of
  // 3 days.
  core::Clock::Get().Set(kEpoch + 3 * 86400 - 3);  // three seconds before the end
  // The extra 0.05 puts the check just past the tick rather than on its edge.
  h_.Advance(1.05);
  EXPECT_EQ(txt_->text(), "00:00:02");
  h_.Advance(1.0);
  EXPECT_EQ(txt_->text(), "00:00:01");
  EXPECT_EQ(finished_, 0);
  h_.Advance(3.0);
  EXPECT_EQ(txt_->text(), "00:00:00");
  EXPECT_EQ(finished_, 1);
  EXPECT_FALSE(Store().HasString("CDTimer_k")) << "the end is removed";
  // Keeps running past the end to show that the callback isn't repeated and no tween stays behind.
  h_.Advance(3.0);
  EXPECT_EQ(finished_, 1);
  EXPECT_EQ(tween::TweenClock::ui().ActiveCount(), 0);
}

// The chain must not depend on a field to write to: with none given, the callback still comes.
TEST_F(CDTimerTest, ChainWithoutFieldStillFinishes) {
  SetEnd("k", std::to_string(kEpoch + 2));
  CDTimer::Start("k", 3, OnFinish());
  h_.Advance(4.0);
  EXPECT_EQ(finished_, 1);
}

TEST_F(CDTimerTest, ReleasedOrDisposedFieldEndsTheChain) {
  for (bool dispose : {false, true}) {
    finished_ = 0;
    // Counts from the current clock, because the first pass has already moved it on by 5 seconds.
    SetEnd("k", std::to_string(Now() + 2));
    auto field = std::make_shared<ui::TextField>();
    CDTimer::Start("k", 3, OnFinish(), field);
    EXPECT_EQ(field->text(), "00:00:02");
    if (dispose) {
      field->Dispose();
    } else {
      // This drops the test's only reference, so the chain may hold the field only weakly.
      field.reset();  // the screen let go of it: the chain must not write into freed memory
    }
    h_.Advance(5.0);
    // Null after the reset case, so the text is compared only for the disposed field.
    if (field) {
      EXPECT_EQ(field->text(), "00:00:02") << "nothing written after dispose";
    }
    EXPECT_EQ(finished_, 0) << dispose;
    EXPECT_EQ(tween::TweenClock::ui().ActiveCount(), 0) << dispose;
    EXPECT_TRUE(Store().HasString("CDTimer_k")) << "the countdown itself is left for the next Start";
    CDTimer::Reset("k");
  }
}

}  // namespace

/*
 * Checks the test for a new day, which compares a saved Unix time in the preferences with the
 * clock by local date. SaveToday overwrites the saved time, while Init writes it only when none is
 * there. The tests move the clock around midnight and read the stored text directly.
 */
#include "SlotCore/Helper/DailyResetHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Prefs.h"
#include "platform/testing/Harness.h"

namespace {

constexpr int64_t kEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC

using testkit::At;

TEST(DailyResetHelper, NewDayTurnsAtLocalMidnight) {
  // One zone on UTC, one ahead and one behind, so that a UTC midnight can't pass for the local
  // one.
  for (int32_t offset : {0, 28800, -18000}) {
    testkit::Harness h(At(kEpoch, offset));
    core::Clock& clock = core::Clock::Get();
    // At offset -18000 the epoch is still 19:00 on the evening before, so the next local midnight
    // is 05:00 UTC.
    const int64_t nextMidnight = clock.LocalMidnight(kEpoch) + 86400;
    clock.Set(nextMidnight - 7200);
    DailyResetHelper::SaveToday("LevelActivity");
    EXPECT_FALSE(DailyResetHelper::IsNewDay("LevelActivity")) << offset;
    // The last second of the day is still the same day; one second later it is a new one.
    clock.Set(nextMidnight - 1);
    EXPECT_FALSE(DailyResetHelper::IsNewDay("LevelActivity")) << offset;
    clock.Set(nextMidnight);
    EXPECT_TRUE(DailyResetHelper::IsNewDay("LevelActivity")) << offset;
    DailyResetHelper::SaveToday("LevelActivity");
    EXPECT_FALSE(DailyResetHelper::IsNewDay("LevelActivity")) << offset;
  }
}

TEST(DailyResetHelper, InitStoresOnlyWhenAbsentAndSavesAtOnce) {
  testkit::Harness h(At(kEpoch));
  core::Prefs& prefs = core::Prefs::Inst();
  EXPECT_TRUE(DailyResetHelper::IsNewDay("LevelActivity")) << "nothing stored reads as 1970";
  DailyResetHelper::Init("LevelActivity");
  EXPECT_EQ(prefs.GetString("LevelActivity"), std::to_string(kEpoch));
  // Moves the clock by 5 seconds, so that a second write would leave a different number.
  core::Clock::Get().Set(kEpoch + 5);
  DailyResetHelper::Init("LevelActivity");
  EXPECT_EQ(prefs.GetString("LevelActivity"), std::to_string(kEpoch));

  // On disk already: a new process sees it.
  core::Lazy<core::Prefs>::Reset();
  // The instance was dropped just before, so this value has to come from disk.
  EXPECT_EQ(core::Prefs::Inst().GetString("LevelActivity"), std::to_string(kEpoch));
}

TEST(DailyResetHelper, NonNumericValueCountsAsANewDay) {
  testkit::Harness h(At(kEpoch));
  core::Prefs::Inst().SetString("LevelActivity", "yesterday");
  EXPECT_TRUE(DailyResetHelper::IsNewDay("LevelActivity"));
  // The unreadable value is reported once, and the day still counts as new.
  EXPECT_EQ(h.log().Errors(), 1);
}

}  // namespace

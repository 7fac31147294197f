/*
 * Checks the countdown to the end of Sunday in the player's zone and the flag that the weekend
 * popup shares with the quest popup. With PopupMain on, a request made while isPopupMain is false
 * joins the PopupQueue and sets the flag, and later requests are dropped until it is cleared.
 */
#include "SlotCore/SlotCore/SlotActivity/packWeekend/WeekTheme.h"

#include <gtest/gtest.h>

#include "SlotCore/ABTest/ABController.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "tests/SlotCore/SlotCore/SlotActivity/Mission/MissionWorld.h"

namespace {

using missiontest::MissionWorld;

TEST(WeekTheme, CountsDownToMondayMidnightInTheLocalZone) {
  struct Case {
    int64_t at;      // UTC
    int32_t offset;  // seconds east of UTC
    int32_t left;
  };
  constexpr int64_t kSaturday = 1767398400;  // 2026-01-03 00:00 UTC
  // Saturday 18:00 leaves 6 hours of that day and 24 of Sunday, 30 in all. At Monday 00:00 the
  // answer is a full week and not 0.
  const Case cases[] = {
      {kSaturday + 18 * 3600, 0, 30 * 3600},
      {kSaturday + 86400 + 86399 - 29, 0, 30},               // Sunday 23:59:30
      {kSaturday + 2 * 86400, 0, 7 * 86400},                 // Monday 00:00: the next Monday
      {kSaturday + 10 * 3600, 8 * 3600, 30 * 3600},          // 18:00 local, eight hours east
      {kSaturday + 2 * 86400 - 1, -5 * 3600, 5 * 3600 + 1},  // Sunday 18:59:59 local, five hours west
  };
  for (const auto& c : cases) {
    testkit::Harness h(testkit::At(c.at, c.offset));
    EXPECT_EQ(WeekTheme::GetCountDownToSunday24(), c.left) << c.at << " " << c.offset;
  }
}

TEST(WeekTheme, UnderTheMainPopupSwitchOnlyOneEventRequestIsQueued) {
  MissionWorld w;
  ABController::Instance().PopupMain = 1;
  SlotLoading::Inst().isPopupMain = false;
  SlotWorldQuest::Install(
      R"({"duration": 3600, "package": "pack_worldtrip", "stages": [{"tasks": [{"target": {"spin": 1}}]}]})");
  SlotWorldQuest::Instance()->PopupStart();
  EXPECT_TRUE(SlotLoading::Inst().isPopupMain);
  EXPECT_EQ(PopupQueue::Inst().size(), 1u);
  WeekTheme::Inst().Init();
  EXPECT_EQ(PopupQueue::Inst().size(), 1u) << "the quest's start popup took the flag";
  SlotLoading::Inst().isPopupMain = false;
  WeekTheme::Inst().Init();
  // The first Init has set the flag again, so this one adds nothing: two calls, one more request.
  WeekTheme::Inst().Init();
  EXPECT_EQ(PopupQueue::Inst().size(), 2u);
}

}  // namespace

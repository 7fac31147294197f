/*
 * Fires the two end hooks with wins of different sizes and checks, through the analytics each call
 * sends, that a single feature_trigger event goes out with the number of decimal digits of the win
 * in place of the win itself.
 */
#include "SlotCore/SDK/TaskTypeController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"
#include "tests/SlotCore/SDK/AnalyticsSent.h"

namespace {
using testkit::SentBy;
using Lines = std::vector<std::string>;
}  // namespace

TEST(TaskTypeController, EndHooksReportTheWinAsDigitCounts) {
  testkit::Harness h;
  OrvelSdk::Instance().Init();
  // The game has to be registered before Installed() is used, and its gameId is what the log lines
  // at the end must name.
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  FakeLegacySlotGame::Installed()->gameId = "theme_zeus";
  struct HookCase {
    uint64_t coin;
    int digits;
  };
  // Zero still counts as one digit, and UINT64_MAX, 18446744073709551615, gives 20, so both ends
  // of the range are covered.
  const HookCase cases[] = {{0, 1}, {7, 1}, {12345, 5}, {1000000, 7}, {UINT64_MAX, 20}};
  for (const auto& c : cases) {
    const std::string digits = std::to_string(c.digits);
    EXPECT_EQ(SentBy(h, [&] { TaskTypeController::EndFeatureTirgger(c.coin); }),
              Lines{R"(feature_trigger {"feature_name":"featuregame","win_amount":)" + digits +
                    R"(,"player_type":"UNKNOWN_PLAYER"})"})
        << c.coin;
    EXPECT_EQ(SentBy(h, [&] { TaskTypeController::EndFreeGameTrigger(c.coin); }),
              Lines{R"(feature_trigger {"feature_name":"freegame","win_amount":)" + digits +
                    R"(,"player_type":"UNKNOWN_PLAYER"})"})
        << c.coin;
  }
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "EndFeatureTirgger_feature_trigger : theme_zeus"));
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Info, "EndFeatureTirgger_free : theme_zeus"));
}

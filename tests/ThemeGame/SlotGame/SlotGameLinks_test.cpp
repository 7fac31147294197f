#include "ThemeGame/SlotGame/SlotGameLinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/Harness.h"

namespace {

// A long run keeps the newest names and counts the rest: the log never grows
// past its bound.
TEST(SlotGameLinks, TheCallLogKeepsTheNewestNamesAndCountsTheDropped) {
  testkit::Harness h;
  SlotGameLinks& links = SlotGameLinks::Inst();
  const size_t kept = SlotGameLinks::CallLog::kKept;
  for (size_t i = 0; i < kept + 44; ++i) {
    links.saveWorldQuest();
    links.saveAdGift();
  }
  EXPECT_EQ(links.calls.size(), kept);
  EXPECT_EQ(links.calls.dropped(), 2 * (kept + 44) - kept);
  const std::vector<std::string> names = links.calls.names();
  EXPECT_EQ(names.front(), "saveWorldQuest");
  EXPECT_EQ(names.back(), "saveAdGift");
  links.calls.clear();
  EXPECT_EQ(links.calls.size(), 0u);
  EXPECT_EQ(links.calls.dropped(), 0u);
  links.saveRoundWheel();
  EXPECT_EQ(links.calls.names(), std::vector<std::string>{"saveRoundWheel"});
}

}  // namespace

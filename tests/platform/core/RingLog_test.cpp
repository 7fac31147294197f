/*
 * Checks a bounded list that drops its oldest entries when full and counts them.
 */
#include "platform/core/RingLog.h"

#include <gtest/gtest.h>

#include <vector>

namespace core {
namespace {

TEST(RingLog, KeepsTheNewestEntriesAndCountsTheDropped) {
  RingLog<int> ring(3);
  for (int i = 1; i <= 5; ++i)
    ring.push_back(i);
  EXPECT_EQ(std::vector<int>(ring.begin(), ring.end()), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(ring.dropped(), 2u);
  EXPECT_EQ(ring.front(), 3);
  EXPECT_EQ(ring.back(), 5);
  // Five pushes into three places dropped 1 and 2. Shrinking to one drops 3 and 4 as well, so the
  // count goes from 2 to 4.
  ring.SetCapacity(1);
  EXPECT_EQ(ring.size(), 1u);
  EXPECT_EQ(ring[0], 5);
  EXPECT_EQ(ring.dropped(), 4u);
  ring.clear();
  EXPECT_TRUE(ring.empty());
  EXPECT_EQ(ring.dropped(), 0u);
  RingLog<int> zero(0);  // a ring always holds at least the newest entry
  zero.push_back(7);
  EXPECT_EQ(zero.size(), 1u);
}

}  // namespace
}  // namespace core

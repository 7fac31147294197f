/*
 * Checks the progress line's text for fixed counts and elapsed seconds.
 */
#include "app/Progress.h"

#include <gtest/gtest.h>

namespace {

TEST(Progress, LineShowsDoneRateAndTimeLeft) {
  struct Case {
    uint64_t done, total;
    double seconds;
    const char* line;
  };
  // Time left is the remaining count over the rate, cut to whole units: 9999999 s gives 2777h46m.
  // At rate 0 it is left out.
  const Case cases[] = {
      {0, 100, 1.0, "simulate 0/100 spins  0 spins/s"},
      {50, 100, 2.0, "simulate 50/100 spins  25 spins/s  2s left"},
      {1000, 100000, 1.0, "simulate 1000/100000 spins  1000 spins/s  1m39s left"},
      {1, 10000000, 1.0, "simulate 1/10000000 spins  1 spins/s  2777h46m left"},
      {100, 100, 4.0, "simulate 100/100 spins  25 spins/s  0s left"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::FormatProgress("simulate", c.done, c.total, c.seconds), c.line);
}

}  // namespace

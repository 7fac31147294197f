#include "ThemeGame/Themes/Themes/ThemeKit.h"

#include <gtest/gtest.h>

#include <functional>

TEST(ThemeKit, RunOnceGoesOnTheFirstTimeOnlyEvenFromInsideItsOwnRun) {
  int runs = 0;
  std::function<void()> once;
  once = themekit::RunOnce([&] {
    ++runs;
    once();  // a second path reaching it while it runs
  });
  once();
  once();
  EXPECT_EQ(runs, 1);
}

TEST(ThemeKit, RunOnceOfNothingIsStillCallable) {
  std::function<void()> once = themekit::RunOnce(nullptr);
  ASSERT_TRUE(once);
  EXPECT_NO_THROW(once());
}

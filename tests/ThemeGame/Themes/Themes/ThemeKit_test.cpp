/*
 * Counts callback runs in local integers to check that the one-shot helpers go on exactly once,
 * with no screen set up.
 */
#include "ThemeGame/Themes/Themes/ThemeKit.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/ui/Button.h"

TEST(ThemeKit, RunOnceGoesOnTheFirstTimeOnlyEvenFromInsideItsOwnRun) {
  int runs = 0;
  std::function<void()> once;
  // The lambda holds `once` by reference, so its inner call reaches the finished wrapper; a guard
  // set only after the callback returned would recurse here.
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
  // Calling an empty std::function throws std::bad_function_call, so the test stops here if the
  // wrapper is empty.
  ASSERT_TRUE(once);
  EXPECT_NO_THROW(once());
}

TEST(ThemeKit, PlayOnceWithoutASkeletonGoesOnAtOnce) {
  // A theme's optional effect: nothing there, or something that is no skeleton.
  for (const ui::Ptr<ui::Object>& o :
       {ui::Ptr<ui::Object>(), ui::Ptr<ui::Object>(std::make_shared<ui::Component>())}) {
    int done = 0;
    themekit::PlayOnce(o, "hit", [&done] { ++done; });
    // No frame is advanced, so the callback must have run before PlayOnce returned.
    EXPECT_EQ(done, 1);
    EXPECT_NO_THROW(themekit::PlayLoop(o, "idle"));
  }
}

TEST(ThemeKit, OfferOnceWithoutAScreenTapsAtOnceAndALaterTapIsSilent) {
  auto button = std::make_shared<ui::Button>();
  int collected = 0;
  themekit::OfferOnce(button, [&collected] { ++collected; });
  EXPECT_EQ(collected, 1);
  button->FireClick(false);
  EXPECT_EQ(collected, 1);
}

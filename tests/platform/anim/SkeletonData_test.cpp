/*
 * Covers how animation data is stored: lookup by name, replacement on a repeated name, events
 * sorted by time, and times forced into range with a warning.
 */
#include "platform/anim/SkeletonData.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"

namespace anim {
namespace {

TEST(SkeletonData, FindsByNameAndKeepsEventsInOrder) {
  auto d = std::make_shared<SkeletonData>("box_skel");
  d->AddAnimation({"box4", 0.8, {{"knock", 0.3}}});
  d->AddAnimation({"spin", 0.5, {{"c", 0.5}, {"a", 0}, {"b", 0.25}}});
  d->AddAnimation({"box4", 0.8, {}});  // replaces by name
  ASSERT_NE(d->FindAnimation("box4"), nullptr);
  EXPECT_EQ(d->FindAnimation("box4")->duration, 0.8);
  // The second "box4" has no events, so an empty list proves the whole animation was replaced and
  // not merged.
  EXPECT_TRUE(d->FindAnimation("box4")->events.empty());
  EXPECT_EQ(d->animations().size(), 2u);
  EXPECT_EQ(d->FindAnimation("nope"), nullptr);
  const auto& ev = d->FindAnimation("spin")->events;
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].name, "a");
  EXPECT_EQ(ev[2].name, "c");
}

TEST(SkeletonData, BadTimesAreClampedWithAWarning) {
  core::LogCapture log;
  SkeletonData d("x");
  d.AddAnimation({"neg", -1, {}});
  d.AddAnimation({"late", 1, {{"e", 5}, {"f", -2}}});
  EXPECT_EQ(d.FindAnimation("neg")->duration, 0);
  EXPECT_EQ(d.FindAnimation("late")->events[1].time, 1);
  // Clamping moves "f" from -2 to 0 and "e" from 5 to the duration 1, and the sort then puts "f"
  // first.
  EXPECT_EQ(d.FindAnimation("late")->events[0].time, 0);
  EXPECT_EQ(log.Warnings(), 3);
}

}  // namespace
}  // namespace anim

// A mini slot's spins move its symbols and feed its ids without taking heap blocks.
#include <gtest/gtest.h>

#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"
#include "platform/core/Log.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/ThemeNoneCommon/ActivityHelper/Core/MiniSlotBoard.h"
#include "tests/alloc/CountingNew.h"

namespace {

using ActivityHelper::Core::LumoSlot;
using ActivityHelper::Core::LumoSlotCreateHelper;

// Spins one slot three times uncounted, then counts this thread's heap blocks over twenty more
// spins with the same parameters and expects zero.
TEST(LumoSlot, SteadyStateSpinsDoNotAllocate) {
  testkit::Harness h;
  core::Log::SetMinLevel(core::LogLevel::Warning);
  auto view = minislot::SlotComp("slot");
  auto slot = LumoSlotCreateHelper::CreateDefaultSlot(view, {});
  ASSERT_TRUE(slot);
  LumoSlot::SpinLumoSlotParas p;
  p.rounds = 9;
  p.secPerRound = 0.25555554f;
  p.playSound = false;
  p.resultIDs = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 1}, {2, 3, 4, 5, 6}};
  const auto spin = [&] {
    slot->SetReelParas(p);
    // Step takes the accumulated time, not a frame's delta: t restarts at 0 for each spin and
    // grows by 1/60 until Step returns true.
    float t = 0;
    while (!slot->Step(t, nullptr))
      t += 1.0f / 60;
  };
  // Warm-up: blocks taken once and then reused must be taken here, before the count starts.
  for (int i = 0; i < 3; ++i)
    spin();
  alloctest::StartCounting();
  for (int i = 0; i < 20; ++i)
    spin();
  EXPECT_EQ(alloctest::StopCounting(), 0);
  core::Log::SetMinLevel(core::LogLevel::Info);
}

}  // namespace

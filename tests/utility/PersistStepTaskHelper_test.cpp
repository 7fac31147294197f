/*
 * Checks when the waits of the persistent task helper call back: at which frame, with the time
 * scale at zero, across scene loads, and after a callback that throws. Each test builds a Harness
 * before it asks for the helper, then moves time on with Step or Advance and looks at what the
 * callbacks recorded.
 */
#include "utility/PersistStepTaskHelper.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/testing/Harness.h"

namespace {

// The frame count at which the call ran; -1 while it has not.
struct Probe {
  int64_t at = -1;
  std::function<void()> Call() {
    // The function holds a pointer to this Probe, so the Probe must still exist when the wait
    // calls it.
    return [this] { at = engine::Time::Get().frameCount(); };
  }
};

TEST(PersistStepTaskHelper, WaitsCallAtTheirFrame) {
  struct Case {
    const char* name;
    std::function<void(PersistStepTaskHelper&, Probe&)> start;
    int64_t at;  // frame count when called; 0 means at once, before any frame
  };
  // Frame 7 for 0.11 s fits a step of 1/60 s: six steps make 0.1 s, which is too short, and the
  // seventh makes about 0.117 s.
  const Case cases[] = {
      {"WaitForFrame(0)", [](auto& t, auto& p) { t.WaitForFrame(0, p.Call()); }, 0},
      {"WaitForFrame(-2)", [](auto& t, auto& p) { t.WaitForFrame(-2, p.Call()); }, 0},
      {"WaitForFrame(2)", [](auto& t, auto& p) { t.WaitForFrame(2, p.Call()); }, 2},
      {"WaitFrameEnd", [](auto& t, auto& p) { t.WaitFrameEnd(p.Call()); }, 1},
      {"WaitUntil already true", [](auto& t, auto& p) { t.WaitUntil([] { return true; }, p.Call()); }, 0},
      {"WaitUntil true from frame 3",
       [](auto& t, auto& p) { t.WaitUntil([] { return engine::Time::Get().frameCount() >= 3; }, p.Call()); },
       3},
      {"WaitSec(0.11)", [](auto& t, auto& p) { t.WaitSec(0.11f, p.Call()); }, 7},
      {"WaitSecReal(0.11)", [](auto& t, auto& p) { t.WaitSecReal(0.11f, p.Call()); }, 7},
  };
  for (const auto& c : cases) {
    // A new harness for each case, since the expected values are frame counts that start from 0.
    testkit::Harness h;
    Probe probe;
    c.start(*PersistStepTaskHelper::Instance(), probe);
    if (c.at == 0) {
      EXPECT_EQ(probe.at, 0) << c.name;
      continue;
    }
    EXPECT_EQ(probe.at, -1) << c.name;
    // Ten frames go past the latest expected call, at frame 7.
    h.Step(10);
    EXPECT_EQ(probe.at, c.at) << c.name;
  }
}

TEST(PersistStepTaskHelper, ScaledWaitStandsStillAtTimeScaleZero) {
  testkit::Harness h;
  auto helper = PersistStepTaskHelper::Instance();
  bool scaled = false, real = false;
  helper->WaitSec(0.5f, [&] { scaled = true; });
  helper->WaitSecReal(0.5f, [&] { real = true; });
  // Both waits ask for 0.5 s. At scale 0 the 2 s advance ends the real wait but adds nothing to
  // the scaled one, which still needs its full 0.5 s once the scale is 1 again.
  h.world().time().SetTimeScale(0);
  h.Advance(2.0);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(real);
  h.world().time().SetTimeScale(1);
  h.Advance(0.5);
  EXPECT_TRUE(scaled);
}

TEST(PersistStepTaskHelper, WaitsSurviveSceneLoads) {
  testkit::Harness h;
  h.world().scenes().Load("SampleScene");
  bool called = false;
  PersistStepTaskHelper::Instance()->WaitForFrame(3, [&] { called = true; });
  h.Step();
  h.world().scenes().Load("Main");
  // One step before the load and three after it make four, enough for the wait of three frames
  // only if the load did not drop it.
  h.Step(3);
  EXPECT_TRUE(called);
}

TEST(PersistStepTaskHelper, FailingCallIsLoggedAndLaterWaitsRun) {
  testkit::Harness h;
  auto helper = PersistStepTaskHelper::Instance();
  bool later = false;
  helper->WaitForFrame(1, [] { throw std::runtime_error("call failed"); });
  helper->WaitForFrame(2, [&] { later = true; });
  EXPECT_NO_THROW(h.Step(2));
  EXPECT_TRUE(h.log().Contains("call failed"));
  EXPECT_TRUE(later);
}

}  // namespace

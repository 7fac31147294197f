// The shared spin, respin and feature counters.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <thread>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SpinController.h"
#include "platform/core/Lazy.h"
#include "platform/testing/Harness.h"

namespace {

// The main thread's two updates and the worker's one stay apart: the worker reads 1, where a
// shared counter would read 3.
TEST(SpinController, EachThreadCountsItsOwnSpins) {
  testkit::Harness h;
  SpinController::Inst().UpdateSpinCount();
  SpinController::Inst().UpdateSpinCount();
  int otherCount = -1;
  const SpinController* other = nullptr;
  std::thread([&] {
    SpinController::Inst().UpdateSpinCount();
    otherCount = SpinController::Inst().spinCount;
    other = &SpinController::Inst();
    // Called on the worker after its last read. The main thread's count still reads 2 afterwards,
    // so this reset does not reach other threads' instances. The saved address is only compared,
    // never dereferenced.
    core::ResetAllSingletons();
  }).join();
  EXPECT_EQ(otherCount, 1);
  EXPECT_NE(other, &SpinController::Inst());
  EXPECT_EQ(SpinController::Inst().spinCount, 2);
}

TEST(RespinController, CountsRespinsLeft) {
  testkit::Harness h;
  RespinController& r = RespinController::Inst();
  r.SetRespinCount(3);
  // Adding builds on the count already set, and removing takes from the sum: 3 + 3 - 1 = 5.
  r.AddRespinCount(3);
  r.RemoveRespinCount(1);
  EXPECT_EQ(r.GetRespinCount(), 5);
  r.Reset();
  EXPECT_EQ(r.GetRespinCount(), 0);
}

TEST(FeatureController, RaisesTheFeatureTaskEvent) {
  testkit::Harness h;
  int raised = 0;
  SlotEvent::RegisterEvent("feature", [&raised](const std::any& data) {
    // The pointer form of any_cast gives null for another payload type instead of throwing. The
    // assertion then leaves only this handler, so raised stays 0 and the final check fails too.
    const TaskEvent* e = std::any_cast<TaskEvent>(&data);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->_name, "feature");
    EXPECT_EQ(e->_type, "feature");
    EXPECT_EQ(e->_count, 1u);
    ++raised;
  });
  FeatureController::Inst().AddFeatureProgreeToWQ();
  EXPECT_EQ(raised, 1);
}

}  // namespace

// The shared spin, respin and feature counters.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SpinController.h"
#include "platform/testing/Harness.h"

namespace {

TEST(SpinController, TheNewestSceneCounterIsTheInstanceUntilItGoes) {
  testkit::Harness h;
  EXPECT_EQ(SpinController::inst, nullptr);
  {
    SpinController first;
    first.UpdateSpinCount();
    EXPECT_EQ(SpinController::inst, &first);
    {
      SpinController second;
      EXPECT_EQ(SpinController::inst, &second);
      SpinController* older = &first;
      older->UpdateSpinCount();
      EXPECT_EQ(first.spinCount, 2);
    }
    // The newer counter went: the older one does not come back.
    EXPECT_EQ(SpinController::inst, nullptr);
  }
  EXPECT_EQ(SpinController::inst, nullptr);
}

TEST(RespinController, CountsRespinsLeft) {
  testkit::Harness h;
  RespinController& r = RespinController::Inst();
  r.SetRespinCount(3);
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

/*
 * Checks where StepTaskManager::Instance() gets its component and what a scene load does to it.
 * One already in the scene is taken; otherwise a persistent object is made, and its tasks run on
 * across loads.
 */
#include "ThemeGame/Common/StepTaskManager.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/task/Awaitables.h"
#include "platform/testing/Harness.h"

namespace {

int Managers(engine::World& world) {
  int n = 0;
  for (const auto& o : world.scenes().Objects())
    for (const auto& c : o->components())
      if (std::dynamic_pointer_cast<StepTaskManager>(c)) ++n;
  return n;
}

// Counts after each awaited frame. ticks has to outlive the task: the test steps 2 + 5 = 7 frames
// for 5 ticks, so the task is over before its local goes.
task::Task<> CountFrames(int frames, int* ticks) {
  for (int i = 0; i < frames; ++i) {
    co_await task::NextFrame();
    ++*ticks;
  }
}

TEST(StepTaskManager, MadeOnceOnItsOwnObjectThatSurvivesASceneLoad) {
  testkit::Harness h;
  StepTaskManager& first = StepTaskManager::Instance();
  EXPECT_EQ(&StepTaskManager::Instance(), &first);
  EXPECT_EQ(Managers(h.world()), 1);
  auto object = h.world().scenes().FindByName("StepTaskManager");
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->persistent());

  int ticks = 0;
  EXPECT_NE(first.StartManagedStepTask(CountFrames(5, &ticks)), 0u);
  h.Step(2);
  h.world().scenes().Load("Other");
  h.Step(5);
  EXPECT_EQ(ticks, 5);  // ran on across the load, one step a frame
  EXPECT_EQ(&StepTaskManager::Instance(), &first);
  EXPECT_EQ(Managers(h.world()), 1);
}

TEST(StepTaskManager, TakesTheOneAlreadyInTheScene) {
  testkit::Harness h;
  auto placed = h.world().scenes().Create("Placed")->AddComponent<StepTaskManager>();
  EXPECT_EQ(&StepTaskManager::Instance(), placed.get());
  EXPECT_EQ(h.world().scenes().FindByName("StepTaskManager"), nullptr);
  h.world().scenes().Create("Second")->AddComponent<StepTaskManager>();
  h.world().scenes().Load("Next");  // the placed ones end with their scene
  StepTaskManager& made = StepTaskManager::Instance();
  // placed still holds the old component, so its address cannot be reused and the comparison means
  // a new object.
  EXPECT_NE(&made, placed.get());
  EXPECT_NE(h.world().scenes().FindByName("StepTaskManager"), nullptr);
}

#ifndef NDEBUG
// Built only without NDEBUG. Two components are placed by hand before Instance() has to choose.
TEST(StepTaskManager, WarnsWhenTheSceneHoldsMoreThanOne) {
  testkit::Harness h;
  h.world().scenes().Create("A")->AddComponent<StepTaskManager>();
  h.world().scenes().Create("B")->AddComponent<StepTaskManager>();
  StepTaskManager::Instance();
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Warning,
                                 "[Singleton] StepTaskManager should never be more than 1 in scene!"));
}
#endif

}  // namespace

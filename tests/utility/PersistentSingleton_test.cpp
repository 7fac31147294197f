/*
 * Checks the life of persistent singletons: they are made on first use, share one node that
 * outlives scene loads, and are made again once that node is destroyed or a new harness starts. A
 * scene singleton is used beside them for contrast. The tests keep pointers to old instances and
 * ask engine::Alive about them, because holding a pointer does not tell whether the component
 * still lives in the world.
 */
#include "utility/PersistentSingleton.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/testing/Harness.h"
#include "utility/SceneSingleton.h"

namespace {

// Two persistent types are needed to show that different singletons land on the same node.
struct Packages : PersistentSingleton<Packages> {};
struct Downloader : PersistentSingleton<Downloader> {};
struct Board : SceneSingleton<Board> {};

TEST(PersistentSingleton, InstancesShareOnePersistentNode) {
  testkit::Harness h;
  auto packages = Packages::Instance();
  EXPECT_EQ(Packages::Instance(), packages);
  auto downloader = Downloader::Instance();
  ASSERT_NE(packages->sceneObject(), nullptr);
  EXPECT_EQ(packages->sceneObject(), downloader->sceneObject());
  EXPECT_EQ(packages->sceneObject()->name(), "PersistentNode");
  EXPECT_EQ(packages->sceneObject(), PersistentNode::getNode().get());
}

TEST(PersistentSingleton, SurvivesSceneLoadsWhileSceneSingletonsAreMadeAgain) {
  testkit::Harness h;
  auto& scenes = h.world().scenes();
  scenes.Load("SampleScene");
  auto packages = Packages::Instance();
  auto board = Board::Instance();
  scenes.Load("Main");
  EXPECT_EQ(Packages::Instance(), packages);
  EXPECT_TRUE(engine::Alive(packages));
  EXPECT_FALSE(engine::Alive(board));
  auto again = Board::Instance();
  EXPECT_NE(again, board);
  EXPECT_TRUE(engine::Alive(again));
}

TEST(PersistentSingleton, NewestComponentWinsAndItsObjectIsKept) {
  testkit::Harness h;
  auto& scenes = h.world().scenes();
  auto first = Packages::Instance();
  // A scene brings its own component on an ordinary object.
  auto object = scenes.Create("SceneManagerObject");
  auto second = object->AddComponent<Packages>();
  // Adding the component was enough to make it the instance. The earlier one loses that role but
  // is not destroyed.
  EXPECT_EQ(Packages::Instance(), second);
  EXPECT_TRUE(engine::Alive(first));
  // Its object got a node of its own, which made it survive scene loads,
  // but the shared node stays the one getNode made.
  EXPECT_NE(object->GetComponent<PersistentNode>(), nullptr);
  EXPECT_EQ(PersistentNode::getNode().get(), first->sceneObject());
  scenes.Load("Main");
  EXPECT_TRUE(engine::Alive(second));
  EXPECT_EQ(Packages::Instance(), second);
}

TEST(PersistentSingleton, DestroyedInstanceIsMadeAgain) {
  testkit::Harness h;
  auto first = Packages::Instance();
  // Takes the shared node away together with the component on it, so the next Instance call has to
  // make both again.
  PersistentNode::getNode()->Destroy();
  auto second = Packages::Instance();
  EXPECT_NE(second, first);
  EXPECT_TRUE(engine::Alive(second));
  EXPECT_EQ(second->sceneObject()->name(), "PersistentNode");
}

TEST(PersistentSingleton, EachHarnessStartsWithoutInstances) {
  // Declared outside the inner block to hold on to the old instance. If it were freed, the new one
  // could get the same address and the comparison below would prove nothing.
  std::shared_ptr<Packages> previous;
  {
    testkit::Harness h;
    previous = Packages::Instance();
  }
  testkit::Harness h;
  auto fresh = Packages::Instance();
  EXPECT_NE(fresh, previous);
  EXPECT_TRUE(engine::Alive(fresh));
}

}  // namespace

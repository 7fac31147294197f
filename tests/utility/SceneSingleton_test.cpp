/*
 * Checks when a scene singleton counts as present and which object carries it. The component
 * appears through Instance or when a scene adds it, and it goes with its object or its scene.
 */
#include "utility/SceneSingleton.h"

#include <gtest/gtest.h>

#include "platform/engine/World.h"
#include "platform/testing/Harness.h"

namespace {

struct Board : SceneSingleton<Board> {};

TEST(SceneSingleton, HaveInstanceFollowsTheComponent) {
  testkit::Harness h;
  auto& scenes = h.world().scenes();
  scenes.Load("SampleScene");
  EXPECT_FALSE(Board::HaveInstance());
  auto board = Board::Instance();
  EXPECT_TRUE(Board::HaveInstance());
  EXPECT_EQ(board->sceneObject()->name(), "SceneSingletonNode");

  scenes.Load("Main");
  EXPECT_FALSE(Board::HaveInstance());
  // Created by the scene rather than by Instance: it is the instance at once.
  auto made = scenes.Create("board")->AddComponent<Board>();
  EXPECT_TRUE(Board::HaveInstance());
  EXPECT_EQ(Board::Instance(), made);
  // Destroying the object is enough to clear the instance; no scene load is needed.
  made->sceneObject()->Destroy();
  EXPECT_FALSE(Board::HaveInstance());
}

TEST(SceneSingleton, InstanceUsesTheSceneNodeAndItsComponent) {
  testkit::Harness h;
  auto& scenes = h.world().scenes();
  auto object = scenes.Create("SceneSingletonNode");
  auto existing = object->AddComponent<Board>();
  // Clears the recorded instance while the component stays on its object, so Instance has to find
  // that one instead of adding a second Board.
  Board::SetInstance(nullptr);
  EXPECT_FALSE(Board::HaveInstance());
  EXPECT_EQ(Board::Instance(), existing);
  EXPECT_EQ(SceneSingletonNode::getNode(), object);

  scenes.Load("Main");
  auto next = Board::Instance();
  EXPECT_NE(next->sceneObject(), object.get());
  // The replacement node is not persistent either, so it belongs to the new scene.
  EXPECT_FALSE(next->sceneObject()->persistent());
}

}  // namespace

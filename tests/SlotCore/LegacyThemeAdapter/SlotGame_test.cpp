/*
 * Checks the holder of the one running game controller: it is empty at first, takes the first
 * controller installed and refuses later ones until all singletons are reset. Installation is
 * tried both directly and through the hook that runs before the first scene.
 */
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"

#include <gtest/gtest.h>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/World.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

// The holder outlives a single test, so singletons are reset on both sides: no controller leaks in
// from an earlier test or out to a later one.
class SlotGameHolderTest : public ::testing::Test {
 protected:
  void SetUp() override { core::ResetAllSingletons(); }
  void TearDown() override { core::ResetAllSingletons(); }
};

}  // namespace

TEST_F(SlotGameHolderTest, EmptyUntilInstalledThenAlwaysTheSameObject) {
  EXPECT_EQ(LegacySlot::SlotGame::Inst(), nullptr);
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(LegacySlot::SlotGame::Inst(), game);
  EXPECT_NE(FakeLegacySlotGame::Installed(), nullptr);

  // Capture starts after the successful install, so the two errors counted below are the second
  // registration and the null install.
  core::LogCapture log;
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  EXPECT_FALSE(LegacySlot::SlotGame::Install(nullptr));
  EXPECT_EQ(LegacySlot::SlotGame::Inst(), game) << "the running controller is never replaced";
  EXPECT_EQ(log.Errors(), 2);

  core::ResetAllSingletons();
  EXPECT_EQ(LegacySlot::SlotGame::Inst(), nullptr);
}

TEST_F(SlotGameHolderTest, InstalledByTheBeforeFirstSceneHook) {
  engine::World world;
  LegacySlot::SlotGameHandlerRegister::RegisterBeforeFirstScene<FakeLegacySlotGame>(world.scenes());
  // Registering the hook installs nothing by itself; that waits for the first scene load.
  EXPECT_EQ(LegacySlot::SlotGame::Inst(), nullptr);
  bool seenAtFirstScene = false;
  world.scenes().AddSceneLoadedCallback(
      [&](const std::string&) { seenAtFirstScene = LegacySlot::SlotGame::Inst(); });
  world.scenes().Load("Boot");
  // The loaded callback saw a controller, so installation comes before the callbacks of the first
  // scene.
  EXPECT_TRUE(seenAtFirstScene);
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  world.scenes().Load("SampleScene");
  // A second scene load keeps the same object, so pointers to the controller survive scene
  // changes.
  EXPECT_EQ(LegacySlot::SlotGame::Inst(), game);
}

/*
 * Runs particle effects on a simulated game world and checks where their holders live, when
 * callbacks fire and when the holders go. The fixture opens the assets and sets the view that the
 * particle layer hangs on, so both must be ready before a test spawns anything. Tests then move
 * time by hand and count holders by name on that shared layer.
 */
#include "SlotCore/Helper/ParticleHelper.h"

#include <gtest/gtest.h>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Graph.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

// The fixture theme's "FX_Notify" from the built-in asset package, on the
// running theme's main view.
class ParticleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bool opened = false;
    // Opening the assets is asynchronous, so the world is stepped until the completion callback
    // sets the flag, and the test stops here if it never does.
    AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(), [&] { opened = true; });
    ASSERT_TRUE(w.h.RunUntil([&] { return opened; }, 600));
    view = w.AddToRoot("theme_view", 0, 0, 1080, 1920);
    w.game->gameView = view;
  }
  int Holders(const char* name) {
    auto layer = ParticleHelper::particlesObj();
    int n = 0;
    // No layer counts as no holders, so a result of 0 does not tell an empty layer from a missing
    // one.
    if (layer)
      for (const auto& c : layer->children())
        n += c->name == name ? 1 : 0;
    return n;
  }

  popuptest::PopupWorld w{"theme_fixtureplain"};
  ui::Ptr<ui::Component> view;
};

TEST_F(ParticleTest, LayerLivesOnTheGameViewUntilCleared) {
  ParticleHelper::SpawnParticle("FX_Notify", {100, 200, 0});
  auto layer = ParticleHelper::particlesObj();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->name, "theme_fixtureplain_Particle");
  EXPECT_EQ(layer->parent(), view.get());
  EXPECT_EQ(Holders("spawn_graph"), 1);
  auto holder = std::dynamic_pointer_cast<ui::Graph>(layer->FindChild("spawn_graph"));
  EXPECT_TRUE(holder->nativeObject()->isPlaying());
  ParticleHelper::ClearParticle();
  // The local pointer keeps the cleared layer alive, so it can still be asked whether it was
  // disposed.
  EXPECT_TRUE(layer->disposed());
  EXPECT_EQ(ParticleHelper::particlesObj(), nullptr);
}

TEST_F(ParticleTest, MovesEndWithTheCallbackThenTheParticleGoes) {
  int done = 0;
  ParticleHelper::ParticleMove("FX_Notify", {0, 100, 0}, {500, 900, 0}, 0.5f, [&] { ++done; });
  EXPECT_EQ(Holders("particle_graph"), 1);
  // 0.55 s is just past the 0.5 s move. The holder should go at about 0.7 s, and the next advance
  // reaches 0.80 s.
  w.h.Advance(0.55);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Holders("particle_graph"), 1) << "it lingers 0.2 s";
  w.h.Advance(0.25);
  EXPECT_EQ(Holders("particle_graph"), 0);

  ParticleHelper::ParticleMove_Sound("FX_Notify", "wild_lz", {0, 0, 0}, {1, 1, 0}, 0.5f, [&] { ++done; });
  EXPECT_EQ(done, 2) << "a start at y 0 only calls back";
  EXPECT_EQ(Holders("particle_graph_sound"), 0);
}

TEST_F(ParticleTest, OneShotLastsItsLongestSystem) {
  int done = 0;
  ParticleHelper::SpawnParticleOnce("FX_Notify", {10, 10, 0}, [&] { ++done; });
  EXPECT_TRUE(w.h.log().Contains("destroyDelay: 2.2"));
  // 2.1 s falls short of the 2.2 s delay and the next 0.2 s passes it, so the callback is pinned
  // between the two.
  w.h.Advance(2.1);
  EXPECT_EQ(done, 0);
  w.h.Advance(0.2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Holders("spawn_once_graph"), 0);
}

TEST_F(ParticleTest, MissingTemplateStillCallsBack) {
  int done = 0;
  ParticleHelper::SpawnParticleOnce("FX_Nowhere", {10, 10, 0}, [&] { ++done; });
  ParticleHelper::ParticleMove("FX_Nowhere", {0, 10, 0}, {1, 1, 0}, 0.5f, [&] { ++done; });
  // No time is advanced here: both calls must run their callbacks before they return.
  EXPECT_EQ(done, 2);
  EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, "Particle could not be created: FX_Nowhere"));
  EXPECT_TRUE(w.h.log().ContainsAt(core::LogLevel::Error, "Particle could not be created"));
}

}  // namespace

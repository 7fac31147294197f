#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using engine::World;

struct Listener : engine::Behaviour {
  std::vector<std::string>* ev;
  explicit Listener(std::vector<std::string>* e) : ev(e) {}
  void OnAppPause(bool paused) override { ev->push_back(paused ? "pause" : "resume"); }
  void OnAppQuit() override { ev->push_back("quit"); }
};

TEST(Application, PauseAndQuitRaiseEventsOncePerChange) {
  std::vector<std::string> ev;
  World world;
  world.scenes().Create("a")->AddComponent<Listener>(&ev);
  auto& app = world.app();
  app.SetPaused(true);
  app.SetPaused(true);
  app.SetPaused(false);
  app.Quit();
  app.Quit();
  EXPECT_EQ(ev, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_TRUE(app.quitRequested());
  // Pausing is an event only: the game owns the time scale.
  EXPECT_EQ(world.time().timeScale(), 1);
}

TEST(Application, RecordsDeviceEffects) {
  World world;
  auto& app = world.app();
  app.OpenUrl("https://example.invalid/a");
  app.SetMultiTouchEnabled(false);
  app.SetNeverSleep(true);
  app.CollectGarbage();
  app.WaitPendingCleanup();
  app.WaitPendingCleanup();
  EXPECT_EQ(app.openedUrls(), (std::vector<std::string>{"https://example.invalid/a"}));
  EXPECT_FALSE(app.multiTouchEnabled());
  EXPECT_TRUE(app.neverSleep());
  EXPECT_EQ(app.collectGarbageCalls(), 1);
  EXPECT_EQ(app.waitPendingCleanupCalls(), 2);
  engine::ScreenInfo notch{1080, 2400, {0, 0, 1080, 2310}};
  app.SetScreen(notch);
  EXPECT_EQ(app.screen().safeArea.height, 2310);
}

}  // namespace

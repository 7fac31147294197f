/*
 * Checks the application object of a World, which stands in for the device: pause and quit become
 * events for behaviours, and requests such as opening a URL are recorded so that they can be read
 * back. Screen changes are validated first, then stored and announced to listeners. The tests call
 * it directly and step no frames, so these effects happen within the call.
 */
#include "platform/engine/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace {

using engine::World;

// Writes the events it receives into a vector owned by the test, which must outlive the world
// holding this component.
struct Listener : engine::Behaviour {
  std::vector<std::string>* ev;
  explicit Listener(std::vector<std::string>* e) : ev(e) {}
  void OnAppPause(bool paused) override { ev->push_back(paused ? "pause" : "resume"); }
  void OnAppQuit() override { ev->push_back("quit"); }
};

TEST(Application, PauseAndQuitRaiseEventsOncePerChange) {
  // Declared before world, so it is still alive when the world and its Listener are destroyed.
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
  // The second call shows that calls are counted one by one, unlike a repeated pause or quit,
  // which raises nothing new.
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

TEST(Application, OneScreenStateCheckedAndAnnounced) {
  World world;
  auto& app = world.app();
  std::vector<int> heights;
  int token = app.AddScreenListener([&](const engine::ScreenInfo& s) { heights.push_back(s.height); });
  core::LogCapture log;
  struct Case {
    engine::ScreenInfo in;
    engine::PixelRect safe;  // as kept
    bool taken;
  };
  // In the second row the safe area runs from -10 to 1990 across a width of 1080, so it is cut to
  // 0 to 1080, which logs the one warning. Each of the two rows without a usable screen logs an
  // error.
  const Case cases[] = {
      {{1080, 2400, {0, 90, 1080, 2220}}, {0, 90, 1080, 2220}, true},
      {{1080, 2400, {-10, 0, 2000, 3000}}, {0, 0, 1080, 2400}, true},  // cut to the screen
      {{0, 1920, {0, 0, 0, 1920}}, {}, false},                         // no screen: ignored
      {{1080, -5, {0, 0, 1080, 0}}, {}, false},
  };
  for (const auto& c : cases) {
    // A copy, so it keeps the old state to compare with after a rejected change.
    const auto before = app.screen();
    app.SetScreen(c.in);
    if (c.taken) {
      EXPECT_EQ(app.screen().height, c.in.height);
      EXPECT_EQ(app.screen().safeArea.x, c.safe.x);
      EXPECT_EQ(app.screen().safeArea.y, c.safe.y);
      EXPECT_EQ(app.screen().safeArea.width, c.safe.width);
      EXPECT_EQ(app.screen().safeArea.height, c.safe.height);
    } else {
      EXPECT_EQ(app.screen().height, before.height);
    }
  }
  // Both accepted rows are announced, though the height is the same; the rejected ones are not.
  EXPECT_EQ(heights, (std::vector<int>{2400, 2400}));
  EXPECT_EQ(log.Errors(), 2);
  EXPECT_EQ(log.Warnings(), 1);
  app.RemoveScreenListener(token);
  app.SetScreen({720, 1280, {0, 0, 720, 1280}});
  EXPECT_EQ(heights.size(), 2u);
}

}  // namespace

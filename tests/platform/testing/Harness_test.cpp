/*
 * Exercises the test harness itself: its virtual clock, data directory, simulated SDK, fake
 * network and its ways of driving the UI. A harness sets up process-wide state that the tests then
 * read through the ordinary singletons, so it has to be created first and outlive their use. UI
 * tests load packages from the fixtures directory, attach a screen under the root and address its
 * parts by slash-separated paths of names.
 */
#include "platform/testing/Harness.h"

#include <gtest/gtest.h>

#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/jni/ClassRegistry.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

const std::string kFixtures = std::string(SLOT_SOURCE_DIR) + "/tests/fixtures/packages";

TEST(Harness, GivesEachTestAFreshWorldOnTheVirtualClock) {
  // Declared outside the block so that the second harness can be compared with the first after
  // that one is gone.
  std::string firstDir;
  {
    testkit::HarnessOptions o;
    o.seed = 3;
    o.epoch = 1800000000;
    o.utcOffset = 3600;
    testkit::Harness h(o);
    firstDir = h.dataDir();
    EXPECT_EQ(core::Paths::DataDir(), firstDir);
    EXPECT_EQ(core::Clock::Get().NowUnix(), 1800000000);
    EXPECT_EQ(core::Clock::Get().UtcOffsetAt(0), 3600);
    h.Advance(2.5);
    // Advancing by 2.5 gives 1800000002.5, and NowUnix reports whole seconds, so the half is cut
    // off.
    EXPECT_EQ(core::Clock::Get().NowUnix(), 1800000002);
    EXPECT_NE(h.sdk(), nullptr);
    EXPECT_NE(jni::ClassRegistry::Get().Open(sdk::kDefaultEntryClass), nullptr);
  }
  testkit::HarnessOptions noSdk;
  noSdk.simulatedSdk = false;
  testkit::Harness h2(noSdk);
  EXPECT_NE(h2.dataDir(), firstDir);
  EXPECT_EQ(h2.sdk(), nullptr);
  // The first harness made this class available. It must not be found here, or state would have
  // leaked from one harness into the next.
  EXPECT_EQ(jni::ClassRegistry::Get().Open(sdk::kDefaultEntryClass), nullptr);
}

TEST(Harness, RequestsStayOnTheFakeTransport) {
  testkit::Harness h;
  ASSERT_NE(h.net(), nullptr);
  h.net()->SetOffline(false);
  // The canned answer is keyed by URL, so it has to match the request's URL below exactly.
  h.net()->Answer("https://cdn.test/v", {200, "7", 0});
  std::string body;
  net::HttpRequest get;
  get.url = "https://cdn.test/v";
  // The callback writes to a local by reference, so body must stay alive until the response
  // arrives. It also serves as the finished flag for RunUntil, which works only because the canned
  // body is not empty.
  net::HttpClient::Get().Send(get, [&](const net::HttpResponse& r) { body = r.body; });
  EXPECT_TRUE(h.RunUntil([&] { return !body.empty(); }, 10));
  EXPECT_EQ(body, "7");
}

TEST(Harness, TapsLikeAPersonAndClicksFromCode) {
  testkit::Harness h;
  auto& registry = ui::PackageRegistry::Inst();
  ASSERT_NE(registry.Add("common", ui::PackageRegistry::DirectoryLoader(kFixtures)), nullptr);
  ASSERT_NE(registry.Add("uitest", ui::PackageRegistry::DirectoryLoader(kFixtures)), nullptr);
  auto screen = std::dynamic_pointer_cast<ui::Component>(registry.CreateObject("uitest", "Screen"));
  ASSERT_TRUE(screen);
  // The name becomes the path segment after "root", so it must be set before the lookups below.
  screen->name = "mainui";
  ui::Root::Inst().AddChild(screen);

  auto menu = std::dynamic_pointer_cast<ui::Button>(h.Find("root/mainui/top/bt_menu"));
  ASSERT_TRUE(menu);
  int clicks = 0;
  menu->onClick.Add([&](const ui::TouchEvent&) { ++clicks; });
  // Tap and Click both reach the same onClick handler; they differ in what can stop them, as the
  // modal window shows.
  EXPECT_TRUE(h.Tap("root/mainui/top/bt_menu"));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(h.Click("root/mainui/top/bt_menu"));
  EXPECT_EQ(clicks, 2);

  // A modal window above the lobby blocks the person, not the code.
  auto window = std::make_shared<ui::Window>();
  window->SetContent(std::dynamic_pointer_cast<ui::Component>(registry.CreateObject("uitest", "Popup_Tip")));
  window->modal = true;
  window->Show();
  // A window is looked up by the "window:" prefix and the name of its content, not by a path from
  // the root.
  EXPECT_TRUE(h.Find("window:Popup_Tip/bt_close"));
  EXPECT_FALSE(h.Tap("root/mainui/top/bt_menu"));
  // The refused tap left the count at 2, and this click raises it to 3.
  EXPECT_TRUE(h.Click("root/mainui/top/bt_menu"));
  EXPECT_EQ(clicks, 3);
  EXPECT_NE(h.DumpUi().find("bt_close"), std::string::npos);

  EXPECT_FALSE(h.Find("root/mainui/nothing_here"));
}

TEST(Harness, TapsAndPressesGoThroughTheHitTest) {
  testkit::Harness h;
  auto& registry = ui::PackageRegistry::Inst();
  ASSERT_NE(registry.Add("uitest", ui::PackageRegistry::DirectoryLoader(kFixtures)), nullptr);
  auto screen = std::dynamic_pointer_cast<ui::Component>(registry.CreateObject("uitest", "Screen"));
  screen->name = "mainui";
  ui::Root::Inst().AddChild(screen);
  auto menu = std::dynamic_pointer_cast<ui::Button>(h.Find("root/mainui/top/bt_menu"));
  int longs = 0;
  menu->longPress(0.3f)->onAction.Add([&] { ++longs; });
  // A hold of 0.5 passes the 0.3 threshold set above, so the long press fires once.
  EXPECT_TRUE(h.Press("root/mainui/top/bt_menu", 0.5));
  EXPECT_EQ(longs, 1);
  EXPECT_EQ(menu->clickCount(), 0);  // the long press took the release

  // A panel over the button, though no window: a finger lands on the panel.
  auto panel = std::make_shared<ui::Graph>();
  // The panel is added after the screen and so lies above it, and it is wide and tall enough to
  // cover the button.
  panel->DrawRect(1080, 400, 0, {}, {0, 0, 0, 0.8f});
  ui::Root::Inst().AddChild(panel);
  EXPECT_FALSE(h.Tap("root/mainui/top/bt_menu"));
  EXPECT_FALSE(h.Press("root/mainui/top/bt_menu", 0.1));
  EXPECT_EQ(menu->clickCount(), 0);
  // The refusal is logged with the path of what was hit. The panel has no name, so its type stands
  // in as "<graph>".
  EXPECT_TRUE(h.log().Contains("blocked: covered by root/<graph>"));
}

}  // namespace

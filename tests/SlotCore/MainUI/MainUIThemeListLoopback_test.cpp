// A theme whose package is not on the device, fetched over a real socket from
// a local CDN when its tile is tapped, then entered by a second tap.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "platform/assets/PackageManager.h"
#include "platform/core/Paths.h"
#include "platform/testing/TempDir.h"
#include "platform/testing/http/HttpTestServer.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "tests/SlotCore/Loading/BootWorld.h"
#include "tools/pack_assets/Packer.h"

namespace {

// The built-in tags of the source tree, less one theme.
std::set<std::string> BuiltinTagsWithout(const std::string& left) {
  std::set<std::string> tags;
  std::ifstream in("assets/packages/builtin-tags.txt");
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#' && line != left) tags.insert(line);
  return tags;
}

bool Pump(testkit::Harness& h, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    h.Step();
    std::this_thread::yield();
  }
  return done();
}

TEST(MainUIThemeListLoopback, ATileDownloadsItsThemeThenEntersIt) {
  testkit::HarnessOptions o;
  o.fakeTransport = false;
  boottest::BootWorld w(o, false);
  testkit::TempDir work{"slot-lobby-cdn"};
  std::string error;
  auto packed = assets::pack::Scan("assets/packages/DefaultPackage", "DefaultPackage", "1-0-0-0", &error);
  ASSERT_TRUE(packed) << error;
  ASSERT_TRUE(assets::pack::WriteBuiltin(*packed, BuiltinTagsWithout("theme_dragonfury"),
                                         work.Sub("builtin/DefaultPackage"), &error))
      << error;
  ASSERT_TRUE(assets::pack::WriteCdn(*packed, work.Sub("cdn"), "20291", 49, &error)) << error;
  std::filesystem::create_directories(work.Sub("streaming"));
  std::ofstream(work.Sub("streaming/") + AssetManager::kBuiltinVersionFile) << "1-0-0-0\n";
  core::Paths::SetStreamingDir(work.Sub("streaming"));
  assets::PackageManager::Of(w.h.world()).SetBuiltinRoot(work.Sub("builtin"));
  testkit::HttpTestServer server;
  ASSERT_TRUE(server.Start());
  server.ServeDir("/cdn/", work.Sub("cdn"));
  AssetManager::SetCdnRoot(server.url("/cdn"));

  ASSERT_TRUE(w.Start());
  w.FirstRun("bt_old");
  ASSERT_TRUE(w.RunToStep("lobby open"));
  auto st = SlotConfig::Inst().GetTheme("theme_dragonfury");
  ASSERT_TRUE(st);
  ASSERT_FALSE(st->IsCached());
  const std::string tile = "root/mainui/Theme_List/Theme_List/theme0/1";
  auto page = [&tile] {
    auto c = std::dynamic_pointer_cast<ui::Component>(ui::Query::TryFind(tile));
    return c ? c->GetController(0)->selectedPage() : std::string("-");
  };
  EXPECT_EQ(page(), "Download_fail");
  // The tile's own click, before the greetings' end starts the background
  // update (which would fetch the package by itself).
  ASSERT_TRUE(w.h.Click(tile));
  EXPECT_EQ(page(), "Download");
  ASSERT_TRUE(Pump(w.h, [&st] { return !st->task; }));
  EXPECT_TRUE(st->IsCached());
  EXPECT_EQ(page(), "None");
  w.Greet();
  // The lit head icon of a new player, answered first.
  if (ui::Query::TryFind("root/bright_guide_tap")) {
    const ui::Vec2 at = ui::Input::CentreOf(*ui::Query::TryFind("root/Head_icon"));
    ui::Input::PointerDown(at);
    ui::Input::PointerUp(at);
    w.h.Advance(1);
    w.h.Tap("window:Popup_Personal/bt_close");
    w.h.Advance(1);
  }
  EXPECT_EQ(w.TopWindow(), "none");
  ASSERT_TRUE(w.h.Tap(tile));
  ASSERT_TRUE(w.RunToStep("game view theme_dragonfury"));
  server.Stop();
}

}  // namespace

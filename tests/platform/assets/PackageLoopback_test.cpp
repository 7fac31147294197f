// End to end over a real socket: the package manager's requests go through
// the curl transport to a test server on 127.0.0.1 serving a packed CDN tree.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/assets/PackageManager.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/engine/World.h"
#include "platform/testing/http/HttpTestServer.h"
#include "tests/platform/assets/PackageFixture.h"

namespace {

using assets_test::TestAsset;

// Steps frames until `done` holds or 10 s of real time have passed.
bool Pump(engine::World& world, const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    world.Step();
    std::this_thread::yield();
  }
  return done();
}

TEST(PackageLoopback, ThemeDownloadRejectsACorruptFileThenTheNewVersionSwitches) {
  core::ResetAllSingletons();
  assets_test::TempDir dir;
  core::Paths::SetDataDir(dir / "data");
  auto base = assets_test::BaseAssets();
  assets_test::WriteBuiltinCopy(dir / "builtin", "1-0-0-0", base, {"common"});
  std::vector<TestAsset> v2 = base;
  v2.push_back({"Assets/RawResources/theme_new/theme_new.ui.json", "theme_new", R"({"name":"theme_new"})"});
  std::string cdn = dir / "cdn/20291/49";
  assets_test::WriteCdnVersion(cdn, "1-0-0-0", base);
  assets_test::WriteCdnVersion(cdn, "1-0-0-1", v2);

  testkit::HttpTestServer server;
  ASSERT_TRUE(server.Start());
  server.ServeDir("/cdn/", dir / "cdn");
  // One theme file comes back corrupted on its first request.
  const TestAsset& target = base[2];
  std::string targetPath = "/cdn/20291/49/" + assets::Sha256Hex(target.bytes);
  std::atomic<int> served{0};
  server.Get(targetPath, [&](const testkit::HttpTestRequest&) {
    testkit::HttpTestReply r;
    r.body = target.bytes;
    if (served++ == 0) r.body[0] ^= 0x20;
    return r;
  });

  {
    engine::World world;
    auto& manager = assets::PackageManager::Of(world);
    auto pkg = manager.CreatePackage("DefaultPackage");
    std::string root = server.url("/cdn/20291/49");
    auto init = pkg->InitializeHost({{root, root}, dir / "builtin", ""});
    ASSERT_TRUE(init->ok()) << init->error();

    // A forced theme download with no retries: the bad bytes fail it.
    core::LogCapture log;
    auto first = pkg->CreateTagDownloader({"theme_zeus"}, 5, 0);
    bool firstResult = true;
    first->onFinish = [&](bool ok) { firstResult = ok; };
    first->Begin();
    ASSERT_TRUE(Pump(world, [&] { return first->isDone(); }));
    EXPECT_FALSE(firstResult);
    EXPECT_TRUE(log.Contains("SHA-256 mismatch"));
    EXPECT_FALSE(pkg->LoadSync(target.location).valid());

    // The next try gets the good bytes.
    auto second = pkg->CreateTagDownloader({"theme_zeus"}, 5, 4);
    second->SetPriority(100);
    second->Begin();
    ASSERT_TRUE(Pump(world, [&] { return second->isDone(); }));
    ASSERT_TRUE(second->ok()) << second->error();
    EXPECT_EQ(pkg->LoadSync(target.location).Text(), target.bytes);
    EXPECT_EQ(served.load(), 2);

    // The background update: remote version, pre-download, switch.
    auto version = pkg->RequestRemoteVersion(true, 60);
    ASSERT_TRUE(Pump(world, [&] { return version->isDone(); }));
    ASSERT_TRUE(version->ok()) << version->error();
    EXPECT_EQ(version->version(), "1-0-0-1");
    auto pre = pkg->PreDownloadContent(version->version(), 60);
    ASSERT_TRUE(Pump(world, [&] { return pre->isDone(); }));
    ASSERT_TRUE(pre->ok()) << pre->error();
    auto all = pre->CreateDownloader(5, 5, 60);
    EXPECT_EQ(all->totalCount(), 1);  // only theme_new is still missing
    all->Begin();
    ASSERT_TRUE(Pump(world, [&] { return all->isDone(); }));
    ASSERT_TRUE(all->ok()) << all->error();
    auto sw = pkg->UpdateManifest(version->version(), 60);
    ASSERT_TRUE(Pump(world, [&] { return sw->isDone(); }));
    ASSERT_TRUE(sw->ok()) << sw->error();
    EXPECT_EQ(pkg->manifestVersion(), "1-0-0-1");
    EXPECT_EQ(pkg->LoadSync("Assets/RawResources/theme_new/theme_new.ui.json").Text(),
              R"({"name":"theme_new"})");
  }
  auto log = server.requests();
  bool ticks = false;
  for (const auto& r : log) {
    if (r.path == "/cdn/20291/49/DefaultPackage.version") ticks = !r.query.empty();
  }
  EXPECT_TRUE(ticks);
  server.Stop();
  core::ResetAllSingletons();
}

}  // namespace

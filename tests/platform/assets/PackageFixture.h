/*
 * Builds a fresh data folder, world and initialized package before each test and takes them down
 * after it. Requests end at a scripted transport, so a test sets up answers, starts an operation
 * on pkg, then steps the world until it is done. Content URLs and cache file names are both made
 * from the SHA-256 of the bytes, which is how the helpers match an asset to its download.
 */
#pragma once
// A World with a fake transport and the package "DefaultPackage" started in
// host mode on a small built-in copy: "common" ships, "theme_zeus" must be
// downloaded from kRoot.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/assets/PackageManager.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/engine/World.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/HttpClient.h"
#include "tests/platform/assets/TestTree.h"

namespace assets_test {

inline const std::string kRoot = "http://cdn.test/20291/49";

// Tests rely on the counts and the order here: two common entries, then three theme_zeus entries
// with data.json first.
inline std::vector<TestAsset> BaseAssets() {
  return {
      {"Assets/RawResources/common/common.ui.json", "common", R"({"name":"common"})"},
      {"Assets/RawResources/common/click.ogg", "common", "click-bytes"},
      {"Assets/RawResources/theme_zeus/data.json", "theme_zeus", R"({"rows":3})"},
      {"Assets/RawResources/theme_zeus/controller.json", "theme_zeus", R"({"ctl":1})"},
      {"Assets/RawResources/theme_zeus/theme_zeus.ui.json", "theme_zeus",
       R"({"name":"theme_zeus","pad":"....."})"},
  };
}

class PackageFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetAllSingletons();
    core::Paths::SetDataDir(dir / "data");
    WriteBuiltinCopy(dir / "builtin", "1-0-0-0", Assets(), {"common"});
    world = std::make_unique<engine::World>();
    auto transport = std::make_unique<net::FakeTransport>();
    // The raw pointer is taken before the move, because the client owns the transport afterwards;
    // fake is valid only while the client keeps it.
    fake = transport.get();
    net::HttpClient::Of(*world).SetTransport(std::move(transport));
    manager = &assets::PackageManager::Of(*world);
    pkg = manager->CreatePackage("DefaultPackage");
    manager->SetDefaultPackage(pkg);
    auto init = pkg->InitializeHost({{kRoot, kRoot}, dir / "builtin", ""});
    ASSERT_TRUE(init->ok()) << init->error();
    // Initialization is already done here, but completions are delivered at a poll, so one frame
    // runs before the test begins.
    Step();
  }
  void TearDown() override {
    pkg.reset();
    world.reset();
    core::ResetAllSingletons();
  }

  virtual std::vector<TestAsset> Assets() const { return BaseAssets(); }

  void Step(int n = 1) {
    for (int i = 0; i < n; ++i)
      world->Step();
  }
  // Steps until `done` holds, at most `maxFrames` frames.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 200) {
    // The condition is tested before each frame, so one that already holds costs no step, and once
    // more at the end, so the last frame counts.
    for (int i = 0; i < maxFrames && !done(); ++i)
      world->Step();
    return done();
  }

  // Empties the cache's files and the transport's script and log.
  void ForgetDownloads() {
    // directory_iterator throws when this folder is missing. Cached manifests lie in another
    // folder and stay.
    std::string files = dir / "data/AssetCache/DefaultPackage/files";
    for (auto& f : std::filesystem::directory_iterator(files))
      std::filesystem::remove(f.path());
    fake->ClearScript();
    fake->ClearLog();
  }

  // Scripts the CDN to serve these assets' contents.
  void Serve(const std::vector<TestAsset>& list) {
    for (const auto& a : list)
      fake->Answer(kRoot + "/" + assets::Sha256Hex(a.bytes), {200, a.bytes});
  }
  static std::string UrlOf(const std::string& bytes) { return kRoot + "/" + assets::Sha256Hex(bytes); }
  std::string CachedFile(const std::string& bytes) const {
    return dir / ("data/AssetCache/DefaultPackage/files/" + assets::Sha256Hex(bytes));
  }
  std::vector<TestAsset> Tag(const std::string& tag) const {
    std::vector<TestAsset> out;
    for (const auto& a : Assets()) {
      if (a.tag == tag) out.push_back(a);
    }
    return out;
  }
  bool Ready(const std::string& tag) const {
    auto infos = pkg->InfosByTag(tag);
    // An unknown tag has no entries and must not pass as ready through an empty loop.
    if (infos.empty()) return false;
    for (const auto& i : infos) {
      if (!i.valid || i.needsDownload) return false;
    }
    return true;
  }

  TempDir dir;
  std::unique_ptr<engine::World> world;
  net::FakeTransport* fake = nullptr;
  assets::PackageManager* manager = nullptr;
  std::shared_ptr<assets::Package> pkg;
};

}  // namespace assets_test

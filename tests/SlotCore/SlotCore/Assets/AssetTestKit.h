/*
 * Packs a small source tree into a built-in copy or a fake CDN, points the game at the result and
 * runs the game frame by frame. BaseFiles supplies the sources, Pack turns them into one version,
 * and PackBuiltin or ServeCdn writes that version out and tells the harness where it is.
 * AssetFixture joins these steps: SetUp prepares version 1-0-0-0, a test may then change files,
 * roots or stored values, and InitAssets runs start-up on them. The remaining helpers work out
 * URLs and cache paths or look into the cache and the log.
 */
#pragma once
// A harness World whose asset package is packed by the asset packer from a
// small source tree: "common", "theme_zeus" and the "theme_logo" packages ship
// built in, "theme_vegasnight" must be downloaded from the CDN at kRemote.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "platform/assets/PackageManager.h"
#include "platform/assets/Sha256.h"
#include "platform/core/Files.h"
#include "platform/core/Paths.h"
#include "platform/engine/World.h"
#include "platform/net/FakeTransport.h"
#include "platform/task/TaskHost.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempDir.h"
#include "tools/pack_assets/Packer.h"

namespace assettest {

inline const std::string kCdn = "http://cdn.test";
// The two folders must match the arguments ServeCdn gives to WriteCdn, or the scripted answers
// would sit at URLs the game never requests.
inline const std::string kRemote = kCdn + "/20291/49";
inline const std::string kVersionUrl = kRemote + "/DefaultPackage.version";

// One source file, "<tag>/<file>".
struct SourceFile {
  std::string path;
  std::string bytes;
};

// The sounds of theme_zeus cover three cases: no media file, a file that is in the tree, and
// "switch!.ogg", which is named but not in the tree. theme_vegasnight has exactly two files, and a
// download test counts its requests by that, so adding one changes the count there.
inline std::vector<SourceFile> BaseFiles() {
  return {
      {"common/common.ui.json",
       R"({"format": 1, "name": "common", "items": {
            "popup_open": {"type": "sound", "duration": 0.4},
            "button_common": {"type": "sound", "duration": 0.2},
            "wheel": {"type": "sound", "duration": 2.0}}})"},
      {"theme_zeus/theme_zeus.ui.json",
       R"({"format": 1, "name": "theme_zeus", "items": {
            "theme_zeus": {"type": "component", "size": [1080, 1920]},
            "bg": {"type": "sound", "duration": 30.0},
            "free": {"type": "sound", "duration": 20.0},
            "collect": {"type": "sound", "duration": 1.0, "file": "collect.ogg"},
            "switch": {"type": "sound", "duration": 1.0, "file": "switch!.ogg"}}})"},
      {"theme_zeus/collect.ogg", "collect-bytes"},
      {"theme_zeus/data.json", R"({"rows": 3, "columns": 5})"},
      {"theme_zeus/FX_Notify.fx.json",
       R"({"name": "FX_Notify", "systems": [{"startDelay": 0.5, "startLifetime": 1.5, "duration": 1}]})"},
      {"theme_logo/theme_logo.ui.json", R"({"format": 1, "name": "theme_logo", "items": {}})"},
      {"theme_logo_online/theme_logo_online.ui.json",
       R"({"format": 1, "name": "theme_logo_online", "items": {}})"},
      {"theme_vegasnight/theme_vegasnight.ui.json",
       R"({"format": 1, "name": "theme_vegasnight", "items": {"bg": {"type": "sound", "duration": 25.0}}})"},
      {"theme_vegasnight/data.json", R"({"rows": 4, "columns": 5, "pad": "................"})"},
  };
}

inline const std::set<std::string> kBuiltinTags = {"common", "theme_zeus", "theme_logo", "theme_logo_online"};

inline void WriteText(const std::string& path, const std::string& bytes) {
  // Creates missing parent folders, so callers can write straight to any path. An existing file is
  // overwritten, and binary mode keeps the bytes exact, which matters as files are addressed by
  // their hash.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadText(const std::string& path) {
  // A missing file and an empty one both read as "", so use an existence check where the
  // difference matters.
  return core::Files::ReadText(path).value_or("");
}

// Packs `files` as one version of "DefaultPackage", through the asset packer.
inline assets::pack::Packed Pack(const std::string& scratch, const std::vector<SourceFile>& files,
                                 const std::string& version) {
  // Clears what an earlier call left, or files of the previous version would be packed into this
  // one.
  std::filesystem::remove_all(scratch);
  for (const auto& f : files)
    WriteText(scratch + "/" + f.path, f.bytes);
  std::string error;
  auto packed = assets::pack::Scan(scratch, "DefaultPackage", version, &error);
  // ASSERT_TRUE can't be used in a function that returns a value. A failed scan is recorded here
  // and an empty package returned.
  EXPECT_TRUE(packed) << error;
  return packed ? *packed : assets::pack::Packed{};
}

class AssetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The harness has to exist first, because PackBuiltin reaches the package manager through its
    // world.
    harness = std::make_unique<testkit::Harness>();
    PackBuiltin(BaseFiles(), "1-0-0-0");
    core::Paths::SetStreamingDir(work.Sub("streaming"));
    AssetManager::SetCdnRoot(kCdn);
  }
  void TearDown() override { harness.reset(); }

  engine::World& world() { return harness->world(); }
  net::FakeTransport& net() { return *harness->net(); }
  core::LogCapture& log() { return harness->log(); }
  std::string dataDir() const { return harness->dataDir(); }

  // The built-in copy and its version file in the streaming folder.
  void PackBuiltin(const std::vector<SourceFile>& files, const std::string& version,
                   const std::set<std::string>& tags = kBuiltinTags) {
    auto packed = Pack(work.Sub("src"), files, version);
    std::string error;
    // A failed ASSERT here leaves this helper only; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(assets::pack::WriteBuiltin(packed, tags, work.Sub("builtin/DefaultPackage"), &error))
        << error;
    // The file ends in a line break while tests expect the bare version, so the reader has to
    // strip it.
    WriteText(work.Sub("streaming/") + AssetManager::kBuiltinVersionFile, version + "\n");
    // The root is the folder above "DefaultPackage", not the package folder itself.
    assets::PackageManager::Of(world()).SetBuiltinRoot(work.Sub("builtin"));
  }

  // Packs a version into the CDN tree and scripts the fake CDN to serve the
  // whole tree, with `version` as the remote version.
  void ServeCdn(const std::vector<SourceFile>& files, const std::string& version) {
    // Reuses the scratch folder that PackBuiltin packs from. The built-in copy lies in a folder of
    // its own, so it survives this.
    auto packed = Pack(work.Sub("src"), files, version);
    std::string error;
    ASSERT_TRUE(assets::pack::WriteCdn(packed, work.Sub("cdn"), "20291", 49, &error)) << error;
    for (const auto& name : core::Files::List(work.Sub("cdn/20291/49")))
      net().Answer(kRemote + "/" + name, {200, ReadText(work.Sub("cdn/20291/49/" + name))});
    // Matches by prefix because the version request carries changing time ticks after the URL; an
    // exact match would miss it.
    net().AnswerPrefix(kVersionUrl, {200, version});
    net().SetOffline(false);
  }

  // Runs the asset start-up as the boot does, sound player first.
  bool InitAssets() {
    SlotAudio::Inst();
    bool done = false;
    AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(),
                                                          [&done] { done = true; });
    // Gives up after 300 frames, which is five seconds at 60 frames a second, and then returns
    // false.
    bool ok = harness->RunUntil([&] { return done; }, 300);
    harness->Step();
    return ok;
  }

  // Steps single frames until `pred` holds; false after `seconds` of frames.
  bool StepUntil(const std::function<bool()>& pred, double seconds) {
    // The cast drops fractions, so the extra frame keeps a short wait from becoming none: 0.01
    // seconds gives 0.6, cut to 0, plus 1.
    return harness->RunUntil(pred, static_cast<int>(seconds * 60) + 1);
  }
  double Now() { return world().time().realtime(); }

  // Remote files are named by the hash of their content, so the URL follows from the bytes alone
  // and changes whenever they do.
  static std::string UrlOf(const std::string& bytes) { return kRemote + "/" + assets::Sha256Hex(bytes); }
  std::string CachePath(const std::string& rel) const {
    return harness->dataDir() + "/AssetCache/DefaultPackage/" + rel;
  }
  // Every file the cache holds, under files/ and tmp/.
  std::vector<std::string> CacheFiles() const {
    auto out = core::Files::List(CachePath("files"));
    // The prefix lets a test tell files under tmp/ from those under files/, which are listed
    // without one.
    for (const auto& t : core::Files::List(CachePath("tmp")))
      out.push_back("tmp/" + t);
    return out;
  }
  int ErrorsContaining(std::string_view text) {
    int n = 0;
    for (const auto& line : log().lines()) {
      // Counts error lines, so a line that holds the text twice still counts once.
      if (line.level == core::LogLevel::Error && line.text.find(text) != std::string::npos) ++n;
    }
    return n;
  }

  // Declared before the harness and so destroyed after it: the folder outlives whatever the
  // harness still uses in it.
  testkit::TempDir work{"slot-assetmgr"};
  std::unique_ptr<testkit::Harness> harness;
};

// A file of the base set by path.
inline const SourceFile& BaseFile(const std::string& path) {
  // Built on the first call and kept until the program ends, so the returned references stay
  // valid. An unknown path throws, which makes a mistyped name fail loudly.
  static const auto files = BaseFiles();
  for (const auto& f : files) {
    if (f.path == path) return f;
  }
  throw std::runtime_error("no base file " + path);
}

}  // namespace assettest

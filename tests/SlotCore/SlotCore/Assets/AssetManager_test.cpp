/*
 * Runs AssetManager against small packages packed into a temporary folder and checks version
 * choice, start-up, readiness by tag, UI registration, theme release and file reads. Fixture tests
 * first put the built-in package, the stored version or old folders in place and then call
 * InitAssets, because start-up acts on what it finds at that moment. AssetManager, Prefs,
 * SlotAudio and the UI registry are reached through static calls, so a table whose rows each need
 * a fresh start rebuilds the harness per row. The last test leaves the fixture aside and reads the
 * copy that ships with the game.
 */
#include "SlotCore/SlotCore/Assets/AssetManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/Assets/AssetDownloader.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "platform/core/Prefs.h"
#include "platform/fx/Particle.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/Assets/AssetTestKit.h"

namespace {

using assettest::AssetFixture;
namespace fs = std::filesystem;

TEST(AssetManagerVersions, CompareVersionsTable) {
  struct Case {
    const char* builtIn;
    const char* local;
    int expected;
  };
  // The result is the sign of the built-in version against the stored one, decided by the first
  // part that differs: in the first row 2024, 11 and 03 match, then 12 beats 7 and gives 1. Short
  // versions aren't treated alike on both sides: a short stored one loses outright, while a short
  // built-in one is filled up with 0.
  const Case cases[] = {
      {"2024-11-03-12", "2024-11-03-7", 1},   // four parts: the built-in one is newer
      {"2024-11-03-99", "2024-11-04-1", -1},  // the stored one is newer
      {"1-2-3-4", "1-2-3-4", 0},
      {"2024-11-03-12", "2024-11-03", 1},  // a stored version of three parts always loses
      {"0-0-0-0", "", 1},                  // so does an empty one
      {"1-0-0-0", "1-0-0-7a", 0},          // "7a" reads as 0
      {"1-0-0-1", "1-0-0-7a", 1},
      {"1-0-0-7a", "1-0-0-0", 0},
      {"1-0-0", "1-0-0-0", 0},      // a missing built-in part reads as 0
      {"1-0-0-0", "1-0-0-0-9", 0},  // parts after the fourth are ignored
      {"10-0-0-0", "9-0-0-0", 1},   // numbers, not text order
      {" 2-0-0-0", "2-0-0-0", 0},
      {"99999999999-0-0-0", "1-0-0-0", -1},  // out of range reads as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AssetManager::CompareVersions(c.builtIn, c.local), c.expected)
        << c.builtIn << " vs " << c.local;
  }
}

TEST(AssetManagerVersions, LocalUseVersionTable) {
  struct Case {
    const char* builtIn;
    const char* local;
    const char* expected;
  };
  // The result is the text of the newer version, unchanged. A stored version that is short or
  // empty can't win, so the built-in text comes back for it.
  const Case cases[] = {
      {"2024-11-03-12", "2024-11-03-7", "2024-11-03-12"},
      {"2024-11-03-99", "2024-11-04-1", "2024-11-04-1"},
      {"2024-11-03-12", "2024-11-03", "2024-11-03-12"},
      {"1-0-0-0", "", "1-0-0-0"},
      {"1-0-0-0", "1-0-0-0", "1-0-0-0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AssetManager::GetLocalUseVersion(c.builtIn, c.local), c.expected)
        << c.builtIn << " vs " << c.local;
}

// The stored version against the built-in one at start-up.
TEST_F(AssetFixture, StartUpChoosesTheVersionAndSavesItAtOnce) {
  struct Case {
    const char* stored;  // nullptr: no key
    const char* builtIn;
    const char* expected;
    bool manifestFromRemote;  // the chosen version is neither built in nor cached
  };
  // The last row is the one where the stored version wins. It stays the saved version even though
  // its manifest can't be fetched, so the saved version and the loaded manifest differ there.
  const Case cases[] = {
      {nullptr, "1-0-0-0", "1-0-0-0", false},
      {"2024-11-03-7", "2024-11-03-12", "2024-11-03-12", false},
      {"2024-11-03", "2024-11-03-12", "2024-11-03-12", false},
      {"2024-11-04-1", "2024-11-03-99", "2024-11-04-1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.builtIn);
    // The test framework has already run SetUp once, so each row drops that harness before
    // building the next. Calling SetUp alone would construct the new harness while the old one
    // still exists.
    TearDown();
    SetUp();
    // Replaces the 1-0-0-0 package that SetUp packed. It has to come before InitAssets, which
    // picks the version from it.
    PackBuiltin(assettest::BaseFiles(), c.builtIn);
    if (c.stored) core::Prefs::Inst().SetString(AssetManager::kLocalVersionKey, c.stored);
    ASSERT_TRUE(InitAssets());
    EXPECT_EQ(core::Prefs::Inst().GetString(AssetManager::kLocalVersionKey), c.expected);
    // When the stored version is already the chosen one, as in the last row, a matching file would
    // prove nothing new, so the check is skipped. Otherwise the text is looked up in the file
    // itself rather than through Prefs, which shows that the save has reached the disk. Wrapping
    // c.stored in std::string makes this compare texts, not pointers.
    if (c.stored == nullptr || std::string(c.stored) != c.expected) {
      EXPECT_NE(assettest::ReadText(core::Prefs::FilePath()).find(c.expected), std::string::npos);
    }
    auto pkg = AssetManager::defaultPackage();
    if (c.manifestFromRemote) {
      // Offline: the manifest update fails, and the game goes on with the built-in manifest.
      EXPECT_EQ(pkg->manifestVersion(), c.builtIn);
      EXPECT_TRUE(log().ContainsAt(core::LogLevel::Error, "manifest request failed"));
    } else {
      EXPECT_EQ(pkg->manifestVersion(), c.expected);
    }
    // Whichever version was chosen, a built-in theme file must still be readable while offline.
    EXPECT_TRUE(AssetManager::GetFileText("theme_zeus", "data.json").has_value());
  }
}

TEST_F(AssetFixture, StartUpWithoutABuiltInVersionKeepsTheStoredOne) {
  // Takes away the version file alone; the packed files and their manifest stay, which is why a
  // manifest version can still be expected below.
  fs::remove(work.Sub("streaming/") + AssetManager::kBuiltinVersionFile);
  core::Prefs::Inst().SetString(AssetManager::kLocalVersionKey, "1-0-0-0");
  ASSERT_TRUE(InitAssets());
  // The missing file is reported as an error but doesn't stop start-up: InitAssets has returned
  // true and the stored version is left as it was.
  EXPECT_TRUE(log().ContainsAt(core::LogLevel::Error, "内置包资源错误!"));
  EXPECT_EQ(core::Prefs::Inst().GetString(AssetManager::kLocalVersionKey), "1-0-0-0");
  EXPECT_EQ(AssetManager::defaultPackage()->manifestVersion(), "1-0-0-0");
}

TEST_F(AssetFixture, StartUpDeletesOnlyTheOldCacheFolders) {
  const std::string data = dataDir();
  // The files are planted before start-up, in the two old folders and in a save folder beside
  // them. A clean-up that took in the whole data folder would lose the save.
  assettest::WriteText(data + "/local/bundle", "old");
  assettest::WriteText(data + "/remote/sub/bundle", "old");
  assettest::WriteText(data + "/Db/player/gamepl", "save");
  ASSERT_TRUE(InitAssets());
  EXPECT_FALSE(fs::exists(data + "/local"));
  EXPECT_FALSE(fs::exists(data + "/remote"));
  EXPECT_EQ(assettest::ReadText(data + "/Db/player/gamepl"), "save");
  EXPECT_EQ(log().Errors(), 0);
}

TEST_F(AssetFixture, StartUpNeverFollowsAnOldCacheFolderThatPointsElsewhere) {
  const std::string data = dataDir();
  assettest::WriteText(data + "/Db/player/gamepl", "save");
  assettest::WriteText(work.Sub("outside/keep"), "mine");
  // Both old folder names are links here, one into the save folder and one to a place outside the
  // data folder. Start-up has to leave the links and their targets alone and log "not deleting"
  // once for each, hence the count of 2 below.
  fs::create_directory_symlink(data + "/Db", data + "/local");
  fs::create_directory_symlink(work.Sub("outside"), data + "/remote");
  ASSERT_TRUE(InitAssets());
  EXPECT_EQ(assettest::ReadText(data + "/Db/player/gamepl"), "save");
  EXPECT_EQ(assettest::ReadText(work.Sub("outside/keep")), "mine");
  EXPECT_TRUE(fs::is_symlink(data + "/local"));
  EXPECT_TRUE(fs::is_symlink(data + "/remote"));
  EXPECT_EQ(ErrorsContaining("not deleting"), 2);
  // The start-up goes on regardless.
  EXPECT_EQ(AssetManager::defaultPackage()->manifestVersion(), "1-0-0-0");
}

TEST_F(AssetFixture, AssetReadyByTag) {
  ASSERT_TRUE(InitAssets());
  struct Case {
    const char* tag;
    // Matters for a tag without assets: true makes it not ready and logs a warning, false lets it
    // count as ready. A tag that is listed but not downloaded is not ready and gives no warning.
    bool failIfPackageNotExist;
    bool ready;
    bool warns;
  };
  const Case cases[] = {
      {"common", true, true, false},
      {"theme_zeus", true, true, false},
      {"theme_vegasnight", true, false, false},  // listed, but only on the CDN
      {"font", true, false, true},               // no assets at all
      {"font", false, true, false},
  };
  for (const auto& c : cases) {
    // Without this the warning logged for the first "font" row would still be there in the second
    // one, which expects none for the same tag.
    log().Clear();
    EXPECT_EQ(AssetManager::AssetReady(c.tag, c.failIfPackageNotExist), c.ready) << c.tag;
    EXPECT_EQ(log().ContainsAt(core::LogLevel::Warning, std::string("Asset not ready [none asset]:") + c.tag),
              c.warns)
        << c.tag;
  }
}

TEST_F(AssetFixture, AssetReadyIsFalseBeforeStartUp) {
  // After start-up, false makes a tag without assets count as ready. Before start-up even this
  // lenient form has to answer no.
  EXPECT_FALSE(AssetManager::AssetReady("common", false));
  EXPECT_FALSE(AssetManager::GetFileText("common", "common.ui.json").has_value());
}

// Where remote files are fetched from, by build kind.
TEST_F(AssetFixture, RemoteRootForDebugAndReleaseBuilds) {
  struct Case {
    bool debug;
    std::string expected;
  };
  // A release build uses the CDN root that SetUp has set. A debug build uses the test server root
  // with an extra folder, and the slash at the end of that root must not appear twice.
  const Case cases[] = {
      {false, "http://cdn.test/20291/49/DefaultPackage.version"},
      {true, "http://qa.test:8080/slot_cos/20291/49/DefaultPackage.version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.debug);
    TearDown();
    SetUp();
    AssetManager::SetTestServerRoot("http://qa.test:8080/");
    // The build kind goes into the simulated SDK first, then Init runs, and the asset start-up
    // comes last, so that the remote root is formed with this row's setting.
    harness->sdk()->SetDebug(c.debug);
    OrvelSdk::Instance().Init();
    ASSERT_TRUE(InitAssets());
    EXPECT_EQ(AssetManager::defaultPackage()->remote().MainUrl("DefaultPackage.version"), c.expected);
    // Cutting the expected URL at its last slash leaves the folder, to which "/x" is added. The
    // fallback URL must therefore lie under the same root as the main one.
    EXPECT_EQ(AssetManager::defaultPackage()->remote().FallbackUrl("x"),
              c.expected.substr(0, c.expected.rfind('/')) + "/x");
    // The version request carries the time ticks after that URL.
    net().SetOffline(false);
    AssetDownloader::AssetUpdateCheck();
    harness->Step();
    ASSERT_FALSE(net().requests().empty());
    // rfind with position 0 can match at the very start only, so this is a prefix test. The
    // changing ticks after the question mark don't matter.
    EXPECT_EQ(net().requests().front().url.rfind(c.expected + "?", 0), 0u) << net().requests().front().url;
  }
}

TEST_F(AssetFixture, AddPackageToUiRegistersThePackageAndItsSounds) {
  ASSERT_TRUE(InitAssets());
  AssetManager::AddPackageToUi("common");
  auto& registry = ui::PackageRegistry::Inst();
  ASSERT_NE(registry.Find("common"), nullptr);
  EXPECT_NE(SlotAudio::Inst().GetSound("popup_open"), nullptr);
  EXPECT_EQ(ui::Root::Inst().sound.buttonSound, "ui://common/button_common");
  // The sounds of "common" name no media file, so the package file is the one asset held.
  EXPECT_EQ(AssetManager::HandleCount("common"), 1u);

  // A theme package gives game sounds; the media file whose name holds "!" is never asked for.
  log().Clear();
  AssetManager::AddPackageToUi("theme_zeus");
  ASSERT_NE(registry.Find("theme_zeus"), nullptr);
  EXPECT_NE(SlotAudio::Inst().GetSound("bg"), nullptr);
  EXPECT_EQ(AssetManager::HandleCount("theme_zeus"), 2u);  // the package file and collect.ogg
  EXPECT_FALSE(log().Contains("switch!"));
  EXPECT_EQ(registry.GetItem("theme_zeus", "collect")->bytes.value_or(""), "collect-bytes");

  // Registering again keeps the toolkit's package and registers the sounds again.
  const ui::Package* before = registry.Find("theme_zeus");
  // Empties the sound list so that finding "bg" again can come from the second registration alone.
  // The unchanged pointer shows that the package itself was not replaced.
  SlotAudio::Inst().RemoveAllSound();
  AssetManager::AddPackageToUi("theme_zeus");
  EXPECT_EQ(registry.Find("theme_zeus"), before);
  EXPECT_NE(SlotAudio::Inst().GetSound("bg"), nullptr);
}

TEST_F(AssetFixture, LeavingAThemeReleasesOnlyItsPackages) {
  ASSERT_TRUE(InitAssets());
  for (const char* pkg : {"common", "theme_zeus", "theme_logo", "theme_logo_online"})
    AssetManager::AddPackageToUi(pkg);
  auto pkg = AssetManager::defaultPackage();
  const int loadedBefore = pkg->loadedCount();

  AssetManager::RemoveThemeUiPackages();
  // The frames give the release time to take effect before the loaded assets are counted.
  harness->Step(3);
  auto& registry = ui::PackageRegistry::Inst();
  EXPECT_EQ(registry.Find("theme_zeus"), nullptr);
  // Both logo packages also begin with "theme_", so that prefix alone must not decide what is
  // removed.
  EXPECT_NE(registry.Find("theme_logo"), nullptr);
  EXPECT_NE(registry.Find("theme_logo_online"), nullptr);
  EXPECT_NE(registry.Find("common"), nullptr);
  EXPECT_EQ(AssetManager::HandleCount("theme_zeus"), 0u);
  EXPECT_EQ(AssetManager::HandleCount("theme_logo"), 1u);
  // The two assets gone are those theme_zeus held: its package file and collect.ogg.
  EXPECT_EQ(pkg->loadedCount(), loadedBefore - 2);
  EXPECT_EQ(SlotAudio::Inst().GetSound("bg"), nullptr);
  EXPECT_NE(SlotAudio::Inst().GetSound("popup_open"), nullptr);

  // The entry stays for the next visit.
  AssetManager::AddPackageToUi("theme_zeus");
  EXPECT_NE(registry.Find("theme_zeus"), nullptr);
  EXPECT_EQ(AssetManager::HandleCount("theme_zeus"), 2u);
}

TEST_F(AssetFixture, FilesByPackageAndName) {
  ASSERT_TRUE(InitAssets());
  EXPECT_EQ(AssetManager::GetFileText("theme_zeus", "data.json").value_or(""),
            R"({"rows": 3, "columns": 5})");
  EXPECT_FALSE(AssetManager::GetFileText("theme_zeus", "missing.json").has_value());
  EXPECT_FALSE(AssetManager::GetFileText("theme_vegasnight", "data.json").has_value());  // not downloaded
  // This path leads to a file that does exist in another package, so a lookup that resolved the
  // ".." would find text. A name must not reach outside its own package.
  EXPECT_FALSE(AssetManager::GetFileText("theme_zeus", "../common/common.ui.json").has_value());

  auto fx = AssetManager::GetInstantiateSceneObject("theme_zeus", "FX_Notify", ".fx.json");
  ASSERT_NE(fx, nullptr);
  // The effect has one system, and its start delay, lifetime and duration add up: 0.5 + 1.5 + 1 =
  // 3.0 seconds.
  EXPECT_DOUBLE_EQ(fx->LongestLifetime(), 3.0);
  EXPECT_EQ(AssetManager::GetInstantiateSceneObject("theme_zeus", "FX_Missing", ".fx.json"), nullptr);
  // Nothing stays referenced after these reads.
  auto pkg = AssetManager::defaultPackage();
  // An asset that one of the reads above still held could not be unloaded, and the count would
  // stay above 0.
  pkg->UnloadUnused(10);
  harness->Step(2);
  EXPECT_EQ(pkg->loadedCount(), 0);
}

// The copy that ships with the game, as packed by the build.
TEST(AssetManagerBuiltin, ReadsAThemeDataFileFromTheShippedCopy) {
  testkit::Harness h;
  // The sound player is created before the asset start-up, in the same order as InitAssets.
  SlotAudio::Inst();
  bool done = false;
  AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(), [&done] { done = true; });
  ASSERT_TRUE(h.RunUntil([&] { return done; }, 300));
  h.Step();
  EXPECT_EQ(h.log().Errors(), 0);
  auto text = AssetManager::GetFileText("theme_fixtureplain", "data.json");
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("\"payline\""), std::string::npos);

  AssetManager::AddPackageToUi("common");
  // The names come from the shipped catalog, so a sound listed there but absent from the package
  // fails by name. at() throws if the catalog has no "common" entry.
  for (const auto& name : SlotAudio::Inst().baseCatalog().at("common"))
    EXPECT_NE(SlotAudio::Inst().GetSound(name), nullptr) << name;
  // Covers the whole test, so registering the shipped package must not warn either.
  EXPECT_EQ(h.log().Warnings(), 0);
}

}  // namespace

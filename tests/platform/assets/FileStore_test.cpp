/*
 * Exercises the two places a package file can come from: the read-only copy shipped with the build
 * and the writable cache of downloads. Both are asked for files through manifest entries, which
 * carry the content hash, used as the file name, and the size. The cache tests check that only
 * matching bytes are committed and that wrong files and links are removed, while the built-in copy
 * is left untouched even when a file in it is wrong.
 */
#include "platform/assets/FileStore.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/Sha256.h"
#include "platform/core/Log.h"
#include "tests/platform/assets/TestTree.h"

namespace {

namespace fs = std::filesystem;
using assets::ManifestEntry;
using assets_test::TempDir;

// Hash and size are both taken from bytes, so the entry matches exactly that content and no other.
ManifestEntry Entry(const std::string& location, const std::string& tag, const std::string& bytes) {
  return {location, tag, assets::Sha256Hex(bytes), static_cast<int64_t>(bytes.size()), "data"};
}

// A built-in copy of two tags where only "common" ships its files.
void WriteBuiltin(const std::string& dir, const ManifestEntry& shipped, const ManifestEntry& remoteOnly) {
  assets::Manifest m;
  m.package = "DefaultPackage";
  m.version = "1-0-0-0";
  m.Add(shipped);
  m.Add(remoteOnly);
  // The trailing newline is deliberate: Open has to strip it before the version can match the
  // manifest's.
  assets_test::WriteFile(dir + "/DefaultPackage.version", "1-0-0-0\n");
  assets_test::WriteFile(dir + "/DefaultPackage_1-0-0-0.json", m.ToJson());
  // The content is fixed at these 12 bytes whatever the entry was made from, so a caller can pass
  // an entry that does not match the file on disk.
  assets_test::WriteFile(dir + "/files/" + shipped.file, "common bytes");
}

TEST(BuiltinStore, HoldsOnlyTheShippedTags) {
  TempDir dir;
  ManifestEntry shipped = Entry("Assets/RawResources/common/a.json", "common", "common bytes");
  ManifestEntry remoteOnly = Entry("Assets/RawResources/theme_zeus/data.json", "theme_zeus", "zeus");
  WriteBuiltin(dir / "DefaultPackage", shipped, remoteOnly);

  assets::BuiltinStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / "DefaultPackage", "DefaultPackage", &error)) << error;
  EXPECT_EQ(store.version(), "1-0-0-0");
  EXPECT_EQ(store.manifest().entries().size(), 2u);
  EXPECT_TRUE(store.Has(shipped));
  // The manifest lists this entry, but its file was never written: being listed does not make a
  // file present.
  EXPECT_FALSE(store.Has(remoteOnly));
  EXPECT_EQ(store.Read(shipped).value_or(""), "common bytes");
  EXPECT_TRUE(store.ManifestText("1-0-0-0"));
  // A version goes into a file name, so text containing a path must be refused.
  EXPECT_FALSE(store.ManifestText("../DefaultPackage_1-0-0-0"));
}

TEST(BuiltinStore, MissingOrBrokenCopyFailsToOpen) {
  struct Case {
    const char* name;
    const char* versionText;  // null: no version file
    const char* manifest;     // null: no manifest file
  };
  // The rows get further into Open one after another: no version file, no manifest, a version that
  // is not a plain name, text that does not parse, and a manifest whose version differs from the
  // version file.
  const Case cases[] = {
      {"no copy", nullptr, nullptr},
      {"no manifest", "1-0-0-0", nullptr},
      {"bad version text", "../../x", "{}"},
      {"manifest not JSON", "1-0-0-0", "{"},
      {"manifest of another version", "1-0-0-0",
       "{\"package\":\"DefaultPackage\",\"version\":\"2\",\"assets\":[]}"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    fs::create_directories(dir / "DefaultPackage");
    if (c.versionText) assets_test::WriteFile(dir / "DefaultPackage/DefaultPackage.version", c.versionText);
    if (c.manifest) assets_test::WriteFile(dir / "DefaultPackage/DefaultPackage_1-0-0-0.json", c.manifest);
    assets::BuiltinStore store;
    std::string error;
    EXPECT_FALSE(store.Open(dir / "DefaultPackage", "DefaultPackage", &error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_FALSE(store.open()) << c.name;
  }
}

// Gives each test a freshly opened cache and one entry of 9 bytes. The directory is declared
// before the store, so it is created first and destroyed last.
class CacheStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // store that did not open.
    ASSERT_TRUE(cache.Open(dir / "AssetCache/DefaultPackage", "DefaultPackage", &error)) << error;
  }
  std::string Files() const { return dir / "AssetCache/DefaultPackage/files"; }
  std::string Tmp() const { return dir / "AssetCache/DefaultPackage/tmp"; }

  TempDir dir;
  assets::CacheStore cache;
  ManifestEntry entry = Entry("Assets/RawResources/theme_zeus/data.json", "theme_zeus", "zeus data");
};

TEST_F(CacheStoreTest, CommitKeepsOnlyVerifiedBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    bool ok;
  };
  // The good bytes must come last, since the failing rows expect the files folder to be empty.
  // "zeus DATA" has the right 9 bytes in length, so only the hash can reject it.
  const Case cases[] = {
      {"short", "zeus dat", false},
      {"same size, other bytes", "zeus DATA", false},
      {"empty", "", false},
      {"exact", "zeus data", true},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(cache.Commit(entry, c.bytes, &why), c.ok) << c.name;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.name;
      EXPECT_FALSE(cache.Has(entry)) << c.name;
      EXPECT_EQ(assets_test::CountFiles(Files()), 0) << c.name;
    }
    // The temporary folder must be empty after a success as well as after a rejection.
    EXPECT_EQ(assets_test::CountFiles(Tmp()), 0) << c.name;
  }
  EXPECT_TRUE(cache.Has(entry));
  EXPECT_EQ(cache.Read(entry).value_or(""), "zeus data");
}

TEST_F(CacheStoreTest, SymlinkOutOfTheCacheIsIgnoredAndLogged) {
  assets_test::WriteFile(dir / "elsewhere", "zeus data");  // right bytes, wrong place
  // The link carries the entry's own file name and leads to bytes of the right size and hash, so
  // only its being a link can rule it out.
  fs::create_symlink(dir / "elsewhere", Files() + "/" + entry.file);
  core::LogCapture log;
  EXPECT_FALSE(cache.Has(entry));
  EXPECT_EQ(log.Errors(), 1);
  // The link is gone, its target untouched; asking again logs nothing new.
  EXPECT_FALSE(assets_test::Exists(Files() + "/" + entry.file));
  EXPECT_EQ(assets_test::ReadFile(dir / "elsewhere"), "zeus data");
  EXPECT_FALSE(cache.Read(entry));
  EXPECT_EQ(log.Errors(), 1);

  std::string why;
  // With the link removed, the same name can be taken by a regular file.
  ASSERT_TRUE(cache.Commit(entry, "zeus data", &why)) << why;
  EXPECT_TRUE(cache.Has(entry));
  EXPECT_FALSE(fs::is_symlink(Files() + "/" + entry.file));
}

TEST_F(CacheStoreTest, FilesFolderLinkedOutsideIsRefused) {
  // The folder is swapped after SetUp has opened the store, so the check has to happen at commit
  // time and not only in Open.
  fs::remove_all(Files());
  fs::create_directories(dir / "elsewhere");
  fs::create_symlink(dir / "elsewhere", Files());
  std::string why;
  EXPECT_FALSE(cache.Commit(entry, "zeus data", &why));
  EXPECT_EQ(assets_test::CountFiles(dir / "elsewhere"), 0);
}

TEST_F(CacheStoreTest, WrongSizeFileIsNotPresentAndIsRemoved) {
  // 4 bytes stand where the entry promises 9; the size alone is enough to reject the file.
  assets_test::WriteFile(Files() + "/" + entry.file, "zeus");
  core::LogCapture log;
  EXPECT_FALSE(cache.Has(entry));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_FALSE(assets_test::Exists(Files() + "/" + entry.file));
}

TEST(BuiltinStore, WrongSizeFileIsIgnoredButKept) {
  TempDir dir;
  ManifestEntry shipped = Entry("Assets/RawResources/common/a.json", "common", "common bytes!");
  ManifestEntry other = Entry("Assets/RawResources/theme_zeus/data.json", "theme_zeus", "zeus");
  WriteBuiltin(dir / "DefaultPackage", shipped, other);  // writes 12 bytes for a 13-byte entry
  assets::BuiltinStore store;
  std::string error;
  ASSERT_TRUE(store.Open(dir / "DefaultPackage", "DefaultPackage", &error)) << error;
  core::LogCapture log;
  EXPECT_FALSE(store.Has(shipped));
  EXPECT_EQ(log.Errors(), 1);
  // Unlike the cache, the built-in store must not delete a file it rejects.
  EXPECT_TRUE(assets_test::Exists(dir / ("DefaultPackage/files/" + shipped.file)));
}

TEST_F(CacheStoreTest, OpenClearsLeftoverDownloads) {
  // Stands for a download cut off partway: the first 6 of 9 bytes under the entry's name.
  assets_test::WriteFile(Tmp() + "/" + entry.file, "zeus d");
  // A second store is opened on the folder the fixture already uses, as a new start of the program
  // would do.
  assets::CacheStore again;
  std::string error;
  ASSERT_TRUE(again.Open(dir / "AssetCache/DefaultPackage", "DefaultPackage", &error)) << error;
  EXPECT_EQ(assets_test::CountFiles(Tmp()), 0);
}

TEST_F(CacheStoreTest, ManifestsRoundTripByVersion) {
  EXPECT_FALSE(cache.ManifestText("2-0-0-0"));
  ASSERT_TRUE(cache.WriteManifest("2-0-0-0", "{\"x\":1}"));
  EXPECT_EQ(cache.ManifestText("2-0-0-0").value_or(""), "{\"x\":1}");
  EXPECT_TRUE(assets_test::Exists(dir / "AssetCache/DefaultPackage/manifests/DefaultPackage_2-0-0-0.json"));
  EXPECT_FALSE(cache.WriteManifest("../../evil", "{}"));
}

}  // namespace

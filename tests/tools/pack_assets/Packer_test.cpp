/*
 * Packs a small source tree and checks both outputs: the built-in copy, which holds only files of
 * chosen tags, and the CDN tree, which holds all of them. Scan turns the tree into a manifest, and
 * WriteBuiltin or WriteCdn then stores contents under their SHA-256 names, so equal files are
 * stored once. The built-in output is read back through BuiltinStore, and Main is run with whole
 * command lines. The last test checks the copy made by the build against its version text.
 */
#include "tools/pack_assets/Packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/assets/FileStore.h"
#include "platform/assets/Sha256.h"
#include "tests/platform/assets/TestTree.h"

namespace {

namespace fs = std::filesystem;
using assets_test::CountFiles;
using assets_test::Exists;
using assets_test::ReadFile;
using assets_test::TempDir;
using assets_test::WriteFile;

class PackerTest : public ::testing::Test {
 protected:
  // The counts in the tests rest on this tree: five files are packed under three tags, and they
  // hold four distinct contents because two files have the same bytes. A change here means
  // changing those numbers.
  void SetUp() override {
    WriteFile(src("common/common.ui.json"), "{\"name\":\"common\"}");
    WriteFile(src("common/.gitkeep"), "");
    WriteFile(src("theme_zeus/data.json"), "{\"zeus\":1}");
    WriteFile(src("theme_zeus/sub/bg.ogg"), "OggS");
    WriteFile(src("theme_zeus/same.json"), "{\"name\":\"common\"}");  // same bytes as common.ui.json
    WriteFile(src("lobby/lobby.ui.json"), "{}");
  }
  std::string src(const std::string& rel) const { return dir / ("src/" + rel); }

  // On failure it reports the error text and returns an empty package, so the calling test goes on
  // to its own checks instead of reading an empty optional.
  assets::pack::Packed Scan(const std::string& version = "1-0-0-0") {
    std::string error;
    auto p = assets::pack::Scan(dir / "src", "DefaultPackage", version, &error);
    EXPECT_TRUE(p) << error;
    return p.value_or(assets::pack::Packed{});
  }

  TempDir dir;
};

TEST_F(PackerTest, ManifestListsEveryFileInLocationOrder) {
  auto packed = Scan();
  const auto& entries = packed.manifest.entries();
  ASSERT_EQ(entries.size(), 5u);  // .gitkeep skipped
  std::vector<std::string> locations;
  for (const auto& e : entries)
    locations.push_back(e.location);
  EXPECT_EQ(locations, (std::vector<std::string>{
                           "Assets/RawResources/common/common.ui.json",
                           "Assets/RawResources/lobby/lobby.ui.json",
                           "Assets/RawResources/theme_zeus/data.json",
                           "Assets/RawResources/theme_zeus/same.json",
                           "Assets/RawResources/theme_zeus/sub/bg.ogg",
                       }));
  const auto* bg = packed.manifest.Find("Assets/RawResources/theme_zeus/sub/bg.ogg");
  ASSERT_NE(bg, nullptr);
  // The tag is the first directory below the source root, even for a file nested deeper, as with
  // sub here.
  EXPECT_EQ(bg->tag, "theme_zeus");
  // The stored name depends only on the contents, which is what lets two locations share one file.
  EXPECT_EQ(bg->file, assets::Sha256Hex("OggS"));
  EXPECT_EQ(bg->size, 4);
  // The kind follows from the file name: .ogg gives sound, and .ui.json gives ui.
  EXPECT_EQ(bg->kind, "sound");
  EXPECT_EQ(packed.manifest.Find("Assets/RawResources/common/common.ui.json")->kind, "ui");
}

TEST_F(PackerTest, BuiltinCopyHoldsTheManifestAndOnlyTheBuiltinTagsFiles) {
  auto packed = Scan();
  std::string out = dir / "builtin/DefaultPackage";
  std::string error;
  ASSERT_TRUE(assets::pack::WriteBuiltin(packed, {"common"}, out, &error)) << error;

  EXPECT_EQ(ReadFile(out + "/DefaultPackage.version"), "1-0-0-0");
  // Only the one common file is written, although the manifest still lists all five.
  EXPECT_EQ(CountFiles(out + "/files"), 1);
  EXPECT_TRUE(Exists(out + "/files/" + assets::Sha256Hex("{\"name\":\"common\"}")));

  // What the game reads: the built-in store sees every asset, ready or not.
  assets::BuiltinStore store;
  ASSERT_TRUE(store.Open(out, "DefaultPackage", &error)) << error;
  EXPECT_EQ(store.manifest().entries().size(), 5u);
  EXPECT_TRUE(store.Has(*store.manifest().Find("Assets/RawResources/common/common.ui.json")));
  EXPECT_FALSE(store.Has(*store.manifest().Find("Assets/RawResources/theme_zeus/data.json")));
  // Shared content counts as present for both locations.
  EXPECT_TRUE(store.Has(*store.manifest().Find("Assets/RawResources/theme_zeus/same.json")));

  // A repack with other tags and a new version leaves nothing stale behind.
  auto next = Scan("1-0-0-1");
  ASSERT_TRUE(assets::pack::WriteBuiltin(next, {"lobby"}, out, &error)) << error;
  // The output directory is used again, so a count of 1 means that the file of the common tag was
  // removed before the lobby file was written.
  EXPECT_EQ(CountFiles(out + "/files"), 1);
  EXPECT_TRUE(Exists(out + "/files/" + assets::Sha256Hex("{}")));
  EXPECT_FALSE(Exists(out + "/DefaultPackage_1-0-0-0.json"));
  EXPECT_TRUE(Exists(out + "/DefaultPackage_1-0-0-1.json"));
  EXPECT_EQ(ReadFile(out + "/DefaultPackage.version"), "1-0-0-1");
}

TEST_F(PackerTest, CdnTreeHoldsVersionManifestAndEveryFile) {
  std::string error;
  // Both versions go into the same tree. Unlike the built-in copy, the older manifest stays, and
  // only the version file is replaced to name the newer one.
  ASSERT_TRUE(assets::pack::WriteCdn(Scan("1-0-0-0"), dir / "cdn", "20291", 49, &error)) << error;
  ASSERT_TRUE(assets::pack::WriteCdn(Scan("1-0-0-1"), dir / "cdn", "20291", 49, &error)) << error;
  std::string root = dir / "cdn/20291/49";
  EXPECT_EQ(ReadFile(root + "/DefaultPackage.version"), "1-0-0-1");
  EXPECT_TRUE(Exists(root + "/DefaultPackage_1-0-0-0.json"));
  EXPECT_TRUE(Exists(root + "/DefaultPackage_1-0-0-1.json"));
  // 4 distinct contents + 2 manifests + the version file.
  EXPECT_EQ(CountFiles(root), 7);
  // Contents lie directly beside the manifests here, without the files directory of the built-in
  // copy.
  EXPECT_EQ(ReadFile(root + "/" + assets::Sha256Hex("OggS")), "OggS");
}

TEST_F(PackerTest, BadInputsFail) {
  std::string error;
  // The version becomes part of the manifest's file name, so one with a path separator is refused.
  EXPECT_FALSE(assets::pack::Scan(dir / "src", "DefaultPackage", "../1", &error));
  EXPECT_FALSE(assets::pack::Scan(dir / "nowhere", "DefaultPackage", "1-0-0-0", &error));
  // Spaces and the line break around the version are trimmed before it is checked.
  WriteFile(dir / "version.txt", " 2024-11-03-12 \n");
  EXPECT_EQ(assets::pack::ReadVersionFile(dir / "version.txt", &error).value_or(""), "2024-11-03-12");
  WriteFile(dir / "version.txt", "1/2");
  EXPECT_FALSE(assets::pack::ReadVersionFile(dir / "version.txt", &error));
  // Comment lines and blank lines are skipped and indentation is trimmed, which leaves two tags.
  WriteFile(dir / "tags.txt", "# built-in\ncommon\n\n  lobby  \n");
  EXPECT_EQ(assets::pack::ReadTagList(dir / "tags.txt", &error).value_or(std::set<std::string>{}),
            (std::set<std::string>{"common", "lobby"}));
}

TEST_F(PackerTest, CommandLine) {
  WriteFile(dir / "version.txt", "3-0-0-0\n");
  WriteFile(dir / "tags.txt", "theme_zeus\n");
  std::string srcDir = dir / "src", builtin = dir / "out/DefaultPackage", cdn = dir / "cdn";
  std::string version = dir / "version.txt", tags = dir / "tags.txt";
  struct Case {
    std::vector<std::string> args;
    int code;
  };
  // Code 2 is for a command line that is unknown, incomplete or asks for no output. Code 1 is for
  // a complete request that then fails, here on the version "..". Only the last row succeeds, so
  // the checks after the loop see its output.
  const Case cases[] = {
      {{}, 2},
      {{"--source", srcDir}, 2},
      {{"--source", srcDir, "--version", "1"}, 2},  // nothing to write
      {{"--source", srcDir, "--version"}, 2},
      {{"--bogus", "x"}, 2},
      {{"--source", srcDir, "--version", "..", "--cdn", cdn}, 1},
      {{"--source", srcDir, "--version-file", version, "--builtin", builtin, "--tags", tags, "--cdn", cdn},
       0},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"pack_assets"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The pointers refer to the strings in args, so they are collected only after args has its
    // final size; adding to it later could move them.
    std::vector<char*> argv;
    for (auto& a : args)
      argv.push_back(a.data());
    EXPECT_EQ(assets::pack::Main(static_cast<int>(argv.size()), argv.data()), c.code)
        << ::testing::PrintToString(c.args);
  }
  EXPECT_EQ(ReadFile(builtin + "/DefaultPackage.version"), "3-0-0-0");
  EXPECT_EQ(CountFiles(builtin + "/files"), 3);  // theme_zeus: data, bg, same
  // No option names 20291 or 49, so these directories come from defaults in Main.
  EXPECT_TRUE(Exists(cdn + "/20291/49/DefaultPackage_3-0-0-0.json"));
}

// The copy the build packs is what the game and the tests read.
TEST(BuiltinCopy, BuildTreeCopyMatchesTheVersionText) {
  std::string error;
  auto version =
      assets::pack::ReadVersionFile(std::string(SLOT_STREAMING_DIR) + "/BuiltinPackageVersion.txt", &error);
  // Stops the test here, since the version is dereferenced further down.
  ASSERT_TRUE(version) << error;
  assets::BuiltinStore store;
  ASSERT_TRUE(store.Open(std::string(SLOT_BUILTIN_DIR) + "/DefaultPackage", "DefaultPackage", &error))
      << error;
  // A build copy that was not repacked after the version text changed fails here.
  EXPECT_EQ(store.version(), *version);
  const auto* ui = store.manifest().Find("Assets/RawResources/common/common.ui.json");
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(store.Has(*ui));
}

}  // namespace

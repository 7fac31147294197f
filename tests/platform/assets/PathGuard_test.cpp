/*
 * Checks the guards that keep asset paths inside their folder: rules for locations and version
 * texts, a join that refuses to leave its root, and a test of the real path after symlinks are
 * followed. The last needs real files and links, so its test builds a small tree first.
 */
#include "platform/assets/PathGuard.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/platform/assets/TestTree.h"

namespace {

TEST(PathGuard, LocationsMustStayRelativeAndInside) {
  struct Case {
    const char* location;
    bool ok;
  };
  const Case cases[] = {
      {"Assets/RawResources/common/common.ui.json", true},
      {"Assets/RawResources/theme_zeus/sub/FX_coin.fx.json", true},
      {"Assets/RawResources/common/..hidden", true},  // a name that merely starts with dots
      {"Assets/RawResources/common/../../x", false},
      {"Assets/RawResources/../x/y", false},
      {"Assets/RawResources/common/./x", false},
      {"/Assets/RawResources/common/x", false},
      {"/etc/passwd", false},
      {"Assets/RawResources/common/", false},
      {"Assets/RawResources/common", false},
      {"Assets/RawResources/common\\..\\x", false},
      {"assets/rawresources/common/x", false},
      {"", false},
  };
  // Each refusal must also explain itself through why.
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(assets::IsValidLocation(c.location, &why), c.ok) << c.location;
    if (!c.ok) {
      EXPECT_FALSE(why.empty()) << c.location;
    }
  }
  // The length is given because the plain const char* constructor would stop at the first NUL. 31
  // counts the 27 characters up to the last slash, then a, NUL, b and the literal's own
  // terminator.
  std::string withNul("Assets/RawResources/common/a\0b", 31);
  EXPECT_FALSE(assets::IsValidLocation(withNul));
}

TEST(PathGuard, VersionTextsAreSafeFileNameParts) {
  struct Case {
    const char* version;
    bool ok;
  };
  const Case cases[] = {{"1-0-0-0", true}, {"2024-11-03-12", true}, {"1.0.0", true},
                        {"", false},       {"..", false},           {".", false},
                        {"1/2", false},    {"../x", false},         {"1 0", false},
                        {"1-0\n", false},  {"a%2f", false}};
  for (const auto& c : cases)
    EXPECT_EQ(assets::IsValidVersionText(c.version), c.ok) << c.version;
  // Each character is allowed, so the length alone causes the refusal.
  EXPECT_FALSE(assets::IsValidVersionText(std::string(65, '1')));
}

// A refusal is an empty string, which callers must test for before using the result as a path. A
// slash at the end of the root is not doubled.
TEST(PathGuard, JoinInsideRefusesEscapes) {
  EXPECT_EQ(assets::JoinInside("/data/cache", "files/abc"), "/data/cache/files/abc");
  EXPECT_EQ(assets::JoinInside("/data/cache/", "abc"), "/data/cache/abc");
  EXPECT_EQ(assets::JoinInside("/data/cache", "../abc"), "");
  EXPECT_EQ(assets::JoinInside("/data/cache", "/abc"), "");
}

TEST(PathGuard, RealPathFollowsSymlinks) {
  namespace fs = std::filesystem;
  assets_test::TempDir dir;
  assets_test::WriteFile(dir / "root/files/inside", "a");
  assets_test::WriteFile(dir / "outside", "b");
  fs::create_symlink(dir / "outside", dir / "root/files/escape");
  fs::create_symlink(dir / "root/files/inside", dir / "root/files/alias");
  // A link to the folder above root: root/up/outside looks inside by its text but resolves to the
  // file outside.
  fs::create_symlink(dir.path(), dir / "root/up");

  std::string root = dir / "root";
  std::string why;
  EXPECT_TRUE(assets::RealPathInside(root, dir / "root/files/inside", &why)) << why;
  EXPECT_TRUE(assets::RealPathInside(root, dir / "root/files/alias", &why)) << why;
  EXPECT_FALSE(assets::RealPathInside(root, dir / "root/files/escape", &why));
  EXPECT_FALSE(assets::RealPathInside(root, dir / "root/up/outside", &why));
  // A path that does not exist counts as not inside.
  EXPECT_FALSE(assets::RealPathInside(root, dir / "root/files/missing", &why));
  // A sibling whose name starts like the root is not inside it.
  assets_test::WriteFile(dir / "root2/x", "c");
  EXPECT_FALSE(assets::RealPathInside(root, dir / "root2/x", &why));
}

}  // namespace

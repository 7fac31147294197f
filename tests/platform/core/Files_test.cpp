/*
 * Exercises the file helpers on a real temporary tree: guarded recursive deletion, directory
 * creation, reading, listing and single-file deletion. The tests check both the return value and
 * what is left on disk. LogCapture scopes count the errors of the calls inside them, which tells a
 * quiet answer from a reported failure.
 */
#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "tests/platform/core/TempDir.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using core_test::TempDir;

// Parent directories come first because ofstream does not create them. Binary mode keeps the bytes
// unchanged, and the temporary stream closes at the end of its statement, so the file is complete
// on return.
void Put(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(Files, DeleteTreeRefusesAnythingOutsideTheRoot) {
  TempDir tmp;
  const std::string root = tmp / "data";
  Put(tmp / "data/Db/save.bin", "save");
  Put(tmp / "data2/keep.txt", "sibling");
  Put(tmp / "outside/keep.txt", "outside");
  // The link's own path lies inside the root while its target does not, so comparing path text
  // alone would let it through.
  fs::create_symlink(tmp / "outside", tmp / "data/link");

  struct Case {
    const char* name;
    std::string path;
  };
  // The first path climbs from Db to data and then to tmp, ending at tmp/outside. data2 starts
  // with the same characters as data, so a plain string prefix test would accept it.
  const Case refused[] = {
      {"dot-dot", root + "/Db/../../outside"},
      {"absolute outside", tmp / "outside"},
      {"sibling sharing the prefix", tmp / "data2"},
      {"parent of the root", tmp.path()},
      {"symlink leading out", root + "/link"},
      {"through a symlink", root + "/link/keep.txt"},
      {"empty", ""},
  };
  for (const auto& c : refused) {
    LogCapture capture;
    EXPECT_FALSE(Files::DeleteTree(c.path, root)) << c.name;
    EXPECT_EQ(capture.Errors(), 1) << c.name;
  }
  EXPECT_TRUE(fs::exists(tmp / "outside/keep.txt"));
  EXPECT_TRUE(fs::exists(tmp / "data2/keep.txt"));
  EXPECT_TRUE(fs::exists(root + "/Db/save.bin"));
  EXPECT_FALSE(Files::DeleteTree(root, ""));
}

TEST(Files, DeleteTreeRemovesInsideTheRoot) {
  TempDir tmp;
  const std::string root = tmp / "data";
  Put(root + "/Db/u1/a.bin", "a");
  Put(root + "/Db/u1/deep/b.bin", "b");
  Put(tmp / "outside/keep.txt", "outside");
  fs::create_symlink(tmp / "outside", root + "/Db/u1/link");

  EXPECT_TRUE(Files::DeleteTree(root + "/Db/./u1", root));
  EXPECT_FALSE(fs::exists(root + "/Db/u1"));
  EXPECT_TRUE(fs::exists(tmp / "outside/keep.txt"));  // the link went, not its target
  // A target that does not exist counts as deleted. The root itself may also go, unlike its
  // parent.
  EXPECT_TRUE(Files::DeleteTree(root + "/Db/missing", root));
  EXPECT_TRUE(Files::DeleteTree(root, root));
  EXPECT_FALSE(fs::exists(root));
}

TEST(Files, ReadDeleteAndList) {
  TempDir tmp;
  EXPECT_TRUE(Files::MakeDirs(tmp / "a/b/c"));
  EXPECT_TRUE(Files::MakeDirs(tmp / "a/b/c"));  // already there
  EXPECT_TRUE(Files::IsDirectory(tmp / "a/b/c"));
  // The explicit length is needed because the text starts with a zero byte, where a C string would
  // end.
  Put(tmp / "a/x.bin", std::string("\0\1\2", 3));
  {
    LogCapture capture;
    EXPECT_FALSE(Files::MakeDirs(tmp / "a/x.bin/sub"));
    EXPECT_EQ(capture.Errors(), 1);
  }

  auto bytes = Files::ReadAll(tmp / "a/x.bin");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (Bytes{0, 1, 2}));
  EXPECT_EQ(Files::ReadText(tmp / "a/x.bin")->size(), 3u);
  {
    LogCapture capture;
    EXPECT_FALSE(Files::ReadAll(tmp / "a/missing"));
    EXPECT_EQ(capture.lines().size(), 0u);      // a missing file is an answer, not an error
    EXPECT_FALSE(Files::ReadAll(tmp / "a/b"));  // a directory is
    EXPECT_EQ(capture.Errors(), 1);
  }

  Put(tmp / "a/b/2.txt", "");
  Put(tmp / "a/b/1.txt", "");
  // 2.txt was created before 1.txt, so this order shows sorting by name. Directories are listed
  // too, and entries carry no path.
  EXPECT_EQ(Files::List(tmp / "a/b"), (std::vector<std::string>{"1.txt", "2.txt", "c"}));
  EXPECT_TRUE(Files::List(tmp / "nowhere").empty());

  EXPECT_TRUE(Files::IsFile(tmp / "a/x.bin"));
  EXPECT_TRUE(Files::Delete(tmp / "a/x.bin"));
  EXPECT_FALSE(Files::Exists(tmp / "a/x.bin"));
  EXPECT_TRUE(Files::Delete(tmp / "a/x.bin"));  // already gone
  {
    LogCapture capture;
    EXPECT_FALSE(Files::Delete(tmp / "a/b"));
    EXPECT_TRUE(Files::IsDirectory(tmp / "a/b"));
    EXPECT_EQ(capture.Errors(), 1);
  }
}

}  // namespace
}  // namespace core

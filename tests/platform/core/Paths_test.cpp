/*
 * Checks how the data, assets, streaming and resources directories follow from the environment and
 * from setters, and how path pieces are joined. ScopedEnv changes the process environment for one
 * block, and the fixture clears the overrides held in singletons, so neither carries over into the
 * next test.
 */
#include "platform/core/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/core/Lazy.h"

namespace core {
namespace {

// Sets an environment variable for its lifetime and restores it afterwards.
class ScopedEnv {
 public:
  // The old value is copied before the change because setenv may invalidate the pointer from
  // getenv. A null value unsets the variable.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  // Empty optional means the variable was unset, which differs from being set to an empty string.
  std::optional<std::string> old_;
};

class PathsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllSingletons(); }
  void TearDown() override { ResetAllSingletons(); }
};

TEST_F(PathsTest, DefaultDataDirFollowsTheEnvironment) {
  ScopedEnv home("HOME", "/home/tester");
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(Paths::DefaultDataDir(), "/xdg/data/slotgame");
    EXPECT_EQ(Paths::DataDir(), "/xdg/data/slotgame");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", "relative/data");  // invalid by the standard: ignored
    EXPECT_EQ(Paths::DefaultDataDir(), "/home/tester/.local/share/slotgame");
  }
  {
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Paths::DefaultDataDir(), "/home/tester/.local/share/slotgame");
  }
}

TEST_F(PathsTest, SettersJoinAndReset) {
  // The trailing slash is kept as given, so joining "Db" adds no second one and joining "" returns
  // the directory with its slash.
  Paths::SetDataDir("/tmp/run1/");
  EXPECT_EQ(Paths::Data("Db"), "/tmp/run1/Db");
  EXPECT_EQ(Paths::Data(""), "/tmp/run1/");
  EXPECT_EQ(Paths::Data("prefs.json"), "/tmp/run1/prefs.json");

  Paths::SetAssetsRoot("/opt/game/assets");
  EXPECT_EQ(Paths::Streaming("BuiltinPackageVersion.txt"),
            "/opt/game/assets/streaming/BuiltinPackageVersion.txt");
  EXPECT_EQ(Paths::Resources("Language/en.xml"), "/opt/game/assets/resources/Language/en.xml");
  EXPECT_EQ(Paths::Assets("packages"), "/opt/game/assets/packages");
  // An explicit resources directory wins over the one derived from the assets root, while
  // streaming is still derived.
  Paths::SetResourcesDir("/elsewhere/res");
  EXPECT_EQ(Paths::Resources("a"), "/elsewhere/res/a");
  EXPECT_EQ(Paths::StreamingDir(), "/opt/game/assets/streaming");

  ResetAllSingletons();
  EXPECT_EQ(Paths::DataDir(), Paths::DefaultDataDir());
  EXPECT_NE(Paths::ResourcesDir(), "/elsewhere/res");
}

TEST_F(PathsTest, StreamingAndResourcesFollowALaterAssetsRoot) {
  EXPECT_EQ(Paths::StreamingDir(), Paths::Join(Paths::AssetsRoot(), "streaming"));
  Paths::SetAssetsRoot("/a");
  // Derived directories are not frozen by an earlier look.
  EXPECT_EQ(Paths::StreamingDir(), Paths::Join(Paths::AssetsRoot(), "streaming"));
}

TEST_F(PathsTest, JoinPutsExactlyOneSeparator) {
  struct Case {
    const char *a, *b, *want;
  };
  // Slashes are collapsed only where the pieces meet, so "a//" and "//b" give "a/b" but "b/c/"
  // keeps its last one. An empty side adds no separator, which keeps "b" relative, and "/" with
  // "b" stays absolute.
  const Case cases[] = {{"a", "b", "a/b"},     {"a/", "b", "a/b"},      {"a", "/b", "a/b"},
                        {"a//", "//b", "a/b"}, {"", "b", "b"},          {"a", "", "a"},
                        {"/", "b", "/b"},      {"a", "b/c/", "a/b/c/"}, {"/x/y", "z", "/x/y/z"}};
  for (const auto& c : cases)
    EXPECT_EQ(Paths::Join(c.a, c.b), c.want) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace core

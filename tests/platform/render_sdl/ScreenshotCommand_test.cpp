/*
 * Checks that a screenshot is written as a PNG under the data directory and nowhere else. A table
 * of file names goes through both the path check and the console command, which must agree on each
 * name, and two last checks look for files where refused names would have landed.
 */
#include "platform/render_sdl/ScreenshotCommand.h"

#include <gtest/gtest.h>

#include "platform/debug/Console.h"
#include "tests/platform/render_sdl/SdlTestScreen.h"

namespace {

TEST(ScreenshotCommand, WritesOnlyUnderTheDataDirectory) {
  sdltest::Screen s;
  const std::string data = s.data.string();
  std::filesystem::create_directories(s.data / "inside");
  std::filesystem::create_symlink("/tmp", s.data / "out");
  struct Case {
    std::string file;
    bool ok;
  };
  const Case cases[] = {
      {"shot.png", true},
      {"shots/deeper/a.PNG", true},
      {data + "/inside/abs.png", true},
      {"../escape.png", false},
      {"shots/../../escape.png", false},
      {"/etc/escape.png", false},
      {data + "/../escape.png", false},
      {"out/escape.png", false},      // a symlink leading out
      {"out/new/escape.png", false},  // no folder is made through it either
      {"shot.txt", false},
      {"", false},
  };
  debug::Console console;
  render::RegisterScreenshotCommand(console, s.w.world());
  for (const auto& c : cases) {
    std::string why;
    // A refused name gives an empty path, with the reason left in why.
    const std::string path = render::ScreenshotPath(c.file, &why);
    EXPECT_EQ(!path.empty(), c.ok) << c.file << ": " << why;
    const debug::Result r = console.Execute("screenshot " + c.file);
    EXPECT_EQ(r.ok, c.ok) << c.file << ": " << r.output;
    if (c.ok) {
      EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
  }
  EXPECT_FALSE(std::filesystem::exists("/tmp/new/escape.png"));
  // "../escape.png" would land here, beside the data directory.
  EXPECT_FALSE(std::filesystem::exists(s.data.parent_path() / "escape.png"));
}

}  // namespace

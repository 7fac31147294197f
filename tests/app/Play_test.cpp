#include "app/Play.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/app/Cli.h"

namespace {

namespace fs = std::filesystem;

class PlayTest : public ::testing::Test {
 protected:
  PlayTest() {
    std::string templ = (fs::temp_directory_path() / "slotgame-play-test-XXXXXX").string();
    dir = mkdtemp(templ.data());
    // No display, whatever the machine running the tests has.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~PlayTest() override { fs::remove_all(dir); }
  fs::path dir;
};

// Unattended (standard input not a terminal) and with no display, the game
// plays in the terminal, shows its first screen (the boot's consent) and ends
// with its input.
TEST_F(PlayTest, NoModeWithoutADisplayPlaysInTheTerminalAndEndsWithItsInput) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--data-dir", dir.string()},
                                               std::vector<std::string>{"--data-dir", dir.string(), "play"},
                                               std::vector<std::string>{"--data-dir", dir.string(), "tui"}}) {
    const clitest::Exit e = clitest::Run(args);
    EXPECT_FALSE(e.hung);
    EXPECT_EQ(e.code, 0) << e.err;
    // The boot's first screen: the consent over the lobby.
    EXPECT_NE(e.out.find("-- window Popup_Privacy"), std::string::npos) << e.out;
    EXPECT_NE(e.out.find("button Accept"), std::string::npos) << e.out;
  }
}

TEST_F(PlayTest, AScriptThatCannotBeReadRunsNothing) {
  if (!app::WindowBuilt()) GTEST_SKIP() << "no window front end in this build";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const clitest::Exit e =
      clitest::Run({"--data-dir", dir.string(), "play", "--script", (dir / "missing.txt").string()});
  EXPECT_FALSE(e.hung);
  EXPECT_EQ(e.code, 3) << e.err;
  EXPECT_NE(e.err.find("cannot be opened"), std::string::npos) << e.err;
}

}  // namespace

namespace {

// A spin in the window, then the next run: the balance the spin left is
// there, since leaving the game saves it.
TEST_F(PlayTest, TheBalanceASpinLeavesIsThereNextTime) {
  if (!app::WindowBuilt()) GTEST_SKIP() << "no window front end in this build";
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  const std::string script = (dir / "spin.txt").string();
  FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // The new install's greetings, the first theme's tile, then a spin.
  std::fputs(
      "click window:Popup_Privacy/Button_Accept\nwait 0.9\nclick window:Popup_Survey/bt_old\nwait 1\n"
      "click window:pack_guide/bt_collect\nwait 3\nclick window:dailybonus/bt_close\nwait 3\n"
      "click window:Popup_start/bt_close\nwait 1\nclick window:pig_start/bt_close\nwait 1\nlobby guide\nwait "
      "1\nclick window:Popup_Personal/bt_close\n"
      "wait 1\nclick root/mainui/Theme_List/Theme_List/theme0/1\nwait 3\n"
      "click root/theme_dragonfury/gameui/downbar/Spin_Button\nwait 4\nexpect popup.gold != 10470000\n",
      f);
  std::fclose(f);
  const std::string data = (dir / "data").string();
  const clitest::Exit spin = clitest::Run({"--data-dir", data, "play", "--script", script});
  ASSERT_EQ(spin.code, 0) << spin.out << spin.err;
  EXPECT_NE(spin.out.find("1 passed, 0 failed"), std::string::npos) << spin.out;

  const clitest::Exit next = clitest::Run({"--data-dir", data, "tui"});
  ASSERT_EQ(next.code, 0) << next.err;
  // The lobby's top bar shows what the spin left, not the balance before it.
  EXPECT_NE(next.out.find(" text   10,4"), std::string::npos) << next.out;
  EXPECT_EQ(next.out.find(" text   10,470,000"), std::string::npos) << next.out;
}

}  // namespace

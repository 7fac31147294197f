#include "app/Tui.h"

#include "tests/app/Terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tuitest::EntryWith;
using tuitest::LastListing;
using tuitest::Terminal;

// The last line of the screen that holds `text`.
std::string LastLineWith(const std::string& screen, const std::string& text) {
  const size_t at = screen.rfind(text);
  if (at == std::string::npos) return {};
  const size_t start = screen.rfind('\n', at);
  const size_t end = screen.find_first_of("\r\n", at);
  return screen.substr(start == std::string::npos ? 0 : start + 1,
                       end - (start == std::string::npos ? 0 : start + 1));
}

TEST(Tui, ListsTheScreenSpinsByNumberAndShowsTheNewBalance) {
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-test-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  {
    Terminal t({"--data-dir", data.string(), "--clock", "virtual", "tui"});
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
    // The boot's first screen: the consent, then the lobby's greetings, then a theme tile.
    for (const char* line :
         {"ui tap window:Popup_Privacy/Button_Accept", "wait 0.9", "ui tap window:Popup_Survey/bt_old",
          "wait 1", "ui tap window:pack_guide/bt_collect", "wait 3", "ui tap window:dailybonus/bt_close",
          "wait 3", "ui tap window:Popup_start/bt_close", "wait 1", "ui tap window:pig_start/bt_close",
          "wait 1", "lobby guide", "wait 1", "ui tap window:Popup_Personal/bt_close", "wait 1"}) {
      t.Type(line);
      ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << line << "\n" << t.seen();
    }
    std::smatch tile;
    const std::string tileLine = LastLineWith(t.seen(), "Theme_List#2/1]");
    ASSERT_TRUE(std::regex_search(tileLine, tile, std::regex(R"(^\s*(\d+) button)"))) << t.seen();
    t.Type("tap " + tile[1].str());
    ASSERT_TRUE(t.ReadUntilPrompt("tapped")) << t.seen();
    t.Type("wait 3");
    ASSERT_TRUE(t.ReadUntilPrompt("-- screen")) << t.seen();
    // " 11 button SPIN  [root/theme_dragonfury/gameui/downbar/Spin_Button]"
    std::smatch m;
    const std::string spinLine = LastLineWith(t.seen(), "Spin_Button");
    ASSERT_TRUE(std::regex_search(spinLine, m, std::regex(R"(^\s*(\d+) button\s+SPIN)"))) << t.seen();
    // The top bar's balance: the welcome bonus and the first day's bonus.
    EXPECT_NE(LastLineWith(t.seen(), " text   10,470,000"), "") << t.seen();

    t.Type("tap " + m[1].str());
    ASSERT_TRUE(t.ReadUntilPrompt("tapped root/theme_dragonfury/gameui/downbar/Spin_Button")) << t.seen();
    t.Type("wait 4");
    ASSERT_TRUE(t.ReadUntilPrompt("-- screen")) << t.seen();
    // The bet is gone from the balance, the win (if any) is in it: either way it moved.
    const std::string screen = t.seen().substr(t.seen().rfind("-- screen"));
    EXPECT_EQ(screen.find(" text   10,470,000"), std::string::npos) << screen;
    EXPECT_NE(screen.find(" text   10,4"), std::string::npos) << screen;

    // A number past the listing is refused, and the game goes on.
    t.Type("tap 999");
    ASSERT_TRUE(t.ReadUntilPrompt("error: no entry 999")) << t.seen();
    EXPECT_EQ(t.EndInput(), 0) << t.seen();
  }
  fs::remove_all(data);
}

TEST(Tui, UntrustedTextReachesTheTerminalEscaped) {
  struct Case {
    std::string in, out;
  };
  for (const Case& c : std::vector<Case>{
           {"plain 10,000", "plain 10,000"},
           {"Zo\xC3\xAB \xE6\x9D\x8E", "Zo\xC3\xAB \xE6\x9D\x8E"},
           {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
           {"a\x7f\xC2\x9B", "a\\x7f\\x9b"},  // DEL and the 8-bit CSI
           {"\xff\xC3(\xED\xA0\x80",
            "\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // no UTF-8
           {"two\nlines\tand a tab", "two\nlines\tand a tab"},
       }) {
    EXPECT_EQ(app::TerminalText(c.in), c.out) << c.in;
  }
}

// What the terminal is sent comes back as text, however long or strange.
TEST(Tui, ALineTooLongIsPassedOverAndRawBytesAreEscaped) {
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-input-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  const fs::path input = data / "input.txt";
  {
    std::ofstream f(input, std::ios::binary);
    f << "ui tap window:Popup_Privacy/Button_Accept\n";
    f << std::string(8 * 1024 * 1024, 'x') << "\n";
    f << "\x1b]0;pwned\x07\xff\n";
    f << "wait 1\n";
  }
  const std::string command = std::string(SLOTGAME_EXE) + " --data-dir " + data.string() +
                              " --clock virtual tui < " + input.string() + " 2>/dev/null";
  FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0)
    out.append(buf, n);
  EXPECT_EQ(pclose(p), 0) << out;
  EXPECT_NE(out.find("error: a line of more than 4096 bytes is not read"), std::string::npos) << out;
  EXPECT_EQ(out.find("xxxx"), std::string::npos);
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
  EXPECT_EQ(out.find('\xff'), std::string::npos) << out;
  EXPECT_NE(out.find("\\x1b]0;pwned\\x07\xEF\xBF\xBD"), std::string::npos) << out;
  EXPECT_NE(out.find("(frame"), std::string::npos) << "the lines after it still run";
  fs::remove_all(data);
}

// A new player is guided through the first spins and, back in the lobby, to
// the head icon; every guide is passed by touching what the listing shows.
TEST(Tui, ANewPlayerPassesTheGuidesByTappingWhatIsListed) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Sanitized, the new player's first entry lands frames later and a second
  // game view shows up under the guide: a known fault, not yet mended.
  GTEST_SKIP() << "the first-run entry meets a second game view in a sanitizer build";
#endif
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-guide-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  {
    Terminal t({"--data-dir", data.string(), "--clock", "virtual", "tui"});
    ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
    for (const char* line :
         {"ui tap window:Popup_Privacy/Button_Accept", "wait 0.9", "ui tap window:Popup_Survey/bt_new",
          "wait 5", "ui tap window:pack_guide/bt_collect", "wait 5"}) {
      t.Type(line);
      ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << line << "\n" << t.seen();
    }
    int guides = 0, spins = 0;
    bool back = false, headGuide = false;
    for (int step = 0; step < 40 && t.seen().find("-- window Popup_Personal") == std::string::npos; ++step) {
      const std::string listing = LastListing(t.seen());
      std::string n = EntryWith(listing, {"(the guide points here)"});
      if (!n.empty()) {
        ++guides;
        headGuide = headGuide || listing.find("[root/Head_icon]") != std::string::npos;
      } else if (listing.rfind("-- window", 0) == 0) {
        n = EntryWith(listing, {"/bt_close]"});
        if (n.find_first_not_of("0123456789") != std::string::npos || n.empty()) n.clear();
      } else if (!back && spins < 2) {
        n = EntryWith(listing, {"button SPIN", "Spin_Button]"});
        if (!n.empty() && listing.find("Spin_Button] (cannot") == std::string::npos) {
          ++spins;
        } else {
          n.clear();
        }
      }
      if (!n.empty()) {
        t.Type("tap " + n);
        ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
      } else if (!back && spins >= 2 && listing.find("theme_dragonfury") != std::string::npos) {
        back = true;
        t.Type("game back");
        ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
      }
      t.Type("wait 3");
      ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
    }
    EXPECT_NE(t.seen().find("-- window Popup_Personal"), std::string::npos) << t.seen();
    EXPECT_TRUE(headGuide) << t.seen();
    EXPECT_GE(guides, 4) << t.seen();
    EXPECT_EQ(spins, 2) << t.seen();
    EXPECT_EQ(t.EndInput(), 0) << t.seen();
  }
  fs::remove_all(data);
}

// Console lines keep to the flow they drive: no game before the consent, and
// leaving a game ends the guide it showed.
TEST(Tui, ConsoleLinesKeepToTheFlow) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Sanitized, the new player's first entry lands frames later and a second
  // game view shows up under the guide: a known fault, not yet mended.
  GTEST_SKIP() << "the first-run entry meets a second game view in a sanitizer build";
#endif
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-flow-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  {
    Terminal t({"--data-dir", data.string(), "--clock", "virtual", "tui"});
    ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
    t.Type("game enter theme_dragonfury");
    ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
    EXPECT_NE(t.seen().find("error: the privacy terms are not accepted yet"), std::string::npos) << t.seen();
    EXPECT_EQ(LastListing(t.seen()).rfind("-- window Popup_Privacy", 0), 0u) << t.seen();
    for (const char* line :
         {"ui tap window:Popup_Privacy/Button_Accept", "wait 0.9", "ui tap window:Popup_Survey/bt_new",
          "wait 5", "ui tap window:pack_guide/bt_collect", "wait 5"}) {
      t.Type(line);
      ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << line << "\n" << t.seen();
    }
    ASSERT_NE(LastListing(t.seen()).find("(the guide points here)"), std::string::npos) << t.seen();
    t.Type("game back");
    ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
    t.Type("wait 1");
    ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
    EXPECT_EQ(LastListing(t.seen()).find("guide_dim"), std::string::npos) << t.seen();
    EXPECT_EQ(t.EndInput(), 0) << t.seen();
  }
  fs::remove_all(data);
}

// A final save that fails is not a clean end: one line says so, and the exit
// code is not 0.
TEST(Tui, AFinalSaveThatFailsExitsNonZero) {
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-nosave-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  {
    Terminal t({"--data-dir", data.string(), "--clock", "virtual", "tui"});
    ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
    t.Type("ui tap window:Popup_Privacy/Button_Accept");
    ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
    // The player's folder gives way to a file: nothing can be written there.
    std::vector<fs::path> players;
    for (const auto& e : fs::directory_iterator(data / "Db"))
      players.push_back(e.path());
    ASSERT_EQ(players.size(), 1u);
    fs::remove_all(players[0]);
    { std::ofstream(players[0]) << "in the way"; }
    EXPECT_EQ(t.EndInput(), 3) << t.seen();
    EXPECT_NE(t.seen().find("slotgame: the last save failed ("), std::string::npos) << t.seen();
  }
  fs::remove_all(data);
}

// A stop signal mid-session ends the game the way closing it does: it saves,
// and the next boot finds the player where the session left them.
TEST(Tui, AStopSignalSavesTheSession) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    std::string templ = (fs::temp_directory_path() / "slotgame-tui-signal-XXXXXX").string();
    const fs::path data = mkdtemp(templ.data());
    const std::vector<std::string> args = {"--data-dir", data.string(), "--clock", "virtual", "tui"};
    {
      Terminal t(args);
      ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
      for (const char* line :
           {"ui tap window:Popup_Privacy/Button_Accept", "wait 0.9", "ui tap window:Popup_Survey/bt_old",
            "wait 1", "ui tap window:pack_guide/bt_collect", "wait 1", "expect coins == 10000000"}) {
        t.Type(line);
        ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << line << "\n" << t.seen();
      }
      EXPECT_EQ(t.seen().find("error:"), std::string::npos) << t.seen();
      EXPECT_EQ(t.Stop(sig), 128 + sig) << t.seen();
      EXPECT_NE(t.seen().find("the game is saved"), std::string::npos) << t.seen();
    }
    {
      Terminal t(args);
      ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
      EXPECT_EQ(t.seen().find("Popup_Privacy"), std::string::npos) << "the consent was kept\n" << t.seen();
      t.Type("expect coins == 10000000");
      ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
      EXPECT_EQ(t.seen().find("error:"), std::string::npos) << t.seen();
      EXPECT_EQ(t.EndInput(), 0) << t.seen();
    }
    fs::remove_all(data);
  }
}

// A player types by number into what the listing shows as an input: the
// profile name saved and read back after a restart, a redeem code sent (with
// no connection: the network toast); a list scrolls to rows out of its view.
TEST(Tui, TypedTextIsSavedAndSentAndListsScrollToEveryRow) {
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-type-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  const std::vector<std::string> args = {"--data-dir", data.string(), "--clock", "virtual", "tui"};
  auto run = [](Terminal& t, const std::string& line, const std::string& mark = "(frame") {
    t.Type(line);
    return t.ReadUntilPrompt(mark);
  };
  auto tapEntry = [&](Terminal& t, std::initializer_list<const char*> parts) {
    const std::string n = EntryWith(LastListing(t.seen()), parts);
    if (n.empty()) return false;
    return run(t, "tap " + n, "tapped");
  };
  {
    Terminal t(args);
    ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
    for (const char* line :
         {"ui tap window:Popup_Privacy/Button_Accept", "wait 0.9", "ui tap window:Popup_Survey/bt_old",
          "wait 1", "ui tap window:pack_guide/bt_collect", "wait 3", "ui tap window:dailybonus/bt_close",
          "wait 3", "ui tap window:Popup_start/bt_close", "wait 1", "ui tap window:pig_start/bt_close",
          "wait 1", "lobby guide", "wait 1"})
      ASSERT_TRUE(run(t, line)) << line << "\n" << t.seen();
    // The name field takes no typing until EDIT.
    std::string listing = LastListing(t.seen());
    std::string field = EntryWith(listing, {"input  Player Name", "/n6]"});
    ASSERT_FALSE(field.empty()) << listing;
    ASSERT_TRUE(run(t, "type " + field + " Alice", "error:")) << t.seen();
    ASSERT_TRUE(tapEntry(t, {"button EDIT"})) << t.seen();
    ASSERT_TRUE(run(t, "type " + field + " Alice", "typed into root/Popup_Personal/n6")) << t.seen();
    EXPECT_NE(LastListing(t.seen()).find(" input  Alice"), std::string::npos) << t.seen();
    ASSERT_TRUE(tapEntry(t, {"button SAVE"})) << t.seen();
    ASSERT_TRUE(run(t, "wait 1"));
    t.Forget();
    ASSERT_TRUE(run(t, "expect ui.text(root/mainui/TopBar/Head_icon/name) == Alice")) << t.seen();
    EXPECT_EQ(t.seen().find("failed"), std::string::npos) << t.seen();

    // The redeem box of the settings: a code typed into its field and sent.
    ASSERT_TRUE(run(t, "net offline"));
    ASSERT_TRUE(tapEntry(t, {"/bt_setting]"})) << t.seen();
    ASSERT_TRUE(run(t, "wait 1"));
    ASSERT_TRUE(tapEntry(t, {"/Code]"})) << t.seen();
    ASSERT_TRUE(run(t, "wait 1"));
    listing = LastListing(t.seen());
    field = EntryWith(listing, {"input", "/Enter]"});
    ASSERT_FALSE(field.empty()) << listing;
    ASSERT_TRUE(run(t, "type " + field + " SPRING-2027", "typed into")) << t.seen();
    ASSERT_TRUE(tapEntry(t, {"/bt_ok]"})) << t.seen();
    ASSERT_TRUE(run(t, "wait 2"));
    t.Forget();
    ASSERT_TRUE(run(t, "expect sdk.last contains Network error")) << t.seen();
    EXPECT_EQ(t.seen().find("failed"), std::string::npos) << t.seen();
    ASSERT_TRUE(tapEntry(t, {"Popup_Code/bt_close]"})) << t.seen();
    ASSERT_TRUE(run(t, "wait 1"));
    ASSERT_TRUE(tapEntry(t, {"SettingMenu/bt_close]"})) << t.seen();
    ASSERT_TRUE(run(t, "wait 1"));

    // The theme list scrolls down to its last row, every tile there in reach, and back up.
    listing = LastListing(t.seen());
    const std::string list = EntryWith(listing, {"list", "Theme_List/Theme_List]"});
    ASSERT_FALSE(list.empty()) << listing;
    for (int i = 0; i < 30 && LastListing(t.seen()).find("down  [root/mainui/Theme_List/Theme_List]") !=
                                  std::string::npos;
         ++i)
      ASSERT_TRUE(run(t, "scroll " + list + " down", "scrolled")) << t.seen();
    listing = LastListing(t.seen());
    EXPECT_NE(listing.find("items, scrolls up  [root/mainui/Theme_List/Theme_List]"), std::string::npos)
        << listing;
    const size_t last = listing.rfind("[root/mainui/Theme_List/Theme_List#");
    ASSERT_NE(last, std::string::npos) << listing;
    const std::string lastRow = listing.substr(last, listing.find('\n', last) - last);
    EXPECT_EQ(lastRow.find("cannot be tapped"), std::string::npos) << listing;
    ASSERT_TRUE(run(t, "scroll " + list + " down", "error: the list scrolls no further down")) << t.seen();
    ASSERT_TRUE(run(t, "scroll " + list + " up", "scrolled")) << t.seen();
    ASSERT_TRUE(run(t, "scroll " + EntryWith(LastListing(t.seen()), {"SETTINGS"}) + " up", "not a list"))
        << t.seen();
    EXPECT_EQ(t.EndInput(), 0) << t.seen();
  }
  {
    Terminal t(args);
    ASSERT_TRUE(t.ReadUntilPrompt("(frame")) << t.seen();
    t.Forget();
    ASSERT_TRUE(run(t, "expect store.text(default,Slot_player_name) == Alice")) << t.seen();
    ASSERT_TRUE(run(t, "expect ui.text(root/mainui/TopBar/Head_icon/name) == Alice")) << t.seen();
    EXPECT_EQ(t.seen().find("failed"), std::string::npos) << t.seen();
    EXPECT_EQ(t.EndInput(), 0) << t.seen();
  }
  fs::remove_all(data);
}

// A player raised to level 30 finds the bingo button in the lobby and, on a
// game screen, the egg hunt's and the dice board's icons inside the drop-down
// of activity icons, opens each and closes it; raised to level 130, the
// player reaches the last two themes by scrolling the theme list and taps
// into each. Taps, scrolls and waits only, but for the two level lines.
TEST(Tui, IconsInsideAButtonAndTheLastThemesAreReachedByTaps) {
  std::string templ = (fs::temp_directory_path() / "slotgame-tui-reach-XXXXXX").string();
  const fs::path data = mkdtemp(templ.data());
  {
    Terminal t({"--data-dir", data.string(), "--clock", "virtual", "tui"});
    ASSERT_TRUE(t.ReadUntilPrompt("-- window Popup_Privacy")) << t.seen();
    auto run = [&](const std::string& line, const std::string& mark = "(frame") {
      t.Type(line);
      return t.ReadUntilPrompt(mark);
    };
    // The number of a listed entry holding `parts` that a finger reaches now.
    auto reachable = [&](std::initializer_list<const char*> parts) {
      const std::string listing = LastListing(t.seen());
      const std::string n = EntryWith(listing, parts);
      if (n.empty()) return n;
      const size_t at = listing.find("\n" + std::string(n.size() < 3 ? 3 - n.size() : 0, ' ') + n + " ");
      const std::string line = listing.substr(at + 1, listing.find('\n', at + 1) - at - 1);
      return line.find("cannot be tapped") == std::string::npos ? n : std::string();
    };
    auto tap = [&](std::initializer_list<const char*> parts, const std::string& then = "wait 2") {
      const std::string n = reachable(parts);
      return !n.empty() && run("tap " + n, "tapped") && run(then);
    };
    // What pops up closes by its own buttons, and a guide is followed where it points.
    auto settle = [&]() {
      for (int i = 0; i < 20; ++i) {
        const std::string listing = LastListing(t.seen());
        std::string n = reachable({"(the guide points here)"});
        if (n.empty() && listing.rfind("-- window", 0) == 0)
          for (const char* close : {"/bt_close]", "/close]", "/Button_Close]", "button COLLECT"})
            if (n.empty()) n = reachable({close});
        if (n.empty()) return listing.rfind("-- screen", 0) == 0;
        if (!run("tap " + n) || !run("wait 2")) return false;
      }
      return false;
    };
    ASSERT_TRUE(tap({"/Button_Accept]"}, "wait 1")) << t.seen();
    ASSERT_TRUE(tap({"/bt_old]"}, "wait 1")) << t.seen();
    ASSERT_TRUE(tap({"/bt_collect]"}, "wait 3")) << t.seen();
    ASSERT_TRUE(settle()) << t.seen();

    ASSERT_TRUE(run("debug level 30") && run("wait 2") && settle()) << t.seen();
    EXPECT_FALSE(reachable({"button BINGO", "[root/mainui/bingo]"}).empty()) << LastListing(t.seen());
    ASSERT_TRUE(tap({"theme_logo/small_theme_zeus"}, "wait 5")) << t.seen();
    ASSERT_TRUE(settle()) << t.seen();
    const std::string game = LastListing(t.seen());
    EXPECT_NE(game.find("  [root/theme_zeus/gameui/topbar/n20]"), std::string::npos) << game;
    for (const auto& [icon, window] :
         {std::pair{"pack_eastercarnival/event_icon", "-- window Pack_EasterCarnival"},
          std::pair{"pack_christmas/event_icon", "-- window pack_christmas"}}) {
      const size_t from = t.seen().size();
      ASSERT_TRUE(tap({icon, "/gameui/topbar/n20/list#"})) << icon << "\n" << LastListing(t.seen());
      EXPECT_NE(t.seen().find(window, from), std::string::npos) << t.seen();
      ASSERT_TRUE(settle()) << t.seen();
      EXPECT_NE(LastListing(t.seen()).find("[root/theme_zeus/gameui/topbar/n20]"), std::string::npos)
          << t.seen();
    }

    ASSERT_TRUE(run("debug level 130") && run("wait 2") && settle()) << t.seen();
    for (const char* theme : {"theme_eastercarnival", "theme_santasfavor"}) {
      ASSERT_TRUE(tap({"/gameui/topbar/Setting_button]"}, "wait 1")) << t.seen();
      ASSERT_TRUE(tap({"/Set_Menu/Back]"}, "wait 3")) << t.seen();
      ASSERT_TRUE(settle()) << t.seen();
      const std::string tile = "theme_logo/small_" + std::string(theme);
      for (int i = 0; i < 40 && reachable({tile.c_str()}).empty(); ++i) {
        const std::string list =
            reachable({"list", "scrolls", "down", "[root/mainui/Theme_List/Theme_List]"});
        ASSERT_FALSE(list.empty()) << tile << "\n" << LastListing(t.seen());
        ASSERT_TRUE(run("scroll " + list + " down", "scrolled")) << t.seen();
      }
      ASSERT_TRUE(tap({tile.c_str()}, "wait 5")) << t.seen();
      ASSERT_TRUE(settle()) << t.seen();
      const std::string entered = LastListing(t.seen());
      EXPECT_NE(entered.find("[root/" + std::string(theme) + "/gameui/downbar/Spin_Button]"),
                std::string::npos)
          << entered;
    }
    EXPECT_EQ(t.seen().find("[error]"), std::string::npos) << t.seen();
    EXPECT_EQ(t.EndInput(), 0) << t.seen();
  }
  fs::remove_all(data);
}

}  // namespace

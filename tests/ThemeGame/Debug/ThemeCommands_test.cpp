/*
 * Drives "theme load" and "theme leave" through a debug console and checks their results, output
 * and probes. Each test sets up its own harness and console, so a theme loaded in one is not
 * expected in the next.
 */
#include "ThemeGame/Debug/ThemeCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/testing/Harness.h"

namespace {

TEST(ThemeCommands, DumpListsTheThemeAndChecksItsRecord) {
  testkit::Harness h;
  SlotAudio::Inst();
  debug::Console console;
  RegisterThemeCommands(console);
  debug::Result r = console.Execute("theme load theme_fixturefreejackpot --dump");
  ASSERT_TRUE(r.ok) << r.output;
  // Each part is searched for by itself, so other lines may be added to the dump or moved. The
  // last part reports that the record came through a reload unchanged.
  for (const char* part :
       {"theme theme_fixturefreejackpot (ThemeFixtureFreeJackpot)", "grid: 5 columns x 3 rows",
        "paylines (20)", "pay table (11 symbols)", "11 (scatter, x total bet): 0 2 10 50",
        "jackpots (4):", "grand: 1000 bets", "free games (3):", "mini: type normal, 3 scatters, 8 spins",
        "meters (1):", "bet ladder (first 10 of", "   0: from level 1, bet 2000",
        "reloaded: record unchanged"}) {
    EXPECT_NE(r.output.find(part), std::string::npos) << part << "\n" << r.output;
  }
  EXPECT_TRUE(SlotGame::Inst()->IsThemeLoaded());
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(ThemeCommands, RefusesAnUnknownThemeAndBadArguments) {
  testkit::Harness h;
  SlotAudio::Inst();
  debug::Console console;
  RegisterThemeCommands(console);
  EXPECT_FALSE(console.Execute("theme load theme_nope --dump").ok);
  EXPECT_FALSE(console.Execute("theme load").ok);
  EXPECT_FALSE(console.Execute("theme load a b").ok);
  debug::Result plain = console.Execute("theme load theme_fixtureplain");
  EXPECT_TRUE(plain.ok);
  // Without --dump the output is this one line, so it is compared whole.
  EXPECT_EQ(plain.output, "loaded theme_fixtureplain");
}

TEST(ThemeCommands, LeaveNeedsALoadedThemeAndTheProbesFollowIt) {
  testkit::Harness h;
  SlotAudio::Inst();
  debug::Console console;
  RegisterThemeCommands(console);
  EXPECT_FALSE(console.Execute("theme leave").ok);
  ASSERT_TRUE(console.Execute("theme load theme_fixturerespin").ok);
  EXPECT_EQ(console.ReadProbe("theme.id"), "theme_fixturerespin");
  // The flag is asked for symbol 13, the same one respin.symbol reports while this theme is
  // loaded.
  EXPECT_EQ(console.ReadProbe("exclude.flags(13)"), "1");
  EXPECT_EQ(console.ReadProbe("respin.symbol"), "13");
  debug::Result left = console.Execute("theme leave");
  EXPECT_TRUE(left.ok);
  EXPECT_EQ(left.output, "left theme_fixturerespin");
  EXPECT_EQ(console.ReadProbe("theme.loaded"), "false");
  // Leaving has to empty the exclusions too, or symbol 13 would stay excluded in the next theme.
  EXPECT_EQ(console.ReadProbe("exclude.count"), "0");
  EXPECT_FALSE(console.Execute("theme leave").ok);
}

}  // namespace

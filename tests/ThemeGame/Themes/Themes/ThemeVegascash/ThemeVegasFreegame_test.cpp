#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"
#include "platform/json/Node.h"
#include "platform/ui/Component.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using Lines = std::vector<std::vector<int32_t>>;

struct VegasScreen {
  VegasScreen() : s(Opts()) { s.h().Advance(3); }
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = "theme_vegascash";
    o.scripted = false;
    return o;
  }
  ThemeVegasCash& theme() { return *dynamic_cast<ThemeVegasCash*>(s.game().gameTheme.get()); }
  ui::Ptr<ui::Object> CenterSym() { return s.Find(s.Root() + "/main_reel/reel_feature/n1/sym"); }
  std::vector<int> ReelRows() {
    std::vector<int> rows;
    for (const auto& reel : s.game().GetReels())
      rows.push_back(reel->GetRow());
    return rows;
  }
  Lines DataLines(const char* key) {
    Lines lines;
    for (const json::Node& line : s.game().GetBuffer()[key]) {
      lines.emplace_back();
      for (const json::Node& row : line)
        lines.back().push_back(row.AsInt());
    }
    return lines;
  }
  std::vector<std::pair<int32_t, std::vector<int32_t>>> PayTable() {
    const auto& t = s.game()._payTable;
    return {t.begin(), t.end()};
  }
  screentest::ScreenWorld s;
};

// Two forced free games through the screen: each plays on the 3 x 3 layout
// (cells 4 and 7 held, "payline2", the large cell's picture at 3 x 3, not 9
// x 9 the second time) and ends on the lines in force before it, which here
// are not the data file's "payline".
TEST(ThemeVegasFreegame, FreeGamesPlayOnTheThreeColumnLayoutAndGiveBackTheOldLines) {
  VegasScreen v;
  SlotGame& game = v.s.game();
  const Lines before(game._payLines.begin(), game._payLines.begin() + 3);
  game._payLines = before;
  game._controller->SetPaylines(before);
  int freeSpins = 0;
  bool layoutHeld = true;
  // Each free spin, as it starts.
  SlotEvent::RegisterEvent("spin", [&](const std::any&) {
    if (!game.GetSlotWin()->_isFreeSpin) return;
    ++freeSpins;
    layoutHeld = layoutHeld && game._col == 3 && game._row == 3 &&
                 v.ReelRows() == std::vector<int>{3, 1, 3} &&
                 game._occupiedCells == std::map<uint16_t, bool>{{4, false}, {7, false}} &&
                 game._payLines == v.DataLines("payline2") && game._controller->_payLines == game._payLines &&
                 v.CenterSym()->scale() == ui::Vec2{3, 3};
  });
  ScreenBot bot(game);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    freeSpins = 0;
    SlotDB::Inst("default").SetBool("Test_Ani_free2", true);
    ASSERT_TRUE(bot.Spin());
    ASSERT_TRUE(v.s.h().RunUntil(
        [&] {
          bot.Tick();
          return freeSpins > 0 && bot.idle() && game._col == 5;
        },
        60 * 3600));
    EXPECT_GE(freeSpins, 8);
    EXPECT_TRUE(layoutHeld);
    EXPECT_EQ(game._col, 5);
    EXPECT_EQ(v.ReelRows(), std::vector<int>(5, 3));
    EXPECT_TRUE(game._occupiedCells.empty());
    EXPECT_EQ(game._payLines, before);
    EXPECT_EQ(game._controller->_payLines, before);
    EXPECT_FALSE(v.theme().isUseEffectNodesUneven);
  }
}

// The start popup's extra spins switch the layout a second time before the
// first free spin: the lines saved are still the 5 x 3 ones.
TEST(ThemeVegasFreegame, ASecondSwitchFromTheExtraSpinsKeepsTheSavedLines) {
  VegasScreen v;
  SlotGame& game = v.s.game();
  const Lines before = game._payLines;
  v.theme().OnStartFreeGame();
  v.theme().OnStartFreeGame();
  EXPECT_EQ(v.CenterSym()->scale(), (ui::Vec2{3, 3}));
  EXPECT_EQ(game._payLines, v.DataLines("payline2"));
  v.theme().OnEndFreeGame();
  EXPECT_EQ(game._payLines, before);
  EXPECT_EQ(game._col, 5);
}

// A missing or malformed "paytable2"/"payline2" is logged; the free games
// pay on the tables in force.
TEST(ThemeVegasFreegame, BadFreeGameTablesKeepTheTablesInForce) {
  struct Case {
    const char* name;
    const char* doc;
  };
  const Case cases[] = {
      {"missing", R"({})"},
      {"not lists", R"({"paytable2": 3, "payline2": {"a": 1}})"},
      {"entries without pays", R"({"paytable2": [{"sym": 1}], "payline2": [[0, 1, 0], "x"]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VegasScreen v;
    SlotGame& game = v.s.game();
    game.buffer = json::Parse(c.doc);
    const Lines lines = game._payLines;
    const auto table = v.PayTable();
    v.s.h().log().Clear();
    v.theme().OnStartFreeGame();
    EXPECT_EQ(game._payLines, lines);
    EXPECT_EQ(v.PayTable(), table);
    EXPECT_TRUE(v.s.h().log().ContainsAt(core::LogLevel::Error, "paytable2"));
    EXPECT_TRUE(v.s.h().log().ContainsAt(core::LogLevel::Error, "payline2"));
  }
}

}  // namespace

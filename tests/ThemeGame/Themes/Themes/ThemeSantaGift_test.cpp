/*
 * Tests the ice grid that ThemeSantaGift and ThemeGazeofMedusa share: collected symbols break
 * cells of a 20-cell meter, and a full meter opens a wheel whose segments upgrade the face, add to
 * a pot or pay a jackpot. IceWorld plays this without a screen, and IceScreen plays it through the
 * real buttons and texts. Both set scriptedSegments before calling OnCollected, so the wheel's
 * results are known in advance. The callback given to OnCollected counts how often the feature
 * hands control back, which must be once.
 */
#include "ThemeGame/Themes/Themes/ThemeSantaGift.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

// Reads zero both for a feature with no figures and for a kind it did not book, so a test can
// expect zero without checking that the entry exists.
num::BigInt Booked(const std::string& feature, const std::string& kind) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(feature);
  if (f == data.end()) return {};
  auto n = f->second.coins.find(FeatureStats::kBooked + kind);
  return n == f->second.coins.end() ? num::BigInt() : n->second;
}

// An ice-grid theme loaded without a screen.
struct IceWorld : themetest::HeadlessWorld {
  explicit IceWorld(const char* theme) : HeadlessWorld(theme) {}
  // The pointer cast gives null for the other theme and falls through; the reference cast then
  // throws std::bad_cast if the game runs neither of the two.
  IceGrid& grid() {
    if (auto* s = dynamic_cast<ThemeSantaGift*>(game().gameTheme.get())) return s->grid;
    return dynamic_cast<ThemeGazeofMedusa&>(*game().gameTheme).grid;
  }
  SlotCollect& meter() { return *game()._collects.at(0); }
  SlotCollectConfig& config() { return *game()._collectConfigs.at(0); }
  // One symbol collected at (column, row): the seconds the theme answers.
  float Collect(int column, int row) {
    // The theme's callback takes the row before the column, the reverse of Collect's own order.
    // The count goes up through the lambda.
    return config()._onCollect(
        meter()._symbol, row, column, [this] { meter().OnCollect(); }, {}, 0, 0);
  }
  // The meter full: the feature runs to its end with the segments given.
  int Fill(std::vector<int> segments) {
    grid().scriptedSegments = std::move(segments);
    // Jumps straight to a full count without breaking any cells, so a test of the wheel need not
    // collect symbols first.
    meter()._collectCount = meter().GetTargetCount();
    int continued = 0;
    // The callback refers to a local variable, so the feature has to end inside Settle, before
    // Fill returns.
    EXPECT_TRUE(config().OnCollected([&continued] { ++continued; }));
    Settle();
    return continued;
  }
  void Settle(int frames = 120) { HeadlessWorld::Settle(frames); }
};

TEST(ThemeSantaGift, BoardCellsMapToGridEntriesByColumnFromTheTop) {
  struct Case {
    // The index is column * 4 + (3 - row), with row 0 at the bottom: column 2, row 1 gives 8 + 2 =
    // 10.
    int column, row, index;
  } cases[] = {{0, 3, 0}, {0, 0, 3}, {1, 3, 4}, {2, 1, 10}, {4, 0, 19}};
  for (const auto& c : cases)
    EXPECT_EQ(IceGrid::CellIndex(c.column, c.row), c.index) << c.column << "," << c.row;
}

// The draw's running sum: Medusa's face 1 sums past 10000, so its last
// segment wins 1979 draws; face 2 falls short, so 9961..10000 fall back to
// segment 0. Seeded draws follow those odds.
TEST(ThemeSantaGift, WheelDrawFollowsTheRunningSumWithItsFallback) {
  const auto& faces = IceGrid::Medusa().faces;
  struct Case {
    // Draws run from 1 to 10000. On face 1 segment 7 takes 8022..10000, which is 1979 draws. On
    // face 2 the 2040 of segment 0 includes the 40 draws 9961..10000 that no segment covers.
    int face, segment, odds;
  } cases[] = {{1, 7, 1979}, {1, 0, 1143}, {2, 0, 2040}, {2, 5, 1930}, {0, 3, 10}};
  for (const auto& c : cases)
    EXPECT_EQ(IceGrid::Odds(faces[static_cast<size_t>(c.face)])[static_cast<size_t>(c.segment)], c.odds)
        << "face " << c.face << " segment " << c.segment;
  EXPECT_EQ(IceGrid::Segment(faces[2], 9960), 5);
  EXPECT_EQ(IceGrid::Segment(faces[2], 9961), 0);
  EXPECT_EQ(IceGrid::Segment(faces[1], 8022), 7);

  slotgametest::GameWorld w;
  // A fixed seed makes the counts below repeat from run to run.
  SlotRandom::SeedForTests(1979);
  constexpr int kDraws = 100000;
  for (int face : {1, 2}) {
    const auto& pairs = faces[static_cast<size_t>(face)];
    std::map<int, int> seen;
    for (int i = 0; i < kDraws; ++i)
      ++seen[SlotTools::RandomSelect(pairs, IceGrid::kWeightTotal, 2, 1)];
    const std::vector<int32_t> odds = IceGrid::Odds(pairs);
    for (size_t k = 0; k < odds.size(); ++k) {
      const double p = odds[k] / 10000.0;
      // The tolerance is four standard deviations of a binomial count, plus 1. For odds of 2040
      // the expected count is 20400 and the deviation about 127, so up to about 511 either way
      // passes. The plus 1 keeps the bound above zero when a segment's odds are 0.
      EXPECT_NEAR(seen[static_cast<int>(k)], p * kDraws, 4 * std::sqrt(kDraws * p * (1 - p)) + 1)
          << "face " << face << " segment " << k;
    }
  }
}

// Only a newly broken cell counts; a cell already broken answers 0 and
// does not count; a target below 20 completes with cells left intact.
TEST(ThemeSantaGift, OnlyANewlyBrokenCellCountsAndASmallTargetCompletes) {
  for (const char* theme : {"theme_santagifts", "theme_gazeofmedusa"}) {
    SCOPED_TRACE(theme);
    IceWorld s(theme);
    EXPECT_EQ(s.meter()._step, 0);
    EXPECT_TRUE(s.meter()._loop);
    EXPECT_EQ(s.meter()._grids.size(), 20u);
    EXPECT_GT(s.Collect(4, 0), 0.0f);
    // Column 4, row 0 is entry 19, the last one.
    EXPECT_TRUE(s.meter()._grids[19]);
    EXPECT_EQ(s.Collect(4, 0), 0.0f);
    EXPECT_EQ(s.meter()._collectCount, 1);
    const int target = s.meter().GetTargetCount();
    // The loop below breaks entries 0, 1, 2 and so on in order, and entry 19 is already counted.
    // With a target under 20 it finishes before it comes to 19 or runs past the grid.
    ASSERT_LT(target, 20);
    for (int i = 0; s.meter()._collectCount < target; ++i)
      s.Collect(i / 4, 3 - i % 4);
    EXPECT_TRUE(s.meter().IsDone());
    EXPECT_EQ(s.Fill({1}), 1);
    EXPECT_EQ(s.meter().CurrentLevel(), 1);
    EXPECT_EQ(s.meter()._collectCount, 0);
    EXPECT_EQ(std::count(s.meter()._grids.begin(), s.meter()._grids.end(), true), 0);
  }
}

// Upgrades 0 -> 1 -> 2 in one feature restart the wheel at segment 0 and
// rotation 0; the jackpot then pays by the face in use: "grand" from level 0.
TEST(ThemeSantaGift, UpgradesReachFaceTwoAndItsJackpotPaysGrand) {
  IceWorld s("theme_santagifts");
  // Segment 0 moves the wheel to the next face, so two of them lead to face 2, where segment 2 is
  // the jackpot.
  s.grid().scriptedSegments = {0, 0, 2};
  s.meter()._collectCount = s.meter().GetTargetCount();
  int continued = 0;
  ASSERT_TRUE(s.config().OnCollected([&continued] { ++continued; }));
  std::vector<int> faces;
  for (int i = 0; i < 120 && continued == 0; ++i) {
    // One frame at a time, so that each face is seen as it first appears, before its wheel has
    // turned.
    s.Settle(1);
    if (s.grid().open() && (faces.empty() || faces.back() != s.grid().face())) {
      faces.push_back(s.grid().face());
      if (s.grid().face() > 0) {
        EXPECT_EQ(s.grid().lastIdx(), 0);
        EXPECT_FLOAT_EQ(s.grid().rotation(), 0.0f);
      }
    }
    // Stops on face 2 before the last spin, while the jackpot is still unpaid.
    if (s.grid().face() == 2 && !s.grid().wheelSpinning() && s.grid().open()) break;
  }
  EXPECT_EQ(faces, (std::vector<int>{0, 1, 2}));
  std::shared_ptr<SlotJackpot> grand = s.game().GetJackpot("grand");
  ASSERT_NE(grand, nullptr);
  // Read before the payout, because paying empties the progressive part, as the last check shows.
  const uint64_t jackpot = grand->Coins();
  s.Settle();
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(Booked("santa wheel", "jackpot grand"), num::BigInt(jackpot));
  EXPECT_EQ(Booked("santa wheel", "jackpot minor"), num::BigInt());
  EXPECT_EQ(s.Gold() - s.start, num::BigInt(jackpot));
  EXPECT_EQ(grand->_progressived, 0u);
}

// Each kind of segment into the pot, credited once at the end.
TEST(ThemeSantaGift, PotAddsOneBetsAndCoinsThenPaysOnce) {
  struct Case {
    const char* theme;
    std::vector<int> segments;
    uint64_t historyBets;
  } cases[] = {
      {"theme_santagifts", {1}, 3},
      {"theme_santagifts", {4, 4, 7}, 8},
      {"theme_gazeofmedusa", {6, 2}, 16},
      {"theme_gazeofmedusa", {0, 3}, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.theme);
    IceWorld s(c.theme);
    EXPECT_EQ(s.Fill(c.segments), 1);
    EXPECT_FALSE(s.grid().open());
    EXPECT_EQ(s.grid().coins(), c.historyBets * SlotTools::HistoryBet());
    // The gain equals the pot exactly, so paying per segment as well as at the end would fail
    // here.
    EXPECT_EQ(s.Gold() - s.start, num::BigInt(s.grid().coins()));
  }
}

// Without the face's jackpot in the data the segment pays 0, the error is
// logged and the feature ends as usual.
TEST(ThemeSantaGift, MissingJackpotPaysNothingAndEnds) {
  IceWorld s("theme_gazeofmedusa");
  // The jackpots are removed after loading and before the wheel runs, so the lookup fails only at
  // payout.
  s.game().GetJackpots().clear();
  core::Log::SetMinLevel(core::LogLevel::Info);
  EXPECT_EQ(s.Fill({3}), 1);
  EXPECT_FALSE(s.grid().open());
  EXPECT_EQ(s.grid().coins(), 0u);
  EXPECT_EQ(s.Gold(), s.start);
}

// [SECTION] on the screen

struct IceScreen {
  explicit IceScreen(const char* theme) : s(Opts(theme)), root(s.Root()) {}
  static screentest::Options Opts(const char* theme) {
    screentest::Options o;
    o.theme = theme;
    o.scripted = false;
    o.coins = 1000000000;
    return o;
  }
  SlotCollect& meter() { return *s.game()._collects.at(0); }
  SlotCollectConfig& config() { return *s.game()._collectConfigs.at(0); }
  // Unlike IceWorld::grid, this cast is unchecked and fits only theme_santagifts, the theme both
  // screen tests load.
  IceGrid& grid() { return static_cast<ThemeSantaGift&>(*s.game().gameTheme).grid; }
  bool SpinShown() {
    auto b = s.Find<ui::Button>(root + "/wheel/spin");
    return b && b->visible();
  }
  // Members are built in the order declared: the log is quieted before the screen loads, and root
  // needs a finished s.
  QuietLog quiet;
  screentest::ScreenWorld s;
  std::string root;
};

// A one-bet segment lets SPIN be tapped again while the pot still rolls.
TEST(ThemeSantaGift, OneBetLetsSpinBeTappedWhileThePotRolls) {
  IceScreen v("theme_santagifts");
  v.grid().scriptedSegments = {4, 1};
  v.meter()._collectCount = v.meter().GetTargetCount();
  int continued = 0;
  ASSERT_TRUE(v.config().OnCollected([&continued] { ++continued; }));
  ASSERT_TRUE(v.s.h().RunUntil([&v] { return v.SpinShown(); }, 600));
  EXPECT_EQ(v.s.Page(v.root, "c1"), "feature");
  ASSERT_TRUE(v.s.h().Tap(v.root + "/wheel/spin"));
  ASSERT_TRUE(v.s.h().RunUntil([&v] { return v.grid().coins() > 0; }, 60 * 9));
  const std::string rolling = v.s.Text(v.root + "/wheel/max");
  EXPECT_TRUE(v.SpinShown());
  EXPECT_FALSE(v.grid().wheelSpinning());
  ASSERT_TRUE(v.s.h().Tap(v.root + "/wheel/spin"));
  v.s.h().Step();
  EXPECT_TRUE(v.grid().wheelSpinning());
  // The label must still differ from the final amount after the second spin has started; otherwise
  // the pot had stopped rolling and the test would prove nothing about the overlap.
  EXPECT_NE(v.s.Text(v.root + "/wheel/max"), SlotTools::FormatGoldUnit(num::BigInt(v.grid().coins()), 2, 11))
      << "still rolling after " << rolling;
  ASSERT_TRUE(v.s.h().RunUntil([&continued] { return continued > 0; }, 60 * 20));
  EXPECT_EQ(continued, 1);
  // Segment 4 adds one bet and segment 1 adds three.
  EXPECT_EQ(v.grid().coins(), 4 * SlotTools::HistoryBet());
  EXPECT_EQ(v.s.PageIndex(v.root), 0);
  EXPECT_TRUE(ui::Diagnostics::Inst().empty()) << ui::Diagnostics::Inst().Report();
}

// Each bet shows its own broken cells; the grid comes back as it was.
TEST(ThemeSantaGift, BetChangeRedrawsThatBetsCells) {
  IceScreen v("theme_santagifts");
  const uint64_t first = v.s.game().GetBet();
  v.config()._onCollect(
      v.meter()._symbol, 2, 1, [&v] { v.meter().OnCollect(); }, {}, 0, 0);
  // Row 2 of column 1 is entry 4 + 1 = 5, while the ice components are numbered from 1, hence
  // ice_6.
  const std::string cell = v.root + "/ice/ice_6";
  v.s.h().Step();
  auto visible = [&v](const std::string& p) {
    auto c = v.s.Comp(p);
    return c && c->visible();
  };
  // Only the meter's config is told of the new bet, one with no broken cells, so the cell shows
  // intact again.
  v.config().OnBetChanged(first * 2);
  EXPECT_TRUE(visible(cell));
  EXPECT_EQ(v.s.PageIndex(cell), 0);
  v.config().OnBetChanged(first);
  // A missing component would also read as not visible, but the check on the other bet has already
  // found this one.
  EXPECT_FALSE(visible(cell));
  EXPECT_TRUE(v.meter()._grids[5]);
}

}  // namespace

#include "ThemeGame/Themes/Themes/ThemeWildPixies/BallBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"

namespace {

constexpr uint64_t kBet = 1000;

BallBoard::Rules Pixies() {
  return BallBoard::Rules{};
}

BallBoard::Rules Nezha() {
  BallBoard::Rules r;
  r.blueFrame = 4;
  r.redFrame = 6;
  r.frames = 10;
  r.bandedKeep = false;
  r.fixedKeep = 0.4f;
  r.blueIsHalfBet = false;
  return r;
}

// A board with no ball and nothing held: every cell on frame 0.
BallBoard Empty(BallBoard::Rules rules) {
  BallBoard b(rules);
  b.Reset(kBet);
  for (auto& c : b.cells)
    c = BallBoard::Cell{};
  return b;
}

void Blue(BallBoard& b, int c, int r, uint64_t v) {
  b.At(c, r) = BallBoard::Cell{b.rules.blueFrame, v, true};
  b.BluePairs.emplace_back(c, r);
}

void Red(BallBoard& b, int c, int r, uint64_t v) {
  b.At(c, r) = BallBoard::Cell{b.rules.redFrame, v, false};
}

}  // namespace

// Six distinct held blue balls, each a random coin of the bet; the rest of
// the board shows neither a ball nor the never-kept frame.
TEST(BallBoard, StartBallsAreSixDistinctBlueCoinsOfTheBet) {
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SlotRandom::SeedForTests(seed);
    BallBoard b(Pixies());
    b.Reset(kBet);
    for (const auto& c : b.cells) {
      EXPECT_FALSE(b.IsBall(c.frame));
      EXPECT_NE(c.frame, BallBoard::kNeverFrame);
    }
    b.PlaceStartBalls();
    ASSERT_EQ(b.BluePairs.size(), 6u);
    std::set<BallBoard::Pair> distinct(b.BluePairs.begin(), b.BluePairs.end());
    EXPECT_EQ(distinct.size(), 6u);
    for (const auto& [c, r] : b.BluePairs) {
      const BallBoard::Cell& cell = b.At(c, r);
      EXPECT_EQ(cell.frame, b.rules.blueFrame);
      EXPECT_TRUE(cell.held);
      EXPECT_TRUE(cell.value == 500 || cell.value == 1000 || cell.value == 1500 || cell.value == 2000)
          << cell.value;
    }
  }
}

// The keep chance by balls on the board, at the edges of each band.
TEST(BallBoard, KeepChanceFollowsTheBallsOnTheBoard) {
  const std::vector<std::pair<int, float>> cases = {{0, 1.0f},  {9, 1.0f},  {10, 0.7f}, {12, 0.7f},
                                                    {13, 0.4f}, {15, 0.4f}, {16, 0.2f}, {18, 0.2f},
                                                    {19, 0.1f}, {25, 0.1f}};
  for (const auto& [balls, rate] : cases)
    EXPECT_FLOAT_EQ(BallBoard::KeepRateFor(balls), rate) << balls;
  // Nezha keeps its fixed chance whatever the board holds.
  BallBoard n = Empty(Nezha());
  for (int i = 0; i < 20; ++i)
    n.cells[static_cast<size_t>(i)].frame = n.rules.blueFrame;
  EXPECT_FLOAT_EQ(n.KeepRate(), 0.4f);
}

// While the start balls show no draw is a ball; later draws never keep the
// never-kept frame, and a draw over 19 balls keeps about one ball in ten.
TEST(BallBoard, DrawsRespectTheStartAndTheKeepChance) {
  SlotRandom::SeedForTests(5);
  BallBoard b = Empty(Pixies());
  for (int i = 0; i < 2000; ++i) {
    const int f = b.DrawFrame(true);
    EXPECT_FALSE(b.IsBall(f));
    EXPECT_NE(f, BallBoard::kNeverFrame);
    EXPECT_NE(b.DrawFrame(false), BallBoard::kNeverFrame);
  }
  for (int i = 0; i < 19; ++i)
    b.cells[static_cast<size_t>(i)].frame = b.rules.blueFrame;
  b.figures = {};
  for (int i = 0; i < 40000; ++i)
    b.DrawFrame(false);
  const double kept = static_cast<double>(b.figures.kept[4]) / static_cast<double>(b.figures.drawn[4]);
  EXPECT_NEAR(kept, 0.1, 0.02);
}

// Two reds in one respin: the first in column order collects the blues, turns
// blue, and the second collects it too. A blue that lands beside a red is
// taken in first and counted. Each value is added once per later red.
TEST(BallBoard, RedBallsCollectEveryBlueOnceEachInColumnOrder) {
  BallBoard b = Empty(Pixies());
  Blue(b, 0, 0, 100);
  Blue(b, 2, 4, 200);
  Red(b, 3, 1, 1000);
  Red(b, 1, 2, 7000);
  // Landed this respin, not yet taken in.
  b.At(4, 0) = BallBoard::Cell{b.rules.blueFrame, 50, false};
  ASSERT_TRUE(b.IsHaveExtraBlueBall());
  EXPECT_TRUE(b.At(4, 0).held);
  EXPECT_EQ(b.GetRedBallPos(), (BallBoard::Pair{1, 2}));
  b.CollectRed();
  EXPECT_EQ(b.total, 350u);
  EXPECT_EQ(b.At(1, 2).frame, b.rules.blueFrame);
  EXPECT_EQ(b.At(1, 2).value, 7000u);
  EXPECT_TRUE(b.At(1, 2).held);
  b.CollectRed();
  EXPECT_EQ(b.total, 350u + 350u + 7000u);
  EXPECT_EQ(b.figures.reds, 2);
  EXPECT_FALSE(b.IsHaveRedBall());
  // The second collection ran by column, top row first.
  const std::vector<uint64_t> second(b.arrivals.begin() + 3, b.arrivals.end());
  EXPECT_EQ(second, (std::vector<uint64_t>{100, 7000, 200, 50}));
}

// A game without a red ball pays 0; a full board counts its 3 respins down
// without a ball and ends.
TEST(BallBoard, GamesEndWhenTheRespinsRunOut) {
  BallBoard none = Empty(Pixies());
  none.rules.frames = 5;  // frames 0..4: never a ball
  none.PlayAll();
  EXPECT_EQ(none.total, 0u);
  EXPECT_EQ(none.figures.respins, 3);

  BallBoard full = Empty(Pixies());
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r)
      Blue(full, c, r, 10);
  full.rules.frames = 5;
  full.Roll();
  EXPECT_EQ(full.BallCount(), 25);
  full.respinCount = 3;
  for (int i = 0; i < 3; ++i)
    full.Roll();
  EXPECT_EQ(full.BallCount(), 25);
  EXPECT_EQ(full.total, 0u);
}

// A forced game lands its red ball on the first respin.
TEST(BallBoard, AForcedGameLandsARedOnTheFirstRespin) {
  for (uint64_t seed = 1; seed <= 50; ++seed) {
    SlotRandom::SeedForTests(seed);
    BallBoard b(Nezha());
    b.Reset(kBet);
    b.PlayAll(true);
    EXPECT_GE(b.figures.reds, 1);
    EXPECT_GT(b.total, 0u);
  }
}

// The highest-row wild of each column, h counted from the top row; the
// expansion turns every such column wild in 4-row and 3-row grids.
TEST(WildReels, PositionsAndWholeColumns) {
  constexpr uint16_t W = 11;
  // Row 0 first (the bottom row), 5 columns.
  std::vector<uint16_t> g4 = {
      W, 1, 2, 3, 4,  // row 0
      W, 1, 2, 3, 4,  // row 1
      1, 2, 3, 3, W,  // row 2
      2, 3, W, 4, 1,  // row 3
  };
  EXPECT_EQ(wildreels::GetWildPos(g4, 4, 5, W), (std::vector<std::pair<int, int>>{{0, 2}, {2, 0}, {4, 1}}));
  wildreels::ExpandColumns(g4, 4, 5, W);
  for (int r = 0; r < 4; ++r) {
    for (int c : {0, 2, 4})
      EXPECT_EQ(g4[static_cast<size_t>(r * 5 + c)], W);
    for (int c : {1, 3})
      EXPECT_NE(g4[static_cast<size_t>(r * 5 + c)], W);
  }
  std::vector<uint16_t> g3 = {1, 2, 3, 4, 5, 1, W, 3, 4, 5, 1, 2, 3, 4, 5};
  EXPECT_EQ(wildreels::GetWildPos(g3, 3, 5, W), (std::vector<std::pair<int, int>>{{1, 1}}));
  wildreels::ExpandColumns(g3, 3, 5, W);
  EXPECT_EQ(g3[1], W);
  EXPECT_EQ(g3[11], W);
  EXPECT_TRUE(wildreels::GetWildPos({1, 2, 3}, 3, 5, W).empty());
}

// The merge-and-blast board: layouts, merges and what fades.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataBoard.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using Lumo::Grid;

namespace {

// Checks how filled cells of a 5 x 3 grid are joined into rectangular pieces, and how a standing
// board changes when new cells drop on it. Board turns rows of text into a grid where '#' is a
// filled cell, and Pieces turns a list of pieces into sorted tuples for comparing. Layouts are
// tested through CreatePinatasByTable alone. Merges start from InitPinata, after which tempPinatas
// takes the dropped pieces and TryMergePinata works out what appears and what fades.
Grid<bool> Board(const std::vector<std::string>& rows) {
  Grid<bool> g;
  for (const auto& r : rows) {
    std::vector<bool> row;
    for (char c : r)
      row.push_back(c == '#');
    g.push_back(row);
  }
  return g;
}

using Piece = std::tuple<int, int, int, int>;  // x, y, width, height

// Sorting makes the order in which pieces were created irrelevant. Tuples compare x first, so
// expected lists run column by column: (0, 2) comes before (1, 0).
std::vector<Piece> Pieces(const PinataList& l) {
  std::vector<Piece> out;
  for (const auto& p : l)
    out.emplace_back(p->x, p->y, p->width, p->height);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

TEST(PinataBoard, BoardsBecomeTheirPieces) {
  const PinataConfigMap config = PinataFeatureGameParas::GetDefaultConfig();
  struct Case {
    std::vector<std::string> rows;
    std::vector<Piece> pieces;
  };
  // In the third case a 2 x 3 at the left would cover six cells just as the 3 x 2 at the bottom
  // does. The 3 x 2 is expected, with the two cells above it left as single pieces.
  const std::vector<Case> cases = {
      {{"##...", "##...", "....."}, {{0, 0, 2, 2}}},
      // One-row rectangles never join.
      {{".....", "#####", "....."}, {{0, 1, 1, 1}, {1, 1, 1, 1}, {2, 1, 1, 1}, {3, 1, 1, 1}, {4, 1, 1, 1}}},
      {{"##...", "###..", "###.."}, {{0, 0, 1, 1}, {0, 1, 3, 2}, {1, 0, 1, 1}}},
      {{".##..", "###..", "###.."}, {{0, 1, 3, 2}, {1, 0, 1, 1}, {2, 0, 1, 1}}},
      {{"#####", "#####", "#####"}, {{0, 0, 5, 3}}},
      {{"##...", "##...", "#...."}, {{0, 0, 2, 2}, {0, 2, 1, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows[0] + "/" + c.rows[1] + "/" + c.rows[2]);
    PinataBoard board(&config, "pinata");
    EXPECT_EQ(Pieces(board.CreatePinatasByTable(Board(c.rows))), c.pieces);
  }
}

TEST(PinataBoard, EveryPatternEndsAsConfiguredPiecesCoveringEachCellOnce) {
  for (const PinataConfigMap& config :
       {PinataFeatureGameParas::GetDefaultConfig(), MonkeyKingFeatureGameParas::GetDefaultConfig()}) {
    PinataBoard board(&config, "pinata");
    // All 32768 fillings of the 15 cells are tried on one board, so a layout must not depend on
    // the ones made before it.
    for (int mask = 0; mask < (1 << 15); ++mask) {
      Grid<bool> g;
      // Create takes the width before the height, while the grid is indexed by row and then
      // column.
      Lumo::CollectionExtend::Create(g, 5, 3, false);
      // Bit i is row i / 5, column i % 5: bit 7 is row 1, column 2.
      for (int i = 0; i < 15; ++i)
        g[static_cast<size_t>(i / 5)][static_cast<size_t>(i % 5)] = (mask >> i) & 1;
      // Counts the pieces over each cell. A 2 shows an overlap, a 0 on a filled cell a gap, and a
      // 1 on an empty cell a piece that is too large.
      int cover[3][5] = {};
      for (const auto& p : board.CreatePinatasByTable(g)) {
        ASSERT_NE(FindPinataConfig(config, {p->width, p->height}), nullptr) << mask;
        for (int y = p->y; y < p->y + p->height; ++y)
          for (int x = p->x; x < p->x + p->width; ++x)
            ++cover[y][x];
      }
      for (int i = 0; i < 15; ++i)
        ASSERT_EQ(cover[i / 5][i % 5], g[static_cast<size_t>(i / 5)][static_cast<size_t>(i % 5)] ? 1 : 0)
            << "mask " << mask;
    }
  }
}

TEST(PinataBoard, MergesFadeOnlyWhatChanged) {
  const PinataConfigMap config = PinataFeatureGameParas::GetDefaultConfig();
  PinataBoard board(&config, "pinata");
  const Grid<bool> start = Board({"##...", ".....", "....."});
  board.InitPinata(start);
  EXPECT_EQ(Pieces(board.oldPinatas), (std::vector<Piece>{{0, 0, 1, 1}, {1, 0, 1, 1}}));
  // The first merge of a one-row strip moves nothing.
  PinataBoard::Merge m = board.TryMergePinata(start);
  EXPECT_TRUE(m.mergeFrom.empty());
  EXPECT_TRUE(m.fresh.empty());
  EXPECT_EQ(board.oldPinatas.size(), 2u);
  // A copy of the list from before any merge, for CheckDiff at the end.
  const auto kept = board.oldPinatas;

  // A drop completing a 2 x 2 block: four small ones out, one big one in.
  const Grid<bool> drop = Board({".....", "##...", "....."});
  board.tempPinatas.push_back(board.CreatePinata(0, 1, 1, 1));
  board.tempPinatas.push_back(board.CreatePinata(1, 1, 1, 1));
  m = board.TryMergePinata(drop);
  EXPECT_EQ(Pieces(m.fresh), (std::vector<Piece>{{0, 0, 2, 2}}));
  // Two pieces that stood on the board and the two just dropped.
  EXPECT_EQ(m.mergeFrom.size(), 4u);
  EXPECT_EQ(Pieces(board.oldPinatas), (std::vector<Piece>{{0, 0, 2, 2}}));
  EXPECT_TRUE(m.fresh.front()->isSpinPinata());

  // A drop at (0, 2) beside the block: both match what stands, nothing fades.
  const auto block = board.oldPinatas.front();
  board.tempPinatas.push_back(board.CreatePinata(0, 2, 1, 1));
  m = board.TryMergePinata(Board({".....", ".....", "#...."}));
  EXPECT_TRUE(m.fresh.empty());
  EXPECT_TRUE(m.mergeFrom.empty());
  EXPECT_EQ(Pieces(board.oldPinatas), (std::vector<Piece>{{0, 0, 2, 2}, {0, 2, 1, 1}}));
  // The same object and not merely an equal one: an unchanged piece is kept, not rebuilt.
  EXPECT_EQ(board.oldPinatas.front(), block);

  // A drop on an occupied cell changes nothing.
  const auto before = board.oldPinatas;
  m = board.TryMergePinata(Board({"#....", ".....", "....."}));
  EXPECT_TRUE(m.fresh.empty() && m.mergeFrom.empty());
  EXPECT_EQ(board.oldPinatas, before);
  EXPECT_FALSE(PinataBoard::CheckDiff(before, board.oldPinatas));
  EXPECT_TRUE(PinataBoard::CheckDiff(kept, board.oldPinatas));
}

TEST(PinataBoard, ASizeWithoutConfigurationMakesNoPiece) {
  PinataConfigMap config = PinataFeatureGameParas::GetDefaultConfig();
  // The list follows the order of sizes (1, 1), (1, 2), (1, 3), (2, 2), so index 3 is the 2 x 2.
  config.erase(config.begin() + 3);  // (2, 2)
  PinataBoard board(&config, "pinata");
  EXPECT_EQ(board.CreatePinata(0, 0, 2, 2), nullptr);
  // 2 x 1 has no entry even in the full defaults, unlike the size erased above.
  EXPECT_EQ(board.CreatePinata(0, 0, 2, 1), nullptr);
  // The block is still joined to 2 x 2 and then yields nothing; it does not fall back to four
  // single pieces.
  EXPECT_TRUE(board.CreatePinatasByTable(Board({"##...", "##...", "....."})).empty());
  EXPECT_NE(board.CreatePinata(0, 0, 1, 3), nullptr);
}

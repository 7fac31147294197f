// Merges as they are seen: what fades, what stands, what goes.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataMerge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PieceFixture.h"

namespace {

// Turns text rows into a grid indexed row first, with '#' as true: the "##..." rows below set
// columns 0 and 1.
Lumo::Grid<bool> Board(const std::vector<std::string>& rows) {
  Lumo::Grid<bool> g;
  for (const auto& r : rows) {
    std::vector<bool> row;
    for (char c : r)
      row.push_back(c == '#');
    g.push_back(row);
  }
  return g;
}

}  // namespace

TEST(PinataMerge, FourSmallPiecesFadeIntoOneBigAndADropOnNothingNewAnimatesNothing) {
  piecefixture::Rig rig;
  const PinataConfigMap config = piecefixture::Config(false);
  PinataBoard board(&config, "pinata");
  board.graphicParent = rig.parent;
  const Lumo::Grid<bool> g = Board({"##...", "##...", "....."});
  board.InitPinata(g);
  ASSERT_EQ(board.oldPinatas.size(), 4u);
  std::vector<ui::Ptr<ui::Component>> smallRoots;
  for (const auto& p : board.oldPinatas) {
    p->SetVisible(true);
    p->PlayFirstShow([](Pinata& q) { q.PlayStand(); });
    // The merge replaces the board's pieces, so their roots are noted here to be asked about
    // afterwards.
    smallRoots.push_back(p->GetShowGraphic()->groot());
  }

  ASSERT_TRUE(rig.Run(PinataMerge::MergeInitPinata(board, g, {"merge", nullptr})));
  ASSERT_EQ(board.oldPinatas.size(), 1u);
  const auto big = board.oldPinatas[0];
  EXPECT_EQ(big->ToString(), "x,y,width,height:0,0,2,2");
  auto show = big->GetShowGraphic();
  EXPECT_FLOAT_EQ(show->groot()->alpha(), 1);
  EXPECT_EQ(show->gskeleton()->animation(), "pinata_big_1");
  EXPECT_TRUE(show->gskeleton()->loop());
  // These pointers are still held, yet the roots must be dead: the merge has to dispose of the
  // small pieces' graphics, not just drop the pieces from its list.
  for (const auto& r : smallRoots)
    EXPECT_FALSE(ui::Alive(r));
  EXPECT_EQ(rig.parent->numChildren(), 1);

  // Nothing new, or a piece on a cell already taken: the board stays, nothing plays.
  for (const auto& nt : {Board({".....", ".....", "....."}), Board({"#....", ".....", "....."})}) {
    // The second grid marks the big piece's own corner cell. The task must be ready on return,
    // before a single frame runs, and the board must keep the very same piece object rather than
    // an equal new one.
    auto t = PinataMerge::TryMergePinata(board, nt, {"merge", nullptr});
    EXPECT_TRUE(t.ready());
    ASSERT_EQ(board.oldPinatas.size(), 1u);
    EXPECT_EQ(board.oldPinatas[0], big);
    EXPECT_EQ(rig.parent->numChildren(), 1);
    EXPECT_FLOAT_EQ(show->groot()->alpha(), 1);
  }
  EXPECT_EQ(rig.h.log().Errors(), 0);
}

// The feature effects over the board: merged columns, the boss attack,
// sticky overlays and picks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "platform/ui/PackageRegistry.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/SlotReel/ReelBoard.h"

namespace {

using reeltest::kCols;
using reeltest::kRows;

// The board of the plain fixture, with the meter fixture's skeletons (they
// carry the merge and attack animations).
class FeatureEffects : public reeltest::Board {
 protected:
  void SetUp() override {
    Board::SetUp();
    UseTheme();
    BuildReels();
    ASSERT_NE(ui::PackageRegistry::Inst().Add("theme_fixturemeter", ui::PackageRegistry::DirectoryLoader(
                                                                        "assets/packages/DefaultPackage")),
              nullptr);
    game->_gameId() = "theme_fixturemeter";
    auto def = std::make_shared<SlotEffectDef>();
    for (int s = 1; s <= 10; ++s)
      def->_animations[s] = {"skeletons/s" + std::string(s < 10 ? "0" : "") + std::to_string(s), "win"};
    fx.Init(std::dynamic_pointer_cast<ui::Component>(screen->FindChild("effect")), reels, def, kRows, kCols);
  }
  // Columns full of symbol 8; the others hold 1.
  static std::vector<uint16_t> Columns(const std::vector<int>& full, int missingRowOf = -1) {
    std::vector<uint16_t> g(kRows * kCols, 1);
    for (int c : full)
      for (int r = 0; r < kRows; ++r)
        if (!(c == missingRowOf && r == 0)) g[static_cast<size_t>(c + r * kCols)] = 8;
    return g;
  }
  SlotEffect fx;
};

TEST_F(FeatureEffects, FullColumnsMergeAndTheLeadingOneGoesOnOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> anims;
    std::vector<int> full;
    int notQuite;
    double before, after;  // next has not run / has run by then
    std::vector<uint16_t> merged;
  };
  const Case cases[] = {
      {"two animations, two columns", {"merge_start", "merge"}, {1, 3}, -1, 1.7, 1.9, {1, 3}},
      {"one animation", {"merge"}, {2}, -1, 0.45, 0.55, {2}},
      {"no full column", {"merge"}, {}, -1, -1, 0, {}},
      {"a column one short", {"merge"}, {4}, 4, -1, 0, {}},
      {"a rule without animations", {}, {0}, -1, -1, 0, {0}},
  };
  for (const Case& c : cases) {
    fx.OnSpin(true);
    fx.Stop(true);
    fx.SetMergeConfig(std::make_shared<SlotMergeConfig>(8, true, c.anims));
    int next = 0;
    fx.OnMerge(Columns(c.full, c.notQuite), [&next] { ++next; });
    if (c.before >= 0) {
      h.Advance(c.before);
      EXPECT_EQ(next, 0) << c.what;
      h.Advance(c.after - c.before);
    }
    EXPECT_EQ(next, 1) << c.what;
    h.Advance(3);
    EXPECT_EQ(next, 1) << c.what;
    std::vector<uint16_t> merged;
    for (const auto& [col, on] : fx.mergedCols)
      if (on) merged.push_back(col);
    EXPECT_EQ(merged, c.merged) << c.what;
    for (uint16_t col : merged)
      EXPECT_TRUE(fx.GetEffectNodes()[col][1]->visible()) << c.what;
  }
  // The merge cell outlives the Stop at the start of the win presentation and goes with the next.
  fx.Stop(true);
  EXPECT_TRUE(fx.GetEffectNodes()[0][1]->visible());
  fx.Stop(true);
  EXPECT_FALSE(fx.GetEffectNodes()[0][1]->visible());
}

// Only the first winning line of a special symbol attacks; its function
// runs once, at "byattack" when the animation raises it, else at its end.
TEST_F(FeatureEffects, TheFirstSpecialLineAttacksAndCallsBackOnce) {
  game->_specialSymbols = {{7, true}, {8, true}};
  struct Case {
    int symbol;
    double firedBy;
  };
  for (const Case& c : {Case{8, 0.8}, Case{7, 1.6}}) {
    // The attack loader keeps the skeleton it was made with: a new one per case.
    if (auto old = fx.rootNode->FindChild("specialAttack")) old->RemoveFromParent();
    SlotWin_ w;
    auto& r = w._wins[WIN_RESULT_TYPE::NORMAL];
    r._winLines.emplace_back(0, 2, 5, std::make_shared<SlotCells>(SlotCells{{0, 0, 2}}));
    r._winLines.emplace_back(1, c.symbol, 5, std::make_shared<SlotCells>(SlotCells{{1, 0, 8}}));
    r._winLines.emplace_back(2, 15 - c.symbol, 5, std::make_shared<SlotCells>(SlotCells{{2, 0, 7}}));
    fx.effectDef->_animations[7] = {"skeletons/s07", "win"};
    fx.effectDef->_animations[8] = {"skeletons/s08", "win"};
    std::vector<bool> calls;
    fx.OnSpecialAttack(w, [&calls](bool hit) { calls.push_back(hit); });
    h.Advance(c.firedBy - 0.15);
    EXPECT_TRUE(calls.empty()) << c.symbol;
    h.Advance(0.2);
    EXPECT_EQ(calls, (std::vector<bool>{true})) << c.symbol;
    h.Advance(2);
    EXPECT_EQ(calls.size(), 1u) << c.symbol;
    auto loader = fx.rootNode->FindChild("specialAttack");
    ASSERT_NE(loader, nullptr);
    EXPECT_FALSE(loader->visible());
  }
  std::vector<bool> calls;
  fx.OnSpecialAttack(SlotWin_{}, [&calls](bool hit) { calls.push_back(hit); });
  EXPECT_EQ(calls, (std::vector<bool>{false}));
}

TEST_F(FeatureEffects, OverlaysAreMadeOncePerCellAndTapsPickTheCellUnderThem) {
  fx.StickSymbols({3, 7}, 9);
  fx.StickSymbols({7}, 9);
  EXPECT_EQ(fx.GeteStickSyms().size(), 2u);
  EXPECT_FALSE(fx.StickSymbol(3, {}));

  struct Case {
    float x, y;
    int index;
  };
  // Board row 0 is the bottom row; the top row is row 2.
  const Case cases[] = {
      {10, 10, 10},   {200, 10, 11}, {10, 400, 0},  {899, 500, 4},
      {2000, 10, 14}, {-5, 10, -1},  {10, 540, -1}, {10, 5000, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fx.PickIndex({c.x, c.y}), c.index) << c.x << "," << c.y;

  std::vector<uint16_t> picked;
  SlotSymbolController::Inst()._onClickListener = [&picked](SymbolNode& n) { picked.push_back(n.GetIdx()); };
  fx.StartPick();
  ui::TouchEvent tap;
  tap.position = fx.GetRootObj()->LocalToGlobal({190, 370});  // column 1, board row 0: cell 1, no overlay
  fx.GetRootObj()->onTouchEnd.Fire(tap);
  tap.position = fx.GetRootObj()->LocalToGlobal({550, 190});  // column 3, row 1: cell 8, no overlay
  fx.GetRootObj()->onTouchEnd.Fire(tap);
  tap.position = fx.GetRootObj()->LocalToGlobal({380, 200});  // column 2, row 1: cell 7
  fx.GetRootObj()->onTouchEnd.Fire(tap);
  EXPECT_EQ(picked, (std::vector<uint16_t>{7}));
  fx.StopPick();
  fx.ClearStickSymbols();
  EXPECT_TRUE(fx.GeteStickSyms().empty());
}

}  // namespace

/*
 * Checks that SetTestData overwrites cells of a flat spin grid from a list of triples and rebuilds
 * the scatter and jackpot lists of the current game's controller to match. SetUp registers the
 * game and plants one entry in each list, so a list left alone shows up as a failure.
 */
#include "ThemeGame/SlotGame/SlotTestUtilityCode.h"

#include <gtest/gtest.h>

#include <vector>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/testing/Harness.h"

namespace {

class SlotTestUtilityCodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSlotGame::RegisterSlotGameHandler();
    SlotGame& g = *SlotGame::Inst();
    // These ids decide which placed symbols are listed: 11 goes to the scatters, 12 to the
    // jackpots, and 7 changes a cell without being listed.
    g._SCATTER = 11;
    g._JACKPOT = 12;
    g._controller = std::make_shared<TargetController>(json::Parse("{}"));
    g._controller->_scatters->push_back({0, 0, 11});
    g._controller->_jackpots->push_back({1, 1, 12});
  }
  TargetController& controller() { return *SlotGame::Inst()->_controller; }

  testkit::Harness h;
};

TEST_F(SlotTestUtilityCodeTest, AnEmptyListOnlyEmptiesThePlacedCells) {
  std::vector<uint16_t> grid(15, 3);
  SlotTestUtilityCode::SetTestData(grid, 3, 5, {});
  EXPECT_EQ(grid, std::vector<uint16_t>(15, 3));
  EXPECT_TRUE(controller()._scatters->empty());
  EXPECT_TRUE(controller()._jackpots->empty());
}

TEST_F(SlotTestUtilityCodeTest, TriplesSetCellsAndListScattersAndJackpots) {
  std::vector<uint16_t> grid(15, 3);
  // (row, column, symbol); the last triple is outside the grid, the trailing pair is partial.
  SlotTestUtilityCode::SetTestData(grid, 3, 5, {0, 0, 11, 2, 4, 12, 1, 3, 7, 1, 2, 11, 3, 0, 9, 0, 1});
  // A cell's index is row * 5 + column: (2, 4) lands on 14 and (1, 3) on 8. The triple (3, 0)
  // would be index 15, one past the end.
  std::vector<uint16_t> expected(15, 3);
  expected[0] = 11;
  expected[14] = 12;
  expected[8] = 7;
  expected[7] = 11;
  EXPECT_EQ(grid, expected);
  EXPECT_EQ(*controller()._scatters, (SlotCells{{0, 0, 11}, {1, 2, 11}}));
  EXPECT_EQ(*controller()._jackpots, (SlotCells{{2, 4, 12}}));
}

}  // namespace

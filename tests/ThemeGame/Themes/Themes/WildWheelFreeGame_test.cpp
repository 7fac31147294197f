// The wild-wheel free game's Monkey King data: the wheel tables and the wild
// columns of each key. The flow itself is played by the coin-map themes' tests.

#include "ThemeGame/Themes/Themes/WildWheelFreeGame.h"

#include <gtest/gtest.h>

#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/LumoActivityThemes.h"

TEST(WildWheelFreeGame, MonkeyTablesNameTheirKeysColumns) {
  const WildWheelFreeGame game(ThemeMonkeyking::FreeGameSettings());
  const auto& s = game.settings();
  int total = 0;
  for (size_t i = 0; i + 1 < s.wilds.size(); i += 2) {
    const int key = s.wilds[i];
    total += s.wilds[i + 1];
    // A key's digits are its 1-based wild columns.
    EXPECT_EQ(game.WildColumns(key), ExtraReelSetSpins::ColumnsOfCode(key)) << key;
  }
  EXPECT_EQ(total, 100);
  EXPECT_EQ(game.WildColumns(45), (std::vector<int>{3, 4}));
  EXPECT_EQ(WildWheelFreeGame::WildReelsShown(45), 2);
  EXPECT_EQ(WildWheelFreeGame::WildReelsShown(5), 1);
  EXPECT_TRUE(game.WildColumns(14).empty());

  int sets = 0;
  for (size_t i = 0; i + 1 < WildWheelFreeGame::kReelSets.size(); i += 2) {
    // One set is a sector of the wheel but weighs nothing.
    if (WildWheelFreeGame::kReelSets[i] == 1) {
      EXPECT_EQ(WildWheelFreeGame::kReelSets[i + 1], 0);
    }
    sets += WildWheelFreeGame::kReelSets[i + 1];
  }
  EXPECT_EQ(sets, 100);
}

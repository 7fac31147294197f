// The two merge-and-blast games' built-in parameters.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

// Walks through the built-in size lists of both games in one loop, with the monkey flag choosing
// the values that differ. It then edits one entry to tell copied settings from shared ones, and
// last compares the names and counts of freshly fetched defaults.
TEST(PinataFeatureGameParas, ElevenSizesInOrderSharingCanvasAndSpinList) {
  for (const auto& paras : {PinataFeatureGameParas::GetDefault(), MonkeyKingFeatureGameParas::GetDefault()}) {
    const bool monkey = paras->pinataId == 6;
    SCOPED_TRACE(paras->pkgName);
    const std::vector<PinataConfigID> order = {{1, 1}, {1, 2}, {1, 3}, {2, 2}, {2, 3}, {3, 2},
                                               {3, 3}, {4, 2}, {4, 3}, {5, 2}, {5, 3}};
    // Stops here on a wrong count, since the lines below index the list and use its first and last
    // entries.
    ASSERT_EQ(paras->config.size(), order.size());
    const auto canvas = paras->config.front().second.canvas;
    // Taken from the last entry, 5 x 3, because sizes one cell wide have no spin settings.
    const auto list = paras->config.back().second.spin->spinControlIdxList;
    EXPECT_EQ(canvas->pinataWidth, monkey ? 196.0f : 200.0f);
    EXPECT_EQ(*list, (std::vector<int32_t>{0, 2, 4, 3, 5}));
    for (size_t i = 0; i < order.size(); ++i) {
      const auto& [key, c] = paras->config[i];
      EXPECT_EQ(key, order[i]);
      // Compares pointers: every size must use the very same canvas object.
      EXPECT_EQ(c.canvas, canvas);
      EXPECT_EQ(c.show->width, key.width);
      EXPECT_EQ(c.show->height, key.height);
      EXPECT_EQ(c.show->normalControlIndex, 1);
      // Width alone decides. 1 x 3 is a stretched GameCoin without a reel, while 2 x 2 has its own
      // item "2x2" and the reel "feature_game_reel2x2".
      const bool big = key.width > 1;
      EXPECT_EQ(c.isSpinConfig(), big);
      EXPECT_EQ(c.show->coinControlIndex, big ? 0 : 2);
      EXPECT_EQ(c.show->sizeAdaptive, !big && key.height > 1);
      const std::string size = fmt::format("{}x{}", key.width, key.height);
      EXPECT_EQ(c.show->itemName, big ? size : "GameCoin");
      EXPECT_EQ(c.show->pkgName, monkey ? "theme_monkeyking" : "theme_pinataparty");
      if (big) {
        EXPECT_EQ(c.spin->itemName, "feature_game_reel" + size);
        EXPECT_EQ(c.spin->width, key.width);
        EXPECT_EQ(c.spin->spinControlIdxList, list);
      }
    }
    // Shows are copies; the spin list is one.
    paras->config[3].second.show->itemName = "changed";
    // Entry 4 is the 2 x 3, next to the edited 2 x 2, and must keep its own name.
    EXPECT_EQ(paras->config[4].second.show->itemName, "2x3");
    list->at(0) = 9;
    // The edit made through the last entry's list shows up here, so one list serves all the reels.
    EXPECT_EQ(paras->config[4].second.spin->spinControlIdxList->at(0), 9);
  }
  const auto pinata = PinataFeatureGameParas::GetDefault();
  const auto monkey = MonkeyKingFeatureGameParas::GetDefault();
  EXPECT_EQ(pinata->pkgName, "theme_pinataparty");
  // Written with capitals here, unlike the "theme_monkeyking" of the show entries above; both
  // spellings are compared exactly.
  EXPECT_EQ(monkey->pkgName, "theme_MonkeyKing");
  EXPECT_EQ(pinata->pinataParentName, "pinata_parent");
  EXPECT_EQ(monkey->pinataParentName, "monkey_parent");
  EXPECT_EQ(pinata->mergeSoundName, "merge");
  EXPECT_EQ(monkey->mergeSoundName, "feature_hecheng");
  EXPECT_EQ(monkey->bigBlastSoundName, "button_common");
  EXPECT_EQ(pinata->spinCount, 5);
  EXPECT_EQ(pinata->cgtCtrlIdx, 1);
  EXPECT_EQ(monkey->config.front().second.show->light, "coin_light");
  EXPECT_EQ(monkey->config.back().second.show->spinTipMaskName, "play_bg");
}

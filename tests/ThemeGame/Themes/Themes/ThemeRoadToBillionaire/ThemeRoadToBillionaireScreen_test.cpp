#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/Themes/ThemeRoadToBillionaire/ThemeRoadToBillionaire.h"
#include "platform/ui/Diagnostics.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"
#include "tests/ThemeGame/Themes/Themes/PigDraws.h"

namespace {

using Theme = ThemeRoadToBillionaire;

// On the game screen: seven pigs stick, the respins roll, the stuck pigs are
// offered to the bot and tapped through the pick game, the result popup's
// collect ends the spin, and every stuck copy goes. Nothing looked up misses.
TEST(ThemeRoadToBillionaireScreen, TheBotPicksThePigsAndCollects) {
  screentest::Options o;
  o.theme = "theme_roadtobillionaire";
  o.scripted = false;
  o.coins = 100000000;
  screentest::ScreenWorld s(o);
  pigtest::ScriptedDraws draws;
  pigtest::UseDraws use(draws);
  FeatureStats::Inst().Clear();
  draws.values = {pigtest::PigCount(7), 0};
  draws.cells = {{0, 1, 2, 3, 4, 5, 6}};
  for (int left : {2, 1, 0})
    pigtest::PushPick(draws, left, PIGTYPE::COIN);
  auto& theme = dynamic_cast<Theme&>(*s.game().gameTheme);
  size_t mostStuck = 0;
  ASSERT_TRUE(s.TapSpin());
  const bool ended = themetest::PlayOffers(
      s, 600,
      [&] {
        if (s.Showing("Win") && !s.h().Tap("window:Win/bt_collect_normal"))
          s.h().Tap("window:Win/bt_collect");
        return featuretest::Count(Theme::kFeature, "features ended") == 1 && !s.bar().spinning;
      },
      [&] { mostStuck = std::max(mostStuck, SlotEffect::Inst().GeteStickSyms().size()); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(mostStuck, 7u);
  EXPECT_EQ(theme.pickCount, 3);
  EXPECT_FALSE(theme.isRespiningState);
  EXPECT_TRUE(SlotEffect::Inst().GeteStickSyms().empty());
  EXPECT_EQ(featuretest::Count(Theme::kFeature, "respin steps"), 3u);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u) << ui::Diagnostics::Inst().Report();
}

}  // namespace

// The heart reels on the game screen: they start after the free game's end,
// in a spin context of their own, and the result window shows what they credited.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeRichPiggy/ThemeRichPiggy.h"
#include "platform/ui/Diagnostics.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

screentest::Options PiggyScreen() {
  screentest::Options o;
  o.theme = "theme_richpiggy";
  o.scripted = false;
  return o;
}

// The fifth collect at a bet: the feature waits for the free game's own end
// (its context dropped) and a second more, plays in a context of its own,
// and its window's figure is the coins its spins credited; its collect ends
// the round with the base context alone.
TEST(ThemeRichPiggyScreen, TheFeatureFollowsTheFreeGamesEndAndShowsWhatItCredited) {
  screentest::ScreenWorld s(PiggyScreen());
  s.h().Advance(1);
  auto& theme = dynamic_cast<ThemeRichPiggy&>(*s.game().gameTheme);
  for (int i = 0; i < 4; ++i)
    NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame);
  ASSERT_EQ(theme.count(), 4);
  ASSERT_EQ(SpinPipeline::spinPipeline().size(), 1u);

  // The free game's tail as the engine leaves it: its context with its total,
  // and its end queued.
  std::shared_ptr<SpinPipeline> freeGame = SpinPipeline::Create(0, 777777, true);
  bool freeEnded = false;
  s.game().PushSpinEndHandler([&] {
    freeEnded = true;
    SpinPipeline::DestroyCurrent();
    s.game().HandNextSpinEndHandler();
  });
  NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame);
  EXPECT_EQ(theme.count(), 0);
  s.h().Advance(2);
  EXPECT_FALSE(theme.featureRunning()) << "nothing starts before the free game's window closes";

  s.game().HandNextSpinEndHandler();
  EXPECT_TRUE(freeEnded);
  s.h().Advance(0.9);
  EXPECT_FALSE(theme.featureRunning());
  s.h().Advance(0.2);
  ASSERT_TRUE(theme.featureRunning());
  ASSERT_EQ(SpinPipeline::spinPipeline().size(), 2u);
  EXPECT_NE(SpinPipeline::Current(), freeGame);
  EXPECT_EQ(s.game().GetTotalWin(), 0u);

  const num::BigInt before = SlotPlayer::Inst()->GetGold();
  ASSERT_TRUE(themetest::PlayOffers(
      s, 600, [] { return FeatureTaps::PopupButton("popup_featuregame", "collect") != nullptr; }));
  s.h().Advance(3);
  const num::BigInt credited = SlotPlayer::Inst()->GetGold() - before;
  EXPECT_EQ(num::BigInt(theme.resultTotal()), credited);
  EXPECT_EQ(num::BigInt(s.game().GetTotalWin()), credited);
  EXPECT_EQ(s.Text("popup_featuregame/free_win_gold"), SlotTools::FormatGoldUnit(credited, 0, 11));
  EXPECT_EQ(FeatureStats::Inst().data().at("richpiggy heart reels").coins.at("booked spin wins"), credited);

  FeatureTaps::PopupButton("popup_featuregame", "collect")->FireClick(false);
  s.h().Advance(1);
  EXPECT_FALSE(theme.featureRunning());
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty());
  EXPECT_EQ(SlotPlayer::Inst()->GetGold() - before, credited) << "the collect credits nothing more";
  for (const auto& m : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << m.path << " " << m.why;
}

}  // namespace

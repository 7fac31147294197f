// The bingo-card themes on their game screens: every item their flows look
// up is in their packages, and a completed card (quack-pot's bonus too)
// plays through taps offered to the screen bot.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

screentest::Options Screen(const char* theme) {
  screentest::Options o;
  o.theme = theme;
  o.scripted = false;
  o.coins = 100000000;
  return o;
}

void NoErrors(screentest::ScreenWorld& s) {
  for (const auto& l : s.h().log().lines())
    if (l.level == core::LogLevel::Error && l.text.rfind("SlotLog", 0) != 0) ADD_FAILURE() << l.text;
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
}

// A forced card ends its spin once on either screen, every tap offered.
TEST(BingoCardScreens, AForcedCardPlaysThroughAndEndsTheSpinOnce) {
  for (const char* theme : {"theme_zizurevabingo", "theme_snowwhite"}) {
    SCOPED_TRACE(theme);
    screentest::ScreenWorld s(Screen(theme));
    s.h().Advance(1);
    int ended = 0;
    const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
    ASSERT_TRUE(s.game().gameTheme->ForceFeature("card", ""));
    ASSERT_TRUE(s.TapSpin());
    EXPECT_TRUE(themetest::PlayOffers(s, 600, [&] {
      return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
             s.game().spinCompleteHandlerStack.empty();
    }));
    SlotEvent::RemoveEvent("spinEnd", handle);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(BotChoices::Inst().offers().empty());
    NoErrors(s);
  }
}

// Quack-pot's bonus on its screen: "respin_time" counts 5, then 4 to 0; the
// spin that completed the card waits until the bonus has paid, then ends once.
TEST(ThemeZizurevabingoScreen, TheBonusCountsItsFiveSpinsAndHoldsTheSpinUntilPaid) {
  screentest::ScreenWorld s(Screen("theme_zizurevabingo"));
  s.h().Advance(1);
  auto& theme = static_cast<ThemeZizurevabingo&>(*s.game().gameTheme);
  int ended = 0;
  const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
  ASSERT_TRUE(theme.ForceFeature("bonus", ""));
  ASSERT_TRUE(s.TapSpin());
  auto counter = std::dynamic_pointer_cast<ui::TextField>(
      ui::Query::TryFind("root/theme_zizurevabingo/FeatureWheel/respin_time"));
  ASSERT_NE(counter, nullptr);
  std::vector<std::string> shown;
  bool heldWhileRunning = true;
  EXPECT_TRUE(themetest::PlayOffers(
      s, 900,
      [&] {
        return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
               s.game().spinCompleteHandlerStack.empty() && !theme.bonusRunning();
      },
      [&] {
        if (theme.bonusRunning() && (shown.empty() || shown.back() != counter->text()))
          shown.push_back(counter->text());
        if (theme.bonusRunning() && (!theme.completePending() || ended != 0)) heldWhileRunning = false;
      }));
  SlotEvent::RemoveEvent("spinEnd", handle);
  EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_TRUE(heldWhileRunning);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(FeatureStats::Inst().data().at(ThemeZizurevabingo::kBonusFeature).counts.at("played to the end"),
            1u);
  NoErrors(s);
}

}  // namespace

// Zeus on its game screen: every item its flows look up is in its package,
// and every tap a feature waits on is offered to the screen bot.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/Themes/Themes/ThemeZeus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

using Zeus = ThemeZeus;

screentest::Options ZeusScreen() {
  screentest::Options o;
  o.theme = "theme_zeus";
  o.scripted = false;
  return o;
}

using themetest::PlayOffers;

TEST(ThemeZeusScreen, EntersWithEveryItemItLooksFor) {
  screentest::ScreenWorld s(ZeusScreen());
  s.h().Advance(1);
  EXPECT_EQ(s.h().log().Errors(), 0);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
  ASSERT_EQ(s.game()._collectConfigs.size(), 1u);
  EXPECT_NE(s.game()._collectConfigs[0]->_target, nullptr);
}

// A spin that fills the meter on the screen: the map, the step's feature and
// its popups, every tap offered; the spin ends once they are over.
TEST(ThemeZeusScreen, EachFeaturePlaysThroughOfferedTaps) {
  struct Case {
    int level;
    const char* feature;
  } cases[] = {
      {0, "zeus classic game"},
      {1, "zeus multiplier spins"},
      // The wrap: step 15's multiplier spins, the map back at its start.
      {14, "zeus multiplier spins"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    screentest::ScreenWorld s(ZeusScreen());
    SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
    meter._completeCount = c.level;
    meter._forceFill = true;
    int ended = 0;
    const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
    ASSERT_TRUE(s.TapSpin());
    EXPECT_TRUE(PlayOffers(s, 400, [&] {
      return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
             s.game().spinCompleteHandlerStack.empty();
    }));
    SlotEvent::RemoveEvent("spinEnd", handle);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(meter.CurrentLevel(), (c.level + 1) % 15);
    EXPECT_EQ(static_cast<Zeus&>(*s.game().gameTheme).nowlevel, (c.level + 1) % 15);
    EXPECT_EQ(FeatureStats::Inst().data().at(c.feature).counts.at(FeatureStats::kTriggers), 1u);
    EXPECT_TRUE(s.game()._collectable);
    EXPECT_TRUE(BotChoices::Inst().offers().empty());
    // The analytics' own lines aside, nothing went wrong on the way.
    for (const auto& l : s.h().log().lines())
      if (l.level == core::LogLevel::Error && l.text.rfind("SlotLog", 0) != 0) ADD_FAILURE() << l.text;
    for (const auto& m : ui::Diagnostics::Inst().misses())
      ADD_FAILURE() << m.path << " " << m.why;
  }
}

// A tap on the crown: the current step shows "ing", "bt_close" closes the map.
TEST(ThemeZeusScreen, TheCrownShowsWhereThePlayerStands) {
  screentest::ScreenWorld s(ZeusScreen());
  SlotCollectConfig& config = *s.game()._collectConfigs.at(0);
  config._collect->_completeCount = 3;
  config.OnBetChanged(s.game().GetBet() * 2);
  config.OnBetChanged(s.game().GetBet());
  ASSERT_TRUE(s.h().Tap(s.Root() + "/effect_crown"));
  s.h().Advance(1);
  ui::Ptr<ui::Component> map = s.Comp("window:Scene_Map");
  if (!map) {
    ui::Window* w = ui::Root::Inst().FindWindow("Scene_Map");
    ASSERT_NE(w, nullptr);
    map = w->content();
  }
  ASSERT_NE(map, nullptr);
  auto page = [&](int step) {
    auto c = std::dynamic_pointer_cast<ui::Component>(map->FindChild("step_" + std::to_string(step)));
    return c ? c->GetController("state")->selectedPage() : std::string("<none>");
  };
  EXPECT_EQ(page(3), "finish");
  EXPECT_EQ(page(4), "ing");
  EXPECT_EQ(page(5), "start_no");
  auto close = std::dynamic_pointer_cast<ui::Button>(map->FindChild("bt_close"));
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->touchable());
  close->FireClick(false);
  s.h().Advance(1);
  EXPECT_EQ(ui::Root::Inst().FindWindow("Scene_Map"), nullptr);
  EXPECT_TRUE(s.game().spinCompleteHandlerStack.empty());
}

}  // namespace

#include "ThemeGame/Themes/Themes/ThemeWildPixies/ThemeWildPixies.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeLegendofnezha.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

screentest::Options For(const char* theme) {
  screentest::Options o;
  o.theme = theme;
  o.scripted = false;
  return o;
}

constexpr int kMain = static_cast<int>(SlotGameType::MAIN_GAME);
constexpr int kFree = static_cast<int>(SlotGameType::FREE_GAME);
constexpr int kRespin = static_cast<int>(SlotGameType::Respin_GAME);
constexpr int kSuper = static_cast<int>(SlotGameType::SuperFreeGAME);

}  // namespace

// What the outcome generator may not draw once the screen is built: Wild
// pixies' set replaces its load-time one (6 is back in the respin game).
TEST(ThemeWildPixies, ExclusionsPerGameTypeAfterTheScreenIsBuilt) {
  struct Case {
    const char* theme;
    int symbol;
    int excluded;
  };
  const Case cases[] = {
      {"theme_wildpixies", 6, kFree | kSuper},
      {"theme_wildpixies", 7, kMain | kFree | kSuper},
      {"theme_wildpixies", 8, kMain | kFree | kSuper},
      {"theme_wildpixies", 10, kRespin | kSuper},
      {"theme_legendofnezha", 5, kMain | kFree | kRespin},
      {"theme_legendofnezha", 6, kRespin},
      {"theme_legendofnezha", 7, kMain | kFree},
  };
  for (const char* theme : {"theme_wildpixies", "theme_legendofnezha"}) {
    screentest::ScreenWorld w(For(theme));
    for (const Case& c : cases) {
      if (std::string(c.theme) != theme) continue;
      for (int type : {kMain, kFree, kRespin, kSuper}) {
        SCOPED_TRACE(std::string(theme) + " symbol " + std::to_string(c.symbol) + " type " +
                     std::to_string(type));
        EXPECT_EQ(SlotExcludeFeature::Inst().IsExclude(c.symbol, type), (c.excluded & type) != 0);
      }
    }
  }
}

// The first tap of the spin button hides "tip"; the ball game pays what it
// counted, once, however often its collect is tapped.
TEST(ThemeWildPixies, TipHidesOnTheFirstTapAndTheBallTotalIsPaidOnce) {
  screentest::ScreenWorld w(For("theme_wildpixies"));
  auto& t = dynamic_cast<ThemeWildpixiex&>(*w.game().gameTheme);
  ui::Ptr<ui::Object> tip = w.game()._gameView() ? w.game()._gameView()->FindChild("tip") : nullptr;
  ASSERT_TRUE(tip);
  EXPECT_TRUE(tip->visible());
  t.OnFirstClickSpin();
  EXPECT_FALSE(tip->visible());
  tip->SetVisible(true);
  t.OnFirstClickSpin();
  EXPECT_TRUE(tip->visible());

  const num::BigInt before = w.player->GetGold();
  t.board.Reset(1000);
  t.board.total = 1234;
  t.PlayFeatureGame([] {});
  t.respinCoinValue = 1234;
  t.RespinEndClick();
  t.RespinEndClick();
  EXPECT_EQ(w.player->GetGold() - before, num::BigInt(1234));
}

// Nezha counts finished free games per bet in its meter record; the tenth
// opens the super free game and the count starts again. A reload keeps one
// handler of its own and leaves the others.
TEST(ThemeLegendofnezha, FinishedFreeGamesFillTheBarPerBet) {
  screentest::ScreenWorld w(For("theme_legendofnezha"));
  auto& t = dynamic_cast<ThemeLegendofnezha&>(*w.game().gameTheme);
  ASSERT_TRUE(t.slotCollect);
  int others = 0;
  const int other = NewSlotEvent::Register(SlotEventCmd::OnEndFreeGame, [&others] { ++others; });
  t.OnAddEvent();
  t.OnAddEvent();
  t.slotCollect->_collectCount = 0;
  NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame);
  EXPECT_EQ(t.Count(), 1);
  EXPECT_EQ(others, 1);
  t.slotCollect->_collectCount = 8;
  NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame);
  EXPECT_EQ(t.Count(), 9);
  NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame);
  // The tenth: the meter is served and empties.
  EXPECT_EQ(t.Count(), 0);
  NewSlotEvent::Remove(SlotEventCmd::OnEndFreeGame, other);
}

// Children named by a prefix and a count from 1, up to the first gap.
TEST(UiExtend, ChildrenWithAPrefixStopAtTheFirstGap) {
  auto parent = std::make_shared<ui::Component>();
  for (const char* name : {"r1", "r2", "r4", "x3"}) {
    auto child = std::make_shared<ui::Component>();
    child->name = name;
    parent->AddChild(child);
  }
  const auto found = UiExtend::GetAllChildWithPrefix(parent, "r", 1);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0]->name, "r1");
  EXPECT_EQ(found[1]->name, "r2");
  EXPECT_TRUE(UiExtend::GetAllChildWithPrefix(nullptr, "r").empty());
}

// The choice without a video starts 10 spins with the whole-reel wilds on;
// the result shows the run's own total and "collect" turns everything off.
TEST(ThemeWildPixies, SuperFreeRunsTenSpinsAndCollectsTheRunsTotal) {
  screentest::ScreenWorld w(For("theme_wildpixies"));
  auto& t = dynamic_cast<ThemeWildpixiex&>(*w.game().gameTheme);
  t.OfferSuperFree();
  w.h().Advance(3.5);
  auto close = FeatureTaps::PopupButton("superfree_trigger", "bt_close");
  ASSERT_TRUE(close);
  // No video to watch: the start page without the offer.
  EXPECT_EQ(w.PageIndex("superfree_trigger"), 2);
  EXPECT_EQ(w.Text("superfree_trigger/free_count"), "10");
  close->FireClick(false);
  EXPECT_TRUE(t.IsStopSpinInEnd);
  ASSERT_TRUE(t.spinPipeline);
  EXPECT_EQ(t.spinPipeline->totalSpinTime, 10);
  EXPECT_EQ(w.game()._controller->GetGameType(), SlotGameType::SuperFreeGAME);
  std::shared_ptr<SpinPipeline> run = t.spinPipeline;
  ASSERT_TRUE(w.h().RunUntil(
      [] { return FeatureTaps::PopupButton("superfree_trigger", "collect") != nullptr; }, 60 * 600));
  EXPECT_EQ(run->spinTime, 0);
  auto coin = w.Find<ui::TextField>("superfree_trigger/Coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->text(), SlotTools::FormatGoldUnit(num::BigInt(run->totalWin()), 0, 11));
  FeatureTaps::PopupButton("superfree_trigger", "collect")->FireClick(false);
  EXPECT_FALSE(t.IsStopSpinInEnd);
  EXPECT_EQ(w.game()._controller->GetGameType(), SlotGameType::MAIN_GAME);
  w.h().Advance(3);
  EXPECT_NE(SpinPipeline::Current(), run);
  EXPECT_EQ(run->afterSpinListener, nullptr);
}

// A meter that fills in the base game only marks the super free game as
// owed: it opens when an ordinary free game ends, and a visit that finds the
// meter full owes it again.
TEST(ThemeWildPixies, AFullMeterWaitsForTheNextFreeGameEnd) {
  screentest::ScreenWorld w(For("theme_wildpixies"));
  auto& t = dynamic_cast<ThemeWildpixiex&>(*w.game().gameTheme);
  std::shared_ptr<SlotCollect> meter = t.MeterRecord();
  ASSERT_TRUE(meter);
  EXPECT_EQ(meter->GetTargetCount(), 20);
  t.OnEndFreeGame2();
  w.h().Advance(3);
  EXPECT_FALSE(w.Showing("superfree_trigger"));

  meter->_collectCount = 20;
  t.InitSlotGame(w.game()._gameView(), nullptr);
  EXPECT_TRUE(t.LateSuperFreegame);
  w.h().Advance(3);
  EXPECT_FALSE(w.Showing("superfree_trigger"));
  t.OnEndFreeGame2();
  EXPECT_FALSE(t.LateSuperFreegame);
  EXPECT_EQ(meter->_collectCount, 0);
  w.h().Advance(2.5);
  EXPECT_TRUE(w.Showing("superfree_trigger"));
}

#include "ThemeGame/Themes/Themes/ThemeWildPixies/ThemeWildPixies.h"

#include <gtest/gtest.h>

#include <string>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeLegendofnezha.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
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

// The first tap of the spin button hides "tip"; later taps do nothing more.
TEST(ThemeWildPixies, TipHidesOnTheFirstTapOnly) {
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
}

// The ball game on the screen's own board: the start balls and respins land
// on the "feature" reels, the total counts up on its text, the collect pays
// the number once however often it is tapped, and the main reels come back.
// Nezha shows the one popup it keeps for the next game's start again.
TEST(ThemeWildPixies, TheBoardPlaysOnScreenAndPaysItsShownTotalOnce) {
  struct Case {
    const char* theme;
    int mainRows;
  };
  for (const Case c : {Case{"theme_wildpixies", 4}, Case{"theme_legendofnezha", 3}}) {
    SCOPED_TRACE(c.theme);
    screentest::ScreenWorld w(For(c.theme));
    auto& t = dynamic_cast<TwinBallTheme&>(*w.game().gameTheme);
    auto page = [&w] {
      ui::Ptr<ui::Component> view = w.game()._gameView();
      ui::Ptr<ui::Controller> c1 = view ? view->FindController("c1") : nullptr;
      return c1 ? c1->selectedIndex() : -1;
    };
    const num::BigInt before = w.player->GetGold();
    int ended = 0;
    t.forceRed = true;
    t.PlayFeatureGame([&ended] { ++ended; });
    ASSERT_TRUE(w.h().RunUntil(
        [] { return FeatureTaps::PopupButton("popup_featuregame", "start") != nullptr; }, 60 * 10));
    ui::Ptr<ui::Window> startPopup = w.Find<ui::Window>("popup_featuregame");
    FeatureTaps::PopupButton("popup_featuregame", "start")->FireClick(false);
    EXPECT_EQ(page(), 2);
    ASSERT_TRUE(t.boardOnScreen);
    ASSERT_EQ(w.game()._reels.size(), 5u);
    // No ball while the start balls are shown: six, each on its own cell.
    EXPECT_EQ(t.board.BallCount(), 6);
    ASSERT_TRUE(w.h().RunUntil(
        [] { return FeatureTaps::PopupButton("popup_featuregame", "collect") != nullptr; }, 60 * 600));
    const uint64_t total = t.board.total;
    EXPECT_GT(total, 0u);
    EXPECT_GE(t.board.figures.reds, 1);
    // The enlarge sounds count 1 to 10 and start again.
    EXPECT_TRUE(w.audio().Played(t.twin.enlargePrefix + "1"));
    EXPECT_FALSE(w.audio().Played(t.twin.enlargePrefix + "11"));
    EXPECT_EQ(w.Text("popup_featuregame/free_win_gold"),
              SlotTools::FormatGoldUnit(num::BigInt(total), 0, 11));
    EXPECT_EQ(t.respinCoin ? t.respinCoin->text() : "", NumberHelper::FormatNumber(total));
    auto collect = FeatureTaps::PopupButton("popup_featuregame", "collect");
    collect->FireClick(false);
    collect->FireClick(false);
    ASSERT_TRUE(w.h().RunUntil([&ended] { return ended > 0; }, 60 * 60));
    w.h().Advance(1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(w.player->GetGold() - before, num::BigInt(total));
    EXPECT_FALSE(t.boardOnScreen);
    ASSERT_EQ(w.game()._reels.size(), 5u);
    for (const auto& reel : w.game()._reels)
      EXPECT_EQ(reel->row, c.mainRows);
    EXPECT_EQ(page(), 0);
    if (t.twin.keptPopup) {
      t.PlayFeatureGame([] {});
      ASSERT_TRUE(w.h().RunUntil(
          [] { return FeatureTaps::PopupButton("popup_featuregame", "start") != nullptr; }, 60 * 10));
      EXPECT_EQ(w.Find<ui::Window>("popup_featuregame"), startPopup);
    }
  }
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
  // The result rolls up from 0 to the run's total.
  w.h().Advance(3);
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
// owed: it opens when an ordinary free game ends at a bet whose meter is
// full, and a visit that finds the meter full owes it again.
TEST(ThemeWildPixies, AFullMeterWaitsForTheNextFreeGameEnd) {
  screentest::ScreenWorld w(For("theme_wildpixies"));
  auto& t = dynamic_cast<ThemeWildpixiex&>(*w.game().gameTheme);
  std::shared_ptr<SlotCollect> meter = t.MeterRecord();
  ASSERT_TRUE(meter);
  EXPECT_EQ(meter->GetTargetCount(), 20);
  t.OnEndFreeGame2();
  w.h().Advance(3);
  EXPECT_FALSE(w.Showing("superfree_trigger"));

  // Owed at another bet: this bet's meter is neither served nor cleared.
  meter->_collectCount = 5;
  t.LateSuperFreegame = true;
  t.OnEndFreeGame2();
  w.h().Advance(3);
  EXPECT_FALSE(w.Showing("superfree_trigger"));
  EXPECT_EQ(meter->_collectCount, 5);

  meter->_collectCount = 20;
  t.LateSuperFreegame = false;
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

// The whole-reel animations of several columns run together and give the
// spin back once, after the last column; Wild pixies' reel loaders come back
// before the next spin, and a reel without its loader still gives it back.
TEST(ThemeWildPixies, WholeReelWildsGoOnOnceAfterTheLastColumn) {
  for (const char* theme : {"theme_wildpixies", "theme_legendofnezha"}) {
    SCOPED_TRACE(theme);
    screentest::ScreenWorld w(For(theme));
    auto& t = dynamic_cast<TwinBallTheme&>(*w.game().gameTheme);
    const int rows = w.game()._row;
    std::vector<uint16_t> grid(static_cast<size_t>(rows * 5), 1);
    for (int r = 0; r < rows; ++r)
      for (int x : {0, 2})
        grid[static_cast<size_t>(r * 5 + x)] = t.wildC;
    int next = 0;
    t._cachedWildPos = {{0, 1}, {2, 0}};
    t.StopSpinInEnd(grid, [&next] { ++next; });
    ASSERT_TRUE(w.h().RunUntil([&next] { return next > 0; }, 60 * 10));
    w.h().Advance(3);
    EXPECT_EQ(next, 1);
    ui::Ptr<ui::Component> reel0 = t.MainReelView(0);
    ASSERT_TRUE(reel0);
    if (!t.twin.movesWildLoaders) continue;
    // The loader plays over the effect layer until the next spin puts it back.
    EXPECT_EQ(reel0->FindChild("wild"), nullptr);
    t.MoveWildBackToReel(0);
    EXPECT_NE(reel0->FindChild("wild"), nullptr);
    ui::Ptr<ui::Component> reel4 = t.MainReelView(4);
    ASSERT_TRUE(reel4 && reel4->FindChild("wild"));
    reel4->RemoveChild(*reel4->FindChild("wild"), true);
    std::vector<uint16_t> last(grid.size(), 1);
    for (int r = 0; r < rows; ++r)
      last[static_cast<size_t>(r * 5 + 4)] = t.wildC;
    t._cachedWildPos = {{4, 0}};
    t.StopSpinInEnd(last, [&next] { ++next; });
    w.h().Advance(3);
    EXPECT_EQ(next, 2);
  }
}

/*
 * Drives three themes on a simulated screen and checks what the player would see of quick-fire
 * wins, badges, background animation and the star feature. Each case builds its own ScreenWorld,
 * puts the game in the state it needs by writing counts, symbols or stored stars directly, and
 * then triggers one step. Time moves only when the test advances frames, so a check made before an
 * advance sees the immediate effect and one made after it sees the finished one. The controllers,
 * databases and event lists are reached through singletons, so a listener has to be removed by the
 * test that added it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/QuickFirePays.h"
#include "ThemeGame/Themes/Themes/ThemeRoyalGanesh.h"
#include "ThemeGame/Themes/Themes/ThemeThanksgivingparty.h"
#include "ThemeGame/Themes/Themes/ThemeVero777/ThemeVero777.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Loader.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

// Holds the log at Warning for its scope. The destructor sets Info outright instead of the level
// found at the start, so nesting two of these would end the quiet early.
struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// Reports each recorded miss as its own non-fatal failure, so one run lists all the paths that
// were not found.
void ExpectNoMisses() {
  for (const auto& m : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << m.path << " " << m.why;
}

// The main reels' cells, column by column, each column's cells in node order.
std::vector<std::shared_ptr<SymbolNode>> Cells(screentest::ScreenWorld& s) {
  // With three rows, index i is column i / 3, row i % 3. This differs from _resultSymbols, which
  // runs row by row.
  std::vector<std::shared_ptr<SymbolNode>> out;
  for (const auto& reel : s.game().GetReels())
    for (int r = 0; r < s.game()._row; ++r)
      out.push_back(reel->GetSymbolNode(r));
  return out;
}

// Gives the page of the node's first controller, or -1 when the root is no component or has no
// controller. An expected 0 therefore also proves that the badge exists.
int Badge(const std::shared_ptr<SymbolNode>& node) {
  auto c = std::dynamic_pointer_cast<ui::Component>(node->GetRoot());
  return c && c->numControllers() > 0 ? c->ControllerAt(0)->selectedIndex() : -1;
}

TEST(QuickFireThemesScreen, EnterWithEveryItemTheyLookFor) {
  for (const char* theme : {"theme_royalganesh", "theme_thanksgivingparty", "theme_vero777"}) {
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted(theme));
    s.h().Advance(1);
    EXPECT_EQ(s.h().log().Errors(), 0) << theme;
    const uint64_t bet = s.game().GetBet();
    // Vero777 keeps its prize labels one level deeper, under the jackpot component.
    const std::string labels = std::string(theme) == "theme_vero777" ? s.Root() + "/jackpot" : s.Root();
    // Only counts 5 to 9 have a prize. At a bet of 300, for example, count 7 pays 100 times the
    // bet, 30000.
    for (int n = 5; n <= 9; ++n)
      EXPECT_EQ(s.Text(labels + "/quickfire_" + std::to_string(n)),
                SlotTools::FormatGoldUnit(num::BigInt(QuickFirePays::Prize(n, bet)), 0, 11))
          << theme << " " << n;
    ExpectNoMisses();
  }
}

// The popup of a quick-fire win shows its count and prize and pays only on
// "collect", once; then the spin goes on.
TEST(QuickFireThemesScreen, ThePopupPaysItsCountsPrizeOnCollect) {
  struct Case {
    const char* theme;
    const char* popup;
    int count;
  };
  for (const Case& c :
       {Case{"theme_royalganesh", "popup_featuregame", 7},
        Case{"theme_thanksgivingparty", "popup_featuregame", 9}, Case{"theme_vero777", "popup_jackpot", 9}}) {
    SCOPED_TRACE(c.theme);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted(c.theme));
    // Sets the count by hand, so the popup can be triggered without a spin that draws it.
    SlotQuickFireController::Inst().qFCountAll = c.count;
    const num::BigInt before = s.player->GetGold();
    int next = 0;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::WIN_QUICKFIRE, {}, [&next] { ++next; });
    s.h().Advance(0.5);
    ASSERT_TRUE(s.Showing(c.popup));
    const std::string w = std::string("window:") + c.popup;
    const uint64_t prize = QuickFirePays::Prize(c.count, s.game().GetBet());
    // The jackpot popup shows its count as an image, the other popup as a controller page, so each
    // needs its own check.
    if (std::string(c.popup) == "popup_jackpot") {
      EXPECT_EQ(s.Find<ui::Loader>(w + "/num")->url(),
                "ui://theme_vero777/quickfire_" + std::to_string(c.count));
      EXPECT_EQ(s.Text(w + "/Coin"), SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
    } else {
      EXPECT_EQ(s.Page(w, "c1"), "quickfire_" + std::to_string(c.count));
      EXPECT_EQ(s.Text(w + "/free_win_gold"), SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
    }
    // Half a second after the popup opened, neither the gold nor the continuation may have moved;
    // both wait for the tap.
    EXPECT_EQ(s.player->GetGold(), before);
    EXPECT_EQ(next, 0);
    ASSERT_TRUE(s.h().Tap(w + "/collect"));
    s.h().Advance(1);
    EXPECT_EQ(s.player->GetGold() - before, num::BigInt(prize));
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(s.Showing(c.popup));
  }
}

// The landing pop numbers the quick-fire cells 1, 2, ... column by column;
// royal Ganesh pops again at every entry of the reel-done chain,
// Thanksgiving once a base spin.
TEST(QuickFireThemesScreen, LandingPopNumbersTheCellsOnceOrAtEveryEntry) {
  struct Case {
    const char* theme;
    int q;
    bool again;
  };
  for (const Case& c : {Case{"theme_royalganesh", 9, true}, Case{"theme_thanksgivingparty", 12, false}}) {
    SCOPED_TRACE(c.theme);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted(c.theme));
    SlotGameTheme<>& theme = *s.game().gameTheme;
    // Called once before both handler entries below, so they count as two entries of the same
    // spin.
    theme.OnBeforeSpin();
    auto cells = Cells(s);
    ASSERT_EQ(cells.size(), 15u);
    // Cells 1, 4 and 12 lie in columns 0, 1 and 4, so column order must number them 1, 2 and 3.
    // Symbol 3 fills the rest.
    for (size_t i = 0; i < cells.size(); ++i)
      cells[i]->SetFrame(static_cast<uint16_t>(i == 1 || i == 4 || i == 12 ? c.q : 3), true);
    // A first of 0 means that no cell carries a number; cell 0 is no quick-fire cell and must stay
    // at 0 either way.
    auto expectBadges = [&](int first) {
      EXPECT_EQ(Badge(cells[1]), first);
      EXPECT_EQ(Badge(cells[4]), first == 0 ? 0 : first + 1);
      EXPECT_EQ(Badge(cells[12]), first == 0 ? 0 : first + 2);
      EXPECT_EQ(Badge(cells[0]), 0);
    };
    (void)theme.PreReelDoneHandler();
    expectBadges(1);
    EXPECT_EQ(s.game().royalGameQuickFireCount, 3);
    // Wipes the numbers of the first pop. Without this, leftover badges would look like a second
    // pop.
    for (auto& cell : cells) {
      auto comp = std::dynamic_pointer_cast<ui::Component>(cell->GetRoot());
      comp->ControllerAt(0)->SetSelectedIndex(0);
    }
    (void)theme.PreReelDoneHandler();
    expectBadges(c.again ? 1 : 0);
  }
}

// The turkey plays when the fifth reel starts its anticipation with more
// than two 9s on the grid; another reel, or two 9s, play nothing.
TEST(QuickFireThemesScreen, TheTurkeyNeedsTheFifthReelAndThreeNines) {
  struct Case {
    int reel;
    int nines;
    bool plays;
  };
  for (const Case& c : {Case{4, 3, true}, Case{3, 3, false}, Case{4, 2, false}}) {
    // Labels a failure with reel and nines as one number, such as 43 for reel index 4 with three
    // nines.
    SCOPED_TRACE(c.reel * 10 + c.nines);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted("theme_thanksgivingparty"));
    auto& grid = s.game()._resultSymbols;
    grid.assign(15, 1);
    // Steps of 4 put the nines at 0, 4 and 8, which are different columns of the row-by-row grid.
    for (int i = 0; i < c.nines; ++i)
      grid[static_cast<size_t>(i * 4)] = 9;
    auto bg = s.Find<ui::SkeletonLoader>(s.Root() + "/anim_bg");
    ASSERT_NE(bg, nullptr);
    // Clears the running animation, so the checks below see only what the call itself starts.
    bg->SetAnimation("", false);
    s.game().gameTheme->NowWillFreeGameInLastReel(c.reel);
    // TP_turkey2 must start at once and have given way to TP_turkey1 two seconds later; in the
    // other cases neither may appear.
    EXPECT_EQ(bg->animation() == "TP_turkey2", c.plays);
    s.h().Advance(2);
    EXPECT_EQ(bg->animation() == "TP_turkey1", c.plays);
  }
}

// A spin counts as over only when the bar has stopped, no window is open and no completion handler
// is left. Between a free game and the feature, a single one of these could hold too early.
bool Idle(screentest::ScreenWorld& s) {
  return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
         s.game().spinCompleteHandlerStack.empty();
}

// A free game collected on the ninth star lights the tenth: the offer (page
// 1, or 2 with a video to watch, which makes 12 spins of 7), then every
// feature spin wins; the stars go back to 0, the view to its base page, and
// the spin that lit the star ends once; the next spin starts as any other.
TEST(QuickFireThemesScreen, TheTenthStarOffersTheFeatureAndTheSpinEndsOnce) {
  for (bool video : {false, true}) {
    SCOPED_TRACE(video);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted("theme_vero777"));
    s.h().sdk()->SetRewardedAvailable(video);
    auto& v = static_cast<ThemeVero777&>(*s.game().gameTheme);
    // The stars are stored per bet, so the key uses the current bet. Storing 9 alone changes
    // nothing on screen; the load after it lights the stars.
    ThemeDB::Inst().AddData(ThemeVero777::GetCollectKey(s.game().GetBet()), 9);
    v.LoadCollectProgress(s.game().GetBet());
    EXPECT_EQ(s.PageIndex(s.Root() + "/collect_item/9"), 1);
    EXPECT_EQ(s.PageIndex(s.Root() + "/collect_item/10"), 0);
    int ended = 0;
    const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
    SlotDB::Inst("default").SetBool("Test_Ani_free", true);
    ASSERT_TRUE(s.TapSpin());
    // PlayOffers tests its condition before it taps, so it returns with the popup open and its own
    // offer still untouched.
    ASSERT_TRUE(themetest::PlayOffers(s, 300, [&s] { return s.Showing("popup_featuregame"); }));
    EXPECT_EQ(v.stars(), 10);
    EXPECT_TRUE(v.featureWaiting());
    EXPECT_EQ(s.Page("window:popup_featuregame", "c1"), video ? "ad" : "start");
    EXPECT_EQ(s.Text("window:popup_featuregame/free_count"), "7");
    EXPECT_TRUE(v.isMustWinInFree);
    // PlayOffers skips video offers, so the test must tap this button itself to get the 12 spins.
    if (video) {
      ASSERT_TRUE(s.h().Tap("window:popup_featuregame/freespin"));
    }
    ASSERT_TRUE(themetest::PlayOffers(s, 600, [&] { return v.featureRunning(); }));
    EXPECT_EQ(s.PageIndex(s.Root()), 1);
    EXPECT_TRUE(themetest::PlayOffers(s, 900, [&s] { return Idle(s); }));
    // The listener holds a reference to the local ended, so it must go before that variable does.
    // Removing it here also keeps the extra spin below out of the count.
    SlotEvent::RemoveEvent("spinEnd", handle);
    EXPECT_FALSE(v.featureRunning());
    EXPECT_EQ(v.featureSpins(), video ? 12 : 7);
    EXPECT_EQ(v.stars(), 0);
    EXPECT_EQ(s.PageIndex(s.Root() + "/collect_item/1"), 0);
    EXPECT_EQ(s.PageIndex(s.Root()), 0);
    // One pipeline left and one spinEnd show that the free game and the feature both ran inside
    // the spin that started them.
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(s.TapSpin());
    EXPECT_TRUE(s.SettleSpin());
    ExpectNoMisses();
  }
}

}  // namespace

/*
 * Plays the wheel bonus game from its trigger to the payout on simulated theme screens. The first
 * test forces the feature and taps the spin button; the others start MultipleSpinWorkFlow through
 * Direct with a parameter record they have altered. PlayOffers drives the screen until a condition
 * holds, and the callbacks given to it sample or change state along the way. The results are read
 * from the player's gold, the page shown, the log and FeatureStats.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SpinBehavior.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/FixedWindowHelper.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

using themetest::PlayOffers;

// The three conditions go together because the reels can be at rest, or no window open, while a
// feature still has handlers to run.
bool Idle(screentest::ScreenWorld& s) {
  return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
         s.game().spinCompleteHandlerStack.empty();
}

void ExpectNoMisses() {
  for (const auto& m : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << m.path << " " << m.why;
}

// The test player has no segment of the outcome generator's: its lines are not the feature's.
void ExpectNoFeatureErrors(const core::LogCapture& log) {
  // A search from position 0 that returns 0 is a prefix test, so an error that mentions SlotLog
  // further in is still reported.
  for (const core::LogLine& l : log.lines())
    if (l.level == core::LogLevel::Error && l.text.rfind("SlotLog ", 0) != 0) ADD_FAILURE() << l.text;
}

// What the spin button's feature counter shows; "" when hidden.
std::string Counter() {
  // The button, its text object and its visibility are checked in that order, as each one is
  // reached through the one before.
  auto sb = SlotGameUI::Inst().sb();
  if (!sb || !ui::Alive(sb->freeSpinText) || !sb->freeSpinText->visible()) return {};
  return sb->freeSpinText->displayText();
}

// The pointer leads into the shared statistics and is null when the feature has recorded nothing,
// so callers assert on it before use.
const FeatureStats::Feature* Stats(const std::string& name) {
  auto it = FeatureStats::Inst().data().find(name);
  return it == FeatureStats::Inst().data().end() ? nullptr : &it->second;
}

// A forced rule on the screen: the wheel, the enter window, nine spins of the
// drawn slots counted down on the spin button, the leave window; the coins
// come once, after the leave window (and its big win) closed; the view is
// back on its page and every tap was offered.
TEST(SlotExtraMultipleSpin, AForcedGamePlaysThroughItsWindowsAndCreditsOnceAtTheEnd) {
  for (const char* theme : {"theme_legendofathena", "theme_creepyhalloween"}) {
    SCOPED_TRACE(theme);
    screentest::ScreenWorld s(screentest::Unscripted(theme));
    ASSERT_TRUE(s.game().gameTheme->ForceFeature("activity", ""));
    // The statistics are kept under the theme name followed by this text, so the two themes have
    // separate entries.
    const std::string stats = std::string(theme) + " wheel game";
    std::vector<std::string> counts;
    num::BigInt atWheel;
    bool wheelSeen = false, leaveSeen = false, counterAtLeave = true;
    num::BigInt goldWhileLeave;
    auto each = [&] {
      // The big win's video double is declined.
      if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
      if (!wheelSeen && s.Showing("wild_wheel")) {
        wheelSeen = true;
        // The gold is taken at the first sight of the wheel, after the triggering spin was tapped,
        // so that spin's bet stays out of the later difference.
        atWheel = s.player->GetGold();
      }
      const std::string c = Counter();
      // The callback runs many times while one number is shown, so a value is kept only when it
      // differs from the last: 9, 9, 8 is stored as 9, 8.
      if (!c.empty() && (counts.empty() || counts.back() != c)) counts.push_back(c);
      // The enter and leave windows are the same popup: page 0 is shown on entering and page 1 on
      // leaving.
      if (s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame") == 1) {
        // The counter is judged at the first sight of the leave page, while the gold below is read
        // again each time, so its last value is from just before the window closes.
        if (!leaveSeen) counterAtLeave = !Counter().empty();
        leaveSeen = true;
        goldWhileLeave = s.player->GetGold();
      }
    };
    ASSERT_TRUE(s.TapSpin());
    const bool idle = PlayOffers(
        s, 400, [&s] { return Idle(s); }, each);
    // On a timeout this names the open windows and the pending handlers before the assertion below
    // ends the test.
    if (!idle) {
      for (const auto& c : ui::Root::Inst().children())
        if (c->visible()) ADD_FAILURE() << "open: " << c->name;
      ADD_FAILURE() << s.bar().spinning << " " << s.game().spinCompleteHandlerStack.size() << " "
                    << ui::Root::Inst().openWindowCount();
    }
    ASSERT_TRUE(idle);
    ASSERT_TRUE(wheelSeen);
    ASSERT_TRUE(leaveSeen);
    EXPECT_FALSE(counterAtLeave) << "the counter is gone before the leave window";
    EXPECT_EQ(counts, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(goldWhileLeave, atWheel) << "nothing is credited before the leave window closes";
    const FeatureStats::Feature* f = Stats(stats);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->counts.at(FeatureStats::kTriggers), 1u);
    const auto booked = f->coins.find("booked coins");
    // A game that wins nothing may have no such entry, which counts as zero coins.
    const num::BigInt paid = booked == f->coins.end() ? num::BigInt() : booked->second;
    EXPECT_EQ(s.player->GetGold() - atWheel, paid);
    // The lookup throws if the counter was not recorded, so a comparison that did not take place
    // cannot pass as zero mismatches.
    EXPECT_EQ(f->counts.at("mini-slot grids shown unlike their pay"), 0u);
    EXPECT_EQ(s.PageIndex(s.Root()), 0);
    EXPECT_FALSE(s.game()._spinDisabled);
    EXPECT_TRUE(BotChoices::Inst().offers().empty());
    ExpectNoFeatureErrors(s.h().log());
    ExpectNoMisses();
  }
}

// The game on the view's runner with a record of its own.
struct Direct {
  // Holds the world by reference, so the world must outlive it. The record is shared with the
  // game, which lets a test change a name while the game is running.
  explicit Direct(screentest::ScreenWorld& world, std::shared_ptr<SlotExtraMultipleSpinParas> p)
      : s(world), paras(std::move(p)) {
    game = SlotExtraMultipleSpin::Create<SlotExtraMultipleSpin, SlotExtraMultipleSpinParas>(paras);
  }
  bool Run(double secs = 200) {
    SlotGame& g = s.game();
    bool done = false;
    // The callback writes to a local variable, which works because PlayOffers runs the world
    // inside this function until the flag is set or the time is up.
    s.view->host().Start(SlotExtraMultipleSpin::MultipleSpinWorkFlow(game, &g), [&done] { done = true; });
    const bool ended = PlayOffers(s, secs, [&done] { return done; });
    return ended;
  }
  screentest::ScreenWorld& s;
  std::shared_ptr<SlotExtraMultipleSpinParas> paras;
  std::shared_ptr<SlotExtraMultipleSpin> game;
};

// Each missing piece ends the game: logged, the page back, the spin enabled, nothing credited.
TEST(SlotExtraMultipleSpin, EachMissingPieceEndsTheGameCleanly) {
  struct Case {
    const char* name;
    const char* error;
    // A plain function pointer is enough, since the lambdas capture nothing and work on the record
    // and the view passed to them.
    void (*spoil)(SlotExtraMultipleSpinParas&, ui::Component& view);
  };
  const Case cases[] = {
      {"wheel", "wheel window is null",
       [](SlotExtraMultipleSpinParas& p, ui::Component&) { p.wheelParas.bigWheelName = "no_wheel"; }},
      {"enter", "before window is null",
       [](SlotExtraMultipleSpinParas& p, ui::Component&) { p.notifyWindowName = "no_window"; }},
      {"group", "LumoSlot list is null",
       [](SlotExtraMultipleSpinParas& p, ui::Component& view) {
         // The sector is drawn at random, so every label gets a count of 3. Whatever is drawn, the
         // game then looks for the group 3reel, which is renamed below.
         for (auto& l : p.wheelParas.labels)
           l.slotCount = 3;
         view.GetChild("3reel")->name = "gone";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screentest::ScreenWorld s(screentest::Unscripted("theme_legendofathena"));
    auto paras = ConfigExtend::GetAthenaFeatureParas();
    c.spoil(*paras, *s.view);
    Direct d(s, paras);
    const num::BigInt before = s.player->GetGold();
    // A missing piece must end the sequence; one that waited for a window which does not open
    // would run out of time here.
    ASSERT_TRUE(d.Run());
    EXPECT_TRUE(s.h().log().Contains(c.error));
    EXPECT_EQ(s.PageIndex(s.Root()), 0);
    EXPECT_FALSE(s.game()._spinDisabled);
    EXPECT_EQ(s.player->GetGold(), before);
    EXPECT_EQ(ui::Root::Inst().openWindowCount(), 0);
  }
}

// The leave window gone by the end: logged, and what was won is still paid.
TEST(SlotExtraMultipleSpin, WithoutALeaveWindowTheWinIsStillPaid) {
  screentest::ScreenWorld s(screentest::Unscripted("theme_legendofathena"));
  // The same record goes into the game, so the name changed during play is the one the game looks
  // up when it leaves.
  auto paras = ConfigExtend::GetAthenaFeatureParas();
  Direct d(s, paras);
  const num::BigInt before = s.player->GetGold();
  bool done = false;
  s.view->host().Start(SlotExtraMultipleSpin::MultipleSpinWorkFlow(d.game, &s.game()),
                       [&done] { done = true; });
  ASSERT_TRUE(PlayOffers(
      s, 300, [&done] { return done; },
      [&] {
        if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
        // Once the spins start the window's component is looked up no more but for the leave.
        if (s.game()._spinDisabled && SlotGameExtend::PageIndex(s.game()) != 0)
          paras->notifyWindowName = "gone";
      }));
  EXPECT_TRUE(s.h().log().Contains("after window is null"));
  const FeatureStats::Feature* f = Stats("theme_legendofathena wheel game");
  ASSERT_NE(f, nullptr);
  const auto booked = f->coins.find("booked coins");
  // The gold gained must equal the booked coins even though there was no leave window to close.
  EXPECT_EQ(s.player->GetGold() - before, booked == f->coins.end() ? num::BigInt() : booked->second);
  EXPECT_FALSE(s.game()._spinDisabled);
  EXPECT_EQ(s.PageIndex(s.Root()), 0);
}

// A wheel without its spin button, or without its rings, still draws and closes.
TEST(SlotExtraMultipleSpin, AWheelMissingItsPartsStillDraws) {
  struct Case {
    const char* name;
    const char* button;
    const char* ring;
  } cases[] = {{"no button", "no_spin", "wildreel_reel"}, {"no rings", "spin", "no_ring"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screentest::ScreenWorld s(screentest::Unscripted("theme_legendofathena"));
    auto paras = ConfigExtend::GetAthenaFeatureParas();
    // Each case breaks one name and keeps the other, so the two fallbacks are tested apart.
    paras->wheelParas.spinBtnName = c.button;
    paras->wheelParas.innerWheelName = c.ring;
    paras->wheelParas.outerWheelName = c.ring;
    Direct d(s, paras);
    // Seeing the enter page shows that the wheel closed and handed over its result.
    bool enter = false;
    bool done = false;
    s.view->host().Start(SlotExtraMultipleSpin::MultipleSpinWorkFlow(d.game, &s.game()),
                         [&done] { done = true; });
    ASSERT_TRUE(PlayOffers(
        s, 300, [&done] { return done; },
        [&] {
          if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
          if (s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame") == 0) enter = true;
        }));
    EXPECT_TRUE(enter);
    const FeatureStats::Feature* f = Stats("theme_legendofathena wheel game");
    ASSERT_NE(f, nullptr);
    const auto& counts = f->histograms.at("slot counts");
    // One game makes one draw, so the histogram has a single key, the slot count, which must lie
    // between 1 and 4.
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_GE(counts.begin()->first, 1);
    EXPECT_LE(counts.begin()->first, 4);
    EXPECT_FALSE(s.game()._spinDisabled);
  }
}

// A group without a usable slot: nine spins of nothing, the windows, 0 coins.
TEST(SlotExtraMultipleSpin, AnEmptyGroupPlaysNineEmptySpins) {
  screentest::ScreenWorld s(screentest::Unscripted("theme_legendofathena"));
  auto paras = ConfigExtend::GetAthenaFeatureParas();
  // With a count of 4 on every label the draw must choose the group 4reel, whichever sector comes
  // up.
  for (auto& l : paras->wheelParas.labels)
    l.slotCount = 4;
  auto group = s.view->Child<ui::Component>("4reel");
  ASSERT_TRUE(group);
  // The group itself stays and only its children go. That differs from a group that cannot be
  // found, which ends the game before the spins.
  group->RemoveChildren(true);
  Direct d(s, paras);
  const num::BigInt before = s.player->GetGold();
  bool leave = false;
  bool done = false;
  s.view->host().Start(SlotExtraMultipleSpin::MultipleSpinWorkFlow(d.game, &s.game()),
                       [&done] { done = true; });
  ASSERT_TRUE(PlayOffers(
      s, 200, [&done] { return done; },
      [&] {
        if (s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame") == 1) leave = true;
      }));
  EXPECT_TRUE(leave);
  // No slot means no win, so the gold is unchanged even after the leave window.
  EXPECT_EQ(s.player->GetGold(), before);
  EXPECT_EQ(s.PageIndex(s.Root()), 0);
}

// The wheel's turntable draws independently per ring and fills the result from its labels.
TEST(SlotExtraMultipleSpin, TheDefaultLabelsAndRecords) {
  const auto labels = BigWheelParas::GetDefaultConfigArray();
  ASSERT_EQ(labels.size(), 8u);
  // Each count from 1 to 4 sits on two of the eight labels, so a uniform draw gives it a chance of
  // 2 in 8.
  const int counts[] = {1, 4, 3, 2, 1, 4, 3, 2};
  const std::vector<std::vector<int>> wilds = {{1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {2, 4}, {4, 5}, {5}};
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(labels[i].slotCount, counts[i]) << i;
    EXPECT_EQ(labels[i].wildCols, wilds[i]) << i;
    // Pages count from 0 and slots from 1: a label with four slots shows page 3.
    EXPECT_EQ(labels[i].GetDefaultPageIdx(), counts[i] - 1);
  }
  const auto athena = ConfigExtend::GetAthenaFeatureParas();
  const auto creepy = ConfigExtend::GetCreepyFeatureParas();
  // The two records differ in the kind of wheel, so a change to the wheel has to be tried with
  // both.
  EXPECT_TRUE(athena->wheelParas.isTurntable);
  EXPECT_FALSE(creepy->wheelParas.isTurntable);
  EXPECT_EQ(athena->symbolEffectSkeletonName, "Athena");
  EXPECT_EQ(creepy->symbolEffectSkeletonName, "CreepyHalloween");
  for (const auto& p : {athena, creepy}) {
    // Nine spins is the countdown from 9 to 1 that the forced game expects on the spin button.
    EXPECT_EQ(p->multipleSpinCount, 9);
    EXPECT_EQ(p->notifyWindowName, "popup_featuregame");
    EXPECT_EQ(p->wheelParas.bigWheelName, "wild_wheel");
    EXPECT_EQ(p->bgMusicName, "free");
    EXPECT_EQ(p->transName, "trans");
  }
}

}  // namespace

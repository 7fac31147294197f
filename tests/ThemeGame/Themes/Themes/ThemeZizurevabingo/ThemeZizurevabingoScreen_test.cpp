// The bingo-card themes on their game screens: every item their flows look
// up is in their packages, and a completed card (quack-pot's bonus too)
// plays through taps offered to the screen bot.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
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

// Fails on each error line logged so far, except those whose text starts with "SlotLog", and on
// any failed item lookup. It sees only what has already happened, so call it once the flow is
// over.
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
    // Forced before the tap, so that the spin started by the tap is the one that completes the
    // card.
    ASSERT_TRUE(s.game().gameTheme->ForceFeature("card", ""));
    ASSERT_TRUE(s.TapSpin());
    EXPECT_TRUE(themetest::PlayOffers(s, 600, [&] {
      // All three conditions are needed: a resting bar alone does not tell whether a popup is
      // still open or a spin-end handler still waits.
      return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
             s.game().spinCompleteHandlerStack.empty();
    }));
    // Taken off while the local counter still exists, since the handler writes to it by reference.
    SlotEvent::RemoveEvent("spinEnd", handle);
    // 0 would mean that the spin never finished, 2 that it was finished twice.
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
        // Besides the usual conditions the bonus itself must be over, or play could stop between
        // two of its respins.
        return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
               s.game().spinCompleteHandlerStack.empty() && !theme.bonusRunning();
      },
      [&] {
        // A text is stored only when it differs from the last one, so a number that stays up for
        // many samples is listed once. The expected list has six entries: the opening 5 and one
        // after each spin.
        if (theme.bonusRunning() && (shown.empty() || shown.back() != counter->text()))
          shown.push_back(counter->text());
        // One bad sample is enough to turn this false for good: while the bonus runs, the card's
        // completion must be pending and "spinEnd" must not have fired.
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

// Reads 0 when the feature or the count has not been recorded yet, where at() would throw. The
// baseline below may be taken before the first respin is counted.
uint64_t CountOf(const char* name) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(ThemeZizurevabingo::kBonusFeature);
  if (f == data.end()) return 0;
  auto c = f->second.counts.find(name);
  return c == f->second.counts.end() ? 0 : c->second;
}

// The column comes first, then the row, both from 1: cell 7 is column 3, row 2, so its path ends
// in n3/n2/n0. An empty part gives the ball's root, "/coin" its text.
std::string CellPath(bool grid2, int cell, const char* part) {
  return fmt::format("root/theme_zizurevabingo/FeatureWheel/{}/n{}/n{}/n0{}", grid2 ? "gide2" : "gide1",
                     cell % 5 + 1, cell / 5 + 1, part);
}

// The bonus rolls the engine's mini reels of both grids: after each of the
// five respins the grids show the planned balls with their coins and the
// planned jackpot page, and the coins shown on the paying balls with the
// jackpots add up to what the bonus paid.
TEST(ThemeZizurevabingoScreen, TheRespinsShowThePlanAndItsCoinsAddUpToThePay) {
  for (uint64_t seed : {3u, 11u, 29u}) {
    SCOPED_TRACE(seed);
    screentest::ScreenWorld s(Screen("theme_zizurevabingo"));
    s.h().Advance(1);
    // Seeded once the screen has been entered, so draws made while entering do not shift those of
    // the spin.
    SlotRandom::SeedForTests(seed);
    auto& theme = static_cast<ThemeZizurevabingo&>(*s.game().gameTheme);
    ASSERT_TRUE(theme.ForceFeature("bonus", ""));
    ASSERT_TRUE(s.TapSpin());
    // A baseline: the statistics are shared, so only the growth from here on is counted and no
    // start at zero is assumed.
    const uint64_t before = CountOf("spins through the respin");
    uint64_t checked = before;
    bool onReels = false;
    uint64_t shownTotal = 0;
    int jackpotsShown = 0;
    EXPECT_TRUE(themetest::PlayOffers(
        s, 900,
        [&] {
          return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
                 s.game().spinCompleteHandlerStack.empty() && !theme.bonusRunning();
        },
        [&] {
          if (theme.bonusRunning() && theme.gridsOnReels()) onReels = true;
          const uint64_t now = CountOf("spins through the respin");
          // The callback is sampled all through play, but the grids are compared only when another
          // respin has been counted.
          if (now == checked) return;
          checked = now;
          // The first respin counted gives now - before = 1 and so spin 0; the fifth gives spin 4,
          // the last index into the plan.
          const int spin = static_cast<int>(now - before) - 1;
          // A failed ASSERT in here leaves only this callback, not the test; the spin is already
          // marked as checked, so it is not tried again.
          ASSERT_GE(spin, 0);
          ASSERT_LT(spin, ThemeZizurevabingo::kBonusSpins);
          EXPECT_EQ(theme.currentSpin(), spin);
          const auto& bonus = theme.lastBonus();
          for (int g = 0; g < 2; ++g) {
            const auto& planned = bonus.after[static_cast<size_t>(spin)][static_cast<size_t>(g)];
            for (int cell = 0; cell < ThemeZizurevabingo::kCells; ++cell) {
              const bool ball = planned.ball[static_cast<size_t>(cell)];
              // Compared for empty cells too, so a ball shown where none is planned fails just
              // like a missing one.
              EXPECT_EQ(theme.ShowsBall(g == 1, cell), ball)
                  << "spin " << spin << " grid " << g + 1 << " cell " << cell;
              if (!ball) continue;
              auto coin = std::dynamic_pointer_cast<ui::TextField>(
                  ui::Query::TryFind(CellPath(g == 1, cell, "/coin")));
              ASSERT_NE(coin, nullptr);
              // The screen holds formatted text, so the planned number goes through the same
              // formatter before the two are compared.
              EXPECT_EQ(coin->text(),
                        SlotTools::FormatGoldUnit(num::BigInt(planned.coins[static_cast<size_t>(cell)]), 0));
              // The static jackpot members describe the latest plan. Without a jackpot the cell
              // index is -1, which no cell in this loop equals.
              if ((g == 1) == ThemeZizurevabingo::_featureJackpotIsReel2 &&
                  cell == ThemeZizurevabingo::_featureJackpotCellIdx) {
                auto root =
                    std::dynamic_pointer_cast<ui::Component>(ui::Query::TryFind(CellPath(g == 1, cell, "")));
                ASSERT_NE(root, nullptr);
                EXPECT_EQ(root->GetController(0)->selectedIndex(),
                          ThemeZizurevabingo::_featureJackpotControllerIndex);
                // The jackpot ball stays visible once it has landed, so it is counted on the last
                // spin only; otherwise it would be counted again on each later spin.
                if (spin == ThemeZizurevabingo::kBonusSpins - 1) ++jackpotsShown;
              }
            }
          }
          if (spin != ThemeZizurevabingo::kBonusSpins - 1) return;
          // What the paying balls show, each once, and the jackpots they pay instead.
          for (const auto& pay : bonus.pays) {
            // A jackpot ball pays its jackpot in place of the coins written on it, so the paid
            // amount is added and its text is left out.
            if (!pay.jackpot.empty()) {
              shownTotal += pay.coins;
              continue;
            }
            auto coin = std::dynamic_pointer_cast<ui::TextField>(
                ui::Query::TryFind(CellPath(pay.grid2, pay.cell, "/coin")));
            ASSERT_NE(coin, nullptr);
            const auto& planned = bonus.after[ThemeZizurevabingo::kBonusSpins - 1][pay.grid2 ? 1 : 0];
            EXPECT_EQ(coin->text(), SlotTools::FormatGoldUnit(
                                        num::BigInt(planned.coins[static_cast<size_t>(pay.cell)]), 0));
            // Adds the exact planned number, whose formatted form has just been matched on the
            // screen.
            shownTotal += planned.coins[static_cast<size_t>(pay.cell)];
          }
        }));
    EXPECT_TRUE(onReels);
    EXPECT_EQ(checked - before, static_cast<uint64_t>(ThemeZizurevabingo::kBonusSpins));
    EXPECT_EQ(CountOf("plan violations"), 0u);
    EXPECT_GT(theme.lastBonus().total, 0u);
    // Ties the screen to the payout: ordinary balls count with the coins shown, jackpot balls with
    // the amount paid.
    EXPECT_EQ(shownTotal, theme.lastBonus().total);
    // Pages from 3 up are jackpots and must have been seen once; with -1 none may appear.
    EXPECT_EQ(jackpotsShown, ThemeZizurevabingo::_featureJackpotControllerIndex >= 3 ? 1 : 0);
    // The main reels are back under the card.
    EXPECT_FALSE(theme.gridsOnReels());
    // The five main reels must be in place again, with no second set left over from the bonus.
    ASSERT_EQ(s.game()._reels.size(), 5u);
    EXPECT_TRUE(s.game()._reels2.empty());
    NoErrors(s);
  }
}

}  // namespace

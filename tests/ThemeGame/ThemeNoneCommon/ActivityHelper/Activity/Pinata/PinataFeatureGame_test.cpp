// The merge-and-blast games played on their themes' screens by the bot: the
// counter, the drops, the blast's taps, the congratulation window last and
// the one credit on its collect; the game's mends when a part is missing.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataActivity.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/LumoActivityThemes.h"
#include "ThemeGame/Themes/Themes/WildWheelFreeGame.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

using themetest::PlayOffers;

struct Twin {
  const char* theme;
  const char* stats;
  int pieceId;
};
const Twin kTwins[] = {{"theme_pinataparty", "pinata party feature", 10},
                       {"theme_monkeyking", "monkey king feature", 6}};

bool Idle(screentest::ScreenWorld& s) {
  return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
         s.game().spinCompleteHandlerStack.empty();
}

PinataFeatureGame& Game(screentest::ScreenWorld& s) {
  SlotGameTheme<>* theme = s.game().gameTheme.get();
  std::shared_ptr<SlotActivity> held;
  if (auto* p = dynamic_cast<ThemePinataParty*>(theme)) held = p->activity();
  if (auto* m = dynamic_cast<ThemeMonkeyking*>(theme)) held = m->activity();
  auto* activity = dynamic_cast<MergeBlastActivity*>(held.get());
  EXPECT_NE(activity, nullptr);
  auto* game = dynamic_cast<PinataFeatureGame*>(activity->featureGame().get());
  EXPECT_NE(game, nullptr);
  return *game;
}

uint64_t Count(const FeatureStats::Feature& f, const std::string& name) {
  auto it = f.counts.find(name);
  return it == f.counts.end() ? 0 : it->second;
}

// Everything the game credited, booked by kind.
num::BigInt Booked(const FeatureStats::Feature& f) {
  num::BigInt sum;
  for (const auto& [name, coins] : f.coins)
    if (name.rfind(FeatureStats::kBooked, 0) == 0) sum = sum + coins;
  return sum;
}

int Occupied(const Lumo::Grid<bool>& table) {
  int n = 0;
  for (const auto& row : table)
    for (bool b : row)
      n += b ? 1 : 0;
  return n;
}

// One forced board from the spin to idle, the bot tapping what it is offered.
struct Played {
  std::vector<std::string> counts;
  int startPieces = -1;
  bool congratulationSeen = false;
  bool congratulationAlone = true;
  num::BigInt goldAtCongratulation;
  // When the board first shows: the spin's own win is in by then.
  num::BigInt goldAtBoard;
  bool idle = false;
};

Played Play(screentest::ScreenWorld& s, int pieceId, const std::function<void()>& each = {}) {
  Played r;
  EXPECT_TRUE(s.game().gameTheme->ForceFeature("activity", ""));
  EXPECT_TRUE(s.TapSpin());
  const std::string counter = s.Root() + "/free_spin_num";
  r.idle = PlayOffers(
      s, 900, [&s] { return Idle(s); },
      [&] {
        if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
        if (each) each();
        if (SlotGameExtend::PageIndex(s.game()) != 1) return;
        if (r.startPieces < 0) {
          r.goldAtBoard = s.player->GetGold();
          r.startPieces = 0;
          for (uint16_t id : s.game()._resultSymbols)
            r.startPieces += id == pieceId ? 1 : 0;
        }
        const std::string c = s.Text(counter);
        if (r.counts.empty() || r.counts.back() != c) r.counts.push_back(c);
        if (s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame") == 1) {
          if (!r.congratulationSeen) {
            r.goldAtCongratulation = s.player->GetGold();
            r.congratulationAlone = ui::Root::Inst().openWindowCount() == 1;
          }
          r.congratulationSeen = true;
        }
      });
  return r;
}

void ExpectCleanEnd(screentest::ScreenWorld& s) {
  EXPECT_EQ(SlotGameExtend::PageIndex(s.game()), 0);
  EXPECT_FALSE(s.game()._spinDisabled);
  EXPECT_TRUE(BotChoices::Inst().offers().empty());
  for (const auto& m : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << m.path << " " << m.why;
}

// Two boards in a row on each twin: the counter counts the spins down, every
// occupied cell is covered by one piece, a drop on an occupied cell makes
// none, each big piece waits for its tap, the congratulation window comes
// last and alone, and the coins come once, on its collect, as booked.
TEST(PinataFeatureGame, TheBotPlaysTwoBoardsAndEachPaysOnceOnCollect) {
  for (const Twin& t : kTwins) {
    SCOPED_TRACE(t.theme);
    screentest::ScreenWorld s(screentest::Unscripted(t.theme));
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      const FeatureStats::Feature before = FeatureStats::Inst().data().count(t.stats)
                                               ? FeatureStats::Inst().data().at(t.stats)
                                               : FeatureStats::Feature{};
      const Played r = Play(s, t.pieceId);
      ASSERT_TRUE(r.idle);
      ASSERT_TRUE(r.congratulationSeen);
      EXPECT_TRUE(r.congratulationAlone);
      EXPECT_EQ(r.counts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
      EXPECT_EQ(r.goldAtCongratulation, r.goldAtBoard) << "nothing is credited before collect";
      const FeatureStats::Feature& f = FeatureStats::Inst().data().at(t.stats);
      EXPECT_EQ(Count(f, FeatureStats::kTriggers), Count(before, FeatureStats::kTriggers) + 1);
      const num::BigInt paid = Booked(f) - Booked(before);
      EXPECT_EQ(paid, num::BigInt(Game(s).gold()));
      EXPECT_GT(Game(s).gold(), 0u);
      // The spin's own win is in the spin's record; the board's is the collect.
      EXPECT_EQ(s.player->GetGold() - r.goldAtCongratulation, paid);
      const uint64_t dropped = Count(f, "pieces dropped") - Count(before, "pieces dropped");
      EXPECT_EQ(Occupied(Game(s).table()), r.startPieces + static_cast<int>(dropped));
      uint64_t area = 0, big = 0;
      for (const auto& [key, n] : f.histograms.at("piece sizes, w x 10 + h")) {
        const auto was = before.histograms.count("piece sizes, w x 10 + h")
                             ? before.histograms.at("piece sizes, w x 10 + h")
                             : std::map<int64_t, uint64_t>{};
        const uint64_t m = n - (was.count(key) ? was.at(key) : 0);
        area += m * static_cast<uint64_t>((key / 10) * (key % 10));
        if (key / 10 >= 2) big += m;
      }
      EXPECT_EQ(area, static_cast<uint64_t>(Occupied(Game(s).table())));
      EXPECT_EQ(Count(f, "big pieces tapped") - Count(before, "big pieces tapped"), big);
      ExpectCleanEnd(s);
    }
  }
}

// No mini spin: the starting board merges, bursts and pays.
TEST(PinataFeatureGame, ABoardOfNoSpinsPaysItsStartingPieces) {
  screentest::ScreenWorld s(screentest::Unscripted("theme_pinataparty"));
  Game(s).pParas()->spinCount = 0;
  const Played r = Play(s, 10);
  ASSERT_TRUE(r.idle);
  EXPECT_EQ(r.counts, (std::vector<std::string>{"0"}));
  const FeatureStats::Feature& f = FeatureStats::Inst().data().at("pinata party feature");
  EXPECT_EQ(Count(f, "pieces dropped"), 0u);
  EXPECT_EQ(Occupied(Game(s).table()), r.startPieces);
  EXPECT_EQ(s.player->GetGold() - r.goldAtCongratulation, Booked(f));
  ExpectCleanEnd(s);
}

// The mends: without mini slots the game ends logged with the main spin back;
// without a congratulation window what was won is credited at once.
TEST(PinataFeatureGame, MissingPartsEndTheGameWithTheSpinBackAndTheWinPaid) {
  {
    SCOPED_TRACE("no mini slots");
    screentest::ScreenWorld s(screentest::Unscripted("theme_pinataparty"));
    // The main reels keep their bound cells; the mini slot finds no "r1".
    s.view->GetChild("r1")->name = "gone";
    const Played r = Play(s, 10);
    ASSERT_TRUE(r.idle);
    EXPECT_TRUE(s.h().log().Contains("LumoSlot create failed"));
    EXPECT_FALSE(r.congratulationSeen);
    const FeatureStats::Feature& f = FeatureStats::Inst().data().at("pinata party feature");
    EXPECT_EQ(Booked(f), num::BigInt());
    ExpectCleanEnd(s);
  }
  {
    SCOPED_TRACE("no congratulation window");
    screentest::ScreenWorld s(screentest::Unscripted("theme_monkeyking"));
    Game(s).pParas()->cgtWindowName = "gone";
    const Played r = Play(s, 6);
    ASSERT_TRUE(r.idle);
    EXPECT_TRUE(s.h().log().Contains("no congratulation window"));
    const FeatureStats::Feature& f = FeatureStats::Inst().data().at("monkey king feature");
    EXPECT_GT(Game(s).gold(), 0u);
    EXPECT_EQ(Booked(f), num::BigInt(Game(s).gold()));
    EXPECT_EQ(s.player->GetGold() - r.goldAtBoard, Booked(f));
    ExpectCleanEnd(s);
  }
}

}  // namespace

namespace {

// Monkey King's own free game on its screen: two to four sets, the drawn
// key's columns wild in every row of every set, the view on the set count's
// page while it plays and back on page 0 after, one trigger, the pipeline back.
TEST(MonkeyKingFreeGame, PlaysOnTheDrawnSetsAndComesBackToPageZero) {
  screentest::ScreenWorld s(screentest::Unscripted("theme_monkeyking"));
  auto* theme = dynamic_cast<ThemeMonkeyking*>(s.game().gameTheme.get());
  ASSERT_NE(theme, nullptr);
  WildWheelFreeGame& free = theme->freeGame();
  SlotDB::Inst("default").SetBool("Test_Ani_free", true);
  bool wildEverywhere = true, pageIsSets = true;
  int grids = 0;
  const int handle = SlotEvent::RegisterEvent("set-feature-spin", [&](const UniValue& left) {
    const auto& sets = free.reelSets();
    if (!sets || left.Get<int32_t>() < 0) return;
    pageIsSets = pageIsSets && SlotGameExtend::PageIndex(s.game()) == free.reelCount();
    for (const auto& set : sets->sets()) {
      const Reel::Grid& g = set->GetResultSymbols();
      if (g.empty()) continue;
      ++grids;
      for (int c : free.WildColumns(free.wildCount()))
        for (int r = 0; r < 3; ++r)
          wildEverywhere = wildEverywhere && g[static_cast<size_t>(c + 5 * r)] == s.game()._WILD;
    }
  });
  ASSERT_TRUE(s.TapSpin());
  const bool idle = PlayOffers(
      s, 900, [&s] { return Idle(s); },
      [&s] {
        if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
        if (s.Showing("Win") && !s.h().Tap("window:Win/bt_collect_normal"))
          s.h().Tap("window:Win/bt_collect");
      });
  SlotEvent::RemoveEvent("set-feature-spin", handle);
  ASSERT_TRUE(idle);
  const FeatureStats::Feature& f = FeatureStats::Inst().data().at("monkey king free games");
  EXPECT_EQ(Count(f, FeatureStats::kTriggers), 1u);
  EXPECT_GE(free.reelCount(), 2);
  EXPECT_LE(free.reelCount(), 4);
  EXPECT_GT(grids, 0);
  EXPECT_TRUE(wildEverywhere);
  EXPECT_TRUE(pageIsSets);
  EXPECT_EQ(free.reelSets(), nullptr);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_TRUE(s.game()._collectable);
  ExpectCleanEnd(s);
}

}  // namespace

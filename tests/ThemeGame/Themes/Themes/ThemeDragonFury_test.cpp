// The coin-map pair: ThemeDragonFury and ThemeMegaFortune share one coin map
// (CoinMap) and differ by its Variant; each test runs over both themes.

#include "ThemeGame/Themes/Themes/ThemeDragonFury.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/ThemeMegaFortune.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Query.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

using themetest::QuietLog;

struct Pair {
  const char* id;
  const char* stats;
  CoinMap::Variant variant;
};

const std::vector<Pair>& Themes() {
  static const std::vector<Pair> themes = {
      {"theme_dragonfury", "dragon fury", ThemeDragonFury::MakeVariant()},
      {"theme_megafortune", "mega fortune", ThemeMegaFortune::MakeVariant()},
  };
  return themes;
}

CoinMap& MapOf(SlotGame& game) {
  if (auto* df = dynamic_cast<ThemeDragonFury*>(game.gameTheme.get())) return df->map();
  return dynamic_cast<ThemeMegaFortune&>(*game.gameTheme).map();
}

using featuretest::Count;

using featuretest::Paid;
using themetest::QuietLog;

// A theme loaded without a screen, its package registered: the theme taps
// its own popups.
struct MapWorld : themetest::HeadlessWorld {
  explicit MapWorld(const char* theme) : HeadlessWorld(theme) {}
  CoinMap& map() { return MapOf(game()); }
  SlotCollect& meter() { return *game()._collects.at(0); }
  SlotCollectConfig& config() { return *game()._collectConfigs.at(0); }

  void Settle(int frames = 1200) { HeadlessWorld::Settle(frames); }
  void Round() { HeadlessWorld::Round(3000); }
};

TEST(ThemeDragonFury, SetsItsMeterUpAsAnElevenLevelLoopOfWinningLineSymbols) {
  for (const Pair& p : Themes()) {
    SCOPED_TRACE(p.id);
    MapWorld s(p.id);
    EXPECT_TRUE(s.config()._win);
    EXPECT_FLOAT_EQ(s.config()._time, 0.1f);
    EXPECT_TRUE(s.meter()._loop);
    EXPECT_EQ(s.meter()._totalLevel, CoinMap::kLevels);
    EXPECT_EQ(s.meter()._rewardType, "coin");
    for (int level : {0, 4, 10}) {
      s.meter()._completeCount = level;
      EXPECT_EQ(s.meter().GetTargetCount(), 50 + 10 * level) << level;
    }
  }
}

// Filling level L pays reward x history bet x (L + 2) and goes on once;
// filling level 9 pays x11, starts the multiplier spins at the spin's end
// and the next fill is at level 0 again.
TEST(ThemeDragonFury, FillingALevelPaysTheNextLevelsReward) {
  for (const Pair& p : Themes()) {
    for (int level : {0, 4, 9}) {
      SCOPED_TRACE(std::string(p.id) + " level " + std::to_string(level));
      MapWorld s(p.id);
      s.meter()._completeCount = level;
      s.meter()._collectCount = s.meter().GetTargetCount();
      const uint64_t pay = s.meter()._reward * SlotTools::HistoryBet() * static_cast<uint64_t>(level + 2);
      int continued = 0;
      const size_t handlers = s.game().spinCompleteHandlerStack.size();
      ASSERT_TRUE(s.config().OnCollected([&continued] { ++continued; }));
      s.Settle(600);
      EXPECT_EQ(continued, 1);
      EXPECT_EQ(s.Gold() - s.start, num::BigInt(pay));
      EXPECT_EQ(s.meter()._collectCount, 0);
      if (level < 9) {
        EXPECT_EQ(s.meter().CurrentLevel(), level + 1);
        EXPECT_EQ(s.game().spinCompleteHandlerStack.size(), handlers);
        continue;
      }
      EXPECT_EQ(s.meter().CurrentLevel(), 0);
      EXPECT_EQ(s.meter().GetTargetCount(), 50);
      // The intro, then the start.
      EXPECT_EQ(s.game().spinCompleteHandlerStack.size(), handlers + 2);
      EXPECT_EQ(Count(std::string(p.stats) + " multiplier spins", FeatureStats::kTriggers), 1u);
    }
  }
}

// A filled level 9 in a real spin: the map pays, the five multiplier spins
// run at that spin's end with collecting off, the spin ends once and the
// coins are what the records and the map's credit say.
TEST(ThemeDragonFury, TheMapsLastPointPlaysFiveMultiplierSpinsInsideItsSpin) {
  for (const Pair& p : Themes()) {
    SCOPED_TRACE(p.id);
    MapWorld s(p.id);
    s.meter()._completeCount = 9;
    s.meter()._forceFill = true;
    int featureSpins = 0;
    bool collecting = false;
    const int handle = SlotEvent::RegisterEvent("spin", [&](const std::any& d) {
      const auto* e = std::any_cast<TaskEvent>(&d);
      if (!e || e->_type != "free") return;
      ++featureSpins;
      collecting = collecting || s.game()._collectable;
    });
    s.Round();
    SlotEvent::RemoveEvent("spin", handle);
    EXPECT_EQ(featureSpins, CoinMap::kFeatureSpins);
    EXPECT_FALSE(collecting);
    EXPECT_TRUE(s.game()._collectable);
    EXPECT_EQ(s.binding->spinsEnded(), 1u);
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
    EXPECT_EQ(s.map().multiplier(), nullptr);
    EXPECT_EQ(s.meter().CurrentLevel(), 0);
    s.ExpectLedger();
  }
}

TEST(ThemeDragonFury, WheelTablesAndWildColumns) {
  slotgametest::GameWorld w;
  constexpr int kDraws = 20000;
  auto near = [](const std::map<int, int>& got, int value, double share) {
    const double expected = share * kDraws;
    auto it = got.find(value);
    const int n = it == got.end() ? 0 : it->second;
    // Four standard deviations.
    EXPECT_NEAR(n, expected, 4 * std::sqrt(expected * (1 - share))) << value;
  };
  // One reel set is a sector of the wheel but never drawn.
  std::map<int, int> sets;
  for (int i = 0; i < kDraws; ++i)
    ++sets[ExtraReelSetSpins::DrawPair(CoinMap::kReelSets, 100)];
  EXPECT_EQ(sets.count(1), 0u);
  EXPECT_EQ(sets.size(), 3u);
  for (auto [count, share] : std::map<int, double>{{2, 0.7}, {3, 0.2}, {4, 0.1}})
    near(sets, count, share);

  struct Case {
    int code;
    std::vector<int> columns;
    int shown;
  } cases[] = {{1, {0}, 1},     {5, {4}, 1},     {12, {0, 1}, 2}, {13, {0, 2}, 2},
               {15, {0, 4}, 2}, {24, {1, 3}, 2}, {45, {3, 4}, 2}};
  for (const Pair& p : Themes()) {
    SCOPED_TRACE(p.id);
    CoinMap map(p.id, p.variant);
    for (const Case& c : cases) {
      EXPECT_EQ(map.WildColumns(c.code), c.columns) << c.code;
      EXPECT_EQ(CoinMap::WildReelsShown(c.code), c.shown) << c.code;
    }
    const bool dragon = std::string(p.id) == "theme_dragonfury";
    const std::vector<int> none;
    EXPECT_EQ(map.WildColumns(25), dragon ? std::vector<int>({1, 4}) : none);
    EXPECT_EQ(map.WildColumns(14), dragon ? none : std::vector<int>({0, 3}));
    std::map<int, int> codes;
    for (int i = 0; i < kDraws; ++i)
      ++codes[ExtraReelSetSpins::DrawPair(p.variant.wilds, 100)];
    int oneReel = 0;
    for (size_t i = 0; i < p.variant.wilds.size(); i += 2) {
      EXPECT_FALSE(map.WildColumns(p.variant.wilds[i]).empty()) << p.variant.wilds[i];
      near(codes, p.variant.wilds[i], p.variant.wilds[i + 1] / 100.0);
      if (CoinMap::WildReelsShown(p.variant.wilds[i]) == 1) oneReel += p.variant.wilds[i + 1];
    }
    EXPECT_EQ(oneReel, 44);
  }
}

// Free games: the wheels draw 2 to 4 sets and a wild code; every spin plays
// on all sets with the code's columns wild in every row of each; the coins as
// the records and the sets' credits say.
TEST(ThemeDragonFury, FreeGamesPlayOnTheDrawnSetsWithSharedWildColumns) {
  for (const Pair& p : Themes()) {
    SCOPED_TRACE(p.id);
    MapWorld s(p.id);
    SlotDB::Inst("default").SetBool("Test_Ani_free", true);
    int spins = 0;
    int total = 0;
    bool wildEverywhere = true;
    const int counted = SlotEvent::RegisterEvent("spin", [&](const std::any& d) {
      const auto* e = std::any_cast<TaskEvent>(&d);
      if (e && e->_type == "free" && s.map().reelSets()) ++spins;
    });
    // Each spin's grids, seen before the next (and the last at the end popup).
    const int handle = SlotEvent::RegisterEvent("set-feature-spin", [&](const UniValue& left) {
      const auto& sets = s.map().reelSets();
      if (!sets || left.Get<int32_t>() < 0) return;
      if (auto c = SpinPipeline::Current()) total = c->totalSpinTime;
      EXPECT_EQ(static_cast<int>(sets->sets().size()), s.map().reelCount());
      for (const auto& set : sets->sets()) {
        const Reel::Grid& g = set->GetResultSymbols();
        if (g.empty()) continue;
        for (int c : s.map().WildColumns(s.map().wildCount())) {
          for (int r = 0; r < 3; ++r)
            wildEverywhere = wildEverywhere && g[static_cast<size_t>(c + 5 * r)] == s.game()._WILD;
        }
      }
    });
    s.Round();
    SlotEvent::RemoveEvent("set-feature-spin", handle);
    SlotEvent::RemoveEvent("spin", counted);
    EXPECT_EQ(Count(std::string(p.stats) + " free games", FeatureStats::kTriggers), 1u);
    EXPECT_GE(s.map().reelCount(), 2);
    EXPECT_LE(s.map().reelCount(), 4);
    EXPECT_GT(total, 0);
    EXPECT_EQ(spins, total);
    EXPECT_TRUE(wildEverywhere);
    EXPECT_EQ(s.map().reelSets(), nullptr);
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
    EXPECT_TRUE(s.game()._collectable);
    s.ExpectLedger();
  }
}

// [SECTION] on the screen

// Frames until done: each frame taps the first offered choice (never a
// video), or the plain collect of the engine's win windows.
bool PlayOffers(screentest::ScreenWorld& s, double maxSecs, const std::function<bool()>& done) {
  for (int frame = 0; frame < static_cast<int>(maxSecs * 60); ++frame) {
    if (done()) return true;
    if (s.Showing("Win")) {
      if (!s.h().Tap("window:Win/bt_collect_normal")) s.h().Tap("window:Win/bt_collect");
    }
    if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
    for (const BotChoices::Offer& o : BotChoices::Inst().offers()) {
      if (o.kind == BotChoices::Kind::Video || !ui::Query::TryFind(o.path)) continue;
      if (s.h().Tap(o.path)) break;
    }
    s.h().Advance(1.0 / 60);
  }
  return false;
}

std::string Why(screentest::ScreenWorld& s) {
  std::string out = "spinning " + std::to_string(s.bar().spinning) + " windows " +
                    std::to_string(ui::Root::Inst().openWindowCount()) + " handlers " +
                    std::to_string(s.game().spinCompleteHandlerStack.size());
  if (auto* w = ui::Root::Inst().TopWindow()) out += " top " + w->name;
  for (const auto& o : BotChoices::Inst().offers())
    out += " offer " + o.path;
  if (auto c = SpinPipeline::Current()) out += " left " + std::to_string(c->spinTime);
  return out;
}

bool Over(screentest::ScreenWorld& s) {
  return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
         s.game().spinCompleteHandlerStack.empty();
}

// A filled level, the map's last point and a free game on the screen: every
// tap offered, the spin ends once, and no item is missing.
TEST(ThemeDragonFuryScreen, EachFeaturePlaysThroughOfferedTaps) {
  struct Case {
    int level;
    bool free;
    const char* feature;
    int after;
  } cases[] = {
      {3, false, "coin map", 4},
      {9, false, "multiplier spins", 0},
      {0, true, "free games", 0},
  };
  for (const Pair& p : Themes()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.id) + " " + c.feature);
      QuietLog quiet;
      screentest::ScreenWorld s(screentest::Unscripted(p.id));
      SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
      meter._completeCount = c.level;
      meter._forceFill = !c.free;
      if (c.free) SlotDB::Inst("default").SetBool("Test_Ani_free", true);
      int ended = 0;
      const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
      ASSERT_TRUE(s.TapSpin());
      EXPECT_TRUE(PlayOffers(s, 600, [&] { return Over(s); })) << Why(s);
      SlotEvent::RemoveEvent("spinEnd", handle);
      EXPECT_EQ(ended, 1);
      EXPECT_EQ(meter.CurrentLevel(), c.after);
      EXPECT_EQ(Count(std::string(p.stats) + " " + c.feature, FeatureStats::kTriggers), 1u);
      EXPECT_TRUE(BotChoices::Inst().offers().empty());
      for (const auto& m : ui::Diagnostics::Inst().misses())
        ADD_FAILURE() << m.path << " " << m.why;
    }
  }
}

// A tap on the map button shows the map with a usable close and pays nothing.
TEST(ThemeDragonFuryScreen, ATapOnTheMapPaysNothing) {
  for (const Pair& p : Themes()) {
    SCOPED_TRACE(p.id);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted(p.id));
    const num::BigInt before = s.player->GetGold();
    ASSERT_TRUE(s.h().Tap(s.Root() + "/effect_map"));
    s.h().Advance(1);
    ASSERT_TRUE(s.Showing("map_coins"));
    ASSERT_TRUE(s.h().Tap("window:map_coins/bt_close"));
    s.h().Advance(1);
    EXPECT_FALSE(s.Showing("map_coins"));
    EXPECT_EQ(s.player->GetGold(), before);
  }
}

// The feature windows are left through their own buttons only; one shut by
// any other way goes on as those would, once: the map still pays, the
// announcement still starts the feature, the wheel still draws.
TEST(ThemeDragonFuryScreen, AnyCloseOfAFeatureWindowGoesOnOnce) {
  struct Case {
    const char* window;
    int level;
    bool free;
  } cases[] = {{"map_coins", 2, false}, {"popup_featuregame", 9, false}, {"wild_wheel", 0, true}};
  for (const Pair& p : Themes()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p.id) + " " + c.window);
      QuietLog quiet;
      screentest::ScreenWorld s(screentest::Unscripted(p.id));
      SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
      meter._completeCount = c.level;
      meter._forceFill = !c.free;
      if (c.free) SlotDB::Inst("default").SetBool("Test_Ani_free", true);
      const uint64_t pay = meter._reward * SlotTools::HistoryBet() * static_cast<uint64_t>(c.level + 2);
      int ended = 0;
      const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
      ASSERT_TRUE(s.TapSpin());
      // Play up to the window, then shut it from outside the flow.
      ASSERT_TRUE(PlayOffers(s, 120, [&] { return s.Showing(c.window); }));
      if (std::string(c.window) == "map_coins") {
        auto close = s.Find<ui::Button>("window:map_coins/bt_close");
        ASSERT_NE(close, nullptr);
        EXPECT_FALSE(close->touchable());
      }
      ui::Window* win = ui::Root::Inst().FindWindow(c.window);
      ASSERT_NE(win, nullptr);
      win->Hide();
      EXPECT_TRUE(PlayOffers(s, 600, [&] { return Over(s); }));
      SlotEvent::RemoveEvent("spinEnd", handle);
      EXPECT_EQ(ended, 1);
      if (!c.free) {
        const auto& coins = FeatureStats::Inst().data().at(std::string(p.stats) + " coin map").coins;
        EXPECT_EQ(coins.at("booked level " + std::to_string(c.level)), num::BigInt(pay));
      } else {
        EXPECT_GE(MapOf(s.game()).reelCount(), 2);
      }
      EXPECT_TRUE(BotChoices::Inst().offers().empty());
    }
  }
}

// Free games won during the multiplier spins add their spins to them: the
// window announcing them shows what they are played on (the main reels, no
// wild reels), not a draw that never took place.
TEST(ThemeDragonFuryScreen, AddedSpinsShowWhatTheyArePlayedOn) {
  for (const Pair& p : Themes()) {
    SCOPED_TRACE(p.id);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted(p.id));
    CoinMap& map = MapOf(s.game());
    SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
    meter._completeCount = 9;
    meter._forceFill = true;
    ASSERT_TRUE(s.TapSpin());
    ASSERT_TRUE(PlayOffers(s, 120, [&] { return map.multiplier() != nullptr; }));
    SlotDB::Inst("default").SetBool("Test_Ani_free", true);
    ASSERT_TRUE(PlayOffers(s, 120, [&] { return s.Showing("FreeGame"); }));
    EXPECT_EQ(s.Text("window:FreeGame/reelarrays"), "1");
    EXPECT_EQ(s.Text("window:FreeGame/wildreels"), "0");
    auto context = SpinPipeline::Current();
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->additionalWin);
    EXPECT_GT(context->totalSpinTime, CoinMap::kFeatureSpins);
    EXPECT_TRUE(PlayOffers(s, 600, [&] { return Over(s); }));
    EXPECT_EQ(Count(std::string(p.stats) + " free games", FeatureStats::kTriggers), 0u);
  }
}

// A view without the multiplier strip: one line names it, the multiplier
// spins play unseen and each spin ends once.
TEST(ThemeDragonFuryScreen, AMissingItemIsLoggedOnceAndTheFlowGoesOn) {
  screentest::ScreenWorld s(screentest::Unscripted("theme_dragonfury"));
  auto strip = s.view->FindChild("multiple_reel");
  ASSERT_NE(strip, nullptr);
  s.view->RemoveChild(*strip, true);
  SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
  int ended = 0;
  const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
  for (int round = 0; round < 2; ++round) {
    meter._completeCount = 9;
    meter._forceFill = true;
    ASSERT_TRUE(s.TapSpin());
    EXPECT_TRUE(PlayOffers(s, 300, [&] { return Over(s); })) << Why(s);
  }
  SlotEvent::RemoveEvent("spinEnd", handle);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Warning, "multiple_reel"), 1);
  EXPECT_EQ(Count("dragon fury multiplier spins", FeatureStats::kTriggers), 2u);
}

}  // namespace

#include "ThemeGame/Themes/Themes/ThemeDragonLegend.h"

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
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "platform/core/Log.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Query.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

using themetest::QuietLog;

using Dragon = ThemeDragonLegend;
constexpr const char* kTheme = "theme_dragonlegend";
constexpr const char* kBonus = "dragonlegend bonus wheel";
constexpr const char* kFree = "dragonlegend free games";

const FeatureStats::Feature* Stats(const std::string& feature) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(feature);
  return f == data.end() ? nullptr : &f->second;
}

std::map<int64_t, uint64_t> Histogram(const std::string& feature, const std::string& name) {
  const FeatureStats::Feature* f = Stats(feature);
  if (!f) return {};
  auto h = f->histograms.find(name);
  return h == f->histograms.end() ? std::map<int64_t, uint64_t>{} : h->second;
}

using featuretest::Paid;

// The wheel's table with all the weight on one sector.
std::vector<int32_t> Only(int sector) {
  std::vector<int32_t> ws(Dragon::kWheel.begin(), Dragon::kWheel.end());
  for (size_t k = 0; k < 8; ++k)
    ws[2 * k + 1] = static_cast<int32_t>(k) == sector ? 10000 : 0;
  return ws;
}

// Loaded without a screen, its package registered.
struct DragonWorld : themetest::HeadlessWorld {
  DragonWorld() : HeadlessWorld(kTheme) {}
  Dragon& theme() { return static_cast<Dragon&>(*game().gameTheme); }
  // The bonus game as the engine starts it, every wheel spin on `sector`.
  int BonusOn(int sector) {
    int ended = 0;
    game().PushSpinEndHandler([&ended] { ++ended; });
    SpinPipeline::Main()->onBonusGameListener();
    EXPECT_NE(theme().wheel(), nullptr);
    if (theme().wheel()) theme().wheel()->weights = Only(sector);
    Settle();
    return ended;
  }

  void Settle(int frames = 1800) { HeadlessWorld::Settle(frames); }
  void Round() { HeadlessWorld::Round(1800); }
};

TEST(ThemeDragonLegend, Tables) {
  struct Sector {
    int sector;
    int times;
    const char* jackpot;
  } sectors[] = {{0, 0, "mini"},  {1, 10, ""}, {2, 0, "minor"}, {3, 5, ""},
                 {4, 0, "grand"}, {5, 15, ""}, {6, 0, ""},      {7, 7, ""}};
  for (const auto& c : sectors) {
    EXPECT_EQ(Dragon::SectorPrize(c.sector).times, c.times) << c.sector;
    EXPECT_EQ(Dragon::SectorPrize(c.sector).jackpot, c.jackpot) << c.sector;
  }
  struct Code {
    int code;
    std::vector<int> columns;
    int shown;
  } codes[] = {{15, {0, 4}, 2}, {24, {1, 3}, 2}, {45, {3, 4}, 2}, {5, {4}, 1},
               {1, {0}, 1},     {12, {0, 1}, 2}, {13, {0, 2}, 2}, {14, {0, 3}, 2}};
  for (const auto& c : codes) {
    EXPECT_EQ(Dragon::stickReels(c.code), c.columns) << c.code;
    EXPECT_EQ(Dragon::WildReelsShown(c.code), c.shown) << c.code;
  }
}

// Seeded draws of the free game's tables: one reel set never, 2, 3 and 4
// sets 86, 10 and 4 in 100; each wild code by its weight.
TEST(ThemeDragonLegend, FreeGameDrawsFollowTheirTables) {
  slotgametest::GameWorld w;
  constexpr int kDraws = 40000;
  auto near = [](std::map<int, int>& got, int key, double share) {
    const double expected = share * kDraws;
    // Four standard deviations.
    EXPECT_NEAR(got[key], expected, 4 * std::sqrt(expected * (1 - share))) << key;
  };
  std::map<int, int> sets;
  std::map<int, int> codes;
  for (int i = 0; i < kDraws; ++i) {
    ++sets[ExtraReelSetSpins::DrawPair(Dragon::kReelSets, 100)];
    ++codes[ExtraReelSetSpins::DrawPair(Dragon::wildws, 100)];
  }
  EXPECT_EQ(sets.count(1), 0u);
  for (auto [count, share] : std::map<int, double>{{2, 0.86}, {3, 0.10}, {4, 0.04}})
    near(sets, count, share);
  EXPECT_EQ(codes.size(), 8u);
  for (size_t i = 0; i < Dragon::wildws.size(); i += 2)
    near(codes, Dragon::wildws[i], Dragon::wildws[i + 1] / 100.0);
}

// Three wheel spins on one sector each pay their prize, the sum is credited
// once a spin and shown by the result; a prize of 0 (a jackpot missing from
// the data) goes on as a roll's end would; the spin ends once.
TEST(ThemeDragonLegend, ThreeWheelSpinsPayTheirPrizes) {
  struct Case {
    int sector;
    bool dropJackpot;
  } cases[] = {{1, false}, {7, false}, {2, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sector);
    DragonWorld s;
    if (c.dropJackpot) s.game().GetJackpots().Remove(std::string(Dragon::SectorPrize(c.sector).jackpot));
    const uint64_t prize = Dragon::PrizeAmount(c.sector);
    EXPECT_EQ(prize == 0, c.dropJackpot);
    if (!c.dropJackpot && Dragon::SectorPrize(c.sector).times > 0) {
      EXPECT_EQ(prize, SlotTools::HistoryBet() * static_cast<uint64_t>(Dragon::SectorPrize(c.sector).times));
    }
    EXPECT_EQ(s.BonusOn(c.sector), 1);
    EXPECT_EQ(Histogram(kBonus, "sectors"), (std::map<int64_t, uint64_t>{{c.sector, 3}}));
    EXPECT_EQ(s.Gold() - s.start, num::BigInt(3 * prize));
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
    EXPECT_EQ(s.theme().wheel(), nullptr);
    s.ExpectLedger();
  }
}

// Natural play with the bonus forced: the wheel spins 3 times plus one for
// each stop on sector 6; coins as the records and the wheel's credits say.
TEST(ThemeDragonLegend, ForcedBonusPlaysAsANaturalOne) {
  DragonWorld s;
  int ended = 0;
  const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
  for (int round = 0; round < 4; ++round) {
    EXPECT_TRUE(s.theme().ForceFeature("bonus", ""));
    s.Round();
  }
  SlotEvent::RemoveEvent("spinEnd", handle);
  EXPECT_EQ(ended, 4);
  EXPECT_FALSE(s.theme().ForceFeature("free", ""));
  const FeatureStats::Feature* f = Stats(kBonus);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->counts.at(FeatureStats::kTriggers), 4u);
  uint64_t spins = 0;
  for (auto [sector, n] : Histogram(kBonus, "sectors"))
    spins += n;
  EXPECT_EQ(spins, 12u + Histogram(kBonus, "sectors")[Dragon::kMoreSpinSector]);
  s.ExpectLedger();
}

// Free games won: the strips' middle cells are the drawn sets and code; every
// spin plays on that many sets with the code's columns wild in all rows.
TEST(ThemeDragonLegend, FreeGamesPlayOnTheDrawnSets) {
  DragonWorld s;
  SlotDB::Inst("default").SetBool("Test_Ani_free", true);
  int spins = 0;
  int total = 0;
  bool wildEverywhere = true;
  const int handle = SlotEvent::RegisterEvent("set-feature-spin", [&](const UniValue& left) {
    const auto& sets = s.theme().freeReels();
    // The result window says 0 too.
    if (!sets || left.Get<int32_t>() < 0 || ui::Root::Inst().FindWindow("FreeGame")) return;
    if (auto c = SpinPipeline::Current()) total = c->totalSpinTime;
    ++spins;
    EXPECT_EQ(static_cast<int>(sets->sets().size()), s.theme().reelCount());
    for (const auto& set : sets->sets()) {
      const Reel::Grid& g = set->GetResultSymbols();
      for (int c : Dragon::stickReels(s.theme().wildCount())) {
        for (int r = 0; r < 3 && !g.empty(); ++r)
          wildEverywhere = wildEverywhere && g[static_cast<size_t>(c + 5 * r)] == s.game()._WILD;
      }
    }
  });
  s.Round();
  SlotEvent::RemoveEvent("set-feature-spin", handle);
  ASSERT_EQ(s.theme().rresult().size(), 5u);
  EXPECT_EQ(s.theme().reelCount(), s.theme().rresult()[2]);
  EXPECT_EQ(s.theme().wildCount(), s.theme().wresult()[2]);
  for (int v : s.theme().rresult()) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 4);
  }
  EXPECT_GE(s.theme().reelCount(), 2);
  EXPECT_GT(total, 0);
  EXPECT_EQ(spins, total);
  EXPECT_TRUE(wildEverywhere);
  EXPECT_EQ(s.theme().freeReels(), nullptr);
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  s.ExpectLedger();
}

// [SECTION] on the screen

screentest::Options DragonScreen() {
  screentest::Options o;
  o.theme = kTheme;
  o.scripted = false;
  o.coins = 1000000000;
  return o;
}

using themetest::PlayOffers;

bool Idle(screentest::ScreenWorld& s) {
  return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
         s.game().spinCompleteHandlerStack.empty();
}

void ExpectNoMisses() {
  for (const auto& m : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << m.path << " " << m.why;
}

TEST(ThemeDragonLegendScreen, EntersWithEveryItemItLooksFor) {
  QuietLog quiet;
  screentest::ScreenWorld s(DragonScreen());
  s.h().Advance(1);
  EXPECT_EQ(s.h().log().Errors(), 0);
  EXPECT_EQ(s.game()._BONUS, Dragon::kBonusSymbol);
  EXPECT_TRUE(s.game().gameTheme->removeSetupPos());
  ExpectNoMisses();
}

// The bonus wheel on the screen: its coin texts; a stop on sector 6 adds a
// spin and pays nothing; three more stops pay their sum, shown by the result
// window and credited once; the spin ends once.
TEST(ThemeDragonLegendScreen, TheWheelsExtraSpinPaysNothingAndTheRestPayTheirSum) {
  QuietLog quiet;
  screentest::ScreenWorld s(DragonScreen());
  Dragon& theme = static_cast<Dragon&>(*s.game().gameTheme);
  const std::string wheel = s.Root() + "/wheel";
  int ended = 0;
  const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
  theme.ForceFeature("bonus", "");
  ASSERT_TRUE(s.TapSpin());
  auto spinOffered = [&] {
    for (const auto& o : BotChoices::Inst().offers())
      if (o.path == wheel + "/spin" && ui::Query::TryFind(o.path)) return true;
    return false;
  };
  ASSERT_TRUE(PlayOffers(s, 60, spinOffered));
  ASSERT_NE(theme.wheel(), nullptr);
  EXPECT_EQ(s.PageIndex(s.Root()), 2) << "feature_1";
  const uint64_t hb = SlotTools::HistoryBet();
  for (auto [name, times] : std::map<std::string, uint64_t>{{"n4", 10}, {"n2", 5}, {"n8", 15}, {"n6", 7}})
    EXPECT_EQ(s.Text(wheel + "/wheel/" + name), SlotTools::FormatGoldUnit(num::BigInt(hb * times), 2))
        << name;
  const num::BigInt before = s.player->GetGold();
  uint64_t sum = 0;
  for (int sector : {6, 1, 3, 5}) {
    SCOPED_TRACE(sector);
    theme.wheel()->weights = Only(sector);
    ASSERT_TRUE(s.h().Tap(wheel + "/spin"));
    s.h().Advance(8.0);
    if (sector == 6) {
      EXPECT_EQ(s.Text(wheel + "/spins_left"), "3");
      EXPECT_EQ(s.player->GetGold(), before);
    }
    sum += Dragon::PrizeAmount(sector);
    if (sector != 5) {
      ASSERT_TRUE(PlayOffers(s, 10, spinOffered));
    }
  }
  ASSERT_TRUE(s.h().RunUntil([&s] { return s.Showing("popup_featuregame"); }, 300));
  EXPECT_EQ(s.Text("window:popup_featuregame/Coin"), SlotTools::FormatGoldUnit(num::BigInt(sum), 0, 11));
  EXPECT_EQ(s.player->GetGold() - before, num::BigInt(sum));
  EXPECT_TRUE(PlayOffers(s, 60, [&s] { return Idle(s); }));
  SlotEvent::RemoveEvent("spinEnd", handle);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(s.player->GetGold() - before, num::BigInt(sum));
  EXPECT_EQ(s.PageIndex(s.Root()), 0);
  EXPECT_TRUE(BotChoices::Inst().offers().empty());
  ExpectNoMisses();
}

// Free games on the screen: the draw panel, its strips stopping on the drawn
// results, the window's texts, the sets' page; every tap offered, the spin
// ends once and the view is back on the base game.
TEST(ThemeDragonLegendScreen, FreeGamesPlayThroughOfferedTaps) {
  QuietLog quiet;
  screentest::ScreenWorld s(DragonScreen());
  Dragon& theme = static_cast<Dragon&>(*s.game().gameTheme);
  SlotDB::Inst("default").SetBool("Test_Ani_free", true);
  int ended = 0;
  const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
  ASSERT_TRUE(s.TapSpin());
  ASSERT_TRUE(PlayOffers(s, 60, [&s] { return s.Showing("FreeGame"); }));
  const std::string strips = s.Root() + "/wildreel/wheel/";
  EXPECT_EQ(s.Text(strips + "wildreel_reel/n3/reel_num"), std::to_string(theme.reelCount()));
  EXPECT_EQ(s.Text("window:FreeGame/reelarrays"), std::to_string(theme.reelCount()));
  EXPECT_EQ(s.Text("window:FreeGame/wildreels"), std::to_string(Dragon::WildReelsShown(theme.wildCount())));
  const int sets = theme.reelCount();
  ASSERT_TRUE(PlayOffers(s, 10, [&] { return theme.freeReels() != nullptr; }));
  EXPECT_EQ(s.PageIndex(s.Root()), 2 + sets) << "the page of the sets";
  EXPECT_TRUE(PlayOffers(s, 600, [&s] { return Idle(s); }));
  SlotEvent::RemoveEvent("spinEnd", handle);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(s.PageIndex(s.Root()), 0);
  EXPECT_EQ(theme.freeReels(), nullptr);
  EXPECT_GT(Stats(kFree)->counts.at(FeatureStats::kTriggers), 0u);
  EXPECT_TRUE(BotChoices::Inst().offers().empty());
  ExpectNoMisses();
}

}  // namespace

#include "ThemeGame/Themes/Themes/ThemeEmperorstreasure.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "platform/anim/SkeletonState.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr const char* kTheme = "theme_emperorstreasure";

struct World {
  World() : s(Options()) {}
  static screentest::Options Options() {
    screentest::Options o;
    o.theme = kTheme;
    o.scripted = false;
    return o;
  }
  ThemeEmperorstreasure& theme() { return dynamic_cast<ThemeEmperorstreasure&>(*s.game().gameTheme); }
  SlotDB& db() { return SlotDB::Inst("default"); }
  int RoadPage() { return s.PageIndex(s.Root() + "/coin"); }
  screentest::ScreenWorld s;
};

// A first load draws each threshold inside its range and stores it; later
// reads (a reload's, a pick start's) take the stored ones.
TEST(ThemeEmperorstreasure, TheRoadIsDrawnOncePerDeviceAndKept) {
  World w;
  ThemeEmperorstreasure& t = w.theme();
  const auto drawn = t.roadCoinCount;
  for (int n = 0; n < ThemeEmperorstreasure::kRoadSize; ++n) {
    EXPECT_GE(drawn[n], ThemeEmperorstreasure::kRoadRanges[n][0]);
    EXPECT_LE(drawn[n], ThemeEmperorstreasure::kRoadRanges[n][1]);
    EXPECT_EQ(w.db().GetInt(t.RoadKey(n + 1), 0), drawn[n]);
  }
  SlotRandom::SeedForTests(99);
  t.SetRoadCoinCount(false);
  EXPECT_EQ(t.roadCoinCount, drawn);
  t.StartJackpot();
  EXPECT_EQ(t.roadCoinCount, drawn);
}

// Damaged thresholds are all drawn anew, with a warning; sound ones are kept.
TEST(ThemeEmperorstreasure, DamagedThresholdsAreDrawnAnew) {
  struct Case {
    const char* what;
    std::array<int, 5> stored;
    bool kept;
  };
  const Case cases[] = {
      {"sound", {100, 210, 315, 400, 495}, true},
      {"one is 0", {100, 0, 315, 400, 495}, false},
      {"above the target", {100, 210, 315, 400, 501}, false},
      {"not increasing", {100, 210, 205, 400, 495}, false},
  };
  World w;
  ThemeEmperorstreasure& t = w.theme();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int n = 0; n < 5; ++n)
      w.db().SetInt(t.RoadKey(n + 1), c.stored[n]);
    const int warnings = w.s.h().log().Warnings();
    t.SetRoadCoinCount(false);
    EXPECT_EQ(t.roadCoinCount == c.stored, c.kept);
    EXPECT_EQ(w.s.h().log().Warnings() > warnings, !c.kept);
    for (int n = 0; n < 5; ++n) {
      EXPECT_EQ(w.db().GetInt(t.RoadKey(n + 1), 0), t.roadCoinCount[n]);
      EXPECT_GE(t.roadCoinCount[n], ThemeEmperorstreasure::kRoadRanges[n][0]);
    }
  }
}

// The stored collectIndex marks the road when nothing is marked in memory;
// outside -1..4 it reads as -1.
TEST(ThemeEmperorstreasure, AStoredCollectIndexMarksTheRoad) {
  struct Case {
    int stored;
    int page;
    const char* sound;
  };
  const Case cases[] = {
      {2, 3, "coin3"}, {4, 5, "coin5"}, {-1, 0, nullptr}, {7, 0, nullptr}, {-3, 0, nullptr}};
  World w;
  ThemeEmperorstreasure& t = w.theme();
  t.slotCollect->_collectCount = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    w.db().SetInt(t.CollectIndexKey(), c.stored);
    t.haveCollectionIndex.clear();
    w.s.audio().Clear();
    w.s.Find<ui::Component>(w.s.Root() + "/coin")->GetController("c1")->SetSelectedIndex(0);
    t.IsRoadCoinCount();
    EXPECT_EQ(static_cast<int>(t.haveCollectionIndex.size()),
              c.stored >= 0 && c.stored <= 4 ? c.stored + 1 : 0);
    EXPECT_EQ(w.RoadPage(), c.page);
    if (c.sound) {
      EXPECT_TRUE(w.s.audio().Played(c.sound));
    }
  }
}

// A count past two thresholds lights the higher one, the next call the lower;
// "collectIndex" then holds the lower index. A pick start clears the road.
TEST(ThemeEmperorstreasure, OneMilestoneIsLitPerCallHighestFirst) {
  World w;
  ThemeEmperorstreasure& t = w.theme();
  w.db().SetInt(t.CollectIndexKey(), -1);
  t.haveCollectionIndex.clear();
  t.slotCollect->_collectCount = t.roadCoinCount[1];
  t.IsRoadCoinCount();
  EXPECT_EQ(w.RoadPage(), 2);
  EXPECT_EQ(w.db().GetInt(t.CollectIndexKey(), -9), 1);
  t.IsRoadCoinCount();
  EXPECT_EQ(w.RoadPage(), 1);
  EXPECT_EQ(w.db().GetInt(t.CollectIndexKey(), -9), 0);
  t.IsRoadCoinCount();
  EXPECT_EQ(t.haveCollectionIndex.size(), 2u);
  t.StartJackpot();
  EXPECT_EQ(w.db().GetInt(t.CollectIndexKey(), -9), -1);
  EXPECT_EQ(w.RoadPage(), 0);
  EXPECT_TRUE(t.haveCollectionIndex.empty());
}

// Over many games: no jackpot completes among the unweighted picks, a game
// takes 7 to 9 picks, and the coins left make every jackpot end with 3.
TEST(ThemeEmperorstreasure, PickGamesEndInSevenToNinePicksWithThreeRevealsEach) {
  World w;
  ThemeEmperorstreasure& t = w.theme();
  std::array<int, 10> picks{};
  for (uint64_t seed = 1; seed <= 3000; ++seed) {
    SlotRandom::SeedForTests(seed);
    t.ResetData();
    t.clickRandom = SlotRandom::GetSlotRandom(6, 8);
    while (t.JudgeIsJackpotOver() < 0) {
      const int j = t.DrawPick();
      ++t.counts[static_cast<size_t>(j)];
      if (t.clickCount <= t.clickRandom) {
        ASSERT_LT(t.counts[static_cast<size_t>(j)], 3) << seed;
      }
      ASSERT_LE(t.clickCount, 9);
    }
    ++picks[static_cast<size_t>(t.clickCount)];
    for (int left = ThemeEmperorstreasure::kBoardCoins - t.clickCount; left > 0; --left)
      ASSERT_GE(t.DrawRest(), 0);
    EXPECT_EQ(t.counts, (std::array<int, 4>{3, 3, 3, 3}));
  }
  EXPECT_EQ(picks[7] + picks[8] + picks[9], 3000);
  EXPECT_GT(picks[7], 0);
  EXPECT_GT(picks[9], 0);
}

// Past the unweighted picks the jackpot is drawn 910/81/8/1 in 1000.
TEST(ThemeEmperorstreasure, WeightedPicksFollowTheirTable) {
  World w;
  ThemeEmperorstreasure& t = w.theme();
  SlotRandom::SeedForTests(5);
  constexpr int kDraws = 400000;
  std::array<int, 4> seen{};
  t.clickRandom = 0;
  for (int i = 0; i < kDraws; ++i)
    ++seen[static_cast<size_t>(t.DrawPick())];
  const std::array<double, 4> want = {0.910, 0.081, 0.008, 0.001};
  for (size_t j = 0; j < 4; ++j)
    EXPECT_NEAR(seen[j] / double(kDraws), want[j], 4 * std::sqrt(want[j] * (1 - want[j]) / kDraws) + 1e-4)
        << j;
}

// A full meter plays the board on the screen: the bot is offered the coins,
// each tap reveals one; the popup shows the won jackpot's pick prize, its
// collect pays exactly that, clears the jackpot's progressive part and lets
// the spin end once.
TEST(ThemeEmperorstreasure, AFullMeterPlaysTheBoardAndPaysTheJackpotOnce) {
  World w;
  screentest::ScreenWorld& s = w.s;
  ThemeEmperorstreasure& t = w.theme();
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
  s.game()._collects[0]->_forceFill = true;
  int stops = 0;
  SlotEvent::RegisterEvent("spin-stop", [&](const UniValue&) { ++stops; });
  ASSERT_TRUE(s.TapSpin());
  int taps = 0;
  while (!s.Showing("jackpot_trigger")) {
    ASSERT_TRUE(s.h().RunUntil([&] { return !BotChoices::Inst().empty(); }, 60 * 30)) << taps;
    const std::string path = BotChoices::Inst().offers().front().path;
    if (s.Showing("jackpot_trigger")) break;
    ASSERT_TRUE(s.h().Tap(path)) << path;
    ++taps;
    s.h().RunUntil([&] { return BotChoices::Inst().empty(); }, 10);
    s.h().RunUntil([&] { return !BotChoices::Inst().empty(); }, 60 * 10);
  }
  EXPECT_GE(taps, 7);
  EXPECT_LE(taps, 9);
  EXPECT_EQ(t.counts, (std::array<int, 4>{3, 3, 3, 3}));
  EXPECT_EQ(stops, 0);
  const int full = s.PageIndex("window:jackpot_trigger", 0);
  ASSERT_GE(full, 0);
  const std::string name = ThemeEmperorstreasure::jackpotName[static_cast<size_t>(full)];
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin(name), 0u);
  const FeatureStats::Feature& pick = FeatureStats::Inst().data().at("jackpot pick");
  const num::BigInt booked = pick.coins.at("booked " + name);
  EXPECT_EQ(s.Text("window:jackpot_trigger/Coin"), SlotTools::FormatGoldUnit(booked, 0, 11));
  const num::BigInt before = s.player->GetGold();
  ASSERT_TRUE(s.h().Tap("window:jackpot_trigger/collect"));
  EXPECT_EQ(s.player->GetGold() - before, booked);
  EXPECT_TRUE(s.SettleSpin());
  s.h().Advance(2);
  EXPECT_EQ(stops, 1);
  EXPECT_TRUE(BotChoices::Inst().empty());
  EXPECT_EQ(t.clickCount, 0);
  EXPECT_EQ(s.Page(s.Root(), "c1"), "normal");
}

}  // namespace

namespace {

// The banner's animations in the order they start.
struct BannerLog {
  explicit BannerLog(screentest::ScreenWorld& s) : s(s) {}
  void Step() {
    auto loader = s.Find<ui::SkeletonLoader>(s.Root() + "/main_reel/GameMode/GameMode");
    anim::SkeletonState* st = loader ? loader->statePtr() : nullptr;
    anim::TrackEntryPtr e = st ? st->Current(0) : nullptr;
    // A new entry, or the same one played again from its start.
    if (e && (e.get() != last || e->trackTime < lastTime)) names.push_back(e->name());
    last = e ? e.get() : nullptr;
    lastTime = e ? e->trackTime : 0;
  }
  screentest::ScreenWorld& s;
  const void* last = nullptr;
  double lastTime = 0;
  std::vector<std::string> names;
};

// Two forced respins in a row: each counts its respins down on the banner,
// ends with the end popup on the board's ledger, pays exactly that on its
// collect, never calls the engine's continuation and ends its spin once; the
// second total starts from 0.
TEST(ThemeEmperorstreasure, TheCoinRespinPaysItsLedgerAndEndsTheSpinOnce) {
  World w;
  screentest::ScreenWorld& s = w.s;
  ThemeEmperorstreasure& t = w.theme();
  int stops = 0;
  SlotEvent::RegisterEvent("spin-stop", [&](const UniValue&) { ++stops; });
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    SlotDB::Inst("default").SetBool("plumbox_gravid_fern_47", true);
    BannerLog banner(s);
    ASSERT_TRUE(s.TapSpin());
    ASSERT_TRUE(s.h().RunUntil(
        [&] {
          banner.Step();
          return s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame", 0) == 1;
        },
        60 * 600))
        << s.h().DumpUi();
    const uint64_t total = t.ledger.Total();
    EXPECT_GT(total, 0u);
    EXPECT_EQ(t.respinCollectCoin, total);
    EXPECT_EQ(s.Text("window:popup_featuregame/free_win_gold"),
              SlotTools::FormatGoldUnit(num::BigInt(total), 0, 11));
    // Every countdown ends spins_3a, spins_3b, spins_3c.
    ASSERT_GE(banner.names.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(banner.names.end() - 3, banner.names.end()),
              (std::vector<std::string>{"spins_3a", "spins_3b", "spins_3c"}));
    EXPECT_EQ(stops, round - 1);
    const num::BigInt before = s.player->GetGold();
    ASSERT_TRUE(s.h().Tap("window:popup_featuregame/collect"));
    EXPECT_EQ(s.player->GetGold() - before, num::BigInt(total));
    // A big total shows the big-win window.
    s.h().RunUntil(
        [&] {
          if (s.Showing("Win") && !s.h().Tap("window:Win/bt_collect_normal"))
            s.h().Tap("window:Win/bt_collect");
          return !s.bar().spinning && !s.Showing("Win");
        },
        60 * 60);
    s.h().Advance(3);
    EXPECT_EQ(stops, round);
    EXPECT_EQ(s.Page(s.Root(), "c1"), "normal");
    EXPECT_TRUE(t.CoinPairs.empty());
    EXPECT_EQ(t.ledger.Total(), 0u);
  }
  for (const auto& miss : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << "missed UI lookup " << miss.path << " (" << miss.why << ")";
}

}  // namespace

namespace {

// A board that fills pays its 15 coins and nothing more: every further
// respin completes without a cell rolling, and three of them end it.
TEST(ThemeEmperorstreasure, AFullBoardEndsAfterThreeRespinsAndPaysItsCoinsOnly) {
  World w;
  screentest::ScreenWorld& s = w.s;
  ThemeEmperorstreasure& t = w.theme();
  SlotDB::Inst("default").SetBool("plumbox_gravid_fern_47", true);
  ASSERT_TRUE(s.TapSpin());
  ASSERT_TRUE(s.h().RunUntil([&] { return t._respinStarted && !t.CoinPairs.empty(); }, 60 * 60));
  uint64_t sum = 0;
  for (int c = 0; c < 5; ++c) {
    for (int r = 0; r < 3; ++r) {
      ThemeCoinBoard::Cell& cell = t.CellAt(c, r);
      if (!cell.coin) cell = {true, 0, 1000u + static_cast<uint64_t>(c * 3 + r)};
      sum += cell.value;
      ResetableSymbol* sym = t.FirstSymbol(c, r);
      ASSERT_NE(sym, nullptr);
      sym->_symbol->SetFrame(t.member.coinFrame);
      sym->_reel->_stick = true;
    }
  }
  int respins = 0;
  int last = t.respinController->RespinCount;
  ASSERT_TRUE(s.h().RunUntil(
      [&] {
        const int now = t.respinController->RespinCount;
        if (now < last) ++respins;
        last = now;
        return s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame", 0) == 1;
      },
      60 * 120));
  EXPECT_EQ(t.CoinPairs.size(), 15u);
  EXPECT_EQ(t.ledger.Total(), sum);
  // The respin rolling when the board filled, then three that roll nothing.
  EXPECT_LE(respins, 4);
  EXPECT_GE(respins, 3);
}

}  // namespace

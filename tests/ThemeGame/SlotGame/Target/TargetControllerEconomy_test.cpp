// The outcome generator's economy path (VIP and new-strategy themes) and its free-game plans.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/Target/FixtureText.h"

namespace {

using Kind = TargetController::OutcomeKind;

std::string FixtureText(const std::string& file) {
  return outcometest::FixtureText("theme_fixturefreejackpot", file);
}

// The free-game and jackpot fixture with jackpots of 3 to 5 symbols (its own
// need more than its 5 columns hold), edited further by `edit`.
std::string Data(const std::function<void(json::Document&)>& edit = {}) {
  json::Document doc = json::Document::parse(outcometest::PlaceableJackpots(FixtureText("data.json")));
  if (edit) edit(doc);
  return doc.dump();
}

double Tolerance(int n, double p) {
  return 5.0 * std::sqrt(n * p * (1.0 - p)) + 1.0;
}

double Sum(const std::vector<float>& v, size_t from, size_t count) {
  return std::accumulate(v.begin() + static_cast<std::ptrdiff_t>(from),
                         v.begin() + static_cast<std::ptrdiff_t>(from + count), 0.0);
}

struct Economy : ::testing::Test {
  testkit::Harness h;
  std::unique_ptr<OutcomeRig> rig;
  SlotController& eco = SlotController::Inst();
  SlotDB& db = SlotDB::Inst("default");
  std::vector<std::pair<uint64_t, uint64_t>> respins;

  void SetUp() override { Load(Data()); }

  void Load(const std::string& data) {
    std::string error;
    rig = OutcomeRig::FromText("theme_fixturefreejackpot", data, FixtureText("controller.json"), &error);
    ASSERT_TRUE(rig) << error;
    rig->economy = true;
  }
  // A hold-and-spin master that records its scripts; every spin may be a respin game.
  void WithRespinGame() {
    TargetController::Links& l = rig->controller->_links;
    l.hasRespinGame = [] { return true; };
    // A respin game needs the theme's respin symbol (a forced one asks only for that).
    rig->controller->_RESPIN = 40;
    l.respinMasterReset = [this](uint64_t bet, uint64_t win) { respins.emplace_back(bet, win); };
    l.respinMasterProduceWinReel = [](std::vector<uint16_t>&) {};
  }
  // The next outcome finds a big win of exactly w due, and every later one too.
  void Due(float w) {
    eco._targets.clear();
    eco.ReadCurves(json::Parse(
        R"([{"type":"normal_user","curve":[{"spin":0,"bet-min":1,"bet-max":1,"return":1,"rtp-min":)" +
        std::to_string(w) + R"(,"rtp-max":)" + std::to_string(w) + "}]}]"));
    eco._target = nullptr;
    eco.SetTarget("normal_user");
    eco.Reset();
    eco._historyBet = 1.0f;
  }
  Kind Spin() {
    rig->Spin();
    return rig->controller->_lastOutcome;
  }
  TargetController& c() { return *rig->controller; }
};

TEST_F(Economy, SmallWinsWhileNoBigWinIsDue) {
  Due(3.0f);
  eco._nextTarget = 1000000;
  SlotRandom::SeedForTests(7);
  const int n = 20000;
  int wins = 0;
  for (int i = 0; i < n; ++i) {
    eco._historyBet = 0.0f;
    const Kind k = Spin();
    ASSERT_TRUE(k == Kind::LOST || k == Kind::WIN);
    if (k == Kind::WIN) ++wins;
    if (k == Kind::LOST) {
      ASSERT_TRUE(rig->win._wins.empty());
    }
  }
  // Lost() is non-zero one time in ten times six in seven, plus draws of exactly 1.
  const double p = 0.1 * 6.0 / 7.0;
  EXPECT_NEAR(wins, n * p, Tolerance(n, p));
}

TEST_F(Economy, ABigWinComesWhenTheBalanceReachesTheNextTarget) {
  Due(3.0f);
  eco.ReadCurves(
      json::Parse(R"([{"type":"normal_user","curve":[{"spin":0,"bet-min":10,"bet-max":10,"return":1,
                                  "rtp-min":3,"rtp-max":3}]}])"));
  eco._target = nullptr;
  eco.SetTarget("normal_user");
  eco.Reset();
  int bigWins = 0;
  for (int i = 0; i < 1000; ++i) {
    eco.OnSpin();
    Spin();
    if (eco._historyBet == 0.0f) ++bigWins;  // Reset after each big-win decision
  }
  EXPECT_EQ(bigWins, 100);
}

TEST_F(Economy, JackpotNeedsAWinOf40AndMoreThan2000HistorySpins) {
  WithRespinGame();
  struct Case {
    float w;
    int32_t history;
    bool jackpot;
  };
  const Case cases[] = {
      {45, 2100, true}, {45, 2001, true}, {45, 2000, false}, {39, 2100, false}, {45, 1500, false}};
  for (const Case& k : cases) {
    Due(k.w);
    eco._historySpinTime = k.history;
    const Kind got = Spin();
    EXPECT_EQ(got == Kind::JACKPOT, k.jackpot) << k.w << " " << k.history;
    if (k.jackpot) {
      EXPECT_TRUE(rig->Has(WIN_RESULT_TYPE::JACKPOT));
      EXPECT_EQ(eco._historySpinTime, 0);
    }
  }
}

// A theme without a jackpot symbol (its jackpots are won on respin coins)
// never places one: the big win goes on to the free-game and respin steps.
TEST_F(Economy, WithoutAJackpotSymbolTheJackpotStepDeclines) {
  Load(Data([](json::Document& d) {
    d.erase("jackpot");
    d.erase("freegames");
  }));
  WithRespinGame();
  ASSERT_EQ(c()._JACKPOT, TargetController::kNoSymbol);
  for (int i = 0; i < 50; ++i) {
    Due(45.0f);
    eco._historySpinTime = 2100;
    EXPECT_EQ(Spin(), Kind::RESPIN) << i;
    EXPECT_EQ(eco._historySpinTime, 2100) << i;
  }
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST_F(Economy, WithoutAJackpotABigWinTriesEntryZeroThenTheRespinGame) {
  WithRespinGame();
  const int n = 2000;
  int free = 0;
  int respin = 0;
  for (int i = 0; i < n; ++i) {
    Due(45.0f);
    eco._historySpinTime = 1500;
    const Kind k = Spin();
    if (k == Kind::FREE) {
      ++free;
      ASSERT_EQ(rig->currentFreeGameName, "mini");
    } else {
      ASSERT_EQ(k, Kind::RESPIN);
      ++respin;
    }
  }
  // Entry 0 ("mini") has rate 0.7.
  EXPECT_NEAR(free, n * 0.7, Tolerance(n, 0.7));
  EXPECT_EQ(respin, n - free);
  ASSERT_FALSE(respins.empty());
  EXPECT_EQ(respins.back(), std::make_pair(OutcomeRig::kBet, 45 * OutcomeRig::kBet));
}

TEST_F(Economy, BaseGameFreeGamesStartAtAWinOfFive) {
  struct Case {
    float w;
    bool free2;
    const char* entry;  // null: never a free game
    double rate;
  };
  const Case cases[] = {
      {7, false, "grand", 0.05}, {4, false, nullptr, 0}, {4, true, "grand", 1.0}, {25, false, "major", 0.25}};
  for (const Case& k : cases) {
    const int n = 2000;
    int free = 0;
    for (int i = 0; i < n; ++i) {
      Due(k.w);
      if (k.free2) db.SetBool("Test_Ani_free2", true);
      if (Spin() == Kind::FREE) {
        ++free;
        ASSERT_NE(k.entry, nullptr) << k.w;
        ASSERT_EQ(rig->currentFreeGameName, k.entry);
      }
    }
    EXPECT_NEAR(free, n * k.rate, Tolerance(n, k.rate)) << k.w << " " << k.free2;
  }
}

TEST_F(Economy, TheForceFlagMakesALineWinOfAtLeast20) {
  WithRespinGame();
  Due(12.0f);
  db.SetBool("NewUser_ForceBigWin", true);
  EXPECT_EQ(Spin(), Kind::WIN);
  EXPECT_FALSE(db.GetBool("NewUser_ForceBigWin", false));
  EXPECT_TRUE(h.log().Contains("NewUSerBigWin False  free"));
  EXPECT_TRUE(h.log().Contains("NewUSerBigWin False"));
  EXPECT_TRUE(respins.empty());
  EXPECT_TRUE(rig->Has(WIN_RESULT_TYPE::NORMAL));
}

TEST_F(Economy, TheRespinSwitchAsksForAWinOf11) {
  WithRespinGame();
  Due(3.0f);
  eco._historyBet = 0.0f;  // not due: the switch alone makes the big win
  eco._nextTarget = 100;
  db.SetBool("plumbox_gravid_fern_47", true);
  for (int i = 0; i < 50 && respins.empty(); ++i) {
    Spin();
    if (respins.empty()) db.SetBool("plumbox_gravid_fern_47", true);
  }
  ASSERT_FALSE(respins.empty());
  EXPECT_EQ(respins.back().second, 11 * OutcomeRig::kBet);
  EXPECT_FALSE(db.GetBool("plumbox_gravid_fern_47", false));
}

// ---- free-game plans ----

TEST_F(Economy, TriggeredPlansHaveOneEntryPerSpinAndSumToTheWin) {
  struct Case {
    size_t before;  // entries of a running plan (a retrigger extends it)
    int32_t bonusCount;
    float w;
  };
  const Case cases[] = {{0, 1, 7}, {0, 8, 11}, {0, 20, 250.5f}, {3, 8, 40}, {12, 5, 90}, {30, 2, 45}};
  for (int seed = 1; seed <= 50; ++seed) {
    SlotRandom::SeedForTests(static_cast<uint64_t>(seed));
    for (const Case& k : cases) {
      c()._freeWins.assign(k.before, 1.0f);
      ASSERT_TRUE(c().PlanFreeGame(k.bonusCount, k.w));
      ASSERT_EQ(c()._freeWins.size(), k.before + static_cast<size_t>(k.bonusCount));
      EXPECT_NEAR(Sum(c()._freeWins, 0, k.before), static_cast<double>(k.before), 1e-6)
          << "older entries stay";
      EXPECT_NEAR(Sum(c()._freeWins, k.before, static_cast<size_t>(k.bonusCount)), k.w, 1e-3 * k.w)
          << k.before << " " << k.bonusCount;
      for (float v : c()._freeWins)
        ASSERT_GE(v, 0.0f);
    }
  }
}

TEST_F(Economy, BoughtPlansHaveFiveExtraEntriesAndSumToTheirTotal) {
  ASSERT_EQ(c()._maxTarget, 1000);
  struct Case {
    int32_t bonusCount;
    int32_t a;
  };
  const Case cases[] = {{8, 10}, {8, 69}, {12, 999}, {12, 2500}, {20, 19000}, {0, 40}};
  for (int seed = 1; seed <= 50; ++seed) {
    SlotRandom::SeedForTests(static_cast<uint64_t>(seed));
    for (const Case& k : cases) {
      c()._freeWins.assign(7, 3.0f);  // a bought plan replaces what ran before
      ASSERT_TRUE(c().PlanBoughtFreeGame(k.bonusCount, k.a));
      ASSERT_EQ(c()._freeWins.size(), static_cast<size_t>(k.bonusCount + 5));
      EXPECT_NEAR(Sum(c()._freeWins, 0, c()._freeWins.size()), k.a, 1e-3 * k.a) << k.bonusCount << " " << k.a;
    }
  }
}

TEST_F(Economy, PlansThatCannotBeMadeAreDeclinedWithALogLine) {
  c()._freeWins.assign(2, 1.0f);
  EXPECT_FALSE(c().PlanFreeGame(0, 20.0f));
  EXPECT_FALSE(c().PlanFreeGame(-3, 20.0f));
  EXPECT_EQ(c()._freeWins.size(), 2u);
  c()._maxTarget = 0;
  EXPECT_FALSE(c().PlanBoughtFreeGame(8, 40));
  EXPECT_EQ(c()._freeWins.size(), 2u);
  EXPECT_GE(h.log().Warnings(), 3);
}

TEST_F(Economy, ABoughtFreeGamePlansItsWholeRunOnce) {
  for (int i = 0; i < 300; ++i) {
    rig->featureBuy = true;
    ASSERT_EQ(Spin(), Kind::FREE);
    EXPECT_FALSE(rig->featureBuy);
    const std::shared_ptr<SlotFreeGame> f = rig->CurrentFreeGame();
    ASSERT_TRUE(f);
    EXPECT_TRUE(rig->Has(WIN_RESULT_TYPE::FREEGAME));
    ASSERT_EQ(c()._freeWins.size(), static_cast<size_t>(f->_bonusCount + 5));
    // 10..69 nine times in ten, else 60 up to the largest line pay times the spins, less 100.
    ASSERT_GE(f->_reward, 10);
    ASSERT_LT(f->_reward, 60 + 1000 * f->_bonusCount - 100);
    EXPECT_NEAR(Sum(c()._freeWins, 0, c()._freeWins.size()), f->_reward, 1e-3 * f->_reward);
    EXPECT_EQ(c().freeIdx, 0);
  }
}

TEST_F(Economy, BoughtFreeGamesSurviveAnEmptyLargeWinRangeAndAPayTableWithoutLinePays) {
  // Largest line pay 5: 5 x 8 spins - 100 leaves no large-win range.
  Load(Data([](json::Document& doc) {
    for (auto& p : doc["paytable"])
      for (auto& v : p["line"])
        if (v.get<int>() > 5) v = 5;
  }));
  for (int i = 0; i < 200; ++i) {
    rig->featureBuy = true;
    ASSERT_EQ(Spin(), Kind::FREE);
    const int32_t a = rig->CurrentFreeGame()->_reward;
    ASSERT_TRUE((a >= 10 && a < 70) || a == 60) << a;
  }
  // No line pays at all: nothing can be planned, a plain spin is played and the mark is spent.
  Load(Data([](json::Document& doc) {
    for (auto& p : doc["paytable"])
      for (auto& v : p["line"])
        v = 0;
  }));
  rig->featureBuy = true;
  EXPECT_NE(Spin(), Kind::FREE);
  EXPECT_FALSE(rig->featureBuy);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "no line pay"));
}

TEST_F(Economy, ShortFreeGameListsStandInAndSpinlessFreeGamesDecline) {
  Load(Data([](json::Document& doc) {
    auto first = doc["freegames"][0];
    doc["freegames"] = json::Document::array({first});
  }));
  Due(7.0f);
  db.SetBool("Test_Ani_free2", true);  // forced: the rate draw does not matter
  EXPECT_EQ(Spin(), Kind::FREE);
  EXPECT_EQ(rig->currentFreeGameName, "mini");
  EXPECT_TRUE(h.log().Contains("fewer than 3 free games"));

  Load(Data([](json::Document& doc) {
    for (auto& f : doc["freegames"])
      f["bonus"] = 0;
  }));
  Due(7.0f);
  db.SetBool("Test_Ani_free2", true);
  EXPECT_EQ(Spin(), Kind::WIN);
  EXPECT_TRUE(h.log().Contains("cannot hold a plan"));
}

// ---- free spins ----

TEST_F(Economy, FreeSpinsPayTheirPlanEntryByEntry) {
  Due(3.0f);
  db.SetBool("Test_Ani_free2", true);  // a win of 11, forced into entry 2 ("grand", 20 spins)
  ASSERT_EQ(Spin(), Kind::FREE);
  ASSERT_EQ(rig->currentFreeGameName, "grand");
  const std::vector<float> plan = c()._freeWins;
  ASSERT_EQ(plan.size(), 20u);
  EXPECT_NEAR(Sum(plan, 0, plan.size()), 11.0, 1e-3);

  SpinPipeline::Create(0, 0, false);
  std::shared_ptr<SpinPipeline> free = SpinPipeline::Create(20, 0, true);
  free->oneFree = true;
  rig->win._isFreeSpin = true;
  c().OnFreeGameStart();
  for (size_t i = 0; i < plan.size(); ++i) {
    const Kind k = Spin();
    EXPECT_EQ(c().freeIdx, i + 1);
    // Entries below 40 never retrigger: each is a line win of its whole part, or a loss.
    EXPECT_EQ(k, static_cast<int32_t>(plan[i]) != 0 ? Kind::WIN : Kind::LOST) << i;
  }
  EXPECT_EQ(c()._freeWins, plan);
}

TEST_F(Economy, TheFirstFreeSpinPlansAFreeGameWhenNoneIsPlanned) {
  Due(25.0f);  // entry 1, "major": 12 spins
  SpinPipeline::Create(0, 0, false);
  std::shared_ptr<SpinPipeline> free = SpinPipeline::Create(12, 0, true);
  free->oneFree = true;
  rig->win._isFreeSpin = true;
  c()._freeWins.clear();
  Spin();
  ASSERT_EQ(c()._freeWins.size(), 12u);
  EXPECT_NEAR(Sum(c()._freeWins, 0, 12), 25.0, 1e-3);
  EXPECT_EQ(c().freeIdx, 1);
}

TEST_F(Economy, TheOneFreeSpinWinsABigWin) {
  Due(30.0f);
  c()._freeWins.assign(8, 0.0f);
  SpinPipeline::Create(0, 0, false);
  std::shared_ptr<SpinPipeline> free = SpinPipeline::Create(8, 0, true);
  rig->win._isFreeSpin = true;
  int wins = 0;
  while (free->spinTime > 0) {
    --free->spinTime;
    if (Spin() == Kind::WIN) ++wins;
  }
  EXPECT_EQ(wins, 1);  // every planned entry is 0: only the guaranteed spin wins
}

}  // namespace

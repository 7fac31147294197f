#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunCache.h"
#include "platform/engine/World.h"

namespace {

constexpr const char* kThemes[] = {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin",
                                   "theme_fixturemeter", "theme_fixturebingo"};

// Quiet workers: a run of thousands of spins logs every spin at info level.
struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// Every coin that left or reached the player went through a bet or a credited win.
TEST(SimulateLedger, TenThousandSpinsOfEveryFixtureThemeBalanceExactly) {
  QuietLog quiet;
  for (const char* theme : kThemes) {
    SlotSimulationSetup setup;
    setup.themeId = theme;
    setup.seed = 7;
    SlotSimulationResult r = RunSlotSimulation(setup, 10000, 1);
    ASSERT_TRUE(r.ok()) << theme << ": " << r.error;
    EXPECT_EQ(r.rounds, 10000u) << theme;
    EXPECT_TRUE(r.ledgerExact) << theme << ": start " << r.startCoins << " bets " << r.bets << " wins "
                               << r.wins << " end " << r.endCoins;
    EXPECT_EQ(r.startCoins - r.bets + r.wins, r.endCoins) << theme;
    EXPECT_EQ(r.bets, num::BigInt(r.bet) * num::BigInt(r.rounds)) << theme;
    EXPECT_GT(r.hits, 0u) << theme;
  }
}

// The free-game theme plays its free games and jackpots on the way.
TEST(SimulateLedger, FeaturesAreCountedAndPaid) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixturefreejackpot";
  SlotSimulationResult r = RunSlotSimulation(setup, 5000, 1);
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_GT(r.freeGames, 0u);
  EXPECT_GT(r.freeSpins, r.freeGames);
  EXPECT_GT(r.jackpots, 0u);
  EXPECT_TRUE(r.ledgerExact);
}

// The meters and the card pay in the fast game and on the screen alike; what
// they pay is in the ledger.
TEST(SimulateFeatures, TheMeterAndBingoFixturesPublishWhatTheyPaid) {
  QuietLog quiet;
  struct Case {
    const char* theme;
    const char* feature;
    const char* count;
    bool full;
    uint64_t rounds;
  };
  const Case cases[] = {
      {"theme_fixturemeter", "meter coin", "completions", false, 3000},
      {"theme_fixturemeter", "meter wins", "completions", false, 3000},
      {"theme_fixturebingo", "bingo", "cards", false, 3000},
      {"theme_fixturemeter", "meter coin", "completions", true, 200},
      {"theme_fixturebingo", "bingo", "cards", true, 500},
  };
  for (const Case& c : cases) {
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.full = c.full;
    setup.seed = 3;
    SlotSimulationResult r = RunSlotSimulation(setup, c.rounds, 1);
    ASSERT_TRUE(r.ok()) << c.theme << ": " << r.error;
    EXPECT_TRUE(r.ledgerExact) << c.theme << " full " << c.full;
    ASSERT_TRUE(r.features.count(c.feature)) << c.theme << " full " << c.full;
    const FeatureStats::Feature& f = r.features.at(c.feature);
    EXPECT_GT(f.counts.at(c.count), 0u) << c.theme << " full " << c.full;
    ASSERT_TRUE(f.coins.count("paid")) << c.theme;
    EXPECT_GT(f.coins.at("paid"), num::BigInt(0)) << c.theme << " full " << c.full;
  }
}

// The respin fixture's economy reaches hold-and-spin games; their scripted
// respins are played and every coin is paid, and the pay is in the ledger.
TEST(SimulateRespins, TheRespinFixturePlaysItsRespinGamesAndPaysThem) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixturerespin";
  setup.seed = 3;
  SlotSimulation sim(setup);
  sim.Run(40000);
  const SlotSimulationResult r = sim.result();
  ASSERT_TRUE(r.ok()) << r.error;
  ASSERT_GT(r.respinGames, 0u);
  // Each game ended back in the base game with nothing left on the stack.
  EXPECT_EQ(sim.game().GetGameType(), static_cast<int>(SlotGameType::MAIN_GAME));
  EXPECT_TRUE(sim.game().spinCompleteHandlerStack.empty());
  EXPECT_TRUE(SlotRespinMaster::Inst()._frames.empty());
  // A script ends with three empty respins unless its coins fill the grid;
  // it lands at least its six triggering coins, each worth a bet or more.
  EXPECT_GE(r.respinRounds, r.respinGames);
  EXPECT_GE(r.respinCoins, 6 * r.respinGames);
  EXPECT_GE(r.respinPay, num::BigInt(r.bet) * num::BigInt(r.respinCoins));
  EXPECT_LT(r.respinPay, r.wins);
  EXPECT_TRUE(r.ledgerExact);
}

// The ledger's wins come from the spins' records, not from the crediting:
// a coin credited twice shows as a mismatch.
TEST(SimulateLedger, ADoubleCreditIsNotExact) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixtureplain";
  SlotSimulation sim(setup);
  ASSERT_TRUE(sim.ok()) << sim.result().error;
  sim.Run(200);
  ASSERT_TRUE(sim.result().ledgerExact);
  // A handler that pays every line win a second time.
  SlotEvent::RegisterEvent("win", [](const std::any& data) {
    const auto* e = std::any_cast<TaskEvent>(&data);
    if (e && e->_type == "gold" && e->_count > 0)
      SlotPlayer::Inst()->UpdateGold(num::BigInt(e->_count), true);
  });
  sim.Run(200);
  const SlotSimulationResult r = sim.result();
  ASSERT_GT(r.hits, 0u);
  EXPECT_FALSE(r.ledgerExact);
  EXPECT_GT(r.endCoins, r.startCoins - r.bets + r.wins);
}

// The games are fixed by the spins and the seed: whichever thread count
// takes them, the run adds up to the same figures, headless and full.
TEST(SimulateThreads, TheFiguresDoNotDependOnTheThreadCount) {
  QuietLog quiet;
  struct Case {
    const char* theme;
    bool full;
    uint64_t rounds;
  };
  for (const Case c :
       {Case{"theme_fixturefreejackpot", false, 3001}, Case{"theme_fixturerespin", true, 90}}) {
    SlotSimulationSetup setup;
    setup.themeId = c.theme;
    setup.seed = 3;
    setup.full = c.full;
    std::optional<SlotSimulationResult> first;
    for (int threads : {1, 2, 3, 0}) {
      const SlotSimulationResult r = RunSlotSimulation(setup, c.rounds, threads, {}, 3);
      ASSERT_TRUE(r.ok()) << c.theme << " " << threads << ": " << r.error;
      EXPECT_EQ(r.games, 3u);
      EXPECT_EQ(r.rounds, c.rounds);
      EXPECT_TRUE(r.ledgerExact);
      EXPECT_EQ(r.startCoins, setup.startCoins * num::BigInt(3));
      if (!first) {
        first = r;
        continue;
      }
      const std::string at = std::string(c.theme) + " with " + std::to_string(threads) + " threads";
      EXPECT_EQ(r.endCoins, first->endCoins) << at;
      EXPECT_EQ(r.wins, first->wins) << at;
      EXPECT_EQ(r.hits, first->hits) << at;
      EXPECT_EQ(r.freeSpins, first->freeSpins) << at;
      EXPECT_EQ(r.respinPay, first->respinPay) << at;
      EXPECT_EQ(r.maxWinMultiple, first->maxWinMultiple) << at;
      EXPECT_EQ(r.spinReturns.wonWon, first->spinReturns.wonWon) << at;
      EXPECT_EQ(r.gameReturns.wonWon, first->gameReturns.wonWon) << at;
      EXPECT_EQ(r.features.size(), first->features.size()) << at;
    }
  }
}

// A run shows each kind of log line once: a missing item looked up by every
// spin once, by its name, however its numbers differ.
TEST(SimulateLog, ALineKindNamesEachItemAndFoldsItsCounts) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  for (const Case& c : {
           Case{"animation egypt_wild4_1 not found in root/skeleton1",
                "animation egypt_wild3_1 not found in root/skeleton1", false},
           Case{"sound not find collect_down", "sound not find red_appear", false},
           Case{"animation _coinlight not found in root/main_reel/r1/n2/n0/boost",
                "animation _coinlight not found in root/main_reel/r5/n3/n0/boost", true},
           Case{"no pay-table entry fits a line win of 666", "no pay-table entry fits a line win of 1200",
                true},
           Case{"bet 2000 paid 4.5 at 12", "bet 40000 paid 0.25 at 7", true},
       }) {
    EXPECT_EQ(SimulationLogKind(c.a) == SimulationLogKind(c.b), c.same) << c.a << " / " << c.b;
  }
}

// The interval of the return: none from one sample, the spread's from more.
TEST(SimulateReturns, TheIntervalFollowsTheSpreadOfTheReturns) {
  ReturnMoments one;
  one.Add(5, 1);
  EXPECT_EQ(one.HalfWidth95(), 0.0);
  // Returns 0 and 2 on a bet of 1, ten times each: mean 1, spread 1.026 (n - 1).
  ReturnMoments m;
  for (int i = 0; i < 10; ++i) {
    m.Add(0, 1);
    m.Add(2, 1);
  }
  EXPECT_DOUBLE_EQ(m.Return(), 1.0);
  EXPECT_NEAR(m.HalfWidth95(), 2.093 * std::sqrt(20.0 / 19.0) / std::sqrt(20.0), 1e-9);
  // The same returns on twice the bet: the same relative interval.
  ReturnMoments doubled;
  for (int i = 0; i < 10; ++i) {
    doubled.Add(0, 2);
    doubled.Add(4, 2);
  }
  EXPECT_NEAR(doubled.HalfWidth95(), m.HalfWidth95(), 1e-12);
}

// The full bot's level-ups raise the bet unless the bet is held: held, every
// paid spin is at the bet the run started on, as without the screen.
TEST(SimulateScreenThemes, AHeldBetStaysThroughLevelUps) {
  QuietLog quiet;
  for (bool hold : {false, true}) {
    SlotSimulationSetup setup;
    setup.themeId = "theme_fixturefreejackpot";
    setup.seed = 11;
    setup.full = true;
    setup.holdBet = hold;
    const SlotSimulationResult r = RunSlotSimulation(setup, 300, 1);
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_GT(r.features.at("level up").counts.size(), 0u);
    const num::BigInt atStart = num::BigInt(r.bet) * num::BigInt(r.rounds);
    if (hold) {
      EXPECT_EQ(r.bets, atStart);
    } else {
      EXPECT_GT(r.bets, atStart);
    }
  }
}

// A coin board plays on its screen's cells: the run without the screen plays
// it the full way on the bet held, so both settle each feature the same way.
TEST(SimulateScreenThemes, HeadlessAndFullSettleTheCoinBoardAlike) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_phantomrevel";
  setup.seed = 5;
  setup.forceFeature = "respin";
  setup.forceEvery = 20;
  const SlotSimulationResult headless = RunSlotSimulation(setup, 80, 1);
  setup.full = true;
  setup.holdBet = true;
  const SlotSimulationResult full = RunSlotSimulation(setup, 80, 1);
  ASSERT_TRUE(headless.ok()) << headless.error;
  ASSERT_TRUE(full.ok()) << full.error;
  EXPECT_TRUE(headless.screenFallback);
  EXPECT_FALSE(full.screenFallback);
  const FeatureStats::Feature& a = headless.features.at("coin respin");
  const FeatureStats::Feature& b = full.features.at("coin respin");
  EXPECT_GE(a.counts.at(FeatureStats::kTriggers), 4u);
  EXPECT_EQ(a.counts, b.counts);
  EXPECT_EQ(a.coins, b.coins);
  EXPECT_EQ(a.histograms, b.histograms);
  EXPECT_EQ(headless.wins, full.wins);
  EXPECT_EQ(headless.bets, full.bets);
  // The bet held: every paid spin at the one it started on.
  EXPECT_EQ(full.bets, num::BigInt(full.bet) * num::BigInt(full.rounds));
}

// What a player would see happen, in order, over a run on one game.
std::vector<std::string> PlayAndLog(uint64_t seed, uint64_t rounds, num::BigInt& endCoins) {
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixturefreejackpot";
  setup.seed = seed;
  SlotSimulation sim(setup);
  EXPECT_TRUE(sim.ok()) << sim.result().error;
  std::vector<std::string> log;
  for (const char* name : {"win", "spin", "bet", "pure_lost", "gold-changed", "set-feature-spin"}) {
    const std::string event = name;
    SlotEvent::RegisterEvent(event, [&log, event](const std::any& data) {
      if (const auto* e = std::any_cast<TaskEvent>(&data))
        log.push_back(event + " " + e->_type + " " + std::to_string(e->_count));
    });
    SlotEvent::RegisterEvent(event,
                             [&log, event](const UniValue& v) { log.push_back(event + " " + v.ToString()); });
  }
  sim.Run(rounds);
  endCoins = sim.result().endCoins;
  return log;
}

TEST(SimulateDeterminism, TheSameSeedGivesTheSameCoinsAndEvents) {
  QuietLog quiet;
  num::BigInt first, second, other;
  const auto a = PlayAndLog(11, 2000, first);
  const auto b = PlayAndLog(11, 2000, second);
  const auto c = PlayAndLog(12, 2000, other);
  EXPECT_GT(a.size(), 2000u * 5);
  EXPECT_EQ(first, second);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

// The whole game on the clock: the reels roll their laps and the chain runs
// its presentations; the coins balance the same way.
TEST(SimulateFull, TheWholeGameRunsOnTheVirtualClock) {
  QuietLog quiet;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixturefreejackpot";
  setup.full = true;
  SlotSimulation sim(setup);
  ASSERT_TRUE(sim.ok()) << sim.result().error;
  EXPECT_EQ(sim.game()._reels.size(), 5u);
  const double before = sim.world().time().time();
  sim.Run(30);
  const SlotSimulationResult r = sim.result();
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.rounds, 30u);
  EXPECT_TRUE(r.ledgerExact);
  // The last column alone rolls 2.87 s a spin.
  EXPECT_GT(sim.world().time().time() - before, 30 * 2.8);
}

// The run's world logs in as the game does: the shop it opens (the coin pig
// full, coins running out) sells from the price list.
TEST(SimulateFull, TheShopSellsFromThePriceList) {
  QuietLog quiet;
  core::LogCapture log;
  SlotSimulationSetup setup;
  setup.themeId = "theme_fixturebingo";
  setup.seed = 5;
  setup.full = true;
  SlotSimulation sim(setup);
  ASSERT_TRUE(sim.ok()) << sim.result().error;
  EXPECT_EQ(SlotShop::Inst().GetBillInfo(5)._billId, 5);
  EXPECT_FALSE(SlotShop::Inst().GetBillInfo(5)._price.empty());
  sim.Run(2000);
  ASSERT_TRUE(sim.result().ok()) << sim.result().error;
  EXPECT_FALSE(log.ContainsAt(core::LogLevel::Error, "in the price list"));
}

// What the features published, figure by figure.
bool SameFeatures(const FeatureStats::Data& a, const FeatureStats::Data& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.first == y.first && x.second.counts == y.second.counts && x.second.coins == y.second.coins &&
           x.second.histograms == y.second.histograms;
  });
}

// What a run's games read alike is parsed once and shared: a game that moves
// its player and its records on, beside another game of the same run, leaves
// that game's figures as they are when it plays alone.
TEST(SimulateShared, AGameChangingItsPlayerAndRecordsLeavesTheOthersFigures) {
  struct Case {
    const char* theme;
    bool full;
    uint64_t rounds;
  };
  const std::string resources = core::Paths::ResourcesDir(), streaming = core::Paths::StreamingDir(),
                    assets = core::Paths::AssetsRoot();
  auto setupOf = [&](const Case& c, uint64_t seed) {
    SlotSimulationSetup s;
    s.themeId = c.theme;
    s.full = c.full;
    s.seed = seed;
    s.resourcesDir = resources;
    s.streamingDir = streaming;
    s.assetsRoot = assets;
    return s;
  };
  // Each game on a thread of its own, as the run's workers play them.
  auto play = [](const SlotSimulationSetup& s, uint64_t rounds, const std::function<void()>& midway) {
    SlotSimulationResult r;
    std::thread([&] {
      core::Log::SetMinLevel(core::LogLevel::Warning);
      SlotSimulation sim(s);
      sim.Run(rounds / 2);
      if (midway) midway();
      sim.Run(rounds - rounds / 2);
      r = sim.result();
    }).join();
    return r;
  };
  for (const Case& c : {Case{"theme_fixtureplain", false, 600}, Case{"theme_fixturefreejackpot", false, 600},
                        Case{"theme_fixturerespin", false, 600}, Case{"theme_fixturemeter", true, 40},
                        Case{"theme_fixturebingo", true, 30}}) {
    const SlotSimulationResult alone = play(setupOf(c, 9), c.rounds, {});
    ASSERT_TRUE(alone.ok()) << c.theme << ": " << alone.error;

    auto cache = std::make_shared<core::RunCache>();
    SlotSimulationSetup other = setupOf(c, 4);
    other.runCache = cache;
    SlotSimulationSetup mine = setupOf(c, 9);
    mine.runCache = cache;
    SlotSimulationResult changed, shared;
    std::thread changer([&] {
      changed = play(other, c.rounds, [&] {
        SlotPlayer* p = SlotPlayer::Inst();
        p->SetLevel(p->GetLevel() + 40);
        p->SetGold(num::BigInt(123456789));
        p->SetBetLevel(0);
        SlotDB& db = SlotDB::Inst("default");
        db.SetBool(std::string(c.theme) + "_how_to", true);
        db.SetInt("_first_2_enter_", 99);
        db.SetString("simulate-shared", "changed");
      });
    });
    shared = play(mine, c.rounds, {});
    changer.join();
    ASSERT_TRUE(changed.ok()) << c.theme << ": " << changed.error;
    ASSERT_TRUE(shared.ok()) << c.theme << ": " << shared.error;
    // Whichever game booted second read what the first had parsed.
    EXPECT_GT(cache->hits(), 0u) << c.theme;
    // And a game booted after the change reads the same shared data as before it.
    const SlotSimulationResult after = play(mine, c.rounds, {});
    for (const SlotSimulationResult* r : {static_cast<const SlotSimulationResult*>(&shared), &after}) {
      const std::string at =
          std::string(c.theme) + (r == &shared ? " beside the changing game" : " after it");
      EXPECT_EQ(r->rounds, alone.rounds) << at;
      EXPECT_EQ(r->bet, alone.bet) << at;
      EXPECT_EQ(r->level, alone.level) << at;
      EXPECT_EQ(r->bets, alone.bets) << at;
      EXPECT_EQ(r->wins, alone.wins) << at;
      EXPECT_EQ(r->rewards, alone.rewards) << at;
      EXPECT_EQ(r->endCoins, alone.endCoins) << at;
      EXPECT_EQ(r->hits, alone.hits) << at;
      EXPECT_EQ(r->freeSpins, alone.freeSpins) << at;
      EXPECT_EQ(r->respinPay, alone.respinPay) << at;
      EXPECT_EQ(r->jackpots, alone.jackpots) << at;
      EXPECT_EQ(r->spinReturns.wonWon, alone.spinReturns.wonWon) << at;
      EXPECT_EQ(r->uiMisses, alone.uiMisses) << at;
      EXPECT_TRUE(SameFeatures(r->features, alone.features)) << at;
      EXPECT_TRUE(r->ledgerExact) << at;
    }
  }
}

}  // namespace

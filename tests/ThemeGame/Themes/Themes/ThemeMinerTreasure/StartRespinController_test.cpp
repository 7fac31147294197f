#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/StartRespinController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/Themes/Themes/ThemePowerofFreedom.h"
#include "platform/core/Log.h"

namespace {

using Controller = StartRespinController;

struct Case {
  const char* name;
  const Controller::Rules& rules;
  int32_t target;
  uint64_t historyBet;
};

// Every plan, over many seeds and both themes' constants: its size, its coins
// in whole half bets adding up to at least the reward, its steps of 1 or 2
// distinct cells after 0-2 empty ones, its three closing empty steps, and a
// counter that never runs out before the plan does.
TEST(StartRespinController, PlansKeepTheirShapeOverManySeeds) {
  const Case cases[] = {
      {"miner first level", Controller::MinerRules(), 70, 2000},
      {"miner top level", Controller::MinerRules(), 250, 2000},
      {"miner odd bet", Controller::MinerRules(), 130, 3333},
      {"freedom first level", ThemePowerofFreedom::Rules(), 80, 2000},
      {"freedom top level", ThemePowerofFreedom::Rules(), 500, 2000},
      {"miner bet of 1", Controller::MinerRules(), 70, 1},
      {"freedom bet of 1", ThemePowerofFreedom::Rules(), 500, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Controller::Rules& r = c.rules;
    const uint64_t half = std::max<uint64_t>(c.historyBet / 2, 1);
    for (uint64_t seed = 1; seed <= 300; ++seed) {
      SlotRandom::SeedForTests(seed);
      Controller::Plan plan;
      Controller::MakePlan(plan, r, c.target, c.historyBet);
      const float t = static_cast<float>(c.target);
      const auto hb = static_cast<float>(c.historyBet);
      EXPECT_GE(static_cast<float>(plan.reward), r.b * t * hb - 1);
      EXPECT_LE(static_cast<float>(plan.reward), (r.a + r.b) * t * hb);
      const int64_t m = std::max<int64_t>(std::min<int64_t>(plan.reward / c.historyBet, 50), r.capFloor);

      std::set<uint16_t> cells;
      int empties = 0;
      int counter = Controller::kCounter;
      uint64_t coins = 0;
      for (size_t i = 0; i < plan.frames.size(); ++i) {
        const auto& step = plan.frames[i].icons;
        const bool closing = i + 3 >= plan.frames.size();
        if (closing) {
          EXPECT_TRUE(step.empty()) << "closing step " << i;
        }
        if (step.empty()) {
          ++empties;
          if (!closing) {
            EXPECT_LE(empties, 2) << "step " << i;
          }
        } else {
          empties = 0;
          EXPECT_LE(step.size(), 2u);
        }
        for (uint16_t cell : step) {
          EXPECT_LT(cell, Controller::kCells);
          EXPECT_TRUE(cells.insert(cell).second) << "cell " << cell << " twice";
          EXPECT_EQ(plan.icons[cell].coin % half, 0u);
          coins += plan.icons[cell].coin;
        }
        // The last step completes instead of counting.
        if (i + 1 < plan.frames.size()) {
          EXPECT_TRUE(Controller::CountStep(counter, static_cast<int>(step.size()), r.hideAtOrBelow))
              << "the counter ran out at step " << i;
        }
      }
      EXPECT_GE(static_cast<int64_t>(cells.size()), r.least);
      EXPECT_LE(static_cast<int64_t>(cells.size()), m);
      EXPECT_GE(coins, plan.reward);
      EXPECT_GE(coins, half * cells.size());
    }
  }
}

// The first levels' rewards in history bets, as the meters reach them:
// 70 for the miner (7 to 11.2), 80 for the freedom (16 to 24).
TEST(StartRespinController, FirstLevelRewardsLieInTheirRange) {
  struct Range {
    const Controller::Rules& rules;
    int32_t target;
    double low, high;
  } ranges[] = {{Controller::MinerRules(), 70, 7.0, 11.2}, {ThemePowerofFreedom::Rules(), 80, 16.0, 24.0}};
  for (const Range& r : ranges) {
    double lowest = 1e9, highest = 0;
    for (uint64_t seed = 1; seed <= 500; ++seed) {
      SlotRandom::SeedForTests(seed);
      Controller::Plan plan;
      Controller::MakePlan(plan, r.rules, r.target, 10000);
      const double inBets = static_cast<double>(plan.reward) / 10000.0;
      lowest = std::min(lowest, inBets);
      highest = std::max(highest, inBets);
    }
    EXPECT_GE(lowest, r.low - 1e-3);
    EXPECT_LE(highest, r.high + 1e-3);
    // The draws spread over the range.
    EXPECT_LT(lowest, r.low + 0.5);
    EXPECT_GT(highest, r.high - 0.5);
  }
}

// Revealing walks the plan step by step and plans again only once it is empty;
// the miner's records survive a new plan where its cells are not chosen, the
// freedom's are new every time.
TEST(StartRespinController, ApplyRevealsInOrderAndKeepsOrRenewsRecords) {
  for (const Controller::Rules* rules : {&Controller::MinerRules(), &ThemePowerofFreedom::Rules()}) {
    SlotRandom::SeedForTests(9);
    Controller::Plan plan;
    for (auto& icon : plan.icons)
      icon.coin = 7;
    std::vector<uint16_t> revealed;
    uint64_t shown = 0;
    bool last = false;
    int steps = 0;
    while (!last) {
      last = Controller::Apply(plan, *rules, 70, 2000, [&](uint16_t cell, uint64_t coin) {
        revealed.push_back(cell);
        shown += coin;
      });
      ++steps;
    }
    EXPECT_GE(shown, plan.reward);
    EXPECT_GE(static_cast<int>(revealed.size()), rules->least);
    EXPECT_GE(steps, static_cast<int>(revealed.size()) / 2 + 3);
    const bool untouchedKept = std::any_of(plan.icons.begin(), plan.icons.end(),
                                           [](const Controller::Icon& i) { return i.coin == 7; });
    EXPECT_EQ(untouchedKept, rules->keepRecords);
    // An empty plan plans anew on the next call.
    const uint64_t before = plan.reward;
    Controller::Apply(plan, *rules, 250, 2000, {});
    EXPECT_FALSE(plan.frames.empty());
    EXPECT_NE(plan.reward, before);
  }
}

// The counter: coins put it back at 3; otherwise it drops and is hidden when
// its old value was at most the theme's limit.
TEST(StartRespinController, CounterResetsOnCoinsAndHidesAtItsLimit) {
  struct Step {
    int before;
    int hits;
    int limit;
    int after;
    bool drawn;
  } steps[] = {
      {1, 2, 1, 3, true}, {3, 0, 1, 2, true}, {2, 0, 1, 1, true}, {1, 0, 1, 0, false}, {0, 0, 1, -1, false},
  };
  for (const Step& s : steps) {
    int counter = s.before;
    EXPECT_EQ(Controller::CountStep(counter, s.hits, s.limit), s.drawn) << s.before << " " << s.hits;
    EXPECT_EQ(counter, s.after);
  }
}

// With the board on the game screen (the bot collecting the result) and
// without one (the headless game, no reels to roll) every step ends, each
// feature pays its plan once, and the books balance.
TEST(StartRespinController, FeaturesPayThePlanWithAndWithoutABoard) {
  core::Log::SetMinLevel(core::LogLevel::Warning);
  for (const char* theme : {"theme_minertreasure", "theme_poweroffreedom"}) {
    for (bool full : {false, true}) {
      SCOPED_TRACE(std::string(theme) + (full ? " full" : ""));
      SlotSimulationSetup setup;
      setup.themeId = theme;
      setup.seed = 4;
      setup.full = full;
      setup.forceFeature = "meter";
      setup.forceEvery = 25;
      const SlotSimulationResult r = RunSlotSimulation(setup, full ? 150 : 500, 1);
      ASSERT_TRUE(r.ok()) << r.error;
      EXPECT_TRUE(r.ledgerExact);
      const FeatureStats::Feature& f = r.features.at("feature respin");
      EXPECT_GE(f.counts.at(FeatureStats::kTriggers), full ? 6u : 20u);
      EXPECT_EQ(f.counts.at("booked respin reward"), f.counts.at(FeatureStats::kTriggers));
      EXPECT_EQ(f.coins.at("paid"), f.coins.at("planned"));
      EXPECT_EQ(f.counts.count("counter ran out early"), 0u);
    }
  }
  core::Log::SetMinLevel(core::LogLevel::Info);
}

}  // namespace

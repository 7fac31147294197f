// Trigger rules read from "FeatureTR.json" and evaluated on the result grid.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/CountTriggerRule.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/OrderedPosTriggerRule.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/RuleFactory.h"
#include "platform/core/Log.h"
#include "platform/testing/Harness.h"

namespace {

// Both steps watch the same cell (2, 2), first for id 8 three times and then for id 11 three
// times. Only the id tells the steps apart, and six hits finish the rule.
constexpr const char* kTwoSteps =
    R"({"arr":[{"gridCoord":{"row":2,"col":2},"id":8,"count":3},{"gridCoord":{"row":2,"col":2},"id":11,"count":3}]})";

struct RuleWorld {
  testkit::Harness h;
  SlotGame game;
  RuleWorld() {
    // The size has to agree with the 15 cells and the row stride of 5 used in Grid.
    game._row = 3;
    game._col = 5;
  }
  // Every cell 1 except the listed (row, col, id).
  void Grid(std::vector<std::array<int, 3>> cells) {
    // Each call replaces the whole grid, so nothing carries over from the spin before. Cells are
    // stored row by row: (1, 4) lands at 1 * 5 + 4 = 9.
    game._resultSymbols.assign(15, 1);
    for (const auto& c : cells)
      game._resultSymbols[static_cast<size_t>(c[0] * 5 + c[1])] = static_cast<uint16_t>(c[2]);
  }
  // The paras refer to this world's game, so one object made before a loop sees every later Grid
  // call. It must not be used after the world is gone.
  SlotActivityParas Paras(RuleFactory::Rule kind, const std::string& json) { return {json, kind, &game}; }
};

}  // namespace

TEST(TriggerRule, CountRuleCountsCellsOfThePool) {
  RuleWorld w;
  // The rule fires when the cells whose id is in the pool reach the threshold. Two 2s and one 3
  // make 3 and fire, two 2s alone do not, and a threshold of 0 holds even on a grid of 1s.
  struct Case {
    const char* json;
    std::vector<std::array<int, 3>> cells;
    bool fires;
  } cases[] = {
      {R"({"idPool":[2,3],"count":3})", {{0, 0, 2}, {1, 4, 2}, {2, 2, 3}}, true},
      {R"({"idPool":[2,3],"count":3})", {{0, 0, 2}, {1, 4, 2}}, false},
      // Repeats in the pool count a cell once.
      {R"({"idPool":[2,2,2],"count":3})", {{0, 0, 2}, {1, 4, 2}}, false},
      {R"({"idPool":[2],"count":0})", {}, true},
      // Names are exact: "Count" is not "count", so the threshold stays 0.
      {R"({"idPool":[2],"Count":9})", {}, true},
  };
  for (const auto& c : cases) {
    w.Grid(c.cells);
    auto rule = RuleFactory::CreateRule(RuleFactory::Rule::Count, c.json);
    ASSERT_NE(rule, nullptr) << c.json;
    const auto paras = w.Paras(RuleFactory::Rule::Count, c.json);
    EXPECT_EQ(rule->RuleTriggered(paras), c.fires) << c.json;
    // A count rule is judged on the present grid alone and has no progress to advance, so its step
    // is 0 whether or not it fires.
    EXPECT_EQ(rule->StepForward(paras), 0);
  }
  // A rule made without a configuration cannot be evaluated.
  CountTriggerRule empty(std::nullopt);
  // Construction without a configuration succeeds; the error comes only when the rule is
  // evaluated.
  EXPECT_THROW(empty.RuleTriggered(w.Paras(RuleFactory::Rule::Count, "")), std::runtime_error);
}

TEST(TriggerRule, OrderedRuleCountsOnlyTheCurrentStepsCell) {
  RuleWorld w;
  auto rule = RuleFactory::CreateOrderedPosRule(kTwoSteps);
  ASSERT_NE(rule, nullptr);
  const auto paras = w.Paras(RuleFactory::Rule::OrderedPos, kTwoSteps);
  std::vector<std::pair<int, int>> shots;
  rule->onPosGotShot.Add([&shots](int r, int c) { shots.emplace_back(r, c); });
  // One spin's grid and the state expected after it. A step of 1 is a counted hit. The third hit
  // moves ruleIndex on and sets count back to 0, so a count of 3 is never seen.
  struct Spin {
    std::vector<std::array<int, 3>> cells;
    int step;
    int ruleIndex;
    int count;
    bool fires;
  } spins[] = {
      {{{2, 2, 11}}, 0, 0, 0, false},  // the second step's id, too early
      {{{2, 1, 8}}, 0, 0, 0, false},   // right id, wrong cell
      {{{2, 2, 8}}, 1, 0, 1, false},  {{{2, 2, 8}}, 1, 0, 2, false},  {{{2, 2, 8}}, 1, 1, 0, false},
      {{{2, 2, 8}}, 0, 1, 0, false},  {{{2, 2, 11}}, 1, 1, 1, false}, {{{2, 2, 11}}, 1, 1, 2, false},
      {{{2, 2, 11}}, 1, 2, 0, true},  // the sixth hit finishes it in that spin
      {{{2, 2, 11}}, 0, 2, 0, true},
  };
  int n = 0;
  for (const auto& s : spins) {
    w.Grid(s.cells);
    // The step comes first because it moves the saved state that the checks below read; that is
    // how the sixth hit can fire in its own spin.
    EXPECT_EQ(rule->StepForward(paras), s.step) << "spin " << n;
    EXPECT_EQ(rule->saveData()->_ruleIndex, s.ruleIndex) << "spin " << n;
    EXPECT_EQ(rule->saveData()->_curIDOccurCount, s.count) << "spin " << n;
    EXPECT_EQ(rule->RuleTriggered(paras), s.fires) << "spin " << n;
    ++n;
  }
  // Ten spins give six shots: the wrong id, the wrong cell and the spin after the finish raise no
  // event.
  EXPECT_EQ(shots.size(), 6u);
  EXPECT_EQ(rule->totalProgress(), 1.0f);
  rule->Reset();
  // The index stood at 2, past the last step, so the pointer is checked before it is read. Reset
  // leads back to the first step, id 8.
  ASSERT_NE(rule->currentPosRule(), nullptr);
  EXPECT_EQ(rule->currentPosRule()->id, 8);
  EXPECT_EQ(rule->saveData()->_curIDOccurCount, 0);
}

TEST(TriggerRule, OrderedRuleWithoutStepsIsFinishedFromTheStart) {
  RuleWorld w;
  w.Grid({});
  // A missing list, an empty one and one under a name in the wrong case all come to zero steps.
  for (const char* json : {"{}", R"({"arr":[]})", R"({"Arr":[{"id":1,"count":1}]})"}) {
    auto rule = RuleFactory::CreateRule(RuleFactory::Rule::OrderedPos, json);
    ASSERT_NE(rule, nullptr) << json;
    const auto paras = w.Paras(RuleFactory::Rule::OrderedPos, json);
    EXPECT_TRUE(rule->RuleTriggered(paras)) << json;
    EXPECT_EQ(rule->StepForward(paras), 0) << json;
  }
}

TEST(TriggerRule, BadConfigurationsGiveNoRuleOrRaise) {
  RuleWorld w;
  w.Grid({});
  // The capture has to be in place before the calls whose messages it is to hold.
  core::LogCapture log;
  // Empty text, blanks, text that is not JSON, and valid JSON whose top level is an array instead
  // of an object.
  for (const char* json : {"", "  ", "not json", "[1,2]"}) {
    EXPECT_EQ(RuleFactory::CreateRule(RuleFactory::Rule::OrderedPos, json), nullptr) << json;
    EXPECT_EQ(RuleFactory::CreateRule(RuleFactory::Rule::Count, json), nullptr) << json;
  }
  // The JSON is fine here, so the unknown kind alone causes the null and the logged message.
  EXPECT_EQ(RuleFactory::CreateRule(static_cast<RuleFactory::Rule>(7), "{}"), nullptr);
  EXPECT_TRUE(log.Contains("create rule failed!\nrule is 7\njson is {}"));
  // A step cell outside the grid raises when the step is evaluated.
  const char* outside = R"({"arr":[{"gridCoord":{"row":3,"col":0},"id":1,"count":1}]})";
  auto rule = RuleFactory::CreateRule(RuleFactory::Rule::OrderedPos, outside);
  // Creation succeeds because the factory is not given the grid. Row 3 of a three-row grid, whose
  // rows are 0 to 2, shows up only in StepForward.
  ASSERT_NE(rule, nullptr);
  EXPECT_THROW(rule->StepForward(w.Paras(RuleFactory::Rule::OrderedPos, outside)), std::runtime_error);
  OrderedPosTriggerRule none(std::nullopt, nullptr);
  // No configuration at all raises, unlike "{}" above, which counts as finished.
  EXPECT_THROW(none.StepForward(w.Paras(RuleFactory::Rule::OrderedPos, outside)), std::runtime_error);
}

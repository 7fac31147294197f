/*
 * Checks how SlotController paces wins along a curve of points. Reset draws a target counted in
 * bets, OnSpin adds one bet to _historyBet and moves the curve on, and IsBigWin turns true once
 * that balance reaches the target. BigWin then sizes the win, and OnReward takes a share of paid
 * rewards off the balance. Many tests load a small curve into the shared instance, while the last
 * two build controllers of their own.
 */
#include "ThemeGame/SlotGame/SlotController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "platform/core/Clock.h"
#include "platform/engine/Resources.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"

namespace {

// One curve "normal_user" with the points given, in use.
void UseCurve(SlotController& c, const std::string& points) {
  // The curve has to be read first, since SetTarget ignores a name that has no curve.
  c.ReadCurves(json::Parse(R"([{"type":"normal_user","curve":)" + points + "}]"));
  c.SetTarget("normal_user");
}

struct EconomyFixture : ::testing::Test {
  testkit::Harness h;
  SlotController& c = SlotController::Inst();
};

TEST_F(EconomyFixture, NextTargetIsTheDrawFloorAtBetMinAndNeverBetMax) {
  UseCurve(c, R"([{"spin":0,"bet-min":30,"bet-max":80,"return":0.5,"rtp-min":1,"rtp-max":2}])");
  SlotRandom::SeedForTests(7);
  const int n = 8000;
  int atMin = 0;
  std::set<int> seen;
  for (int i = 0; i < n; ++i) {
    c.Reset();
    ASSERT_GE(c._nextTarget, 30);
    ASSERT_LE(c._nextTarget, 79);
    seen.insert(c._nextTarget);
    if (c._nextTarget == 30) ++atMin;
    EXPECT_EQ(c._historyBet, 0.0f);
  }
  // Each value above 30 is expected 100 times in 8000 draws, so all of them should turn up.
  EXPECT_EQ(seen.size(), 50u);  // 30..79 all occur
  // Draws 0..30 of 0..79 land on 30: p = 31/80. Five standard deviations.
  const double p = 31.0 / 80.0;
  // That is 3100 expected, give or take about 218. The fixed seed makes the draws repeatable.
  EXPECT_NEAR(atMin, n * p, 5 * std::sqrt(n * p * (1 - p)));
}

TEST_F(EconomyFixture, BigWinIsDueAtTheNextTargetAndSizedByTheRtpBounds) {
  // Equal bounds pin the target at 50, because a lower draw is raised to bet-min.
  UseCurve(c, R"([{"spin":0,"bet-min":50,"bet-max":50,"return":0.5,"rtp-min":20,"rtp-max":40}])");
  c.Reset();
  ASSERT_EQ(c._nextTarget, 50);
  for (int i = 0; i < 49; ++i)
    c.OnSpin();
  EXPECT_FALSE(c.IsBigWin());
  c.OnSpin();
  EXPECT_TRUE(c.IsBigWin());
  for (int i = 0; i < 2000; ++i) {
    // The win is the target times a factor between the rtp bounds: 50 x 20 = 1000 up to 50 x 40 =
    // 2000.
    const float w = c.BigWin();
    ASSERT_GE(w, 1000.0f);
    ASSERT_LE(w, 2000.0f);
  }
}

TEST_F(EconomyFixture, RewardsTakeTheirShareOffTheBalanceDownToZero) {
  UseCurve(c, R"([{"spin":0,"bet-min":10,"bet-max":10,"return":0.5,"rtp-min":1,"rtp-max":1}])");
  struct Case {
    float before;
    uint64_t bet;
    uint64_t reward;
    float after;
  };
  // The share is reward / bet x "return": the first row takes 1000 / 100 x 0.5 = 5 from 20. In the
  // last row it is 100 / 300 x 0.5 = 1/6, where a whole-number division would take nothing.
  const Case cases[] = {
      {20, 100, 1000, 15},  // 10 bets at "return" 0.5
      {3, 100, 1000, 0},    // never below 0
      {8, 0, 1000, 8},      // no bet, no share (no division by 0)
      {8, 300, 100, 8.0f - 1.0f / 6.0f},
  };
  for (const Case& k : cases) {
    c._historyBet = k.before;
    c.OnReward(k.bet, k.reward);
    EXPECT_FLOAT_EQ(c._historyBet, k.after) << k.bet << " " << k.reward;
  }
}

TEST_F(EconomyFixture, SmallWinsAreMostlyNothingAndAtMostSix) {
  SlotRandom::SeedForTests(11);
  const int n = 20000;
  std::map<int, int> hist;
  for (int i = 0; i < n; ++i)
    ++hist[static_cast<int>(c.Lost())];
  // A std::map is sorted by key, so its first and last entries are the smallest and largest
  // results.
  EXPECT_GE(hist.begin()->first, 0);
  EXPECT_LE(hist.rbegin()->first, 7);
  // 1 - 0.1 x 6/7 (the first branch gives 1..6 six times in seven) - a few exact ones.
  const double p0 = 1.0 - 0.1 * 6.0 / 7.0;
  // About 18286 of the 20000 results should be 0, within 198 either way.
  EXPECT_NEAR(hist[0], n * p0, 5 * std::sqrt(n * p0 * (1 - p0)));
}

TEST_F(EconomyFixture, CurvePointsAdvanceByTheirSpinCountAndWrap) {
  UseCurve(c, R"([{"spin":2,"bet-min":1,"bet-max":2},{"spin":3,"bet-min":5,"bet-max":6},
                  {"spin":0,"bet-min":9,"bet-max":10}])");
  SlotTargets& curve = *c.Curve();
  std::string idx;
  for (int i = 0; i < 8; ++i) {
    // The index is noted before the spin, so "00" means that the first point served two spins.
    idx += std::to_string(curve._idx);
    c.OnSpin();
  }
  EXPECT_EQ(idx, "00111222");
  // A point with "spin" 0 never moves on.
  for (int i = 0; i < 50; ++i)
    c.OnSpin();
  EXPECT_EQ(curve._idx, 2);
  EXPECT_EQ(c.GetTargetSpin(1), 3);
  // An index past the last point answers 0.
  EXPECT_EQ(c.GetTargetSpin(9), 0);
}

TEST_F(EconomyFixture, SwitchingCurvesKeepsThePositionExceptForPayingSegments) {
  // Each point lasts one spin, so two spins reach index 2, a position that all three curves have.
  c.ReadCurves(json::Parse(R"([
    {"type":"normal_user","curve":[{"spin":1},{"spin":1},{"spin":1}]},
    {"type":"game_user","curve":[{"spin":1},{"spin":1},{"spin":1}]},
    {"type":"pay1_user","curve":[{"spin":1},{"spin":1},{"spin":1}]}])"));
  c.SetTarget("normal_user");
  c.OnSpin();
  c.OnSpin();
  ASSERT_EQ(c.Curve()->_idx, 2);
  c.OnPlayerTypeChanged(SlotPlayerType::GAME_PLAYER);
  EXPECT_EQ(c._targetName, "game_user");
  EXPECT_EQ(c.Curve()->_idx, 2);
  c.OnPlayerTypeChanged(SlotPlayerType::PAY1_PLAYER);
  EXPECT_EQ(c._targetName, "pay1_user");
  EXPECT_EQ(c.Curve()->_idx, 0);
  // No curve of that name: nothing changes.
  c.SetTarget("vip_user");
  EXPECT_EQ(c._targetName, "pay1_user");
}

TEST_F(EconomyFixture, WithoutACurveTheDefaultPointActs) {
  c.ReadCurves(json::Parse("[]"));
  c._target = nullptr;
  c._targetName.clear();
  // Drops earlier lines, so the count at the end covers only the calls below.
  h.log().Clear();
  SlotRandom::SeedForTests(3);
  c.Reset();
  EXPECT_GE(c._nextTarget, 1);
  EXPECT_LE(c._nextTarget, 9);
  c.OnSpin();
  c.OnSpin();
  EXPECT_EQ(c._historyBet, 2.0f);
  c.OnReward(100, 100);  // one bet, counted in full
  EXPECT_EQ(c._historyBet, 1.0f);
  const float w = c.BigWin();
  EXPECT_GE(w, 20.0f * c._nextTarget);
  EXPECT_LE(w, 30.0f * c._nextTarget);
  int said = 0;
  for (const core::LogLine& line : h.log().lines())
    said += line.text.find("no curve is in use") != std::string::npos;
  EXPECT_EQ(said, 1);  // said once, not per spin
}

TEST_F(EconomyFixture, ReadingKeepsTheLaterCurveOfANameAndSkipsEmptyOnes) {
  c._targets.clear();
  c.ReadCurves(json::Parse(R"([
    {"type":"normal_user","curve":[{"spin":1,"bet-min":1,"bet-max":1}]},
    {"type":"lost_user","curve":[]},
    {"type":"normal_user","curve":[{"spin":4,"bet-min":7,"bet-max":8,"return":0.25,"rtp-min":2,"rtp-max":3}]}])"));
  EXPECT_EQ(c._targets.count("lost_user"), 0u);
  c.SetTarget("normal_user");
  const NameSlotGame::SlotTarget& p = c.Point();
  // These values come from the last entry, which replaced the first one of the same name.
  EXPECT_EQ(p._spinTime, 4);
  EXPECT_EQ(p._betMinCoef, 7);
  EXPECT_EQ(p._betMaxCoef, 8);
  EXPECT_FLOAT_EQ(p._backDrawCoef, 0.25f);
  EXPECT_FLOAT_EQ(p._rewardMinCoef, 2.0f);
  EXPECT_FLOAT_EQ(p._rewardMaxCoef, 3.0f);
  EXPECT_TRUE(h.log().Contains("curve \"lost_user\" has no points"));
}

TEST_F(EconomyFixture, TheBuiltInCurvesCoverEverySegment) {
  const std::optional<std::string> text = engine::Resources::LoadText(SlotController::kConfigName);
  ASSERT_TRUE(text.has_value());
  SlotController fresh;
  fresh.ReadCurves(json::Parse(*text));
  for (int s = 0; s <= 8; ++s) {
    const auto type = static_cast<SlotPlayerType>(s);
    fresh.OnPlayerTypeChanged(type);
    ASSERT_NE(fresh.Curve(), nullptr) << s;
    for (const NameSlotGame::SlotTarget& p : fresh.Curve()->_targets) {
      EXPECT_GE(p._betMinCoef, 1);
      EXPECT_GT(p._betMaxCoef, p._betMinCoef);
      EXPECT_GT(p._backDrawCoef, 0.0f);
      EXPECT_GT(p._rewardMaxCoef, p._rewardMinCoef);
      EXPECT_GT(p._spinTime, 0);
    }
  }
  // A missing name would leave the previous curve in use and still not null, so the total is
  // checked too: nine curves for types 0 to 8.
  EXPECT_EQ(fresh._targets.size(), 9u);
}

TEST_F(EconomyFixture, RestartsOnTheSameDayKeepTheStateANewDayRestartsTheCurve) {
  // The built-in "normal_user" curve: its first point lasts 300 spins.
  c.OnPlayerTypeChanged(SlotPlayerType::NORMAL_PLAYER);
  ASSERT_NE(c.Curve(), nullptr);
  for (int i = 0; i < 305; ++i)
    c.OnSpin();
  // The first 300 spins use up point 0; the other 5 are counted in _spinTime at point 1.
  ASSERT_EQ(c.Curve()->_idx, 1);
  ASSERT_EQ(c.Curve()->_spinTime, 5);
  c._historyBet = 12.5f;
  c.Save();
  const int32_t next = c._nextTarget;

  SlotController sameDay;  // a second start today restores everything
  ASSERT_NE(sameDay.Curve(), nullptr);
  EXPECT_EQ(sameDay._targetName, "normal_user");
  EXPECT_EQ(sameDay.Curve()->_idx, 1);
  EXPECT_EQ(sameDay.Curve()->_spinTime, 5);
  EXPECT_EQ(sameDay._historySpinTime, 305);
  EXPECT_EQ(sameDay._nextTarget, next);
  EXPECT_FLOAT_EQ(sameDay._historyBet, 12.5f);

  // One second more than a day, so the date changes whatever the time is now.
  core::Clock::Get().Shift(86401);
  SlotController nextDay;  // the first start of a day restarts the curve
  ASSERT_NE(nextDay.Curve(), nullptr);
  EXPECT_EQ(nextDay.Curve()->_idx, 0);
  EXPECT_EQ(nextDay.Curve()->_spinTime, 0);
  // The total spin count outlasts the day change, while the curve position and the balance start
  // again.
  EXPECT_EQ(nextDay._historySpinTime, 305);
  EXPECT_EQ(nextDay._historyBet, 0.0f);
}

}  // namespace

// The activity library's utilities: grids, pools, dice, cyclic indices,
// easing, timed rotations, interpolation and money texts.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/BezierCurve.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/EaseFunction.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/Spin.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/Steper.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CollectionExtend.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CycleIndex.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/StackPool.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Math/MathUtility.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/UIUtility/StringFormat.h"
#include "platform/core/EngineRandom.h"

using namespace Lumo;

TEST(CollectionExtend, CreateAppendsRowsAndDumpsEndEveryElement) {
  Grid<bool> l;
  CollectionExtend::Create(l, 5, 3, false);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[2].size(), 5u);
  // A grid that is already filled keeps its rows and gains three more, so row 5 is the last of the
  // new ones.
  CollectionExtend::Create(l, 5, 3, true);
  EXPECT_EQ(l.size(), 6u);
  EXPECT_TRUE(l[5][4]);

  // The separator follows the last element of a row too, and each row ends in a newline.
  EXPECT_EQ(CollectionExtend::GoodString(Grid<int>{{1, 2}, {3, 4}}), "1,2,\n3,4,\n");
  EXPECT_EQ(CollectionExtend::GoodString(Grid<int>{}), "");
  const std::vector<int> list{1, 2, 3};
  EXPECT_EQ(CollectionExtend::GoodString(list, "|", false, 2), "1|2|\n");
  // The limit applies after the reversal: the two elements come from the end of the list, not from
  // its first two.
  EXPECT_EQ(CollectionExtend::GoodString(list, "|", true, 2), "3|2|\n");
  // An empty list still ends its line, while the empty grid above gives no text at all.
  EXPECT_EQ(CollectionExtend::GoodString(std::vector<int>{}, "|"), "\n");

  Grid<int> copy;
  // The first row sets the width, so the 5 in the longer second row is dropped.
  CollectionExtend::Copy(copy, Grid<int>{{1, 2}, {3, 4, 5}});
  EXPECT_EQ(copy, (Grid<int>{{1, 2}, {3, 4}}));
  CollectionExtend::SetAll(copy, 7);
  EXPECT_EQ(copy, (Grid<int>{{7, 7}, {7, 7}}));
}

TEST(MathUtility, ClampTestsTheLowerBoundFirst) {
  EXPECT_EQ(MathUtility::Clamp(5, 0, 4), 4);
  EXPECT_EQ(MathUtility::Clamp(-1, 0, 4), 0);
  EXPECT_EQ(MathUtility::Clamp01(1.5f), 1.0f);
  // Crossed bounds: at or above the lower bound gives the upper one.
  EXPECT_EQ(MathUtility::Clamp(5, 4, 0), 0);
  // 3 is below the lower bound 4, and that test answers before the upper bound 0 is looked at.
  EXPECT_EQ(MathUtility::Clamp(3, 4, 0), 4);
}

TEST(StackPool, ReturnedItemsComeBackBeforeTheProducerRuns) {
  // Counts the producer's runs and also numbers the items, so the orders below can be read as
  // order of creation.
  int made = 0;
  StackPool<std::shared_ptr<int>> pool([&made] { return std::make_shared<int>(++made); });
  auto a = pool.Pop();
  pool.Push(a);
  EXPECT_EQ(pool.usedCount(), 0);
  EXPECT_EQ(pool.unusedCount(), 1);
  EXPECT_EQ(pool.Pop(), a);
  EXPECT_EQ(made, 1);

  // The first item is out again and the pool is empty, so these two pops must produce items 2 and
  // 3.
  auto b = pool.Pop();
  auto c = pool.Pop();
  std::vector<int> order;
  // Items are returned in the order they were handed out, which leaves item 3 on top for the next
  // pop.
  pool.PushAll([&order](std::shared_ptr<int>& item) { order.push_back(*item); });
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pool.usedCount(), 0);
  EXPECT_EQ(pool.unusedCount(), 3);
  // The most recently handed out comes back first.
  EXPECT_EQ(pool.Pop(), c);
  order.clear();
  // ForEach reaches handed-out and pooled items alike: 3 is in use, then come 2 and 1 from the
  // pool.
  pool.ForEach([&order](std::shared_ptr<int>& item) { order.push_back(*item); });
  EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
  (void)b;
}

TEST(Probability, DiceWalksTheWeightsInOrder) {
  // Draws run from 1 to the sum of the weights, both included. With 90 and 10, a draw of 90 still
  // belongs to index 0 and 91 is the first of index 1.
  const std::vector<int32_t> w{90, 10};
  for (int r = 1; r <= 90; ++r)
    ASSERT_EQ(Probability::DiceWithDraw(w, r), 0) << r;
  for (int r = 91; r <= 100; ++r)
    ASSERT_EQ(Probability::DiceWithDraw(w, r), 1) << r;
  // A fixed seed makes all the draws of this test repeatable.
  core::EngineRandom::SeedAll(4);
  for (int i = 0; i < 50; ++i)
    ASSERT_EQ(Probability::Dice({7}), 0);
  // No draw ends a walk of zero weights: the answer is past the end.
  EXPECT_EQ(Probability::Dice({0, 0}), 2);
  EXPECT_EQ(Probability::Dice({}), 0);
  // About 1400, 500, 80 and 20 hits are expected. The weights are positive, so each answer fits
  // the four slots.
  int hits[4] = {};
  for (int i = 0; i < 2000; ++i)
    ++hits[Probability::Dice({70, 25, 4, 1})];
  EXPECT_GT(hits[0], hits[1]);
  EXPECT_GT(hits[1], hits[2]);
}

TEST(RandomGenerator, FollowsTheWorldSeed) {
  core::EngineRandom::SeedAll(9);
  std::vector<int> a;
  for (int i = 0; i < 8; ++i)
    a.push_back(RandomGenerator::Range(1, 14));
  // Seeding again with the same value must replay the same eight numbers.
  core::EngineRandom::SeedAll(9);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(RandomGenerator::Range(1, 14), a[static_cast<size_t>(i)]);
  // Equal bounds are allowed and leave one possible value.
  EXPECT_EQ(RandomGenerator::Range(3, 3), 3);
  const double f = RandomGenerator::Fraction();
  EXPECT_GE(f, 0.0);
  EXPECT_LT(f, 1.0);
}

TEST(CycleIndex, WrapsBothWays) {
  CycleIndex i(4, 0);
  // Four steps back on a cycle of four is one full turn.
  EXPECT_EQ(i.StepForward(-4), 0);
  EXPECT_EQ(i.previous(), 3);
  i.SetCurrent(1);
  EXPECT_EQ(i.Distance(3), 2);
  // Forward only looks ahead, (1 + 5) % 4 = 2, and the next check shows that the current index
  // stayed at 1. StepForward and SetCurrent are the calls that move it.
  EXPECT_EQ(i.Forward(5), 2);
  EXPECT_EQ(i.current(), 1);
  EXPECT_EQ(CycleIndex(4, -1).current(), 3);
  // A cycle of length 0 cannot wrap, so the index is kept as given and no remainder by zero is
  // taken.
  EXPECT_EQ(CycleIndex(0, -7).current(), -7);
  // The wanted values fit (current + step) % valid, with total standing in when valid is 0: (1 +
  // 5) % 4 = 2, and (2 + 4) % 5 = 1.
  struct Case {
    int current, total, valid, step, want;
  } cases[] = {{0, 4, 3, 3, 0}, {0, 4, 3, 2, 2}, {1, 6, 4, 5, 2}, {2, 5, 0, 4, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(CycleIndex::ForwardValid(c.current, c.total, c.valid, c.step), c.want)
        << c.current << " " << c.total << " " << c.valid << " " << c.step;
}

TEST(EaseFunction, CurvesMeetTheirEnds) {
  using F = float (*)(float);
  const F curves[] = {EaseFunction::EaseInQuart,    EaseFunction::EaseOutQuart, EaseFunction::EaseInElastic,
                      EaseFunction::EaseOutElastic, EaseFunction::EaseInSine,   EaseFunction::EaseOutSine,
                      EaseFunction::EaseInOutSine,  EaseFunction::EaseOutQuint, EaseFunction::EaseOutExpo,
                      EaseFunction::EaseOutCirx,    EaseFunction::EaseOutCubic};
  for (F f : curves) {
    // The start has a looser tolerance than the end, where an animated value must land on its
    // target.
    EXPECT_NEAR(f(0), 0, 1e-4);
    EXPECT_NEAR(f(1), 1, 1e-6);
  }
  EXPECT_NEAR(EaseFunction::EaseOutExpo(0.5f), 1 - std::pow(2.0, -7.5), 1e-5);
  // The power curves follow 1 - (1 - t)^n. At one half, the fourth power leaves 0.0625, the third
  // 0.125 and the fifth 1 / 32.
  EXPECT_NEAR(EaseFunction::EaseOutQuart(0.5f), 1 - 0.0625, 1e-6);
  EXPECT_NEAR(EaseFunction::EaseOutCubic(0.5f), 0.875, 1e-6);
  EXPECT_NEAR(EaseFunction::EaseOutQuint(0.5f), 1 - 1.0 / 32, 1e-6);
  EXPECT_NEAR(EaseFunction::EaseInSine(0.5f), 1 - std::cos(M_PI / 4), 1e-6);
}

TEST(SpinWithRotation, ReachesTheEndAndReportsDoneAFrameLater) {
  SpinWithRotation spin(7, 0, 5400);
  int changes = 0;
  spin.onCurrentAngleChanged = [&changes](float) { ++changes; };
  const float dt = 1.0f / 60;
  int frame = 0;
  // The exact comparison relies on the spin setting its end angle itself instead of an
  // interpolated value near it. Seven seconds take about 420 frames, well under the cap.
  while (spin.currentAngle() != 5400 && frame < 1000) {
    // Even the frame that reaches the end answers false, so a caller can show the final angle
    // before it is told that the spin is done.
    ASSERT_FALSE(spin.Step(dt));
    ++frame;
  }
  EXPECT_GE(spin.elapsed(), 7.0f);
  // One frame earlier the time was still short of 7 s, so the end came on the first frame that
  // could reach it.
  EXPECT_LT(spin.elapsed() - dt, 7.0f);
  EXPECT_TRUE(spin.Step(dt));
  // Taken after the finishing step, so the difference below is the single change that Reset
  // reports.
  const int before = changes;
  spin.Reset();
  EXPECT_EQ(spin.currentAngle(), 0);
  EXPECT_EQ(changes, before + 1);

  // A group is done only when every member is, and every member is stepped.
  auto quick = std::make_shared<SpinWithRotation>(0.01f, 10);
  auto slow = std::make_shared<SpinWithRotation>(1.0f, 10);
  std::vector<std::shared_ptr<Spin>> both{quick, slow};
  // The slow spin stands at 0.5, then at 1.1, which reaches its end but still answers false, and
  // the third call is true. If the group stopped at the first false, slow would miss the 0.5 and
  // be at only 0.7 by then.
  EXPECT_FALSE(SpinExtend::Step(both, 0.5f));
  EXPECT_FALSE(SpinExtend::Step(both, 0.6f));
  EXPECT_TRUE(SpinExtend::Step(both, 0.1f));
  SpinExtend::Reset(both);
  EXPECT_EQ(slow->elapsed(), 0);
}

TEST(Steper, InterpolatesThroughItsSetter) {
  Steper s;
  std::vector<float> seen;
  int completions = 0;
  s.Init(
      0.5f, 0, 1, [&seen](float v) { seen.push_back(v); }, [&completions] { ++completions; });
  EXPECT_FALSE(s.Step(0.2f));
  EXPECT_FALSE(s.Step(0.2f));
  EXPECT_TRUE(s.Step(0.2f));
  EXPECT_TRUE(s.Step(0.2f));
  ASSERT_EQ(seen.size(), 4u);
  // Each step hands the setter the value for the time before that step: 0, 0.2 / 0.5 = 0.4, then
  // 0.8. The third step already answers true, yet the final 1 arrives with the fourth.
  const float want[] = {0, 0.4f, 0.8f, 1};
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(seen[i], want[i], 1e-5) << i;
  EXPECT_EQ(completions, 1);

  // A completion that resets it makes the step answer false.
  Steper r;
  // An empty setter is accepted. The answer is read after the completion has run, so a reset
  // inside it leaves the step unfinished.
  r.Init(0.1f, 0, 1, {}, [&r] { r.Reset(); });
  EXPECT_FALSE(r.Step(0.2f));
  EXPECT_FALSE(r.completed());
}

TEST(FlyBezier2d, LeavesLevelAndEndsOnTarget) {
  FlyBezier2d fly({0, 0}, {80, -40});
  EXPECT_EQ(fly.Step(0), (Vec2{0, 0}));
  const Vec2 end = fly.Step(1);
  EXPECT_NEAR(end.x, 80, 1e-4);
  EXPECT_NEAR(end.y, -40, 1e-4);
  const Vec2 mid = BezierCurve::QuadraticBezier(0.5f, Vec2{0, 0}, Vec2{2, 2}, Vec2{4, 0});
  // At one half the weights are 0.25, 0.5 and 0.25: x is 0.5 * 2 + 0.25 * 4 = 2 and y is 0.5 * 2 =
  // 1, only halfway up to the control point.
  EXPECT_NEAR(mid.x, 2, 1e-5);
  EXPECT_NEAR(mid.y, 1, 1e-5);
  const Vec3 lin = BezierCurve::LinearBezier(0.25f, Vec3{0, 0, 0}, Vec3{4, 8, 12});
  EXPECT_NEAR(lin.z, 3, 1e-5);
}

TEST(StringFormat, MoneyTexts) {
  // The short form cuts the rest off and never rounds up: 1999 is 1K and 2500000 is 2M. Below 1000
  // both forms are the plain number.
  struct Case {
    uint64_t v;
    const char* abbrev;
    const char* grouped;
  } cases[] = {{0, "0", "0"},
               {999, "999", "999"},
               {1000, "1K", "1,000"},
               {1999, "1K", "1,999"},
               {1234567, "1M", "1,234,567"},
               {2500000, "2M", "2,500,000"},
               {1000000000000ull, "1T", "1,000,000,000,000"},
               {12300000000000ull, "12T", "12,300,000,000,000"}};
  for (const auto& c : cases) {
    EXPECT_EQ(StringFormat::ToMoneyAbbrev(c.v), c.abbrev) << c.v;
    EXPECT_EQ(StringFormat::ToMoneyString(c.v, ","), c.grouped) << c.v;
  }
}

/*
 * Checks SlotRandom's overloads by drawing many times and looking at the set of values that came
 * out. The fixture drops all singletons around each test and then seeds the generator, so the
 * coverage checks repeat exactly instead of passing by luck. The last test ties the draws to the
 * engine's shared generator by stepping a core::Prng of the same seed beside them.
 */
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include "platform/core/EngineRandom.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Prng.h"

namespace {

class SlotRandomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetAllSingletons();
    SlotRandom::SeedForTests(20260101);
  }
  void TearDown() override { core::ResetAllSingletons(); }
};

constexpr int kDraws = 2000;

}  // namespace

TEST_F(SlotRandomTest, IntegerDrawsStayInTheirBoundsAndReachBothEnds) {
  struct Case {
    int min, max;  // inclusive, as the two-bound form takes them
  };
  for (const Case c : {Case{3, 3}, Case{0, 1}, Case{-5, 5}, Case{1000, 1003}}) {
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i) {
      const int v = SlotRandom::GetSlotRandom(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LE(v, c.max);
      seen.insert(v);
    }
    // The values already lie within the bounds, so the right number of distinct ones means that
    // none was missed: -5..5 must give 11.
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min + 1) << c.min << ".." << c.max;
  }
  // The one-argument form leaves its bound out: 5 gives 0 to 4, and 1 can give nothing but 0.
  for (int n : {5, 1}) {
    std::set<int> seen;
    for (int i = 0; i < kDraws; ++i)
      seen.insert(SlotRandom::GetSlotRandom(n));
    EXPECT_EQ(static_cast<int>(seen.size()), n);
    EXPECT_EQ(*seen.rbegin(), n - 1) << "n itself never comes out";
  }
  // A zero or negative bound has no valid draw and answers 0.
  EXPECT_EQ(SlotRandom::GetSlotRandom(0), 0);
  EXPECT_EQ(SlotRandom::GetSlotRandom(-3), 0);
}

TEST_F(SlotRandomTest, FloatDrawsStayInTheirClosedRanges) {
  for (int i = 0; i < kDraws; ++i) {
    const float u = SlotRandom::GetSlotRandom();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
    const float r = SlotRandom::GetSlotRandom(2.0f, 3.0f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 3.0f);
    const float n = SlotRandom::GetSlotRandom(7.5f);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 7.5f);
  }
  EXPECT_EQ(SlotRandom::GetSlotRandom(4.0f, 4.0f), 4.0f);
}

TEST_F(SlotRandomTest, UnsignedDrawCanGiveItsBoundButNeverMore) {
  std::set<uint64_t> seen;
  for (int i = 0; i < kDraws; ++i) {
    const uint64_t v = SlotRandom::GetSlotRandom(uint64_t{10});
    ASSERT_LE(v, 10u);
    seen.insert(v);
  }
  EXPECT_TRUE(seen.count(0));
  // 9 is the highest value asked for here, because 10 needs a float draw of exactly 1.
  EXPECT_TRUE(seen.count(9));
  // The first float of this seed is exactly 1, the top of the closed range.
  SlotRandom::SeedForTests(8280086);
  EXPECT_EQ(SlotRandom::GetSlotRandom(uint64_t{10}), 10u) << "n itself can come out";
  // float(n) rounds up here; the draw must still never pass n.
  for (uint64_t n : {uint64_t{(1u << 24) + 1}, std::numeric_limits<uint64_t>::max(), uint64_t{0}}) {
    for (int i = 0; i < kDraws; ++i)
      ASSERT_LE(SlotRandom::GetSlotRandom(n), n);
  }
}

TEST_F(SlotRandomTest, NoSpecialRedrawsPastTheExcludedValues) {
  // With 0, 1 and 2 excluded from 0..3, the sole legal answer is 3.
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(SlotRandom::GetSlotRandomNoSpecial(4, 0, 1, 2), 3);
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i)
    seen.insert(SlotRandom::GetSlotRandomNoSpecial(6, 1, 3, 3));
  EXPECT_EQ(seen, (std::set<int>{0, 2, 4, 5}));

  core::LogCapture log;
  // All three candidates are excluded, so the result is merely in range and one error is logged.
  const int v = SlotRandom::GetSlotRandomNoSpecial(3, 0, 1, 2);
  EXPECT_GE(v, 0);
  EXPECT_LT(v, 3);
  EXPECT_EQ(log.Errors(), 1) << "a call with nothing left allowed returns instead of hanging";
}

TEST_F(SlotRandomTest, DrawsComeFromTheEngineGlobalGenerator) {
  SlotRandom::SeedForTests(42);
  core::Prng same(42);
  for (int i = 0; i < 50; ++i) {
    // The inclusive 0..99 matches the half-open 0..100. An extra generator step in either form
    // would put the two streams out of line at the next comparison.
    ASSERT_EQ(SlotRandom::GetSlotRandom(0, 99), same.NextInt(0, 100));
    ASSERT_EQ(SlotRandom::GetSlotRandom(), same.NextFloat());
  }
  // The engine's own draw advances the same stream.
  core::EngineRandom::Range(0, 10);
  // The copy must take the same step, or the last comparison would be one draw behind.
  same.NextInt(0, 10);
  EXPECT_EQ(SlotRandom::GetSlotRandom(1000), same.NextInt(0, 1000));
}

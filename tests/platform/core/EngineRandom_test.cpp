/*
 * Checks that one world seed yields four separate random streams that repeat after reseeding, and
 * that drawing from one leaves another where it was. The fixture wipes the singletons around each
 * test, so a seed set in one test does not reach the next. A test seeds first, then compares draws
 * with recorded values, with bounds or with a copied generator.
 */
#include "platform/core/EngineRandom.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Lazy.h"

namespace core {
namespace {

class EngineRandomTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllSingletons(); }
  void TearDown() override { ResetAllSingletons(); }
};

TEST_F(EngineRandomTest, SeedAllGivesDistinctRepeatableStreams) {
  EngineRandom::SeedAll(777);
  EXPECT_EQ(EngineRandom::WorldSeed(), 777u);
  const uint64_t first[4] = {EngineRandom::Global().NextU64(), EngineRandom::Shuffle().NextU64(),
                             EngineRandom::NumberHelper().NextU64(),
                             EngineRandom::RandomGenerator().NextU64()};
  EXPECT_EQ(std::set<uint64_t>(std::begin(first), std::end(first)).size(), 4u);

  // Reseeding rewinds the streams, so Global and RandomGenerator give first[0] and first[3] again
  // although both have been drawn from.
  EngineRandom::SeedAll(777);
  EXPECT_EQ(EngineRandom::Global().NextU64(), first[0]);
  EXPECT_EQ(EngineRandom::RandomGenerator().NextU64(), first[3]);

  EngineRandom::SeedAll(778);
  EXPECT_NE(EngineRandom::Global().NextU64(), first[0]);
}

TEST_F(EngineRandomTest, DrawsOnOneStreamDoNotShiftAnother) {
  EngineRandom::SeedAll(1);
  // The copy is a snapshot of the state. It predicts what Global must yield after thirty draws on
  // the other three streams.
  Prng expected = EngineRandom::Global();
  for (int i = 0; i < 10; ++i) {
    EngineRandom::Shuffle().NextU64();
    EngineRandom::NumberHelper().NextInt(0, 9);
    EngineRandom::RandomGenerator().NextDouble();
  }
  EXPECT_EQ(EngineRandom::Range(0, 1000), expected.NextInt(0, 1000));
  EXPECT_EQ(EngineRandom::Value(), expected.NextFloat());
}

TEST_F(EngineRandomTest, ResetReturnsToTheSeedZeroStreams) {
  EngineRandom::SeedAll(0);
  const uint64_t fresh = EngineRandom::Global().NextU64();
  EngineRandom::SeedAll(55);
  EngineRandom::Global().NextU64();
  ResetAllSingletons();
  EXPECT_EQ(EngineRandom::WorldSeed(), 0u);
  EXPECT_EQ(EngineRandom::Global().NextU64(), fresh);
}

TEST_F(EngineRandomTest, RangeHelpers) {
  EngineRandom::SeedAll(9);
  EXPECT_EQ(EngineRandom::Range(4, 4), 4);
  // With hi at or below lo the integer overload returns lo. The float overload accepts reversed
  // bounds instead, as {5, -5} below shows.
  EXPECT_EQ(EngineRandom::Range(4, 2), 4);
  struct Case {
    float lo, hi;
  };
  for (const auto& c :
       {Case{0.0f, 1.0f}, Case{-2.5f, 7.25f}, Case{5.0f, -5.0f}, Case{1e-7f, 3e38f}, Case{3, 3}}) {
    const float lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    for (int i = 0; i < 2000; ++i) {
      const float v = EngineRandom::Range(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  for (int i = 0; i < 1000; ++i) {
    const int v = EngineRandom::Range(-2, 2);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 2);
  }
}

}  // namespace
}  // namespace core

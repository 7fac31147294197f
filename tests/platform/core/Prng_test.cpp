/*
 * Pins down the random generator: exact outputs for fixed seeds, copying and equality of its
 * state, the mapping of 64 random bits to floating point, and the bounds and evenness of integer
 * draws. The generator is a plain value, so tests copy and compare it to see whether a call
 * advanced it. Fixed seeds make the statistical checks repeatable.
 */
#include "platform/core/Prng.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>

namespace core {
namespace {

// Seeded runs, saves and replays depend on these numbers. If a change moves
// them on purpose, say so in the commit: every recorded run changes with them.
TEST(Prng, GoldenSequences) {
  // SplitMix64 advances the state through its reference, so two calls in a row give different
  // numbers.
  uint64_t state = 0;  // splitmix64 from 0, as published with the algorithm
  EXPECT_EQ(SplitMix64(state), 0xe220a8397b1dcdafULL);
  EXPECT_EQ(SplitMix64(state), 0x6e789e6aa1b965f4ULL);

  Prng raw(12345);
  const std::array<uint64_t, 4> u64 = {0xbe6a36374160d49bULL, 0x214aaa0637a688c6ULL, 0xf69d16de9954d388ULL,
                                       0x0c60048c4e96e033ULL};
  for (uint64_t want : u64)
    EXPECT_EQ(raw.NextU64(), want);

  Prng ints(42);
  for (int want : {8, 37, 68, 92, 99, 76, 71, 85})
    EXPECT_EQ(ints.NextInt(0, 100), want);

  // The range spans 3000000000 values, more than an int can hold, so its width cannot be computed
  // as an int.
  Prng wide(7);
  for (int want : {1101729446, 1943293174, 1618321815, -686692633, 211119577, -544551679})
    EXPECT_EQ(wide.NextInt(-1000000000, 2000000000), want);

  // Hex literals give the values exactly, which allows comparison by equality. The doubles below
  // use the same seed and begin with nearly the same digits.
  Prng floats(42);
  for (float want : {0x1.5780b2p-4f, 0x1.841366p-2f, 0x1.5c2ea8p-1f, 0x1.d9715cp-1f})
    EXPECT_EQ(floats.NextFloat(), want);

  Prng doubles(42);
  for (double want : {0x1.5780b2e0c2ecp-4, 0x1.84136619b444ep-2, 0x1.5c2ea66473c93p-1, 0x1.d9715a8e0766cp-1})
    EXPECT_EQ(doubles.NextDouble(), want);
}

TEST(Prng, SameSeedSameStreamAndCopiesContinueAlike) {
  Prng a(99), b(99), c(100);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  for (int i = 0; i < 100; ++i)
    ASSERT_EQ(a.NextU64(), b.NextU64());
  Prng copy = a;
  EXPECT_EQ(copy.NextInt(0, 1000), a.NextInt(0, 1000));
  a.Seed(99);
  EXPECT_EQ(a, Prng(99));
}

TEST(Prng, UnitMappingsAtTheirEdges) {
  EXPECT_EQ(Prng::UnitFloat(0), 0.0f);
  EXPECT_EQ(Prng::UnitFloat(UINT64_MAX), 1.0f);  // [0, 1] inclusive
  // The low 40 bits alone give 0 and bit 40 gives the first step above it, so the top 24 bits
  // decide the float.
  EXPECT_EQ(Prng::UnitFloat((1ULL << 40) - 1), 0.0f);
  EXPECT_GT(Prng::UnitFloat(1ULL << 40), 0.0f);
  EXPECT_LT(Prng::UnitFloat(UINT64_MAX - (1ULL << 40)), 1.0f);

  EXPECT_EQ(Prng::UnitDouble(0), 0.0);
  EXPECT_EQ(Prng::UnitDouble(UINT64_MAX), 1.0 - 0x1.0p-53);  // [0, 1): never 1
  // Dropping 11 low bits leaves 53, the precision of a double, so this input gives the smallest
  // step, 2^-53.
  EXPECT_EQ(Prng::UnitDouble(1ULL << 11), 0x1.0p-53);
}

TEST(Prng, NextIntRanges) {
  struct Case {
    int lo, hi;
  };
  const Case cases[] = {
      {0, 1}, {-3, 3}, {0, 7}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}, {INT_MIN, INT_MAX}};
  Prng rng(5);
  for (const auto& c : cases) {
    bool sawLo = false, sawNegative = false, sawPositive = false;
    for (int i = 0; i < 2000; ++i) {
      const int v = rng.NextInt(c.lo, c.hi);
      ASSERT_GE(v, c.lo) << c.lo << ".." << c.hi;
      ASSERT_LT(v, c.hi) << c.lo << ".." << c.hi;
      sawLo |= v == c.lo;
      sawNegative |= v < 0;
      sawPositive |= v > 0;
    }
    // Hitting lo is expected only of ranges with at most seven values, where 2000 draws make it
    // all but certain. The subtraction is done in 64 bits because INT_MAX minus INT_MIN overflows
    // an int.
    if (static_cast<int64_t>(c.hi) - c.lo <= 7) {
      EXPECT_TRUE(sawLo) << c.lo << ".." << c.hi;
    }
    if (c.lo == INT_MIN && c.hi == INT_MAX) {
      EXPECT_TRUE(sawNegative && sawPositive);
    }
  }
}

TEST(Prng, EmptyOrReversedRangeGivesLoWithoutDrawing) {
  struct Case {
    int lo, hi;
  };
  for (const auto& c : {Case{5, 5}, Case{5, 3}, Case{INT_MAX, INT_MIN}}) {
    Prng rng(1);
    EXPECT_EQ(rng.NextInt(c.lo, c.hi), c.lo);
    // Equality with a new Prng(1) shows that no number was consumed, so an empty range does not
    // shift later draws.
    EXPECT_EQ(rng, Prng(1)) << "drew for " << c.lo << ".." << c.hi;
  }
}

TEST(Prng, NextIntIsUnbiasedOnAnAwkwardRange) {
  // 3 does not divide 2^32; a plain modulo would still pass this loosely, but a
  // broken threshold or shift skews one bucket far past the bound.
  Prng rng(2024);
  int counts[3] = {0, 0, 0};
  const int n = 30000;
  for (int i = 0; i < n; ++i)
    ++counts[rng.NextInt(0, 3)];
  // About 10000 hits are expected per bucket with a standard deviation near 82, so 400 is almost
  // five deviations.
  for (int c : counts)
    EXPECT_NEAR(c, n / 3, 400);
}

TEST(Prng, FloatAndDoubleStayInTheirIntervals) {
  Prng rng(3);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) {
    const float f = rng.NextFloat();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
    const double d = rng.NextDouble();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    sum += d;
  }
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}

}  // namespace
}  // namespace core

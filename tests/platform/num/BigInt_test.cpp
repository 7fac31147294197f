/*
 * Pins an integer type of arbitrary size, mostly through tables of decimal strings, from
 * arithmetic and parsing to its byte form and its conversion to floating point. Big turns table
 * text into a value and fails the test if the text is rejected. Where a table can't cover enough,
 * seeded random loops compare with an independent result: ReferenceBytes for the byte form, the C
 * library's parse for float and double.
 */
#include "platform/num/BigInt.h"

#include "platform/core/Prng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using num::BigInt;
using Bytes = std::vector<std::uint8_t>;

// Rejected text records a failure and falls back to zero, so the calling test carries on instead
// of reading an empty optional.
BigInt Big(const std::string& text) {
  auto v = BigInt::Parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v.value_or(BigInt());
}

TEST(BigInt, DivisionAndRemainderTruncateTowardZero) {
  struct Case {
    const char* a;
    const char* b;
    const char* quotient;
    const char* remainder;
  };
  // The remainder takes the sign of the dividend: -7 / 2 gives -3 and -1, since -3 * 2 - 1 = -7. A
  // floored division would give -4 and 1 instead.
  const Case cases[] = {
      {"7", "2", "3", "1"},
      {"-7", "2", "-3", "-1"},
      {"7", "-2", "-3", "1"},
      {"-7", "-2", "3", "-1"},
      {"6", "3", "2", "0"},
      {"-6", "3", "-2", "0"},
      {"1", "5", "0", "1"},
      {"-1", "5", "0", "-1"},
      {"0", "-5", "0", "0"},
      {"-1000000000000000000000000000001", "1000000000000000", "-1000000000000000", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    const BigInt a = Big(c.a), b = Big(c.b);
    EXPECT_EQ((a / b).ToString(), c.quotient);
    EXPECT_EQ((a % b).ToString(), c.remainder);
    // Quotient and remainder must also fit each other: for 7 and -2, -3 * -2 + 1 = 7.
    EXPECT_EQ(a / b * b + a % b, a);
    BigInt q = a, r = a;
    q /= b;
    r %= b;
    EXPECT_EQ(q, Big(c.quotient));
    EXPECT_EQ(r, Big(c.remainder));
  }
  EXPECT_EQ(BigInt(-7) / 2, -3);
  // A zero divisor throws both as a built-in int and as a default BigInt, which is zero.
  EXPECT_THROW(BigInt(1) / 0, num::DivideByZeroError);
  EXPECT_THROW(BigInt(1) % BigInt(), num::DivideByZeroError);
}

TEST(BigInt, ArithmeticMixesWithBuiltInIntegers) {
  // This is 2^64 - 1, so adding 1 has to carry into a 65th bit where a built-in integer would wrap
  // to 0.
  const BigInt max64 = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ((max64 + 1).ToString(), "18446744073709551616");
  EXPECT_EQ((1 + max64).ToString(), "18446744073709551616");
  EXPECT_EQ((max64 + std::numeric_limits<std::uint64_t>::max()).ToString(), "36893488147419103230");
  // The minimum is converted first so that the subtraction happens in BigInt; in int64 it would
  // overflow, which is undefined.
  EXPECT_EQ((BigInt(std::numeric_limits<std::int64_t>::min()) - 1).ToString(), "-9223372036854775809");
  EXPECT_EQ((5 - BigInt(8)).ToString(), "-3");
  EXPECT_EQ((BigInt(-4) * 3).ToString(), "-12");
  EXPECT_EQ((3 * max64).ToString(), "55340232221128654845");
  EXPECT_EQ((-BigInt(5)).ToString(), "-5");
  BigInt x = 10;
  // The value goes from 10 to 15, then -5, then 15.
  x += 5;
  x -= BigInt(20);
  x *= -3;
  EXPECT_EQ(x, 15);
  EXPECT_EQ(BigInt(10).Pow(30).ToString(), "1" + std::string(30, '0'));
  EXPECT_EQ(BigInt(-2).Pow(3), -8);
  EXPECT_EQ(BigInt(12345).Pow(0), 1);
  EXPECT_EQ(BigInt(-9).Abs(), 9);
  EXPECT_EQ(BigInt(-9).Sign(), -1);
  EXPECT_EQ(BigInt(0).Sign(), 0);
  EXPECT_TRUE(BigInt().IsZero());
}

TEST(BigInt, ComparesWithBigIntsAndIntegers) {
  // 10^20 lies above both 64-bit ranges, whose upper ends are about 9.2e18 and 1.8e19, so the
  // answers can't come from narrowing it first.
  const BigInt big = Big("100000000000000000000");
  EXPECT_TRUE(big > std::numeric_limits<std::uint64_t>::max());
  EXPECT_TRUE(std::numeric_limits<std::int64_t>::max() < big);
  EXPECT_TRUE(-big < std::numeric_limits<std::int64_t>::min());
  // Between built-in types this would be false, because -1 converts to a huge unsigned value. Here
  // the sign must survive.
  EXPECT_TRUE(BigInt(-1) < 0u);
  EXPECT_TRUE(BigInt(3) == 3);
  EXPECT_TRUE(3 == BigInt(3));
  EXPECT_TRUE(BigInt(3) != 4);
  EXPECT_TRUE(BigInt(3) <= BigInt(3));
  EXPECT_TRUE(BigInt(-3) >= -3);
  EXPECT_EQ(BigInt(2) <=> BigInt(5), std::strong_ordering::less);
  EXPECT_EQ(BigInt(5) <=> 2, std::strong_ordering::greater);
}

TEST(BigInt, ParsesDecimalText) {
  struct Case {
    const char* text;
    const char* value;  // nullptr: rejected
  };
  // Outer whitespace, one sign and leading zeros are accepted, and "-0" loses its sign. Anything
  // else rejects the whole text: "12a" gives no value rather than 12.
  const Case cases[] = {
      {"0", "0"},
      {"-0", "0"},
      {"+42", "42"},
      {"007", "7"},
      {" \t-123\n", "-123"},
      {"123456789012345678901234567890", "123456789012345678901234567890"},
      {"", nullptr},
      {"  ", nullptr},
      {"-", nullptr},
      {"+-1", nullptr},
      {"1.5", nullptr},
      {"1e3", nullptr},
      {"12a", nullptr},
      {"1 2", nullptr},
      {"0x10", nullptr},
  };
  for (const auto& c : cases) {
    const auto v = BigInt::Parse(c.text);
    if (c.value) {
      ASSERT_TRUE(v.has_value()) << c.text;
      EXPECT_EQ(v->ToString(), c.value);
    } else {
      EXPECT_FALSE(v.has_value()) << c.text;
    }
  }
}

TEST(BigInt, NarrowingSaturatesAndReportsFit) {
  struct Case {
    const char* value;
    // These flags tell a real result from a clamped one: ToInt64 returns kMax for both 2^63 - 1
    // and 2^63, but only the first fits.
    bool fits64, fitsU64;
    std::int64_t as64;
    std::uint64_t asU64;
  };
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kUMax = std::numeric_limits<std::uint64_t>::max();
  // Values out of range clamp to the nearest bound and never wrap, so -1 becomes 0 as unsigned.
  // The rows sit on each bound and one step past it.
  const Case cases[] = {
      {"0", true, true, 0, 0},
      {"-1", true, false, -1, 0},
      {"9223372036854775807", true, true, kMax, 9223372036854775807u},
      {"9223372036854775808", false, true, kMax, 9223372036854775808u},
      {"-9223372036854775808", true, false, kMin, 0},
      {"-9223372036854775809", false, false, kMin, 0},
      {"18446744073709551615", false, true, kMax, kUMax},
      {"18446744073709551616", false, false, kMax, kUMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const BigInt v = Big(c.value);
    EXPECT_EQ(v.FitsInt64(), c.fits64);
    EXPECT_EQ(v.FitsUInt64(), c.fitsU64);
    EXPECT_EQ(v.ToInt64(), c.as64);
    EXPECT_EQ(v.ToUInt64(), c.asU64);
  }
}

TEST(BigInt, TwosComplementBytes) {
  struct Case {
    const char* value;
    Bytes bytes;
  };
  // The bytes run from least to most significant, in the shortest form whose last byte has the
  // sign in its top bit. 128 needs a trailing 00 because 80 alone reads as -128, and -129 is
  // 0xFF7F, stored as 7F FF.
  const Case cases[] = {
      {"0", {0x00}},
      {"1", {0x01}},
      {"127", {0x7F}},
      {"128", {0x80, 0x00}},
      {"255", {0xFF, 0x00}},
      {"256", {0x00, 0x01}},
      {"32767", {0xFF, 0x7F}},
      {"32768", {0x00, 0x80, 0x00}},
      {"-1", {0xFF}},
      {"-2", {0xFE}},
      {"-128", {0x80}},
      {"-129", {0x7F, 0xFF}},
      {"-255", {0x01, 0xFF}},
      {"-256", {0x00, 0xFF}},
      {"-32768", {0x00, 0x80}},
      {"-32769", {0xFF, 0x7F, 0xFF}},
      {"-9223372036854775808", {0, 0, 0, 0, 0, 0, 0, 0x80}},
      {"18446744073709551615", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
      {"18446744073709551616", {0, 0, 0, 0, 0, 0, 0, 0, 0x01}},
      {"-18446744073709551616", {0, 0, 0, 0, 0, 0, 0, 0, 0xFF}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Big(c.value).ToTwosComplementLE(), c.bytes);
    EXPECT_EQ(BigInt::FromTwosComplementLE(c.bytes).ToString(), c.value);
  }
}

TEST(BigInt, FromTwosComplementReadsPaddedAndEmptyBytes) {
  struct Case {
    Bytes bytes;
    int value;
  };
  // Input need not be the shortest form: surplus sign bytes change nothing, and no bytes at all
  // read as 0. 80 FF is 0xFF80, which is -128.
  const Case cases[] = {
      {{}, 0}, {{0x00, 0x00}, 0}, {{0x01, 0x00, 0x00}, 1}, {{0xFF, 0xFF, 0xFF}, -1}, {{0x80, 0xFF}, -128},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BigInt::FromTwosComplementLE(c.bytes), c.value) << c.value;
}

// Independent reference for values that fit int64: all eight bytes, then drop
// the top byte while the next one already carries the sign.
Bytes ReferenceBytes(std::int64_t v) {
  Bytes b(8);
  // Shifting the unsigned cast yields the two's complement bits of negative values too; byte i
  // holds bits 8i to 8i + 7.
  for (int i = 0; i < 8; ++i)
    b[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i));
  // One byte always stays, so 0 ends as 00 and -1 as FF.
  while (b.size() > 1) {
    const std::uint8_t top = b.back(), next = b[b.size() - 2];
    // For 128 this strips zeros down to 80 00 and stops, because without the 00 the set top bit
    // would make the value negative.
    if ((top == 0x00 && !(next & 0x80)) || (top == 0xFF && (next & 0x80))) {
      b.pop_back();
    } else {
      break;
    }
  }
  return b;
}

TEST(BigInt, TwosComplementRoundTripsRandomValues) {
  // A fixed seed repeats the same values in each run, so a failure can be reproduced.
  core::Prng rng(20240611);
  for (int i = 0; i < 5000; ++i) {
    // Small values, int64-sized values and wide values, both signs.
    const int bits = rng.NextInt(1, 64);
    // The shift keeps the top bits of the random word: bits = 8 shifts by 56 and leaves 0 to 255.
    // bits must not be 0, as a shift by 64 is undefined.
    const auto raw = static_cast<std::int64_t>(rng.NextU64() >> (64 - bits));
    const std::int64_t v = rng.NextInt(0, 2) ? raw : -raw;
    const Bytes bytes = BigInt(v).ToTwosComplementLE();
    ASSERT_EQ(bytes, ReferenceBytes(v)) << v;
    ASSERT_EQ(BigInt::FromTwosComplementLE(bytes), v);

    BigInt wide = 0;
    const int limbs = rng.NextInt(1, 6);
    // Each round multiplies by 2^64 - 1 and adds a random word, so the value grows by up to about
    // 64 bits a round.
    for (int l = 0; l < limbs; ++l)
      wide = wide * BigInt(std::numeric_limits<std::uint64_t>::max()) + rng.NextU64();
    if (rng.NextInt(0, 2)) wide = -wide;
    const Bytes wideBytes = wide.ToTwosComplementLE();
    ASSERT_EQ(BigInt::FromTwosComplementLE(wideBytes), wide) << wide;
    // Shortest: dropping the last byte would change the value.
    if (wideBytes.size() > 1) {
      const Bytes shorter(wideBytes.begin(), wideBytes.end() - 1);
      ASSERT_NE(BigInt::FromTwosComplementLE(shorter), wide) << wide;
    }
  }
}

TEST(BigInt, DigitCount) {
  struct Case {
    std::string value;
    int digits;
  };
  // The sign isn't counted and zero has one digit. Powers of ten and the values just below them
  // are where an estimate from the bit length would be off by one.
  const Case cases[] = {
      {"0", 1},
      {"7", 1},
      {"-9", 1},
      {"10", 2},
      {"-10", 2},
      {"99", 2},
      {"100", 3},
      {std::string(30, '9'), 30},
      {"1" + std::string(30, '0'), 31},
      {"-1" + std::string(30, '0'), 31},
      {"18446744073709551615", 20},
      {"18446744073709551616", 20},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Big(c.value).DigitCount(), c.digits) << c.value;
}

TEST(BigInt, ToFloatSingleIsTheNearestFloat) {
  // A float has 24 significant bits, so 2^24 is where whole numbers stop being exact, and 2^128 is
  // the first power of two past its range.
  const BigInt two24 = BigInt(2).Pow(24);
  const BigInt two128 = BigInt(2).Pow(128);
  struct Case {
    BigInt value;
    float expected;
  };
  // Above 2^24 floats are 2 apart: 16777219 is midway between 16777218 and 16777220 and goes to
  // the latter, whose last significant bit is 0. The largest float is 2^128 - 2^104, and the
  // midpoint from there to 2^128 is 2^128 - 2^103; one less still gives the maximum, the midpoint
  // itself infinity.
  const Case cases[] = {
      {BigInt(0), 0.0f},
      {BigInt(16777216), 16777216.0f},
      {BigInt(16777217), 16777216.0f},  // tie, to even
      {BigInt(16777219), 16777220.0f},  // tie, to even
      {BigInt(-16777219), -16777220.0f},
      {BigInt(33554433), 33554432.0f},
      {BigInt(33554435), 33554436.0f},
      {(two24 + 1) * BigInt(2).Pow(100) + 1, std::ldexp(16777218.0f, 100)},  // just past a tie
      {two128 - BigInt(2).Pow(104), std::numeric_limits<float>::max()},
      {two128 - BigInt(2).Pow(103) - 1, std::numeric_limits<float>::max()},
      {two128 - BigInt(2).Pow(103), std::numeric_limits<float>::infinity()},  // tie rounds up past the range
      {-two128, -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.value.ToFloatSingle(), c.expected) << c.value;

  // Against the C library's correctly rounded parse, over random widths.
  core::Prng rng(7);
  for (int i = 0; i < 3000; ++i) {
    // The longest texts exceed the float limit of about 3.4e38, so results that overflow to
    // infinity are compared as well.
    std::string digits(static_cast<std::size_t>(rng.NextInt(1, 46)), '0');
    for (auto& d : digits)
      d = static_cast<char>('0' + rng.NextInt(0, 10));
    // This can produce "-0", for which strtof gives -0.0 and BigInt a plain 0; the two compare
    // equal.
    if (rng.NextInt(0, 2)) digits.insert(0, 1, '-');
    const BigInt v = Big(digits);
    ASSERT_EQ(v.ToFloatSingle(), std::strtof(digits.c_str(), nullptr)) << digits;
    ASSERT_EQ(v.ToDouble(), std::strtod(digits.c_str(), nullptr)) << digits;
  }
  EXPECT_EQ(BigInt(2).Pow(2000).ToDouble(), std::numeric_limits<double>::infinity());
}

TEST(BigInt, FormatsAndHashes) {
  const BigInt v = Big("-123456789012345678901234567890");
  EXPECT_EQ(fmt::format("{}", v), "-123456789012345678901234567890");
  EXPECT_EQ(fmt::format("[{:>5}]", BigInt(42)), "[   42]");
  // Equal values parsed separately must hash alike, and -0 on an int is just 0, so four entries
  // collapse to two.
  std::unordered_set<BigInt> set{v, Big("-123456789012345678901234567890"), BigInt(0), BigInt(-0)};
  EXPECT_EQ(set.size(), 2u);
}

}  // namespace

/*
 * Pins a decimal type that keeps a sign, a mantissa of up to 96 bits and a scale of 0 to 28 digits
 * after the point. The tables cover parsing with its rounding and its errors, multiplication by
 * powers of 1000, truncation to BigInt, and ordering. Most results are compared as text, because
 * equality ignores the scale and would take 1.5 for 1.50.
 */
#include "platform/num/Decimal96.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace num {
// GoogleTest finds this by argument-dependent lookup, so it must stay in namespace num. Failed
// comparisons then print the decimal value.
void PrintTo(const Decimal96& d, std::ostream* os) {
  *os << d.ToString();
}
}  // namespace num

namespace {

using num::Decimal96;

const std::string kMax = "79228162514264337593543950335";  // 2^96 - 1

TEST(Decimal96, ParseTable) {
  struct Case {
    std::string text;
    std::string value;
    // Digits kept after the point, trailing zeros included, so 1.50 has 2. A negative exponent
    // raises it (12e-2 is 0.12), but it never drops below 0: 1e3 is written out as 1000.
    int scale;
  };
  // A value with too many digits gives up fraction digits until it fits.
  // 7.9228162514264337593543950336 needs the mantissa 2^96, one too many, so it loses a digit and
  // ends at scale 27.
  const Case cases[] = {
      {"0", "0", 0},
      {"-0", "0", 0},
      {"0.00", "0.00", 2},
      {"-0.0", "0.0", 1},
      {"1.50", "1.50", 2},
      {"+12.5", "12.5", 1},
      {"-12.5", "-12.5", 1},
      {"  7  ", "7", 0},
      {"\t-3.25\r\n", "-3.25", 2},
      {".5", "0.5", 1},
      {"5.", "5", 0},
      {"007.10", "7.10", 2},
      {"1e3", "1000", 0},
      {"1.5E+2", "150", 0},
      {"12e-2", "0.12", 2},
      {"-1.23e-1", "-0.123", 3},
      {"1000e-3", "1.000", 3},
      {"0e5", "0", 0},
      {"0.0e-40", "0.0000000000000000000000000000", 28},
      {"1e-28", "0.0000000000000000000000000001", 28},
      {kMax, kMax, 0},
      {"-" + kMax, "-" + kMax, 0},
      {"7.9228162514264337593543950335", "7.9228162514264337593543950335", 28},
      {"7.9e28", "79000000000000000000000000000", 0},
      // Past 96 bits or scale 28 the digits round half to even.
      {"7.9228162514264337593543950336", "7.922816251426433759354395034", 27},
      {"1e-29", "0.0000000000000000000000000000", 28},
      {"5e-29", "0.0000000000000000000000000000", 28},
      {"6e-29", "0.0000000000000000000000000001", 28},
      {"1.5e-28", "0.0000000000000000000000000002", 28},
      {"2.5e-28", "0.0000000000000000000000000002", 28},
      {"-2.5e-28", "-0.0000000000000000000000000002", 28},
      {"1.00000000000000000000000000005", "1.0000000000000000000000000000", 28},
      {"1.00000000000000000000000000015", "1.0000000000000000000000000002", 28},
      {"1.000000000000000000000000000050000001", "1.0000000000000000000000000001", 28},
      {"12345678901234567890123456788.5", "12345678901234567890123456788", 0},
      {"12345678901234567890123456789.5", "12345678901234567890123456790", 0},
      {"0.1234567890123456789012345678901", "0.1234567890123456789012345679", 28},
      // A tie decided by a non-zero digit far past the kept ones.
      {"0.5" + std::string(50, '0') + "1e-28", "0.0000000000000000000000000001", 28},
      {"0.5" + std::string(50, '0') + "e-28", "0.0000000000000000000000000000", 28},
      {"1." + std::string(60, '0'), "1.0000000000000000000000000000", 28},
      {std::string(60, '0') + "42", "42", 0},
      {"1e-1000000000000000", "0.0000000000000000000000000000", 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Decimal96 d = Decimal96::Parse(c.text);
    EXPECT_EQ(d.ToString(), c.value);
    EXPECT_EQ(d.Scale(), c.scale);
    // Negative zero is expected to lose its sign, so for "-0.0" the first character is a digit and
    // IsNegative must be false.
    EXPECT_EQ(d.IsNegative(), c.value.front() == '-');
    // Has to be an ASSERT, since the next check dereferences the optional.
    ASSERT_TRUE(Decimal96::TryParse(c.text).has_value());
    EXPECT_EQ(Decimal96::TryParse(c.text)->ToString(), c.value);
  }
}

TEST(Decimal96, BadTextThrowsFormatErrorWithTheText) {
  const std::string bad[] = {"",     " ",        "abc", "1.2.3", "1e",    "1e+",   "e5",           ".",
                             "+",    "-",        "--1", "+-1",   "1,000", "1 000", "0x10",         "1e5.0",
                             "1e 5", "Infinity", "NaN", "1_000", "5-",    "(5)",   "\xEF\xBC\x91", " 1 x"};
  for (const auto& text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Decimal96::TryParse(text).has_value());
    try {
      Decimal96::Parse(text);
      // Reached only when Parse returns normally; without it, accepted text would pass unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const num::FormatError& e) {
      // The message ends with the rejected text as it was given, spaces included.
      EXPECT_EQ(std::string(e.what()),
                "\xE6\x97\xA0\xE6\xB3\x95\xE8\xA7\xA3\xE6\x9E\x90\xE6\x95\xB0\xE5\x80\xBC: " + text);
    }
  }
}

TEST(Decimal96, TooLargeTextOverflows) {
  // These are well-formed numbers, so Parse reports them with a different error than bad text,
  // while TryParse returns empty for both. The first is 2^96 as a whole number: it has no fraction
  // digits to give up, so rounding can't save it.
  for (const std::string text : {"79228162514264337593543950336", "1e29", "-1e29", "7.93e28",
                                 "1e1000000000000000", "123456789012345678901234567890123456789012345"}) {
    EXPECT_THROW(Decimal96::Parse(text), num::OverflowError) << text;
    EXPECT_FALSE(Decimal96::TryParse(text).has_value()) << text;
  }
}

TEST(Decimal96, MulPow1000) {
  struct Case {
    std::string text;
    int times;
    std::string result;  // "" means OverflowError
  };
  // The limit is about 7.9e28. 1 fits after nine steps as 10^27 but not after ten as 10^30, and
  // 1e-28 lasts 18 steps up to 1e26. Zero never overflows, however many steps are asked for.
  const Case cases[] = {
      {"1", 9, "1000000000000000000000000000"},
      {"1", 10, ""},  // the "No" unit overflows even for 1
      {"79.2", 9, "79200000000000000000000000000"},
      {"79.3", 9, ""},
      {"79.228162514264337593543950335", 9, kMax},
      {"79.228162514264337593543950336", 9, ""},  // parsed as ...0340e-26, past the range
      {"-79.2", 9, "-79200000000000000000000000000"},
      {"-79.3", 9, ""},
      {"7.9228162514264337593543950335", 10, ""},
      {"0.0000000000000000000000000001", 18, "100000000000000000000000000"},
      {"0.0000000000000000000000000001", 19, ""},
      {"1.5", 1, "1500"},
      {"0.000001", 2, "1"},
      {"0.0000001", 2, "0.1"},
      {"-2.5", 3, "-2500000000"},
      {"5", 0, "5"},
      {"0.00", 0, "0.00"},
      {"0.00", 1, "0"},
      {"0", 100000, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " x 1000^" + std::to_string(c.times));
    const Decimal96 d = Decimal96::Parse(c.text);
    if (c.result.empty()) {
      EXPECT_THROW(d.MulPow1000(c.times), num::OverflowError);
    } else {
      EXPECT_EQ(d.MulPow1000(c.times).ToString(), c.result);
    }
  }
}

TEST(Decimal96, TruncToBigInt) {
  struct Case {
    std::string text;
    std::string integer;
  };
  // The fraction is dropped, not rounded, so 12.9 gives 12, and -0.5 gives a plain 0 without a
  // sign.
  const Case cases[] = {
      {"12.9", "12"},
      {"-12.9", "-12"},
      {"0.99", "0"},
      {"-0.5", "0"},
      {"3", "3"},
      {kMax, kMax},
      {"0.0000000000000000000000000001", "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decimal96::Parse(c.text).TruncToBigInt().ToString(), c.integer) << c.text;
  // The gold-unit path: text, scaled by the unit, then truncated.
  EXPECT_EQ(Decimal96::Parse("2.5").MulPow1000(4).TruncToBigInt().ToString(), "2500000000000");
  // Scaling comes first: 1.23456 x 1000 = 1234.56, which truncates to 1234. Truncating before
  // scaling would leave 1000.
  EXPECT_EQ(Decimal96::Parse("1.23456").MulPow1000(1).TruncToBigInt().ToString(), "1234");
}

TEST(Decimal96, ComparesByValue) {
  const auto d = [](const std::string& s) { return Decimal96::Parse(s); };
  EXPECT_EQ(d("1.5"), d("1.50"));
  EXPECT_EQ(d("0"), d("-0.000"));
  EXPECT_LT(d("-1"), d("0"));
  EXPECT_LT(d("0"), d("0.0000000000000000000000000001"));
  EXPECT_LT(d("-2"), d("-1.5"));
  // These differ by one in the 29th digit, far finer than a double could tell apart.
  EXPECT_GT(d(kMax), d("79228162514264337593543950334"));
  EXPECT_GT(d("7922816251426433759354395033.6"), d("7922816251426433759354395033.5"));
  EXPECT_LT(d("-" + kMax), d("-1e28"));
  // The digits alone are 15 and 125, which would order the other way round, so the scales have to
  // be taken into account.
  EXPECT_EQ(d("1.5") <=> d("1.25"), std::strong_ordering::greater);
  EXPECT_EQ(d(kMax).Mantissa().ToString(), kMax);
  EXPECT_TRUE(Decimal96().IsZero());
  EXPECT_EQ(Decimal96().ToString(), "0");
}

}  // namespace

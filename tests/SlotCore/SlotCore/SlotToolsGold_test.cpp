/*
 * Checks the gold text helpers against literal tables: grouping by thousands, the short unit form,
 * reading such text back, and two small digit helpers. Writing cuts the decimals it does not show,
 * so text read back can give less than the amount it came from. Reading reports failure through
 * its result and one log line instead of throwing, and the tests count those lines with a capture
 * made anew for each case.
 */
#include <gtest/gtest.h>

#include <string>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"

namespace {

num::BigInt Big(const char* digits) {
  // Parse's result is dereferenced directly, so the text must be a valid number.
  return *num::BigInt::Parse(digits);
}

num::BigInt TenTo(unsigned long p) {
  return num::BigInt(10).Pow(p);
}

TEST(SlotToolsGold, FormatGroupsThousandsWithTheSignInFront) {
  struct Case {
    num::BigInt v;
    const char* text;
  };
  const Case cases[] = {
      {0, "0"},
      {100, "100"},
      {999, "999"},
      {1000, "1,000"},
      {1234567, "1,234,567"},
      {-123456, "-123,456"},
      {-1000, "-1,000"},
      {-12, "-12"},
      {Big("123456789012345678901234567890"), "123,456,789,012,345,678,901,234,567,890"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlotTools::FormatGold(c.v), c.text) << c.v;
}

TEST(SlotToolsGold, UnitTextWithTwoDecimalsTruncatesAndKeepsTrailingZeros) {
  struct Case {
    num::BigInt amount;
    const char* text;
  };
  // Decimals are cut, never rounded, and their count is capped by the digits of the remainder:
  // 1000005 leaves 5 and shows one, 1000500 leaves 500 and shows two. An exact multiple shows
  // none, and negative amounts keep the grouped form.
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1K"},
      {1005, "1.0K"},
      {1050, "1.05K"},
      {1500, "1.50K"},
      {9999, "9.99K"},
      {12345, "12.34K"},
      {999999, "999.99K"},
      {1000000, "1M"},
      {1000005, "1.0M"},
      {1000500, "1.00M"},
      {1050000, "1.05M"},
      {1234567, "1.23M"},
      {TenTo(12), "1T"},
      {TenTo(63), "1,000Nod"},
      {-1500, "-1,500"},
      {-5, "-5"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotTools::FormatGoldUnit(c.amount), c.text) << c.amount;
    // The defaults must equal two decimals and no digit limit.
    EXPECT_EQ(SlotTools::FormatGoldUnit(c.amount, 2, -1), c.text) << c.amount;
  }
}

TEST(SlotToolsGold, UnitTextDecimalsAndDigitLimits) {
  struct Case {
    num::BigInt amount;
    uint16_t decimals;
    int digits;
    std::string text;
  };
  std::string all64;  // 10^63 in full: "1" and 21 groups of "000"
  all64 = "1";
  for (int i = 0; i < 21; ++i)
    all64 += ",000";
  // With a limit, the first unit whose whole part fits is taken. 1234567 has seven digits, so at a
  // limit of 6 it becomes 1,234 K with 567 left, cut to .56; at 3 it needs M. Commas do not count
  // toward the limit, and 10^63 at 3 fits no unit and is written in full.
  const Case cases[] = {
      {1500, 0, -1, "1K"},
      {1050, 1, -1, "1.0K"},
      {1234567, 2, 3, "1.23M"},
      {-1500, 2, 3, "-1.50K"},
      {TenTo(63), 2, 3, all64},
      {1000, 2, 6, "1,000"},
      {1234567, 2, 6, "1,234.56K"},
      {1000005, 2, 6, "1,000.0K"},
      // A limit of 0 is no limit, like -1.
      {1234567, 2, 0, "1.23M"},
      // The 11-character roll text of the number-roll effect.
      {Big("123456789012"), 0, 11, "123,456,789K"},
      // Units stop at "Nod": past 1000^20 the quotient only grows.
      {TenTo(70), 2, -1, "10,000,000,000Nod"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SlotTools::FormatGoldUnit(c.amount, c.decimals, c.digits), c.text)
        << c.amount << " decimals " << c.decimals << " digits " << c.digits;
  }
}

TEST(SlotToolsGold, CoinTextUsesUnitsFromATrillion) {
  // One below 10^12 is still written in full.
  EXPECT_EQ(SlotTools::FormatGoldCoin(Big("999999999999")), "999,999,999,999");
  EXPECT_EQ(SlotTools::FormatGoldCoin(TenTo(12)), "1T");
  EXPECT_EQ(SlotTools::FormatGoldCoin(Big("1500000000000")), "1.50T");
}

TEST(SlotToolsGold, ParseReadsUnitTextsBack) {
  struct Case {
    const char* text;
    num::BigInt amount;
  };
  // The scaled amount is cut to a whole number: 1.2345K is 1234.5 and gives 1234. Blank text
  // counts as zero, not as an error.
  const Case cases[] = {
      {"1.5K", 1500},
      {" 2m ", 2000000},
      {"1.2345K", 1234},
      {"1e3", 1000},
      {"-1.5K", -1500},
      {"", 0},
      {"   ", 0},
      {"999", 999},
      {"1.50T", Big("1500000000000")},
      {"2.5Oc", Big("2500000000000000000000000000")},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    const ParseGoldUnitResult r = SlotTools::ParseGoldUnit(c.text);
    EXPECT_TRUE(r.ok()) << '"' << c.text << "\": " << r.message;
    EXPECT_EQ(r.amount, c.amount) << '"' << c.text << '"';
    EXPECT_EQ(log.Errors(), 0) << c.text;
  }
}

TEST(SlotToolsGold, ParseReadsTheScreenTextBackToItsTruncatedAmount) {
  struct Case {
    num::BigInt shown, read;
  };
  // 999999 is shown as 999.99K, which reads back as 999990.
  const Case cases[] = {
      {1500, 1500}, {1050000, 1050000}, {999999, 999990}, {1234567, 1230000}, {TenTo(27), TenTo(27)},
  };
  for (const auto& c : cases) {
    const ParseGoldUnitResult r = SlotTools::ParseGoldUnit(SlotTools::FormatGoldUnit(c.shown));
    ASSERT_TRUE(r.ok()) << c.shown;
    EXPECT_EQ(r.amount, c.read) << c.shown;
  }
}

TEST(SlotToolsGold, ParseRefusesBadTextWithTheExactMessageAndNeverThrows) {
  struct Case {
    const char* text;
    ParseGoldUnitResult::Error error;
    const char* message;  // null: any overflow text
  };
  // "0No" fails though its number is zero, so the unit alone can be too large. 2.5Oc is still read
  // in the test above, while 100000Oc, or 10^32, is not.
  const Case cases[] = {
      {"1,000", ParseGoldUnitResult::Error::Format, "无法解析数值: 1,000"},
      {"abc", ParseGoldUnitResult::Error::Format, "无法解析数值: abc"},
      // The unit is stripped before the number is read.
      {" 12xK ", ParseGoldUnitResult::Error::Format, "无法解析数值: 12x"},
      {"K", ParseGoldUnitResult::Error::Format, "无法解析数值: "},
      {"1No", ParseGoldUnitResult::Error::Overflow, nullptr},
      {"0No", ParseGoldUnitResult::Error::Overflow, nullptr},
      {"1.5Nod", ParseGoldUnitResult::Error::Overflow, nullptr},
      {"100000Oc", ParseGoldUnitResult::Error::Overflow, nullptr},
      {"1e40", ParseGoldUnitResult::Error::Overflow, nullptr},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    ParseGoldUnitResult r;
    ASSERT_NO_THROW(r = SlotTools::ParseGoldUnit(c.text)) << c.text;
    EXPECT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error, c.error) << c.text;
    if (c.message) {
      EXPECT_EQ(r.message, c.message) << c.text;
    }
    EXPECT_FALSE(r.message.empty()) << c.text;
    // One error line, carrying the same text.
    EXPECT_EQ(log.Errors(), 1) << c.text;
    EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, r.message)) << c.text;
    // The caller keeps the amount it stored.
    EXPECT_EQ(r.ValueOr(4321), 4321) << c.text;
  }
}

TEST(SlotToolsGold, NormalizeTrailingZerosRepeatTheLowestDigit) {
  struct Case {
    uint64_t value, expected;
  };
  // Zero has no other digit to repeat and stays 0. The last case has 20 digits before and after
  // and still fits 64 bits.
  const Case cases[] = {
      {0, 0},       {7, 7},       {10, 11},           {1203, 1203},
      {1200, 1222}, {5000, 5555}, {1000000, 1111111}, {10000000000000000000ull, 11111111111111111111ull},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SlotTools::NormalizeTrailingByLastNonZero(c.value), c.expected) << c.value;
}

TEST(SlotToolsGold, DigitCountIsOneForZeroAndNegatives) {
  struct Case {
    num::BigInt v;
    int digits;
  };
  // A caller can't size a negative amount by this count: -123456 gives 1, not 6.
  const Case cases[] = {{0, 1}, {-5, 1}, {-123456, 1}, {7, 1}, {999, 3}, {1000, 4}, {TenTo(40), 41}};
  for (const auto& c : cases)
    EXPECT_EQ(SlotTools::GetDigitCount(c.v), c.digits) << c.v;
}

}  // namespace

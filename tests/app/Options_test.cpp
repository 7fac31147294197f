/*
 * Checks the option parsers on literal text. The number and offset parsers give an empty optional
 * for refused text, while ParseClock returns a bool and writes its result into the Options passed
 * in.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

namespace {

TEST(Options, WholeNumbersAreDecimalDigitsWithinTheirRange) {
  struct Case {
    const char* text;
    std::optional<int64_t> value;
  };
  // Both bounds, -1 and 100, are accepted; twenty nines do not fit int64_t and must be refused,
  // not clamped.
  const Case cases[] = {
      {"5", 5},
      {"+5", 5},
      {"-1", -1},
      {"007", 7},
      {"100", 100},
      {"101", std::nullopt},
      {"-2", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"+-1", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"1e2", std::nullopt},
      {"0x10", std::nullopt},
      {"2.5", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::ParseWhole(c.text, -1, 100), c.value) << c.text;

  EXPECT_EQ(app::ParseUnsigned("18446744073709551615", 0, UINT64_MAX), UINT64_MAX);
  EXPECT_EQ(app::ParseUnsigned("18446744073709551616", 0, UINT64_MAX), std::nullopt);
  EXPECT_EQ(app::ParseUnsigned("-1", 0, UINT64_MAX), std::nullopt);  // no wrap to 2^64 - 1
  EXPECT_EQ(app::ParseUnsigned("0", 1, 10), std::nullopt);
}

TEST(Options, ClockAndZone) {
  app::Options o;
  EXPECT_TRUE(app::ParseClock("virtual:1767225600", o));
  EXPECT_EQ(o.epoch, 1767225600);
  // Reuses o, so virtualClock must end false even after a virtual clock was parsed into it.
  EXPECT_TRUE(app::ParseClock("system", o));
  EXPECT_FALSE(o.virtualClock);
  for (const char* bad : {"virtual:-5", "virtual:", "virtual:12x", "real", "virtual:+-1"})
    EXPECT_FALSE(app::ParseClock(bad, o)) << bad;
  EXPECT_EQ(app::ParseUtcOffset("+08:00"), 8 * 3600);
  // The sign covers the minutes too: -(18000 + 1800) = -19800 seconds, not -16200.
  EXPECT_EQ(app::ParseUtcOffset("-05:30"), -(5 * 3600 + 30 * 60));
  EXPECT_EQ(app::ParseUtcOffset("+15:00"), std::nullopt);
}

TEST(Options, ThemeIdsStayInsideThePackage) {
  for (const char* ok : {"theme_fixtureplain", "theme_zeus", "theme-2"})
    EXPECT_TRUE(app::IsThemeIdShape(ok)) << ok;
  // Two dots in a row are refused inside a name too, as in x..y.
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "x..y", "/etc", "a\nb"})
    EXPECT_FALSE(app::IsThemeIdShape(bad)) << bad;
}

}  // namespace

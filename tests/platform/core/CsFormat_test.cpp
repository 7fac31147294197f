/*
 * Checks the formatting of texts with numbered items such as {0:D2} by running tables of format,
 * arguments and expected text through one helper. The first table holds valid formats and must log
 * no error. The second holds bad ones, which must still give usable text and log one error each.
 */
#include "platform/core/CsFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/Log.h"

namespace core {
namespace {

struct Case {
  const char* format;
  std::vector<CsArg> args;
  const char* want;
};

std::string FormatCase(const Case& c) {
  // CsFormat takes an initializer list; spread up to three table arguments.
  switch (c.args.size()) {
    case 0:
      return CsFormat(c.format, {});
    case 1:
      return CsFormat(c.format, {c.args[0]});
    case 2:
      return CsFormat(c.format, {c.args[0], c.args[1]});
    // Every row with more than two arguments lands here, so it must have exactly three. A fourth
    // would be dropped without notice.
    default:
      return CsFormat(c.format, {c.args[0], c.args[1], c.args[2]});
  }
}

TEST(CsFormat, FormatsLikeTheGameTexts) {
  // Plain doubles show up to 15 significant digits and floats up to 7, hence the different lengths
  // of 1/3. Rounding starts from those digits, not from the exact binary value: 1.005 is stored
  // slightly below 1.005, yet F gives 1.01. A negative number that rounds to zero loses its sign,
  // as -0.04 does with F1. Doubled braces stand for one: "{{0}} {0}}}" with 7 reads as "{", "0",
  // "}", a space, "7" and "}". The smallest int64 is included because its magnitude does not fit
  // in an int64.
  const Case cases[] = {
      // plain values
      {"{0}", {5}, "5"},
      {"{0}", {-12LL}, "-12"},
      {"{0}", {std::numeric_limits<uint64_t>::max()}, "18446744073709551615"},
      {"{0}", {1.5}, "1.5"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {1.0 / 3}, "0.333333333333333"},
      {"{0}", {1e20}, "1E+20"},
      {"{0}", {1e-5}, "1E-05"},
      {"{0}", {0.0001}, "0.0001"},
      {"{0}", {-0.0}, "0"},
      {"{0}", {0.1f}, "0.1"},
      {"{0}", {1.0f / 3}, "0.3333333"},
      {"{0}", {std::numeric_limits<double>::infinity()}, "Infinity"},
      {"{0}", {std::nan("")}, "NaN"},
      {"{0}", {"abc"}, "abc"},
      {"{0}", {true}, "True"},
      {"win {0} coins!", {300}, "win 300 coins!"},
      {"{1} {0} {1}", {"a", "b"}, "b a b"},
      {"{{0}} {0}}}", {7}, "{0} 7}"},
      // zero masks
      {"{0:00}", {5}, "05"},
      {"{0:00}", {123}, "123"},
      {"{0:00}", {-5}, "-05"},
      {"{0:00}", {59.5}, "60"},
      {"{0:00}", {-0.4}, "00"},
      {"{0:000}", {7}, "007"},
      {"{0:0.00}", {3.14159}, "3.14"},
      {"{0:00}:{1:00}:{2:00}", {1, 2, 3}, "01:02:03"},
      {"{0:00}:{1:00}:{2:00}", {100, 0, 59}, "100:00:59"},
      // D
      {"{0:D2}", {5}, "05"},
      {"{0:D2}", {-5}, "-05"},
      {"{0:D2}", {123}, "123"},
      {"{0:d3}", {7}, "007"},
      {"{0:D}", {7}, "7"},
      {"{0:D0}", {0}, "0"},
      {"{0:D2}:{1:D2}:{2:D2}", {0, 9, 10}, "00:09:10"},
      {"{0:D2}", {"text"}, "text"},  // texts ignore formats
      // N
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N0}", {-1234}, "-1,234"},
      {"{0:N0}", {999}, "999"},
      {"{0:N0}", {0}, "0"},
      {"{0:N0}", {1234.5}, "1,235"},
      {"{0:N0}", {std::numeric_limits<int64_t>::min()}, "-9,223,372,036,854,775,808"},
      {"{0:N2}", {1234.5}, "1,234.50"},
      {"{0:N}", {1000}, "1,000.00"},
      // F: half away from zero on 15 (double) or 7 (float) significant digits
      {"{0:F1}", {60.25}, "60.3"},
      {"{0:F1}", {2.45}, "2.5"},
      {"{0:F1}", {0.35f}, "0.4"},
      {"{0:F1}", {99.95}, "100.0"},
      {"{0:F1}", {-0.04}, "0.0"},
      {"{0:F1}", {-1.25}, "-1.3"},
      {"{0:F1}", {5}, "5.0"},
      {"{0:F}", {1.005}, "1.01"},
      {"{0:F0}", {2.5}, "3"},
      {"{0:F2}", {1e-20}, "0.00"},
      {"{0:F1}", {std::nan("")}, "NaN"},
      {"{0:F1}%", {60.2f}, "60.2%"},
  };
  LogCapture capture;
  for (const auto& c : cases)
    EXPECT_EQ(FormatCase(c), c.want) << c.format;
  // The capture spans the whole table, so an error from any row fails here.
  EXPECT_EQ(capture.Errors(), 0);
}

TEST(CsFormat, BadItemsLogOnceAndDegradeGently) {
  // There are two ways to degrade. When the item names an existing argument but the format is not
  // supported, the value is printed plainly, so {0:X2} with 255 gives "255". When the item is
  // malformed or its argument is missing, the text stays as written.
  const Case cases[] = {
      {"{0:X2}", {255}, "255"},                                  // unknown format: the plain value
      {"{0:#,##0}", {5}, "5"},                                   // custom masks beyond zeros
      {"{0:D2}", {1.5}, "1.5"},                                  // D is for integers only
      {"{0:F100}", {1.5}, "1.5"},                                // precision out of range
      {"{0:0.}", {1.5}, "1.5"},    {"a {1} b", {1}, "a {1} b"},  // missing argument: the item stays
      {"{x}", {1}, "{x}"},         {"{}", {1}, "{}"},           {"{0,5}", {1}, "{0,5}"},
      {"ends {0", {1}, "ends {0"}, {"a } b", {}, "a } b"},
  };
  for (const auto& c : cases) {
    // A new capture for each row ties the count of one error to that row alone.
    LogCapture capture;
    EXPECT_EQ(FormatCase(c), c.want) << c.format;
    EXPECT_EQ(capture.Errors(), 1) << c.format;
  }
}

}  // namespace
}  // namespace core

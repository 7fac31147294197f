// Amounts that fit 64 bits are formatted in machine arithmetic: the text is
// the one the arbitrary-precision reckoning below gives, digit for digit.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Prng.h"
#include "platform/num/BigInt.h"

namespace {

num::BigInt Power1000(int i) {
  num::BigInt p = 1;
  for (int k = 0; k < i; ++k)
    p *= 1000;
  return p;
}

// The unit form worked out on BigInt throughout.
std::string Reference(const num::BigInt& number, uint16_t decimalPlaces, int significantDigits) {
  const int last = static_cast<int>(SlotTools::Units.size()) - 1;
  int unit = 0;
  // A limit below 1 means no limit: take the largest unit whose power does not exceed the number,
  // so 1234567 gets unit 2. A negative number stays at unit 0.
  if (significantDigits < 1) {
    while (unit < last && number >= Power1000(unit + 1))
      ++unit;
  } else {
    const auto fits = [&](const num::BigInt& v) {
      // The length includes a minus sign, so -1 takes two of the allowed places.
      return v.ToString().size() <= static_cast<size_t>(significantDigits);
    };
    if (!fits(number)) {
      // If no quotient fits, unit stays 0 and the number is written in full.
      for (int i = 1; i <= last; ++i) {
        if (fits(number / Power1000(i))) {
          unit = i;
          break;
        }
      }
    }
  }
  const num::BigInt d = Power1000(unit);
  const num::BigInt q = number / d;
  const num::BigInt r = (number % d).Abs();
  std::string text = SlotTools::FormatGold(q);
  if (r > 0) {
    // A remainder gets no more decimals than it has digits: 1005 leaves 5 and gives "1.0K", while
    // 1050 leaves 50 and, padded by a zero below, gives "1.05K".
    const int n = std::min<int>(decimalPlaces, r.DigitCount());
    if (n >= 1) {
      std::string decimals = (r * num::BigInt(10).Pow(static_cast<unsigned long>(n)) / d).ToString();
      if (decimals.size() < static_cast<size_t>(n))
        decimals.insert(0, static_cast<size_t>(n) - decimals.size(), '0');
      text += '.' + decimals;
    }
  }
  return text + std::string(SlotTools::Units[static_cast<size_t>(unit)]);
}

TEST(SlotToolsGoldFast, SixtyFourBitAmountsGiveTheTextOfTheGeneralReckoning) {
  std::vector<uint64_t> amounts = {0,
                                   1,
                                   9,
                                   10,
                                   999,
                                   1000,
                                   1001,
                                   999999,
                                   1000000,
                                   1234567,
                                   UINT64_MAX,
                                   UINT64_MAX - 1,
                                   9223372036854775807ULL,
                                   9223372036854775808ULL};
  uint64_t p = 1;
  for (int k = 0; k < 19; ++k) {
    p *= 10;
    // Values on both sides of each power of ten, and one and a half times it. Halving first keeps
    // 10^19 within 64 bits, where 3 * 10^19 would wrap.
    amounts.insert(amounts.end(), {p - 1, p, p + 1, p / 2 * 3});
  }
  core::Prng rng(17);
  // The random shift spreads the bit lengths, as unshifted draws would nearly all have 19 or 20
  // digits.
  for (int i = 0; i < 3000; ++i)
    amounts.push_back(rng.NextU64() >> rng.NextInt(0, 63));
  for (uint64_t a : amounts) {
    const num::BigInt v(a);
    // 30 exceeds the digits of any remainder here, so it tests the cap on decimals.
    for (uint16_t decimals : {0, 1, 2, 3, 30}) {
      for (int digits : {-1, 0, 1, 2, 3, 4, 7, 11, 20}) {
        ASSERT_EQ(SlotTools::FormatGoldUnit(v, decimals, digits), Reference(v, decimals, digits))
            << a << " decimals " << decimals << " digits " << digits;
      }
    }
  }
}

}  // namespace

// SlotTools coin texts: full amounts, unit suffixes and reading them back.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/core/TextUtil.h"
#include "platform/num/Decimal96.h"

namespace {

constexpr int kLastUnit = static_cast<int>(SlotTools::Units.size()) - 1;

const num::BigInt& PowerOf1000(int i) {
  static const std::array<num::BigInt, SlotTools::Units.size()> powers = [] {
    std::array<num::BigInt, SlotTools::Units.size()> p;
    p[0] = 1;
    for (size_t k = 1; k < p.size(); ++k)
      p[k] = p[k - 1] * 1000;
    return p;
  }();
  return powers[static_cast<size_t>(i)];
}

// The unit index for a digit limit: none while the plain text fits, else the
// smallest unit whose quotient text fits, else none after all.
int UnitForDigitLimit(const num::BigInt& number, int significantDigits) {
  const auto fits = [&](const num::BigInt& v) {
    return v.ToString().size() <= static_cast<size_t>(significantDigits);
  };
  if (fits(number)) return 0;
  for (int i = 1; i <= kLastUnit; ++i) {
    if (fits(number / PowerOf1000(i))) return i;
  }
  return 0;
}

int DecimalDigits(uint64_t x) {
  int n = 1;
  while (x >= 10) {
    x /= 10;
    ++n;
  }
  return n;
}

// "1,234,567" of a non-negative amount.
std::string Grouped(uint64_t v) {
  const std::string plain = std::to_string(v);
  std::string out;
  out.reserve(plain.size() + plain.size() / 3);
  for (size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  return out;
}

// FormatGoldUnit of an amount of 0 to 2^64 - 1 in machine arithmetic, to the
// same text: the coin counters format one every frame of a roll. Empty for
// a unit past 10^18, which the general form handles.
std::string FormatGoldUnit64(uint64_t v, uint16_t decimalPlaces, int significantDigits) {
  static constexpr std::array<uint64_t, 7> kPow = {1ULL,
                                                   1000ULL,
                                                   1000000ULL,
                                                   1000000000ULL,
                                                   1000000000000ULL,
                                                   1000000000000000ULL,
                                                   1000000000000000000ULL};
  constexpr int kLastPow = static_cast<int>(kPow.size()) - 1;
  int unit = 0;
  if (significantDigits < 1) {
    // Every power past the table is above any 64-bit amount.
    while (unit < kLastUnit && unit < kLastPow && v >= kPow[static_cast<size_t>(unit) + 1])
      ++unit;
  } else if (DecimalDigits(v) > significantDigits) {
    for (int i = 1; i <= kLastUnit; ++i) {
      const uint64_t q = i <= kLastPow ? v / kPow[static_cast<size_t>(i)] : 0;
      if (DecimalDigits(q) <= significantDigits) {
        unit = i;
        break;
      }
    }
  }
  if (unit > kLastPow) return {};
  const uint64_t d = kPow[static_cast<size_t>(unit)];
  const uint64_t q = v / d;
  const uint64_t r = v % d;
  std::string text = Grouped(q);
  if (r > 0) {
    const int n = std::min<int>(decimalPlaces, DecimalDigits(r));
    if (n >= 1) {
      uint64_t scale = 1;
      for (int k = 0; k < n; ++k)
        scale *= 10;
      // r < d <= 10^18 and scale <= 10^18: the product fits 128 bits, the quotient 64.
      const auto frac = static_cast<uint64_t>(static_cast<unsigned __int128>(r) * scale / d);
      std::string decimals = std::to_string(frac);
      if (decimals.size() < static_cast<size_t>(n))
        decimals.insert(0, static_cast<size_t>(n) - decimals.size(), '0');
      text += '.';
      text += decimals;
    }
  }
  text += SlotTools::Units[static_cast<size_t>(unit)];
  return text;
}

}  // namespace

std::string SlotTools::FormatGold(const num::BigInt& v) {
  const std::string plain = v.ToString();
  const size_t sign = plain.starts_with('-') ? 1 : 0;
  const size_t digits = plain.size() - sign;
  std::string out(plain, 0, sign);
  for (size_t i = 0; i < digits; ++i) {
    if (i > 0 && (digits - i) % 3 == 0) out += ',';
    out += plain[sign + i];
  }
  return out;
}

std::string SlotTools::FormatGoldUnit(const num::BigInt& number, uint16_t decimalPlaces,
                                      int significantDigits) {
  if (number.Sign() >= 0 && number.FitsUInt64()) {
    std::string text = FormatGoldUnit64(number.ToUInt64(), decimalPlaces, significantDigits);
    if (!text.empty()) return text;
  }
  int unit = 0;
  if (significantDigits < 1) {
    while (unit < kLastUnit && number >= PowerOf1000(unit + 1))
      ++unit;
  } else {
    unit = UnitForDigitLimit(number, significantDigits);
  }
  const num::BigInt& d = PowerOf1000(unit);
  const num::BigInt q = number / d;
  const num::BigInt r = (number % d).Abs();

  std::string text = FormatGold(q);
  if (r > 0) {
    const int n = std::min<int>(decimalPlaces, r.DigitCount());
    if (n >= 1) {
      std::string decimals = (r * num::BigInt(10).Pow(static_cast<unsigned long>(n)) / d).ToString();
      if (decimals.size() < static_cast<size_t>(n))
        decimals.insert(0, static_cast<size_t>(n) - decimals.size(), '0');
      text += '.';
      text += decimals;
    }
  }
  text += Units[static_cast<size_t>(unit)];
  return text;
}

std::string SlotTools::FormatGoldCoin(const num::BigInt& v) {
  return v >= PowerOf1000(4) ? FormatGoldUnit(v) : FormatGold(v);
}

ParseGoldUnitResult SlotTools::ParseGoldUnit(std::string_view input) {
  ParseGoldUnitResult result;
  std::string text = core::Trim(input);
  if (text.empty()) return result;

  int unit = 0;
  const std::string lower = core::ToLower(text);
  for (int i = kLastUnit; i >= 1; --i) {
    const std::string suffix = core::ToLower(Units[static_cast<size_t>(i)]);
    if (core::EndsWith(lower, suffix)) {
      unit = i;
      text.resize(text.size() - suffix.size());
      break;
    }
  }

  try {
    const num::Decimal96 value = num::Decimal96::Parse(text);
    // 1000^10 ("No") and up is past the decimal range by itself, so even a
    // zero amount in those units overflows.
    num::Decimal96::Parse("1").MulPow1000(unit);
    result.amount = value.MulPow1000(unit).TruncToBigInt();
    return result;
  } catch (const num::FormatError& e) {
    result.error = ParseGoldUnitResult::Error::Format;
    result.message = e.what();
  } catch (const num::OverflowError& e) {
    result.error = ParseGoldUnitResult::Error::Overflow;
    result.message = e.what();
  }
  core::Log::Error(result.message);
  return result;
}

uint64_t SlotTools::NormalizeTrailingByLastNonZero(uint64_t value) {
  if (value == 0) return 0;
  uint64_t rest = value;
  uint64_t repunit = 0;  // p ones: (10^p - 1) / 9
  while (rest % 10 == 0) {
    rest /= 10;
    repunit = repunit * 10 + 1;
  }
  // Past 2^64 it wraps, as the unsigned arithmetic it stands for does.
  return value + (rest % 10) * repunit;
}

#pragma once
// Exact 96-bit decimal: sign, mantissa below 2^96 and a power-of-ten scale 0..28.

#include "platform/num/BigInt.h"

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace num {

// A text that is not a number. what() is "无法解析数值: " followed by the text as given.
class FormatError : public std::runtime_error {
 public:
  explicit FormatError(std::string_view text);
};

// A value whose mantissa cannot be brought below 2^96 at any scale.
class OverflowError : public std::overflow_error {
 public:
  explicit OverflowError(const std::string& what) : std::overflow_error(what) {}
};

// value = (negative ? -1 : 1) * mantissa / 10^scale. Trailing zeros are kept
// ("1.50" has scale 2); zero is never negative.
class Decimal96 {
 public:
  static constexpr int kMaxScale = 28;

  Decimal96() = default;

  // Invariant-culture number: optional leading/trailing whitespace, optional
  // '+'/'-', digits with an optional '.' and fraction (at least one digit in
  // all), optional exponent e/E with optional sign. Digits past what fits in
  // 96 bits or scale 28 round half to even. Throws FormatError for a bad text
  // and OverflowError when the integer part does not fit.
  static Decimal96 Parse(std::string_view text);
  // Parse without throwing: nullopt for a bad or overflowing text.
  static std::optional<Decimal96> TryParse(std::string_view text);

  // Exactly this * 1000^times (times >= 0). Fraction digits are given up
  // before the mantissa grows, so 1.5 * 1000 is 1500 at scale 0. Throws
  // OverflowError once the result reaches 2^96 (about 7.9228e28).
  Decimal96 MulPow1000(int times) const;
  // Integer part, truncated toward zero.
  BigInt TruncToBigInt() const;
  // Plain digits with the scale's fraction digits: "-12.50", "0.000".
  std::string ToString() const;

  bool IsNegative() const { return negative_; }
  bool IsZero() const { return lo_ == 0 && hi_ == 0; }
  int Scale() const { return scale_; }
  BigInt Mantissa() const;

  // By value: 1.5 == 1.50.
  friend bool operator==(const Decimal96& a, const Decimal96& b) { return Compare(a, b) == 0; }
  friend std::strong_ordering operator<=>(const Decimal96& a, const Decimal96& b) {
    return Compare(a, b) <=> 0;
  }

 private:
  enum class ParseStatus { kOk, kFormat, kOverflow };
  static ParseStatus ParseInto(std::string_view text, Decimal96& out);
  static int Compare(const Decimal96& a, const Decimal96& b);
  static Decimal96 FromParts(bool negative, const mpz_class& mantissa, int scale);

  std::uint64_t lo_ = 0;  // mantissa bits 0..63
  std::uint32_t hi_ = 0;  // mantissa bits 64..95
  std::uint8_t scale_ = 0;
  bool negative_ = false;
};

}  // namespace num

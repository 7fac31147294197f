#pragma once
// Arbitrary-precision signed integers for coin amounts, over GMP.

#include <fmt/format.h>
#include <gmpxx.h>

#include <compare>
#include <concepts>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace num {

// Thrown by `/` and `%` with a zero divisor (GMP itself would raise SIGFPE).
class DivideByZeroError : public std::domain_error {
 public:
  DivideByZeroError() : std::domain_error("BigInt division by zero") {}
};

// Signed integer of any size. `/` and `%` truncate toward zero, so the
// remainder takes the sign of the dividend: -7 / 2 == -3, -7 % 2 == -1.
class BigInt {
 public:
  BigInt() = default;
  template <std::integral T>
  BigInt(T v) {  // NOLINT(google-explicit-constructor): integers mix freely with BigInt
    if constexpr (std::is_signed_v<T>) {
      mpz_set_si(v_.get_mpz_t(), static_cast<long>(v));
    } else {
      mpz_set_ui(v_.get_mpz_t(), static_cast<unsigned long>(v));
    }
  }
  explicit BigInt(mpz_class v) : v_(std::move(v)) {}
  // In place: the digits' storage is kept.
  template <std::integral T>
  BigInt& operator=(T v) {
    if constexpr (std::is_signed_v<T>) {
      mpz_set_si(v_.get_mpz_t(), static_cast<long>(v));
    } else {
      mpz_set_ui(v_.get_mpz_t(), static_cast<unsigned long>(v));
    }
    return *this;
  }

  // Decimal text: optional '+' or '-', then one or more ASCII digits. Leading and
  // trailing whitespace is allowed; anything else gives nullopt.
  static std::optional<BigInt> Parse(std::string_view text);

  // Shortest two's-complement bytes, least significant first; zero is {0x00}.
  std::vector<std::uint8_t> ToTwosComplementLE() const;
  // Inverse of ToTwosComplementLE; the top bit of the last byte is the sign.
  // No bytes at all reads as zero.
  static BigInt FromTwosComplementLE(std::span<const std::uint8_t> bytes);

  std::string ToString() const;
  bool FitsInt64() const { return mpz_fits_slong_p(v_.get_mpz_t()) != 0; }
  bool FitsUInt64() const { return mpz_fits_ulong_p(v_.get_mpz_t()) != 0; }
  // Saturating: values past the range give INT64_MAX or INT64_MIN.
  std::int64_t ToInt64() const;
  // Saturating: negative values give 0, values past the range UINT64_MAX.
  std::uint64_t ToUInt64() const;
  // Nearest double (ties to even); +-inf past the range.
  double ToDouble() const;
  // Nearest single-precision float (ties to even), as amounts compared in
  // 32-bit floats see it; +-inf past the range.
  float ToFloatSingle() const;
  // Decimal digits of |x|; zero has one digit.
  int DigitCount() const;
  int Sign() const { return mpz_sgn(v_.get_mpz_t()); }
  bool IsZero() const { return Sign() == 0; }
  BigInt Abs() const;
  BigInt Pow(unsigned long exponent) const;
  std::size_t Hash() const;

  const mpz_class& mpz() const { return v_; }

  BigInt operator-() const { return BigInt(mpz_class(-v_)); }

  BigInt& operator+=(const BigInt& o) {
    v_ += o.v_;
    return *this;
  }
  BigInt& operator-=(const BigInt& o) {
    v_ -= o.v_;
    return *this;
  }
  BigInt& operator*=(const BigInt& o) {
    v_ *= o.v_;
    return *this;
  }
  // In place, without a BigInt made of the integer first.
  template <std::integral T>
  BigInt& operator+=(T o) {
    v_ += Native(o);
    return *this;
  }
  template <std::integral T>
  BigInt& operator-=(T o) {
    v_ -= Native(o);
    return *this;
  }
  BigInt& operator/=(const BigInt& o);
  BigInt& operator%=(const BigInt& o);

  friend BigInt operator+(const BigInt& a, const BigInt& b) { return BigInt(mpz_class(a.v_ + b.v_)); }
  friend BigInt operator-(const BigInt& a, const BigInt& b) { return BigInt(mpz_class(a.v_ - b.v_)); }
  friend BigInt operator*(const BigInt& a, const BigInt& b) { return BigInt(mpz_class(a.v_ * b.v_)); }
  friend BigInt operator/(const BigInt& a, const BigInt& b) {
    BigInt r = a;
    r /= b;
    return r;
  }
  friend BigInt operator%(const BigInt& a, const BigInt& b) {
    BigInt r = a;
    r %= b;
    return r;
  }

  // Mixed with a built-in integer without building a temporary BigInt.
  template <std::integral T>
  friend BigInt operator+(const BigInt& a, T b) {
    return BigInt(mpz_class(a.v_ + Native(b)));
  }
  template <std::integral T>
  friend BigInt operator+(T a, const BigInt& b) {
    return BigInt(mpz_class(Native(a) + b.v_));
  }
  template <std::integral T>
  friend BigInt operator-(const BigInt& a, T b) {
    return BigInt(mpz_class(a.v_ - Native(b)));
  }
  template <std::integral T>
  friend BigInt operator-(T a, const BigInt& b) {
    return BigInt(mpz_class(Native(a) - b.v_));
  }
  template <std::integral T>
  friend BigInt operator*(const BigInt& a, T b) {
    return BigInt(mpz_class(a.v_ * Native(b)));
  }
  template <std::integral T>
  friend BigInt operator*(T a, const BigInt& b) {
    return BigInt(mpz_class(Native(a) * b.v_));
  }

  friend bool operator==(const BigInt& a, const BigInt& b) {
    return mpz_cmp(a.v_.get_mpz_t(), b.v_.get_mpz_t()) == 0;
  }
  friend std::strong_ordering operator<=>(const BigInt& a, const BigInt& b) {
    return mpz_cmp(a.v_.get_mpz_t(), b.v_.get_mpz_t()) <=> 0;
  }
  template <std::integral T>
  friend bool operator==(const BigInt& a, T b) {
    return a.CompareTo(b) == 0;
  }
  template <std::integral T>
  friend std::strong_ordering operator<=>(const BigInt& a, T b) {
    return a.CompareTo(b) <=> 0;
  }

 private:
  template <std::integral T>
  static auto Native(T v) {
    if constexpr (std::is_signed_v<T>) {
      return static_cast<long>(v);
    } else {
      return static_cast<unsigned long>(v);
    }
  }
  template <std::integral T>
  int CompareTo(T b) const {
    if constexpr (std::is_signed_v<T>) {
      return mpz_cmp_si(v_.get_mpz_t(), static_cast<long>(b));
    } else {
      return mpz_cmp_ui(v_.get_mpz_t(), static_cast<unsigned long>(b));
    }
  }

  static_assert(sizeof(long) == 8, "BigInt maps int64 onto GMP's long");
  mpz_class v_;
};

std::ostream& operator<<(std::ostream& os, const BigInt& v);

}  // namespace num

template <>
struct std::hash<num::BigInt> {
  std::size_t operator()(const num::BigInt& v) const noexcept { return v.Hash(); }
};

template <>
struct fmt::formatter<num::BigInt> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const num::BigInt& v, FormatContext& ctx) const {
    return fmt::formatter<std::string_view>::format(v.ToString(), ctx);
  }
};

#include "platform/num/BigInt.h"

#include <cmath>
#include <limits>
#include <ostream>

#include "platform/core/TextUtil.h"

namespace num {

namespace {

// |x| rounded to the nearest value with `bits` significant bits (ties to
// even), returned as mantissa * 2^exponent with the mantissa exact in a double.
double RoundToBits(const mpz_class& x, int bits, long& exponent) {
  mpz_class mag = abs(x);
  const long size = static_cast<long>(mpz_sizeinbase(mag.get_mpz_t(), 2));
  exponent = 0;
  if (size <= bits) return mpz_get_d(mag.get_mpz_t());
  // Keep one bit past the precision to round on; the rest only matters as "any set".
  const long shift = size - bits - 1;
  const bool sticky = static_cast<long>(mpz_scan1(mag.get_mpz_t(), 0)) < shift;
  mpz_class top;
  mpz_tdiv_q_2exp(top.get_mpz_t(), mag.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
  const bool roundBit = mpz_odd_p(top.get_mpz_t()) != 0;
  top >>= 1;
  if (roundBit && (sticky || mpz_odd_p(top.get_mpz_t()) != 0)) top += 1;
  exponent = shift + 1;
  return mpz_get_d(top.get_mpz_t());  // at most bits + 1 bits: exact
}

}  // namespace

std::optional<BigInt> BigInt::Parse(std::string_view text) {
  std::string_view s = core::TrimView(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  mpz_class v;
  if (v.set_str(std::string(s), 10) != 0) return std::nullopt;
  if (negative) v = -v;
  return BigInt(std::move(v));
}

std::vector<std::uint8_t> BigInt::ToTwosComplementLE() const {
  // A negative x is stored as the bitwise inverse of |x| - 1, so both signs
  // export a non-negative magnitude and only differ in the fill byte.
  const bool negative = Sign() < 0;
  mpz_class mag = negative ? mpz_class(-v_ - 1) : v_;
  std::vector<std::uint8_t> bytes((mpz_sizeinbase(mag.get_mpz_t(), 2) + 7) / 8);
  std::size_t count = 0;
  if (mag != 0) mpz_export(bytes.data(), &count, -1, 1, 0, 0, mag.get_mpz_t());
  bytes.resize(count);
  if (negative) {
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(~b);
  }
  // The top bit of the last byte must carry the sign; add a fill byte when it does not.
  const bool topBitSet = !bytes.empty() && (bytes.back() & 0x80) != 0;
  if (bytes.empty() || topBitSet != negative) bytes.push_back(negative ? 0xFF : 0x00);
  return bytes;
}

BigInt BigInt::FromTwosComplementLE(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return BigInt();
  const bool negative = (bytes.back() & 0x80) != 0;
  std::vector<std::uint8_t> mag(bytes.begin(), bytes.end());
  if (negative) {
    for (auto& b : mag)
      b = static_cast<std::uint8_t>(~b);
  }
  mpz_class v;
  mpz_import(v.get_mpz_t(), mag.size(), -1, 1, 0, 0, mag.data());
  if (negative) v = -v - 1;
  return BigInt(std::move(v));
}

std::string BigInt::ToString() const {
  return v_.get_str(10);
}

std::int64_t BigInt::ToInt64() const {
  if (FitsInt64()) return mpz_get_si(v_.get_mpz_t());
  return Sign() < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

std::uint64_t BigInt::ToUInt64() const {
  if (FitsUInt64()) return mpz_get_ui(v_.get_mpz_t());
  return Sign() < 0 ? 0 : std::numeric_limits<std::uint64_t>::max();
}

double BigInt::ToDouble() const {
  // The conversion of a 64-bit integer rounds to nearest, ties to even, too.
  if (FitsInt64()) return static_cast<double>(mpz_get_si(v_.get_mpz_t()));
  long exponent = 0;
  const double mag = RoundToBits(v_, std::numeric_limits<double>::digits, exponent);
  // ldexp saturates to inf; clamp the exponent so a huge one stays an int.
  const double r = std::ldexp(mag, static_cast<int>(std::min<long>(exponent, 1 << 20)));
  return Sign() < 0 ? -r : r;
}

float BigInt::ToFloatSingle() const {
  if (FitsInt64()) return static_cast<float>(mpz_get_si(v_.get_mpz_t()));
  long exponent = 0;
  const double mag = RoundToBits(v_, std::numeric_limits<float>::digits, exponent);
  // mag has at most 25 bits, so scaling in double and narrowing is exact until
  // the float range ends, where the narrowing gives inf.
  const double r = std::ldexp(mag, static_cast<int>(std::min<long>(exponent, 1 << 20)));
  const float f =
      r > std::numeric_limits<float>::max() ? std::numeric_limits<float>::infinity() : static_cast<float>(r);
  return Sign() < 0 ? -f : f;
}

int BigInt::DigitCount() const {
  // mpz_sizeinbase may overshoot by one for base 10.
  const std::size_t guess = mpz_sizeinbase(v_.get_mpz_t(), 10);
  if (guess <= 1) return 1;
  mpz_class bound;
  mpz_ui_pow_ui(bound.get_mpz_t(), 10, guess - 1);
  return static_cast<int>(mpz_cmpabs(v_.get_mpz_t(), bound.get_mpz_t()) < 0 ? guess - 1 : guess);
}

BigInt BigInt::Abs() const {
  return BigInt(mpz_class(abs(v_)));
}

BigInt BigInt::Pow(unsigned long exponent) const {
  mpz_class r;
  mpz_pow_ui(r.get_mpz_t(), v_.get_mpz_t(), exponent);
  return BigInt(std::move(r));
}

std::size_t BigInt::Hash() const {
  const mpz_srcptr z = v_.get_mpz_t();
  std::size_t h = static_cast<std::size_t>(Sign() + 1);
  const std::size_t limbs = mpz_size(z);
  for (std::size_t i = 0; i < limbs; ++i) {
    h ^= static_cast<std::size_t>(mpz_getlimbn(z, static_cast<mp_size_t>(i))) + 0x9e3779b97f4a7c15ULL +
         (h << 6) + (h >> 2);
  }
  return h;
}

BigInt& BigInt::operator/=(const BigInt& o) {
  if (o.IsZero()) throw DivideByZeroError();
  mpz_tdiv_q(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

BigInt& BigInt::operator%=(const BigInt& o) {
  if (o.IsZero()) throw DivideByZeroError();
  mpz_tdiv_r(v_.get_mpz_t(), v_.get_mpz_t(), o.v_.get_mpz_t());
  return *this;
}

std::ostream& operator<<(std::ostream& os, const BigInt& v) {
  return os << v.ToString();
}

}  // namespace num

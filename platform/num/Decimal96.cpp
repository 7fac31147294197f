/*
 * Turns decimal text into a sign, a 96-bit mantissa and a scale, then does power-of-1000 scaling,
 * truncation, printing and comparison on those parts. GMP integers carry the intermediate results,
 * and each finished Decimal96 is packed by FromParts, which holds the range rules in one place.
 * Both public parsers go through ParseInto and differ only in how they report its status. Rounding
 * happens only while parsing; MulPow1000 stays exact or throws.
 */
#include "platform/num/Decimal96.h"

#include "platform/core/Log.h"

#include <algorithm>

namespace num {

namespace {

// FromParts takes limb 0 as the low 64 bits and limb 1 as the rest, which holds only with limbs of
// this width.
static_assert(GMP_LIMB_BITS == 64, "Decimal96 packs the mantissa from 64-bit limbs");

// Enough digits that the rounding digit always lies inside them (the mantissa
// holds at most 29); the rest only matters as "any non-zero".
constexpr std::size_t kKeptDigits = 40;
// Clamping at each digit keeps exponent * 10 + 9 far inside int64, however long the exponent text
// is.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

const mpz_class& Limit() {
  static const mpz_class limit = mpz_class(1) << 96;
  return limit;
}

// n must not be negative: the cast to unsigned long would turn it into a huge power.
mpz_class Pow10(std::int64_t n) {
  mpz_class r;
  mpz_ui_pow_ui(r.get_mpz_t(), 10, static_cast<unsigned long>(n));
  return r;
}

// s / 10^k rounded half to even; `sticky` says non-zero digits were already
// dropped below s, so an exact half is really above half.
mpz_class RoundDown10(const mpz_class& s, std::int64_t k, bool sticky) {
  // A sticky s has 40 digits, so it is above 2^96 and the caller rejects it; returning it
  // unrounded does no harm.
  if (k == 0) return s;
  if (k > static_cast<std::int64_t>(kKeptDigits) + 1) return 0;  // s < 10^40 < 10^k / 2
  const mpz_class div = Pow10(k);
  mpz_class q, r;
  mpz_tdiv_qr(q.get_mpz_t(), r.get_mpz_t(), s.get_mpz_t(), div.get_mpz_t());
  const int c = cmp(mpz_class(r * 2), div);
  // With k = 1, 25 gives 2 and 35 gives 4, but 25 with sticky set gives 3.
  if (c > 0 || (c == 0 && (sticky || mpz_odd_p(q.get_mpz_t()) != 0))) q += 1;
  return q;
}

}  // namespace

FormatError::FormatError(std::string_view text) : std::runtime_error("无法解析数值: " + std::string(text)) {}

// The mantissa must already be below 2^96, so limb 1 fits in 32 bits. GMP stores zero with no
// limbs, hence the size checks. The sign is set last because IsZero reads lo_ and hi_.
Decimal96 Decimal96::FromParts(bool negative, const mpz_class& mantissa, int scale) {
  SLOT_ASSERT(sgn(mantissa) >= 0 && mantissa < Limit() && scale >= 0 && scale <= kMaxScale);
  Decimal96 d;
  const mpz_srcptr z = mantissa.get_mpz_t();
  d.lo_ = mpz_size(z) > 0 ? mpz_getlimbn(z, 0) : 0;
  d.hi_ = mpz_size(z) > 1 ? static_cast<std::uint32_t>(mpz_getlimbn(z, 1)) : 0;
  d.scale_ = static_cast<std::uint8_t>(scale);
  d.negative_ = negative && !d.IsZero();
  return d;
}

BigInt Decimal96::Mantissa() const {
  mpz_class m = static_cast<unsigned long>(hi_);
  m <<= 64;
  m += static_cast<unsigned long>(lo_);
  return BigInt(std::move(m));
}

// Writes `out` only when it returns kOk.
Decimal96::ParseStatus Decimal96::ParseInto(std::string_view text, Decimal96& out) {
  std::size_t i = 0, n = text.size();
  while (i < n && IsSpace(text[i]))
    ++i;
  while (n > i && IsSpace(text[n - 1]))
    --n;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // value = sig * 10^(exponent - fractionDigits + dropped), sig without leading zeros.
  std::string sig;
  bool anyDigit = false, sticky = false;
  std::int64_t dropped = 0, fractionDigits = 0;
  auto take = [&](char c) {
    anyDigit = true;
    // Leading zeros count as digits but are not stored, so "000" is valid and leaves sig empty.
    if (sig.empty() && c == '0') return;
    if (sig.size() < kKeptDigits) {
      sig.push_back(c);
    } else {
      ++dropped;
      sticky = sticky || c != '0';
    }
  };
  for (; i < n && IsDigit(text[i]); ++i)
    take(text[i]);
  if (i < n && text[i] == '.') {
    for (++i; i < n && IsDigit(text[i]); ++i) {
      take(text[i]);
      ++fractionDigits;
    }
  }
  if (!anyDigit) return ParseStatus::kFormat;

  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
    if (i == n || !IsDigit(text[i])) return ParseStatus::kFormat;
    for (; i < n && IsDigit(text[i]); ++i)
      exponent = std::min(kExponentCap, exponent * 10 + (text[i] - '0'));
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return ParseStatus::kFormat;

  if (sig.empty()) {
    // Zero keeps the scale its digits show: "0.00" is 0.00.
    const std::int64_t scale = std::clamp<std::int64_t>(fractionDigits - exponent, 0, kMaxScale);
    out = FromParts(false, 0, static_cast<int>(scale));
    return ParseStatus::kOk;
  }

  const mpz_class s(sig, 10);
  // "0.05" has sig 5 and two fraction digits, so e is -2. With 41 ones after the point, 40 are
  // kept, one is dropped and e is -41 + 1 = -40.
  const std::int64_t e = exponent - fractionDigits + dropped;
  if (e >= 0) {
    // Tested before Pow10, so "1e999999999" never builds a giant power.
    if (e > 29) return ParseStatus::kOverflow;  // sig >= 1, and 10^30 > 2^96
    mpz_class m = s * Pow10(e);
    if (m >= Limit()) return ParseStatus::kOverflow;
    out = FromParts(negative, m, 0);
    return ParseStatus::kOk;
  }
  const std::int64_t scale = -e;
  // Drops as few digits as possible, at least enough to reach scale 28. Each k rounds the original
  // s again, so no digit is rounded twice. 7.9228162514264337593543950336 has mantissa 2^96, fails
  // at k = 0 and becomes 7.922816251426433759354395034 at scale 27.
  for (std::int64_t k = std::max<std::int64_t>(0, scale - kMaxScale); k <= scale; ++k) {
    mpz_class m = RoundDown10(s, k, sticky);
    if (m < Limit()) {
      out = FromParts(negative, m, static_cast<int>(scale - k));
      return ParseStatus::kOk;
    }
  }
  return ParseStatus::kOverflow;
}

Decimal96 Decimal96::Parse(std::string_view text) {
  Decimal96 d;
  switch (ParseInto(text, d)) {
    case ParseStatus::kOk:
      return d;
    case ParseStatus::kFormat:
      throw FormatError(text);
    case ParseStatus::kOverflow:
      break;
  }
  throw OverflowError("Decimal96 overflow: " + std::string(text));
}

std::optional<Decimal96> Decimal96::TryParse(std::string_view text) {
  Decimal96 d;
  if (ParseInto(text, d) != ParseStatus::kOk) return std::nullopt;
  return d;
}

Decimal96 Decimal96::MulPow1000(int times) const {
  SLOT_ASSERT(times >= 0);
  std::int64_t grow = 3 * static_cast<std::int64_t>(times);
  // For 1.5 and times = 1, grow is 3 and drop is 1, leaving scale 0 and 15 * 10^2.
  const std::int64_t drop = std::min<std::int64_t>(scale_, grow);
  const int scale = scale_ - static_cast<int>(drop);
  grow -= drop;
  if (IsZero()) return FromParts(false, 0, scale);
  if (grow > 29) throw OverflowError(fmt::format("Decimal96 overflow: {} * 1000^{}", ToString(), times));
  const mpz_class m = Mantissa().mpz() * Pow10(grow);
  if (m >= Limit()) throw OverflowError(fmt::format("Decimal96 overflow: {} * 1000^{}", ToString(), times));
  return FromParts(negative_, m, scale);
}

BigInt Decimal96::TruncToBigInt() const {
  mpz_class q;
  mpz_tdiv_q(q.get_mpz_t(), Mantissa().mpz().get_mpz_t(), Pow10(scale_).get_mpz_t());
  if (negative_) q = -q;
  return BigInt(std::move(q));
}

std::string Decimal96::ToString() const {
  std::string digits = Mantissa().ToString();
  if (scale_ > 0) {
    // Pads so one digit stays before the point: 5 at scale 3 becomes "0005", then "0.005".
    if (digits.size() <= scale_) digits.insert(0, scale_ + 1 - digits.size(), '0');
    digits.insert(digits.size() - scale_, 1, '.');
  }
  if (negative_) digits.insert(0, 1, '-');
  return digits;
}

int Decimal96::Compare(const Decimal96& a, const Decimal96& b) {
  // Differing signs settle the order at once, which works because zero is never negative.
  // Otherwise both mantissas are raised to the larger scale, so 1.5 and 1.50 compare as 150 and
  // 150.
  if (a.negative_ != b.negative_) return a.negative_ ? -1 : 1;
  const int common = std::max(a.scale_, b.scale_);
  const mpz_class ma = a.Mantissa().mpz() * Pow10(common - a.scale_);
  const mpz_class mb = b.Mantissa().mpz() * Pow10(common - b.scale_);
  const int c = cmp(ma, mb);
  return a.negative_ ? -c : c;
}

}  // namespace num

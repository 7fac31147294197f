/*
 * Expands a composite format with its arguments into one text. CsFormat walks the format once,
 * copies plain characters, and sends an item without a format to Plain and one with a format to
 * Formatted. Formatted parses the item, turns the number into decimal digits with AsDecimal, cuts
 * them with Round and writes them with Render. Rounding to the asked places thus works on decimal
 * digits, not on the binary value. The helpers return nullopt for a format they cannot apply, and
 * CsFormat does the logging.
 */
#include "platform/core/CsFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Log.h"

namespace core {
namespace {

// A value as significant decimal digits: |value| = 0.digits x 10^point.
// Zero has no digits.
struct Decimal {
  bool negative = false;
  std::string digits;
  int point = 0;
};

// The point equals the digit count: 1234 is 0.1234 x 10^4. Trailing zeros may stay in the digits,
// since Round reads any missing digit as zero anyway.
Decimal FromMagnitude(bool negative, uint64_t magnitude) {
  Decimal d;
  d.negative = negative;
  if (magnitude != 0) d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  return d;
}

// C# formats doubles from 15 significant digits and floats from 7, then rounds
// those digits; taking the same digits gives the same texts.
Decimal FromDouble(double v, int precision) {
  Decimal d;
  d.negative = std::signbit(v);
  // Negative zero keeps its sign here; Render leaves the minus out once Round has marked the value
  // as zero.
  if (v == 0) return d;
  // With precision 15, 1234.5 prints as 1.23450000000000e+03. Skipping the dot and trimming zeros
  // gives the digits 12345, and exponent 3 plus 1 gives point 4. The value must be finite and the
  // precision at least 2, or there is no exponent or dot to cut at.
  std::string s = fmt::format("{:.{}e}", std::fabs(v), precision - 1);
  const size_t e = s.find('e');
  d.digits = s.substr(0, 1) + s.substr(2, e - 2);
  d.point = std::stoi(s.substr(e + 1)) + 1;
  while (!d.digits.empty() && d.digits.back() == '0')
    d.digits.pop_back();
  return d;
}

struct Fixed {
  bool negative;
  std::string integer;  // no leading zeros; empty for 0
  std::string fraction;
  bool zero;
};

// Rounds half away from zero to `decimals` places.
Fixed Round(Decimal d, int decimals) {
  // Number of leading digits that survive. For 2.675 to 2 places the digits are 2675 and the point
  // is 1, so 3 digits stay and the fourth, a 5, rounds them up to 268.
  const int keep = d.point + decimals;
  // The first digit lies more than one place past the last kept one, so it cannot round up: 0.004
  // to 1 place has keep -1 and becomes 0.
  if (keep < 0) {
    d.digits.clear();
  } else if (static_cast<size_t>(keep) < d.digits.size()) {
    const bool up = d.digits[static_cast<size_t>(keep)] >= '5';
    d.digits.resize(static_cast<size_t>(keep));
    if (up) {
      int i = keep - 1;
      while (i >= 0 && d.digits[static_cast<size_t>(i)] == '9')
        d.digits[static_cast<size_t>(i--)] = '0';
      if (i >= 0) {
        ++d.digits[static_cast<size_t>(i)];
      } else {
        // Every kept digit was a 9, or none was kept. 9.99 to 1 place goes from 99 to 00, then 100
        // with point 2, which reads 10.0; 0.5 to 0 places becomes 1.
        d.digits.insert(d.digits.begin(), '1');
        ++d.point;
      }
    }
  }
  // Positions outside the stored digits read as zero, which pads both 1200 held as digits 12 and
  // 0.05 held as digit 5 with point -1.
  auto digitAt = [&](int i) {
    return i >= 0 && static_cast<size_t>(i) < d.digits.size() ? d.digits[static_cast<size_t>(i)] : '0';
  };
  Fixed f{d.negative, {}, {}, true};
  for (int i = 0; i < d.point; ++i)
    f.integer += digitAt(i);
  for (int j = 0; j < decimals; ++j)
    f.fraction += digitAt(d.point + j);
  size_t lead = f.integer.find_first_not_of('0');
  f.integer = lead == std::string::npos ? std::string() : f.integer.substr(lead);
  // Tested after rounding, so -0.004 to 2 places counts as zero and prints as 0.00.
  f.zero = f.integer.empty() && f.fraction.find_first_not_of('0') == std::string::npos;
  return f;
}

// The minus sign is added after the padding, so it takes none of minIntDigits. An integer part of
// 0 arrives empty and needs a minimum of 1 to print its 0.
std::string Render(const Fixed& f, size_t minIntDigits, bool group) {
  std::string integer = f.integer;
  if (integer.size() < minIntDigits) integer.insert(0, minIntDigits - integer.size(), '0');
  if (group) {
    // Goes from right to left so that an inserted comma does not shift the places still to come:
    // 1234567 becomes 1234,567 and then 1,234,567.
    for (int at = static_cast<int>(integer.size()) - 3; at > 0; at -= 3)
      integer.insert(static_cast<size_t>(at), 1, ',');
  }
  std::string out = (f.negative && !f.zero) ? "-" : "";
  out += integer;
  if (!f.fraction.empty()) out += "." + f.fraction;
  return out;
}

std::string General(double v, int precision) {
  std::string s = fmt::format("{:.{}g}", v, precision);
  if (s == "-0") return "0";
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::optional<std::string> NonFinite(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  return std::nullopt;
}

std::string Plain(const CsArg::Value& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return std::to_string(*i);
  if (auto* u = std::get_if<uint64_t>(&v)) return std::to_string(*u);
  if (auto* d = std::get_if<double>(&v)) return NonFinite(*d).value_or(General(*d, 15));
  if (auto* f = std::get_if<CsArg::Float>(&v)) return NonFinite(f->v).value_or(General(f->v, 7));
  return std::get<std::string>(v);
}

// An item format parsed: a standard letter with its precision, or a custom 0.00 mask.
struct ItemFormat {
  char kind = 0;  // 'D', 'F', 'N' or '0' for a custom mask
  int precision = -1;
  size_t minIntDigits = 1;
};

// Tries the letters first, then the zero mask. "00" gives 2 integer digits and no decimals, "0.00"
// gives 1 and 2; ".0" and "0." are refused.
std::optional<ItemFormat> ParseItemFormat(std::string_view s) {
  ItemFormat item;
  if (s.empty()) return std::nullopt;
  // Clearing this bit folds ASCII lower case to upper, so "d2" works like "D2".
  const char c = static_cast<char>(s[0] & ~0x20);
  if (c == 'D' || c == 'F' || c == 'N') {
    item.kind = c;
    std::string_view digits = s.substr(1);
    // Two digits at most keep the precision within 0 to 99.
    if (digits.size() > 2) return std::nullopt;
    for (char ch : digits)
      if (ch < '0' || ch > '9') return std::nullopt;
    if (!digits.empty()) item.precision = std::stoi(std::string(digits));
    return item;
  }
  const size_t dot = s.find('.');
  std::string_view integer = s.substr(0, dot);
  std::string_view fraction = dot == std::string_view::npos ? std::string_view() : s.substr(dot + 1);
  auto zeros = [](std::string_view z) { return z.find_first_not_of('0') == std::string_view::npos; };
  if (integer.empty() || !zeros(integer) || !zeros(fraction)) return std::nullopt;
  if (dot != std::string_view::npos && fraction.empty()) return std::nullopt;
  item.kind = '0';
  item.minIntDigits = integer.size();
  item.precision = static_cast<int>(fraction.size());
  return item;
}

std::optional<Decimal> AsDecimal(const CsArg::Value& v) {
  if (auto* i = std::get_if<int64_t>(&v))
    return FromMagnitude(*i < 0, *i < 0 ? 0 - static_cast<uint64_t>(*i) : static_cast<uint64_t>(*i));
  if (auto* u = std::get_if<uint64_t>(&v)) return FromMagnitude(false, *u);
  if (auto* d = std::get_if<double>(&v)) return FromDouble(*d, 15);
  if (auto* f = std::get_if<CsArg::Float>(&v)) return FromDouble(f->v, 7);
  return std::nullopt;
}

std::optional<std::string> Formatted(const CsArg::Value& v, std::string_view formatText) {
  if (std::holds_alternative<std::string>(v)) return Plain(v);
  auto item = ParseItemFormat(formatText);
  if (!item) return std::nullopt;
  // Infinities and NaN have no digits for FromDouble to cut, so they must leave before AsDecimal.
  if (auto* d = std::get_if<double>(&v); d && !std::isfinite(*d)) return Plain(v);
  if (auto* f = std::get_if<CsArg::Float>(&v); f && !std::isfinite(f->v)) return Plain(v);
  const bool integral = std::holds_alternative<int64_t>(v) || std::holds_alternative<uint64_t>(v);
  // Texts have returned above and every other alternative yields a Decimal, so the optional is
  // never empty here.
  auto dec = *AsDecimal(v);
  switch (item->kind) {
    case 'D': {
      if (!integral) return std::nullopt;  // C# allows D for integers only
      const size_t width = item->precision < 1 ? 1 : static_cast<size_t>(item->precision);
      return Render(Round(dec, 0), width, false);
    }
    case 'F':
    case 'N':
      return Render(Round(dec, item->precision < 0 ? 2 : item->precision), 1, item->kind == 'N');
    default:
      return Render(Round(dec, item->precision), item->minIntDigits, false);
  }
}

}  // namespace

std::string CsFormat(std::string_view format, std::initializer_list<CsArg> args) {
  // An initializer_list has no indexing, so this holds pointers into it; the arguments outlive the
  // call.
  const std::vector<const CsArg*> list = [&] {
    std::vector<const CsArg*> l;
    for (const auto& a : args)
      l.push_back(&a);
    return l;
  }();
  std::string out;
  size_t i = 0;
  while (i < format.size()) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < format.size() && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      Log::Errorf("CsFormat: unmatched '}}' in \"{}\"", format);
      out += '}';
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) {
      Log::Errorf("CsFormat: unclosed '{{' in \"{}\"", format);
      out.append(format.substr(i));
      break;
    }
    const std::string_view item = format.substr(i + 1, close - i - 1);
    const std::string_view whole = format.substr(i, close - i + 1);
    // Moves past the item before it is checked, so that each continue below makes progress.
    i = close + 1;

    const size_t colon = item.find(':');
    const std::string_view indexText = item.substr(0, colon);
    const std::string_view formatText =
        colon == std::string_view::npos ? std::string_view() : item.substr(colon + 1);
    size_t index = 0;
    // Six digits at most keep the index under 1000000, so the sum below cannot overflow.
    bool valid = !indexText.empty() && indexText.size() <= 6;
    for (char ch : indexText) {
      if (ch < '0' || ch > '9') {
        valid = false;
        break;
      }
      index = index * 10 + static_cast<size_t>(ch - '0');
    }
    if (!valid || index >= list.size()) {
      Log::Errorf("CsFormat: bad item or no argument for {} in \"{}\"", whole, format);
      out.append(whole);
      continue;
    }
    const auto& value = list[index]->value();
    if (formatText.empty()) {
      out += Plain(value);
      continue;
    }
    if (auto text = Formatted(value, formatText)) {
      out += *text;
    } else {
      Log::Errorf("CsFormat: unknown format '{}' in \"{}\"", formatText, format);
      out += Plain(value);
    }
  }
  return out;
}

}  // namespace core

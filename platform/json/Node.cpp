#include "platform/json/Node.h"

#include "platform/core/Log.h"
#include "platform/core/RunCache.h"
#include "platform/core/TextUtil.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

namespace json {

namespace {

// Badly encoded UTF-8 is written as the replacement character; the library's default handler would
// throw.
constexpr auto kDumpErrors = Document::error_handler_t::replace;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Whole text an integer: sign and digits only.
bool IsIntegerText(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  // The empty test comes after the sign is dropped, so a lone "-" is refused too.
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// Sign, digits with an optional '.' and fraction (one digit at least), optional exponent.
bool IsDecimalText(std::string_view s) {
  // Digits are counted on both sides of the point, so "5." and ".5" pass and "." does not.
  std::size_t i = 0, digits = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  for (; i < s.size() && IsDigit(s[i]); ++i)
    ++digits;
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && IsDigit(s[i]); ++i)
      ++digits;
  }
  if (digits == 0) return false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // Once an 'e' is seen it needs a digit, so "1e" and "1e+" are refused.
    if (i == s.size() || !IsDigit(s[i])) return false;
    while (i < s.size() && IsDigit(s[i]))
      ++i;
  }
  return i == s.size();
}

std::string_view SkipPlus(std::string_view s) {
  // from_chars accepts a leading minus but not a plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return s;
}

// Text outside double's range reads as no number at all.
std::optional<double> StringToDouble(std::string_view text) {
  const std::string_view s = core::TrimView(text);
  // The grammar keeps out forms from_chars would take by itself, such as "inf" and "nan", so the
  // result is never NaN.
  if (!IsDecimalText(s)) return std::nullopt;
  const std::string_view body = SkipPlus(s);
  double v = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
  if (res.ec != std::errc() || res.ptr != body.data() + body.size()) return std::nullopt;
  return v;
}

std::int64_t TruncateToInt64(double d) {
  // 2^63 is exact as a double while the int64 maximum is not, hence >= above and a strict < below:
  // -2^63 itself still fits. NaN passes both tests, so callers must exclude it before the cast.
  constexpr double kTwo63 = 9223372036854775808.0;
  if (d >= kTwo63) return std::numeric_limits<std::int64_t>::max();
  if (d < -kTwo63) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(d);  // truncates toward zero
}

std::optional<std::int64_t> StringToInt64(std::string_view text) {
  const std::string_view s = core::TrimView(text);
  if (IsIntegerText(s)) {
    // Exact for every int64 text, which a detour through double would not be.
    const std::string_view body = SkipPlus(s);
    std::int64_t v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
      // On overflow from_chars leaves v untouched, so the sign picks the limit:
      // "9223372036854775808" gives 9223372036854775807.
      return body.front() == '-' ? std::numeric_limits<std::int64_t>::min()
                                 : std::numeric_limits<std::int64_t>::max();
    }
    return v;
  }
  // Only texts with a point or exponent, or no numbers at all, get here: "12.9" gives 12 and "1e3"
  // gives 1000.
  const auto d = StringToDouble(s);
  if (!d) return std::nullopt;
  return TruncateToInt64(*d);
}

std::optional<std::int64_t> ToInt64(const Document* v) {
  if (!v) return std::nullopt;
  switch (v->type()) {
    case Document::value_t::number_integer:
      return v->get<std::int64_t>();
    // The parser stores non-negative integers as unsigned, so a plain 5 takes this case. Values
    // above the int64 maximum clamp, where a bare cast would turn them negative.
    case Document::value_t::number_unsigned: {
      const auto u = v->get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                 ? std::numeric_limits<std::int64_t>::max()
                 : static_cast<std::int64_t>(u);
    }
    case Document::value_t::number_float: {
      const double d = v->get<double>();
      if (std::isnan(d)) return std::nullopt;
      return TruncateToInt64(d);
    }
    case Document::value_t::boolean:
      return v->get<bool>() ? 1 : 0;
    case Document::value_t::string:
      return StringToInt64(v->get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

std::optional<double> ToDouble(const Document* v) {
  if (!v) return std::nullopt;
  switch (v->type()) {
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
    case Document::value_t::number_float:
      return v->get<double>();
    case Document::value_t::boolean:
      return v->get<bool>() ? 1.0 : 0.0;
    case Document::value_t::string:
      return StringToDouble(v->get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

// Only a is lowered, and only in ASCII, so b must already be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == y;
         });
}

// Deepest [ / { nesting outside strings; stops counting once past `limit`.
int NestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) {
        // The character after a backslash is skipped whatever it is, so an escaped quote does not
        // end the string.
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      // The result is then limit + 1, which is enough for the caller's comparison.
      if (deepest > limit) break;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

Node Fail(std::string message, std::string* err) {
  // Logged before the move below empties the message.
  core::Log::Error(message);
  if (err) *err = std::move(message);
  return Node();
}

Node ParseText(std::string_view text, std::string* err, std::string_view where) {
  if (err) err->clear();
  std::string_view body = text;
  // The byte order mark goes before the empty test, so a file holding nothing else reads as {}.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  if (core::TrimView(body).empty()) return Node(Document::object());
  const std::string prefix =
      where.empty() ? "json parse error: " : fmt::format("json parse error in {}: ", where);
  // Measured on the raw text, so a document that is too deep is refused before it is built: 512
  // levels pass, 513 do not.
  if (NestingDepth(body, kMaxDepth) > kMaxDepth) {
    return Fail(fmt::format("{}nesting deeper than {} levels", prefix, kMaxDepth), err);
  }
  try {
    return Node(Document::parse(body));
  } catch (const Document::exception& e) {
    return Fail(prefix + e.what(), err);
  }
}

}  // namespace

// at_ is taken from root_, which relies on root_ being declared first in the class.
Node::Node(Document doc) : root_(std::make_shared<const Document>(std::move(doc))), at_(root_.get()) {}

Node Node::operator[](std::string_view key) const {
  if (!IsObject()) return Node();
  const auto it = at_->find(key);
  if (it == at_->end()) return Node();
  // The child shares root_, so it stays valid after the node it came from is gone.
  return Node(root_, &*it);
}

Node Node::At(std::size_t index) const {
  if (!IsArray() || index >= at_->size()) return Node();
  return Node(root_, &(*at_)[index]);
}

bool Node::Has(std::string_view key) const {
  // A key with an explicit null counts as present.
  return IsObject() && at_->find(key) != at_->end();
}

std::size_t Node::size() const {
  // The library reports size 1 for strings and numbers, so the kind is checked first.
  return IsObject() || IsArray() ? at_->size() : 0;
}

int Node::AsInt(int def) const {
  const auto v = ToInt64(at_);
  if (!v) return def;
  // Clamped while still 64 bits wide: 3000000000 gives 2147483647 and does not wrap.
  return static_cast<int>(
      std::clamp<std::int64_t>(*v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t Node::AsInt64(std::int64_t def) const {
  return ToInt64(at_).value_or(def);
}

std::optional<std::int64_t> Node::TryInt64() const {
  return ToInt64(at_);
}

std::optional<double> Node::TryDouble() const {
  return ToDouble(at_);
}

float Node::AsFloat(float def) const {
  const auto v = ToDouble(at_);
  if (!v) return def;
  // Converting a double beyond float's range is undefined; it means infinity here.
  if (std::abs(*v) > std::numeric_limits<float>::max()) {
    // 1e39 becomes infinity and -1e39 negative infinity.
    return *v > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(*v);
}

double Node::AsDouble(double def) const {
  return ToDouble(at_).value_or(def);
}

bool Node::AsBool(bool def) const {
  if (!at_) return def;
  switch (at_->type()) {
    case Document::value_t::boolean:
      return at_->get<bool>();
    case Document::value_t::number_integer:
    case Document::value_t::number_unsigned:
    case Document::value_t::number_float:
      return at_->get<double>() != 0.0;
    // Numeric strings are not converted here: "1" gives the default, although AsInt reads it as 1.
    case Document::value_t::string: {
      const std::string_view s = core::TrimView(at_->get_ref<const std::string&>());
      if (EqualsNoCase(s, "true")) return true;
      if (EqualsNoCase(s, "false")) return false;
      return def;
    }
    default:
      return def;
  }
}

std::string Node::AsString(std::string_view def) const {
  if (!at_) return std::string(def);
  if (at_->is_string()) return at_->get<std::string>();
  // The plain dump is enough, as numbers and booleans hold no text that could be badly encoded.
  if (at_->is_number() || at_->is_boolean()) return at_->dump();
  return std::string(def);
}

std::string Node::Text() const {
  if (!at_) return "null";
  if (at_->is_string()) return at_->get<std::string>();
  std::string s = at_->dump(-1, ' ', false, kDumpErrors);
  // Quotes inside strings go as well, so {"a":"b"} becomes {a:b}, which is no longer JSON.
  std::erase(s, '"');
  return s;
}

std::vector<std::pair<std::string, Node>> Node::Members() const {
  std::vector<std::pair<std::string, Node>> out;
  if (!IsObject()) return out;
  out.reserve(at_->size());
  // value refers into the shared document, so its address stays good as long as root_ is held.
  for (const auto& [key, value] : at_->items())
    out.emplace_back(key, Node(root_, &value));
  return out;
}

Node::Iterator Node::begin() const {
  return Iterator(root_, at_, 0);
}

Node::Iterator Node::end() const {
  // Iterators compare by index alone. For anything but an array both ends are 0, so array_, which
  // may be null, is never dereferenced by a loop.
  return Iterator(root_, at_, IsArray() ? at_->size() : 0);
}

Node Parse(std::string_view text, std::string* err) {
  return ParseText(text, err, {});
}

Node ParseShared(std::string_view text, std::string* err) {
  core::RunCache* cache = core::CurrentRunCache();
  if (!cache) return Parse(text, err);
  // Cleared here because the lambda, which also sets err, need not run when the cache already has
  // the node.
  if (err) err->clear();
  auto node = cache->Get<Node>(text, [&]() -> std::shared_ptr<const Node> {
    Node parsed = Parse(text, err);
    // A failed parse is passed on as null and becomes a missing node again below.
    return parsed.exists() ? std::make_shared<const Node>(std::move(parsed)) : nullptr;
  });
  return node ? *node : Node();
}

Node ParseFile(const std::string& path, std::string* err) {
  std::string text;
  bool ok = false;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
      text.append(chunk, got);
    ok = std::ferror(f) == 0;  // a directory opens but fails to read
    std::fclose(f);
  }
  // A read error part way lands here too, and the text read so far is dropped.
  if (!ok) return Fail(fmt::format("json: cannot read file {}", path), err);
  return ParseText(text, err, path);
}

}  // namespace json

/*
 * Text helpers that work on bytes and keep no state between calls. White space and case use fixed
 * ASCII ranges, so results do not depend on the locale. Splitting and replacing share one scan:
 * find the next match, append what lies before it, and go on just past it.
 */
#include "platform/core/TextUtil.h"

#include <regex>

#include "platform/core/Log.h"

namespace core {
namespace {
// Bytes from 0x80 up fall outside both tests whether char is signed or not, so UTF-8 sequences are
// never cut.
bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
}  // namespace

std::string TrimRegex(std::string_view text, std::string_view pattern) {
  std::regex lead, trail;
  try {
    lead = std::regex(std::string(pattern));
    // The group makes $ apply to the whole pattern; without it "a|b" would become "a|b$",
    // anchoring only the b.
    trail = std::regex("(?:" + std::string(pattern) + ")$");
  } catch (const std::regex_error& e) {
    Log::Errorf("TrimRegex: invalid pattern '{}': {}", pattern, e.what());
    return std::string(text);
  }
  std::string s(text);
  std::smatch m;
  // match_continuous accepts only a match that begins at the first character.
  if (std::regex_search(s, m, lead, std::regex_constants::match_continuous) && m.length(0) > 0)
    s.erase(0, static_cast<size_t>(m.length(0)));
  // The search finds the leftmost match that reaches the end: in "ab  c  " with "\\s+" the inner
  // spaces fail at the c, the match is at 5, and "ab  c" remains.
  if (std::regex_search(s, m, trail) && m.length(0) > 0) s.erase(static_cast<size_t>(m.position(0)));
  return s;
}

std::string LTrim(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i]))
    ++i;
  return std::string(text.substr(i));
}

std::string RTrim(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && IsSpace(text[n - 1]))
    --n;
  return std::string(text.substr(0, n));
}

std::string Trim(std::string_view text) {
  return std::string(TrimView(text));
}

std::string_view TrimView(std::string_view text) {
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> out;
  if (separator.empty()) {
    out.emplace_back(text);
    return out;
  }
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    if (at == std::string_view::npos) break;
    out.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  // The text after the last separator is a field even when empty: "a|" gives {"a", ""}.
  out.emplace_back(text.substr(start));
  return out;
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

std::string ToLower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.starts_with(prefix);
}
bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.ends_with(suffix);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(text);
  std::string out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(from, start);
    if (at == std::string_view::npos) break;
    out.append(text.substr(start, at - start));
    out.append(to);
    // Continues in the source text, so inserted text is not searched again: ReplaceAll("aaa",
    // "aa", "a") gives "aa".
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace core

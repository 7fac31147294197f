/*
 * Fills template marks in a text with variables and reads their defaults back. Display and lookup
 * share one scanner, which splits the text into marks and plain runs, so both agree on what a mark
 * is. The result is built on each call, so a changed variable shows at the next read.
 */
#include "platform/ui/TextField.h"

namespace ui {

namespace {
// Calls fn(name, default) for each "{name=default}" or "{name}" mark and
// out(text) for the text between them.
template <class OnVar, class OnText>
void ScanTemplate(std::string_view s, OnVar onVar, OnText onText) {
  size_t i = 0;
  while (i < s.size()) {
    size_t open = s.find('{', i);
    size_t close = open == std::string_view::npos ? open : s.find('}', open + 1);
    if (open == std::string_view::npos || close == std::string_view::npos) {
      // An unclosed brace ends the scan, and the rest goes out as plain text, brace included.
      onText(s.substr(i));
      return;
    }
    onText(s.substr(i, open - i));
    std::string_view inner = s.substr(open + 1, close - open - 1);
    // The first equals sign splits: "{count=0}" gives "count" and "0", while "{a=b=c}" gives "a"
    // and "b=c".
    size_t eq = inner.find('=');
    if (eq == std::string_view::npos)
      onVar(inner, std::string_view());
    else
      onVar(inner.substr(0, eq), inner.substr(eq + 1));
    i = close + 1;
  }
}
}  // namespace

const char* TextAlignName(TextAlign align) {
  switch (align) {
    case TextAlign::Left:
      return "left";
    case TextAlign::Center:
      return "center";
    case TextAlign::Right:
      return "right";
  }
  // Reached just for a value outside the enum.
  return "left";
}

std::string TextField::displayText() const {
  const std::string& set = text();
  if (!templated_ || set.find('{') == std::string::npos) return set;
  std::string out;
  ScanTemplate(
      set,
      [&](std::string_view name, std::string_view def) {
        auto it = vars_.find(name);
        // A variable set to an empty string still beats the default. Inserted values are not
        // scanned again, so braces in them show as they are.
        out += it != vars_.end() ? std::string_view(it->second) : def;
      },
      [&](std::string_view t) { out += t; });
  return out;
}

TextField& TextField::SetVar(const std::string& name, std::string value) {
  vars_[name] = std::move(value);
  return *this;
}

std::string TextField::GetVar(std::string_view name) const {
  auto it = vars_.find(name);
  if (it != vars_.end()) return it->second;
  if (!templated_) return {};
  std::string found;
  bool have = false;
  ScanTemplate(
      text(),
      [&](std::string_view n, std::string_view def) {
        // The first mark with this name decides: "{n=1} {n=2}" answers "1".
        if (!have && n == name) {
          found = std::string(def);
          have = true;
        }
      },
      [](std::string_view) {});
  return found;
}

}  // namespace ui

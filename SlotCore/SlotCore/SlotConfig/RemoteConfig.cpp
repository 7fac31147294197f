#include "SlotCore/SlotCore/SlotConfig/RemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/core/Log.h"

namespace {

// Invariant-culture float text: blanks, an optional sign, digits with an
// optional point, an optional exponent, blanks. No hex, no inf or nan.
std::optional<double> ParseNumber(std::string_view s) {
  const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!s.empty() && blank(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && blank(s.back()))
    s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  bool negative = false;
  if (s.front() == '+' || s.front() == '-') {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // from_chars would take "inf", "nan" and hex forms; only digits may lead.
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.'))
    return std::nullopt;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return negative ? -v : v;
}

template <class T>
T Truncate(double v) {
  const double t = std::trunc(v);
  if (t <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (t >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(t);
}

}  // namespace

RemoteConfig::RemoteConfig(std::string_view key) {
  const std::string text = OrvelSdk::Instance().GetOrvelRemoteConfigString(RemoteConfigKey);
  core::Log::Info(std::string(key) + " SSSSS " + text);
  if (key == "game_strategy") core::Log::Info("sss game strategy is " + text);
  // Parse logs the error of a broken document; the view then stays empty.
  const json::Node root = json::Parse(text);
  if (root.IsMissing())
    core::Log::Warning(std::string(RemoteConfigKey) + " is not JSON; remote values use their defaults");
  doc = root[key];
}

int RemoteConfig::Get(std::string_view k, int def) const {
  const auto v = ParseNumber(doc[k].Text());
  return v ? Truncate<int>(*v) : def;
}

float RemoteConfig::Get(std::string_view k, float def) const {
  const auto v = ParseNumber(doc[k].Text());
  if (!v) return def;
  // Past float's range the cast is undefined; the reading is infinite.
  if (std::fabs(*v) > std::numeric_limits<float>::max())
    return *v < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
  return static_cast<float>(*v);
}

uint64_t RemoteConfig::Get(std::string_view k, uint64_t def) const {
  const auto v = ParseNumber(doc[k].Text());
  return v ? Truncate<uint64_t>(*v) : def;
}

bool RemoteConfig::Get(std::string_view k, bool def) const {
  std::string t = doc[k].Text();
  std::transform(t.begin(), t.end(), t.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (t == "true") return true;
  if (t == "false") return false;
  return def;
}

std::string RemoteConfig::Get(std::string_view k, const std::string& def) const {
  std::string t = doc[k].Text();
  return t.empty() ? def : t;
}

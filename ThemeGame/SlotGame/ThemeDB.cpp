/*
 * Keeps the integers in a vector, which fixes the order of the saved text, beside a hash map from
 * key to vector position, which finds an entry without a scan. AddData and GetData build the key
 * from the theme running at the time of the call, so one name leads to different entries under
 * different themes. Loading and adding both go through Set, the one place that appends, and
 * whatever empties one container empties the other, so the two stay in step.
 */
#include "ThemeGame/SlotGame/ThemeDB.h"

#include <limits>
#include <optional>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

// The running theme's id; empty when no theme object exists.
std::string RunningThemeId() {
  const SlotGame* game = SlotGame::Inst();
  return game && game->gameTheme ? game->gameTheme->gameId : std::string();
}

bool HasSeparator(std::string_view text) {
  return text.find_first_of(";=") != std::string_view::npos;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A signed decimal 32-bit integer, blanks around it allowed.
std::optional<int32_t> ParseInt32(std::string_view s) {
  while (!s.empty() && IsSpace(s.front()))
    s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back()))
    s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  // Blank text or a lone sign is refused here; the digit loop would otherwise run zero times and
  // give 0.
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Tested after each digit, so v cannot overflow however long the text is. 2147483648 passes
    // here because its negative is a valid int32_t; without a minus sign the range test below
    // refuses it.
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(v);
}

}  // namespace

ThemeDB& ThemeDB::Inst() {
  return core::Lazy<ThemeDB>::Inst();
}

ThemeDB::ThemeDB() {
  LoadData();
}

std::string ThemeDB::MakeKey(std::string_view themeId, std::string_view name) {
  std::string key(themeId);
  key += '|';
  key += name;
  return key;
}

bool ThemeDB::AddData(std::string_view name, int32_t value) {
  const std::string themeId = RunningThemeId();
  if (themeId.empty()) {
    core::Log::Errorf("[ThemeDB] no theme is running: \"{}\" is not stored", name);
    return false;
  }
  if (HasSeparator(name) || HasSeparator(themeId)) {
    core::Log::Errorf("[ThemeDB] \"{}\" of {} holds ';' or '=': it is not stored", name, themeId);
    return false;
  }
  Set(MakeKey(themeId, name), value);
  SaveData();
  return true;
}

int32_t ThemeDB::GetData(std::string_view name, int32_t def) const {
  const std::string themeId = RunningThemeId();
  if (themeId.empty()) return def;
  auto it = index_.find(MakeKey(themeId, name));
  return it == index_.end() ? def : flatDB[it->second].second;
}

void ThemeDB::Set(std::string key, int32_t value) {
  // An existing key keeps its position and takes the new value, so loading "a=1;b=2;a=3;" gives a
  // = 3 first, then b = 2.
  auto it = index_.find(key);
  if (it != index_.end()) {
    flatDB[it->second].second = value;
    return;
  }
  // The size before the append is the new entry's position. The key is copied here and moved only
  // afterwards, so these two statements must keep their order.
  index_.emplace(key, flatDB.size());
  flatDB.emplace_back(std::move(key), value);
}

void ThemeDB::SaveData() {
  std::string text;
  for (const auto& [key, value] : flatDB) {
    text += key;
    text += '=';
    text += std::to_string(value);
    text += ';';
  }
  SlotDB& store = SlotDB::Inst("theme");
  store.SetString(SAVE_KEY, text);
  store.Save();
  core::Log::Infof("[ThemeDB] 已保存 {} 条记录。", flatDB.size());
}

void ThemeDB::LoadData() {
  const std::string text = SlotDB::Inst("theme").GetString(SAVE_KEY);
  // Emptied before the test for empty text, so a reload from an empty store leaves no old entries
  // behind.
  flatDB.clear();
  index_.clear();
  if (text.empty()) return;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t end = rest.find(';');
    const std::string_view piece = rest.substr(0, end);
    // A last piece without ';' is still read: substr then takes all that remains, and rest becomes
    // empty to end the loop.
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    // The first '=' splits the piece, so "k=5=6" offers "5=6" as the value and is skipped.
    const size_t eq = piece.find('=');
    if (eq == std::string_view::npos || eq == 0) continue;
    if (auto value = ParseInt32(piece.substr(eq + 1))) Set(std::string(piece.substr(0, eq)), *value);
  }
  core::Log::Infof("[ThemeDB] 成功加载 {} 条记录。", flatDB.size());
}

void ThemeDB::Clear() {
  flatDB.clear();
  index_.clear();
  SlotDB& store = SlotDB::Inst("theme");
  store.SetString(SAVE_KEY, "");
  store.Save();
}

void ThemeDB::DebugPrint() const {
  for (const auto& [key, value] : flatDB)
    core::Log::Infof("[ThemeDB] {} = {}", key, value);
}

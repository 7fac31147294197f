#pragma once
// ThemeDB: named integers per theme, all kept as one text in the store "theme".

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// Keys are the running theme's id, "|", then the name. The stored text is
// "key=value;" per entry in insertion order; every AddData rewrites it and
// saves the store. One instance per thread (Inst), loaded on first use.
class ThemeDB {
 public:
  static constexpr const char* SAVE_KEY = "ThemeDB_Slot";

  static ThemeDB& Inst();
  ThemeDB();

  static std::string MakeKey(std::string_view themeId, std::string_view name);

  // Sets the running theme's entry and saves. False (logged, nothing
  // changed) without a running theme, or when the name or the theme id holds
  // ";" or "=", which would break the stored text.
  bool AddData(std::string_view name, int32_t value);
  // The running theme's entry, or def when it has none (or no theme runs).
  int32_t GetData(std::string_view name, int32_t def) const;

  void SaveData();
  // Well-formed pieces only: a piece without "=", with "=" first or with a
  // value that is no 32-bit integer is skipped.
  void LoadData();
  // Empties the map and the stored text, and saves the store.
  void Clear();
  void DebugPrint() const;

  // (key, value) in insertion order.
  const std::vector<std::pair<std::string, int32_t>>& entries() const { return flatDB; }

 private:
  void Set(std::string key, int32_t value);

  std::vector<std::pair<std::string, int32_t>> flatDB;
  std::unordered_map<std::string, size_t> index_;
};

#pragma once
// Per-theme slot statistics (spins since the last bet change, running click
// jackpots), kept as one JSON text under the preference "SlotGameData_Save".
//
// Index: SlotGameDict · JSON form (SlotSaveData and its parts) · SlotGameData

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/Fields.h"

// A small map that keeps its keys in insertion order, so a save lists themes
// and jackpots in the order they first appeared.
template <class V>
class SlotGameDict {
 public:
  using Entry = std::pair<std::string, V>;

  // The value of `key`, inserted as V{} at the end when new.
  V& operator[](std::string_view key) {
    if (V* v = Find(key)) return *v;
    return entries_.emplace_back(std::string(key), V{}).second;
  }
  V* Find(std::string_view key) {
    for (auto& e : entries_)
      if (e.first == key) return &e.second;
    return nullptr;
  }
  const V* Find(std::string_view key) const { return const_cast<SlotGameDict*>(this)->Find(key); }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  void Clear() { entries_.clear(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};

// ---- JSON form, field names and order as stored ----

struct StringIntPair {
  std::string key;  // theme id
  int32_t value = 0;
};
JSON_FIELDS(StringIntPair, key, value)

struct StringULongPair {
  std::string key;  // jackpot name
  uint64_t value = 0;
};
// By hand, not JSON_FIELDS: the binding reads integers through int64 and would
// clamp amounts past 2^63 - 1.
void FromJson(const json::Node& node, StringULongPair& pair);
json::Value ToJson(const StringULongPair& pair);

struct StringULongDict {
  std::string key;  // theme id
  std::vector<StringULongPair> value;
};
JSON_FIELDS(StringULongDict, key, value)

struct SlotSaveData {
  std::vector<StringIntPair> CostCoinSpinCount;
  std::vector<StringULongDict> LastBetGetCoin;
};
JSON_FIELDS(SlotSaveData, CostCoinSpinCount, LastBetGetCoin)

// Static, one copy per process. "The current theme" is the id of the running
// slot game (empty before one was loaded).
class SlotGameData {
 public:
  SlotGameData() = delete;

  static constexpr const char* kPrefsKey = "SlotGameData_Save";

  // Click jackpots and the percent of every bet each one takes, in feeding order.
  static constexpr std::array<std::pair<std::string_view, float>, 5> ClickBet = {{
      {"mini", 0.05f},
      {"minor", 0.1f},
      {"major", 0.2f},
      {"mega", 0.5f},
      {"grand", 1.0f},
  }};

  // Theme id -> spins that cost coins since the last bet change.
  static SlotGameDict<int32_t>& CostCoinSpinCount();
  // Theme id -> jackpot name -> running amount.
  static SlotGameDict<SlotGameDict<uint64_t>>& LastBetGetCoin();

  static void AddCostCoinSpinCount(int32_t count);
  // Creates the counter at 0 when missing.
  static int32_t GetCostCoinSpinCount();
  // Only when the counter exists.
  static void ClearCostCoinSpinCount();
  // Just before the bet changes: the counter exists and is 0.
  static void OnBetChanged();
  // Feeds every click jackpot: bet (as a 32-bit float) × percent / 100, truncated.
  static void AddLastBetGetCoin(uint64_t bet);
  // Creates the theme's map and the entry (0) when missing.
  static uint64_t GetLastBetGetCoin(std::string_view name);
  // Only when the theme and the jackpot have entries.
  static void ClearLastBetGetCoin(std::string_view name);

  // Compact JSON under kPrefsKey, then the preferences are written to disk.
  static void SaveData();
  // Replaces both maps from kPrefsKey. A missing key, or a text that is not
  // a JSON object (logged), leaves them as they are.
  static void LoadData();
  // Deletes the preference and empties both maps.
  static void ClearAllData();
  static void Init() {}
};

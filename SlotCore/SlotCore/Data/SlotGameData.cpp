/*
 * Keeps spin counts and jackpot amounts per theme in one process-wide state, and copies them to
 * and from a JSON preference. The counting methods change memory only; SaveData writes the whole
 * state and LoadData replaces it. Entries are keyed by the running game's id, so calls made with
 * no game share the entry with the empty key.
 */
#include "SlotCore/SlotCore/Data/SlotGameData.h"

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "platform/json/Node.h"
#include "platform/json/Write.h"

namespace {

struct SlotGameDataState {
  SlotGameDict<int32_t> costCoinSpinCount;
  SlotGameDict<SlotGameDict<uint64_t>> lastBetGetCoin;
};

SlotGameDataState& State() {
  return core::Lazy<SlotGameDataState>::Inst();
}

// A view of the game's own id: the spin count is kept on every spin.
std::string_view CurrentTheme() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  if (!game) return {};
  return game->GetGameId();
}

}  // namespace

// A missing or null key, or a value that is no number, leaves the field as it was. The unsigned
// case comes first to keep the full range, so 18446744073709551615 survives a load; a negative
// number becomes 0.
void FromJson(const json::Node& node, StringULongPair& pair) {
  if (const json::Node key = node["key"]; key.exists() && !key.IsNull()) pair.key = key.AsString(pair.key);
  const json::Node value = node["value"];
  if (const json::Document* raw = value.raw(); raw && raw->is_number_unsigned())
    pair.value = raw->get<uint64_t>();
  else if (const auto v = value.TryInt64())
    pair.value = *v < 0 ? 0 : static_cast<uint64_t>(*v);
}

json::Value ToJson(const StringULongPair& pair) {
  json::Value out = json::Value::Object();
  out.Set("key", pair.key);
  out.Set("value", pair.value);
  return out;
}

SlotGameDict<int32_t>& SlotGameData::CostCoinSpinCount() {
  return State().costCoinSpinCount;
}

SlotGameDict<SlotGameDict<uint64_t>>& SlotGameData::LastBetGetCoin() {
  return State().lastBetGetCoin;
}

void SlotGameData::AddCostCoinSpinCount(int32_t count) {
  int32_t& counter = CostCoinSpinCount()[CurrentTheme()];
  // Added as unsigned because signed overflow is undefined: 2147483647 + 1 wraps to -2147483648.
  counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(count));
}

int32_t SlotGameData::GetCostCoinSpinCount() {
  return CostCoinSpinCount()[CurrentTheme()];
}

void SlotGameData::ClearCostCoinSpinCount() {
  // Find, unlike [], adds no entry, so clearing never puts a new theme into the save.
  if (int32_t* counter = CostCoinSpinCount().Find(CurrentTheme())) *counter = 0;
}

void SlotGameData::OnBetChanged() {
  CostCoinSpinCount()[CurrentTheme()] = 0;
}

void SlotGameData::AddLastBetGetCoin(uint64_t bet) {
  // The reference points into the outer map's vector, so no theme may be added while it is in use;
  // the loop adds names to the inner map only.
  SlotGameDict<uint64_t>& pools = LastBetGetCoin()[CurrentTheme()];
  for (const auto& [name, percent] : ClickBet) {
    // In single precision on purpose: 1000 × 0.05 / 100 is 0.5, so "mini" gets 0.
    const float share = static_cast<float>(bet) * percent / 100.0f;
    // A bet of 5000 adds 2 to "mini" (2.5 truncated) and 50 to "grand". The fraction is dropped at
    // each bet, not carried over, so repeated bets of 1000 never raise "mini".
    pools[name] += static_cast<uint64_t>(share);
  }
}

uint64_t SlotGameData::GetLastBetGetCoin(std::string_view name) {
  // Both lookups insert when missing, so even a read can add a theme or a name to the next save.
  return LastBetGetCoin()[CurrentTheme()][name];
}

void SlotGameData::ClearLastBetGetCoin(std::string_view name) {
  if (auto* pools = LastBetGetCoin().Find(CurrentTheme())) {
    if (uint64_t* amount = pools->Find(name)) *amount = 0;
  }
}

void SlotGameData::SaveData() {
  SlotSaveData data;
  // Both loops follow insertion order, which LoadData restores by inserting in the order of the
  // lists.
  for (const auto& [theme, count] : CostCoinSpinCount())
    data.CostCoinSpinCount.push_back({theme, count});
  for (const auto& [theme, pools] : LastBetGetCoin()) {
    StringULongDict dict{theme, {}};
    for (const auto& [name, amount] : pools)
      dict.value.push_back({name, amount});
    data.LastBetGetCoin.push_back(std::move(dict));
  }
  core::Prefs& prefs = core::Prefs::Inst();
  prefs.SetString(kPrefsKey, json::Write(ToJson(data)));
  prefs.Save();
}

void SlotGameData::LoadData() {
  core::Prefs& prefs = core::Prefs::Inst();
  if (!prefs.HasKey(kPrefsKey)) return;
  const std::string text = prefs.GetString(kPrefsKey);
  // The parser reads blank text as {}, which would wipe the maps; it holds no record.
  const bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
  std::string err;
  const json::Node root = blank ? json::Node() : json::Parse(text, &err);
  if (!root.IsObject()) {
    const std::string why = blank ? "empty text" : !err.empty() ? err : "not a JSON object";
    core::Log::Errorf("SlotGameData: \"{}\" holds no record ({}); the game data is left as it was", kPrefsKey,
                      why);
    return;
  }
  SlotSaveData data;
  // Read into a separate record first; the live maps are cleared only once the text has proved to
  // be an object.
  FromJson(root, data);
  auto& counts = CostCoinSpinCount();
  auto& coins = LastBetGetCoin();
  counts.Clear();
  coins.Clear();
  for (const StringIntPair& pair : data.CostCoinSpinCount)
    counts[pair.key] = pair.value;
  for (const StringULongDict& dict : data.LastBetGetCoin) {
    // Built afresh for each list item, so if a theme appears twice the later item replaces the
    // earlier one's amounts instead of merging with them.
    SlotGameDict<uint64_t> pools;
    for (const StringULongPair& pair : dict.value)
      pools[pair.key] = pair.value;
    coins[dict.key] = std::move(pools);
  }
}

void SlotGameData::ClearAllData() {
  // A later SaveData creates the key again, with empty lists if nothing was counted since.
  core::Prefs::Inst().DeleteKey(kPrefsKey);
  CostCoinSpinCount().Clear();
  LastBetGetCoin().Clear();
}

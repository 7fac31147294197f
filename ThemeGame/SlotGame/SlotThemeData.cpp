#include "ThemeGame/SlotGame/SlotThemeData.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <string>
#include <utility>

#include "ThemeGame/SlotGame/SlotCoreLinks.h"
#include "platform/core/Log.h"

namespace {

std::vector<int32_t> IntList(const json::Node& list) {
  std::vector<int32_t> out;
  out.reserve(list.size());
  for (const json::Node& v : list)
    out.push_back(v.AsInt());
  return out;
}

int32_t GridSize(const json::Node& doc, const char* key, int32_t def) {
  const int32_t v = doc[key].AsInt(def);
  if (v >= 1) return v;
  core::Log::Errorf("data.json: \"{}\" is {}; the grid keeps {}", key, v, def);
  return def;
}

}  // namespace

// ---- the whole file ----

SlotThemeData SlotThemeData::Parse(const json::Node& doc, const Source& source) {
  SlotThemeData d;
  d.buffer = doc;
  if (doc.exists() && !doc.IsObject())
    core::Log::Error("data.json is not a JSON object; the theme takes every default");
  if (!WithinBounds(doc, d.refused)) {
    core::Log::Errorf("data.json of {} is refused: it {}", source.gameId, d.refused);
    d._effectDef = std::make_shared<SlotEffectDef>();
    return d;
  }
  d.ReadHeader(doc);
  d._payLines = ReadPayLines(doc, d._row, d._col);
  d._payTable = ReadPayTable(doc, d._row, d._col, d._SCATTER);
  d._effectDef = std::make_shared<SlotEffectDef>();
  ReadSymbols(doc, source, *d._effectDef, d._specialSymbols);
  d._miniJackpotCount = ReadJackpots(doc, d._jackpots, d._jackpotList);
  const std::string freeName =
      source.freeName.empty() ? SlotCoreLinks::Inst().freeName(doc) : source.freeName;
  ReadFreeGames(doc, freeName, d._freeGames, d._freeGameList);
  ReadPlay(doc, d._mergeConfig, d._collects);
  return d;
}

SlotThemeData SlotThemeData::ParseText(std::string_view text, const Source& source) {
  return Parse(json::Parse(text), source);  // bad text: the parser logs it and gives a missing node
}

// ---- bounds ----

namespace {

// "has 20 columns, at most 16" for a count past its bound.
template <class T, class U>
bool Within(T value, U most, const char* what, std::string& why) {
  if (value <= static_cast<T>(most)) return true;
  why = fmt::format("has {} {}, at most {}", value, what, most);
  return false;
}

bool SymbolIdWithin(const json::Node& v, const char* where, std::string& why) {
  const int64_t id = v.AsInt64(0);
  if (id >= 0 && id <= SlotThemeData::kMaxSymbolId) return true;
  why = fmt::format("names symbol {} in {}, outside 0..{}", id, where, SlotThemeData::kMaxSymbolId);
  return false;
}

}  // namespace

bool SlotThemeData::WithinBounds(const json::Node& doc, std::string& why) {
  if (!Within(doc["row"].AsInt64(3), kMaxRows, "rows", why)) return false;
  if (!Within(doc["col"].AsInt64(5), kMaxColumns, "columns", why)) return false;
  for (const char* key : {"wild", "scatter", "bonus", "jackpot", "respin"}) {
    const int64_t id = doc[key].AsInt64(-1);
    if (id > kMaxSymbolId) {
      why = fmt::format("names symbol {} as \"{}\", above {}", id, key, kMaxSymbolId);
      return false;
    }
  }
  const json::Node lines = doc["payline"];
  if (!Within(lines.size(), kMaxPayLines, "paylines", why)) return false;
  for (const json::Node& line : lines) {
    if (!Within(line.size(), kMaxColumns, "rows in a payline", why)) return false;
  }
  for (const json::Node& entry : doc["paytable"]) {
    if (!SymbolIdWithin(entry["sym"], "\"paytable\"", why)) return false;
    if (!Within(entry["line"].size(), kMaxPays, "pays in a pay list", why)) return false;
  }
  for (const json::Node& entry : doc["syms"]) {
    if (!SymbolIdWithin(entry["sym"], "\"syms\"", why)) return false;
  }
  return true;
}

// ---- sections ----

void SlotThemeData::ReadHeader(const json::Node& doc) {
  _isVip = doc["vip"].AsBool();
  _isNewStrategy = doc["new-strategy"].AsBool();
  _row = GridSize(doc, "row", 3);
  _col = GridSize(doc, "col", 5);
  _WILD = doc["wild"].AsInt(-1);
  _SCATTER = doc["scatter"].AsInt(-1);
  _BONUS = doc["bonus"].AsInt(-1);
  _JACKPOT = doc["jackpot"].AsInt(-1);
  _RESPIN = doc["respin"].AsInt(-1);
  _hasBattle = doc["battle"].AsBool();
  _respinRate = doc["respin-rate"].AsFloat(0.0f);
  _betLevelStep = static_cast<int16_t>(doc["max-betlv"].AsInt(0));
}

std::vector<std::vector<int32_t>> SlotThemeData::ReadPayLines(const json::Node& doc, int32_t row,
                                                              int32_t col) {
  // Every walker of a line (win evaluation, grid drawing, secondary reels)
  // reads at most one row per column and stops at the line's end; a row off
  // the grid would be read past it, so such a line is left out.
  std::vector<std::vector<int32_t>> lines;
  std::vector<int> shortLines;
  int index = 0;
  for (const json::Node& entry : doc["payline"]) {
    const int i = index++;
    if (!entry.IsArray()) {
      core::Log::Errorf("data.json: payline {} is not a list of rows; the line is left out", i);
      continue;
    }
    std::vector<int32_t> line = IntList(entry);
    if (static_cast<int32_t>(line.size()) > col) line.resize(static_cast<size_t>(col));
    auto bad = std::find_if(line.begin(), line.end(), [row](int32_t r) { return r < 0 || r >= row; });
    if (bad != line.end()) {
      core::Log::Errorf("data.json: payline {} passes row {} of a {}-row grid; the line is left out", i, *bad,
                        row);
      continue;
    }
    // Dropping a short line would change the bet per line of every other
    // line; both line walkers stop at its end, so it pays what it covers.
    if (static_cast<int32_t>(line.size()) < col) shortLines.push_back(i);
    lines.push_back(std::move(line));
  }
  if (!shortLines.empty()) {
    core::Log::Warningf(
        "data.json: payline{} {} name{} fewer rows than the {} columns; they pay the columns "
        "they cover",
        shortLines.size() == 1 ? "" : "s", fmt::join(shortLines, ", "), shortLines.size() == 1 ? "s" : "",
        col);
  }
  return lines;
}

SlotOrderedMap<int32_t, std::vector<int32_t>> SlotThemeData::ReadPayTable(const json::Node& doc, int32_t row,
                                                                          int32_t col, int32_t scatter) {
  SlotOrderedMap<int32_t, std::vector<int32_t>> table;
  for (const json::Node& entry : doc["paytable"])
    table.Set(entry["sym"].AsInt(0), IntList(entry["line"]));

  // Element k pays a run of k + 2, so runs up to the column count need
  // col - 1 entries. The scatter is counted over the whole grid; its list is
  // padded that far so no count can index past it, but only a list that
  // misses a run along the columns is worth a log line. An empty list is a
  // symbol that never pays.
  const size_t lineNeed = static_cast<size_t>(std::max(col - 1, 0));
  const size_t scatterNeed = static_cast<size_t>(std::max<int64_t>(int64_t{row} * col - 1, 0));
  for (auto& [sym, pays] : table) {
    if (!pays.empty() && pays.size() < lineNeed) {
      core::Log::Errorf(
          "data.json: pay list of symbol {} covers runs up to {} on {} columns; longer runs pay 0", sym,
          pays.size() + 1, col);
    }
    const size_t need = sym == scatter ? scatterNeed : lineNeed;
    if (pays.size() < need) pays.resize(need, 0);
  }
  return table;
}

void SlotThemeData::ReadSymbols(const json::Node& doc, const Source& source, SlotEffectDef& effectDef,
                                std::map<int32_t, bool>& specialSymbols) {
  const std::string root = "Games/" + source.gameId + "/";
  for (const json::Node& entry : doc["syms"]) {
    const int32_t sym = entry["sym"].AsInt(0);
    const std::string skeleton = entry["skeleton"].AsString();
    std::string path = root + "symbol/" + skeleton;
    if (!source.fileExists || !source.fileExists(path)) path = root + skeleton;
    effectDef._animations[sym] = {std::move(path), entry["anim"].AsString()};
    if (entry["special"].AsBool()) specialSymbols[sym] = true;
  }
}

int32_t SlotThemeData::ReadJackpots(const json::Node& doc,
                                    SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>& jackpots,
                                    std::vector<std::shared_ptr<SlotJackpot>>& jackpotList) {
  jackpots.clear();
  jackpotList.clear();
  int32_t minCount = 100;
  for (const json::Node& entry : doc["jackpots"]) {
    auto jp = std::make_shared<SlotJackpot>();
    jp->Restore(entry);
    if (jp->_name == "false") continue;
    jackpots.Set(jp->_name, jp);
    jackpotList.push_back(jp);
    minCount = std::min<int32_t>(minCount, jp->_triggerCount);
  }
  return minCount;
}

void SlotThemeData::ReadFreeGames(const json::Node& doc, std::string_view freeName,
                                  SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>>& freeGames,
                                  std::vector<std::shared_ptr<SlotFreeGame>>& freeGameList) {
  freeGames.clear();
  freeGameList.clear();
  std::vector<std::string> order;
  for (const json::Node& entry : doc[freeName]) {
    auto fg = std::make_shared<SlotFreeGame>();
    fg->_name = entry["name"].AsString();
    fg->_type = entry["type"].AsString();
    fg->_symbolCount = static_cast<int16_t>(entry["symcount"].AsInt());
    fg->_bonusCount = static_cast<int16_t>(entry["bonus"].AsInt());
    fg->_rate = entry["rate"].AsFloat();
    order.push_back(fg->_name);
    freeGames.Set(order.back(), std::move(fg));
  }
  // The list holds the map's entry of every element, so a repeated name is
  // listed twice as its later definition.
  for (const std::string& name : order)
    freeGameList.push_back(*freeGames.Find(name));
}

void SlotThemeData::ReadPlay(const json::Node& doc, std::shared_ptr<SlotMergeConfig>& mergeConfig,
                             std::vector<std::shared_ptr<SlotCollect>>& collects) {
  // A rule of the previously loaded theme must not carry over to this one.
  mergeConfig = nullptr;
  collects.clear();
  for (const json::Node& entry : doc["play"]) {
    const std::string type = entry["type"].AsString("coin");
    if (type == "merge") {
      mergeConfig = std::make_shared<SlotMergeConfig>(static_cast<uint16_t>(entry["sym"].AsInt(-1)),
                                                      entry["col"].AsBool(),
                                                      std::vector<std::string>{entry["anim"].AsString()});
    } else {
      const auto reward = static_cast<uint64_t>(std::max<int64_t>(0, entry["reward"].AsInt64()));
      collects.push_back(
          std::make_shared<SlotCollect>(entry["sym"].AsInt(-1), entry["count"].AsInt(0), reward, type, 10));
    }
  }
}

#pragma once
// SlotThemeData: a theme's data file "data.json" as the engine reads it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotEffectDef.h"
#include "ThemeGame/SlotGame/SlotFreeGame.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"
#include "ThemeGame/SlotGame/SlotOrderedMap.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "platform/json/Node.h"

// The grid, special symbols, paylines, pay table, symbol animations,
// jackpots, free games, merge rule and collect meters of one theme. Parse
// reads the whole file; the Read* steps read one section each into the
// controller's own containers, in the order of the theme load, replacing what
// those containers held (a merge rule included). Fields carry
// the controller's names. A key that is missing takes its default; bad
// values that would send the engine out of range are logged and mended.
class SlotThemeData {
 public:
  // What the parse needs besides the document.
  struct Source {
    std::string gameId;
    // The free-game key; empty asks the A/B group (SlotCoreLinks::freeName).
    std::string freeName;
    // Whether an asset exists at a path (symbol skeletons); empty: never.
    std::function<bool(const std::string& path)> fileExists;
  };

  // Bounds of what the engine accepts from a data file (it comes in
  // downloaded packages); a file beyond any of them is refused whole.
  static constexpr int32_t kMaxRows = 16;
  static constexpr int32_t kMaxColumns = 16;
  static constexpr size_t kMaxPayLines = 4096;
  // A pay list is indexed by a run or a scatter count: at most every cell.
  static constexpr size_t kMaxPays = static_cast<size_t>(kMaxRows) * kMaxColumns;
  // Symbol ids of the pay table and the symbol list; a special id above it is
  // refused too (a negative one means none).
  static constexpr int32_t kMaxSymbolId = 1023;

  // The whole document; themes read keys of their own from it.
  json::Node buffer;
  // Why Parse refused the document (beyond the bounds); empty when it was read.
  std::string refused;

  // ---- header keys ----
  bool _isVip = false;          // "vip"
  bool _isNewStrategy = false;  // "new-strategy"
  int32_t _row = 3;
  int32_t _col = 5;
  int32_t _WILD = -1;
  int32_t _SCATTER = -1;
  int32_t _BONUS = -1;
  int32_t _JACKPOT = -1;
  int32_t _RESPIN = -1;
  bool _hasBattle = false;    // "battle"
  float _respinRate = 0.0f;   // "respin-rate"
  int16_t _betLevelStep = 0;  // "max-betlv"

  // One row per column, row 0 at the bottom; every kept line has at most
  // _col rows (a shorter one pays the columns it covers), all in range.
  std::vector<std::vector<int32_t>> _payLines;
  // symbol -> pays of runs of 2, 3, ... (element k pays a run of k + 2), in file order.
  SlotOrderedMap<int32_t, std::vector<int32_t>> _payTable;

  std::shared_ptr<SlotEffectDef> _effectDef;
  std::map<int32_t, bool> _specialSymbols;

  // By name in file order (a repeated name replaces the value in place).
  SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>> _jackpots;
  std::vector<std::shared_ptr<SlotJackpot>> _jackpotList;
  // Smallest trigger count of the kept jackpots, capped at 100.
  int32_t _miniJackpotCount = 100;

  SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>> _freeGames;
  std::vector<std::shared_ptr<SlotFreeGame>> _freeGameList;

  // Null when the theme has no merge rule.
  std::shared_ptr<SlotMergeConfig> _mergeConfig;
  std::vector<std::shared_ptr<SlotCollect>> _collects;

  // ---- reading ----

  // Every section of the document. A missing document (bad JSON) gives the
  // defaults; so does one beyond the bounds, with `refused` set and one error logged.
  static SlotThemeData Parse(const json::Node& doc, const Source& source);
  // The same from text; bad text is logged and gives the defaults.
  static SlotThemeData ParseText(std::string_view text, const Source& source);

  // False, with why set to the first bound the document passes ("has 20
  // columns, at most 16"), when it is beyond the bounds above: rows,
  // columns, paylines and their length, pay-list lengths, symbol ids.
  static bool WithinBounds(const json::Node& doc, std::string& why);

  // "vip", "new-strategy", "row", "col", "wild", "scatter", "bonus",
  // "jackpot", "respin", "battle", "respin-rate", "max-betlv". A grid size
  // below 1 is logged and takes the default.
  void ReadHeader(const json::Node& doc);
  // "payline", checked against the grid read by ReadHeader: a line with a
  // row outside the grid is logged and left out; rows past the column count
  // are dropped; a line with fewer rows than columns is kept (it pays the
  // columns it covers and still counts in the bet per line), logged once for all.
  static std::vector<std::vector<int32_t>> ReadPayLines(const json::Node& doc, int32_t row, int32_t col);
  // "paytable"; lists too short for the longest run on the grid are logged
  // and padded with pay 0, the scatter's up to one pay per cell of the grid.
  static SlotOrderedMap<int32_t, std::vector<int32_t>> ReadPayTable(const json::Node& doc, int32_t row,
                                                                    int32_t col, int32_t scatter);
  // "syms" into the animation table and the special-symbol map.
  static void ReadSymbols(const json::Node& doc, const Source& source, SlotEffectDef& effectDef,
                          std::map<int32_t, bool>& specialSymbols);
  // "jackpots"; gives the smallest trigger count of the kept ones, capped at 100.
  static int32_t ReadJackpots(const json::Node& doc,
                              SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>& jackpots,
                              std::vector<std::shared_ptr<SlotJackpot>>& jackpotList);
  // The free-game list under the key `freeName`.
  static void ReadFreeGames(const json::Node& doc, std::string_view freeName,
                            SlotOrderedMap<std::string, std::shared_ptr<SlotFreeGame>>& freeGames,
                            std::vector<std::shared_ptr<SlotFreeGame>>& freeGameList);
  // "play": the last "merge" entry becomes the rule; every other entry is a meter.
  static void ReadPlay(const json::Node& doc, std::shared_ptr<SlotMergeConfig>& mergeConfig,
                       std::vector<std::shared_ptr<SlotCollect>>& collects);
};

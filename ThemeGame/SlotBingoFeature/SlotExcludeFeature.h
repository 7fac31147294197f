#pragma once
// SlotExcludeFeature: symbols that the outcome generator and the reels' filler must not produce in given
// phases.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "ThemeGame/SlotGame/SlotGameType.h"

// Themes register symbols at game load (the data file's "special" symbols
// come in for MAIN_GAME); leaving the game empties the table. The generator
// asks on every random draw, so the flags are also kept in a flat table by
// symbol id. Per thread, fresh after core::ResetAllSingletons.
class SlotExcludeFeature {
 public:
  static SlotExcludeFeature& Inst();

  // Stores the OR of the game-type flags under sym, replacing an earlier entry.
  void AddSym(int32_t sym, int32_t types);
  void AddSym(int32_t sym, SlotGameType type) { AddSym(sym, static_cast<int32_t>(type)); }
  void RmSym(int32_t sym);
  void ClearSyms();
  // True for the hold-and-spin boost symbol, or when sym's flags share a bit with type.
  bool IsExclude(int32_t sym, int32_t type) const;
  bool IsExclude(int32_t sym, SlotGameType type) const { return IsExclude(sym, static_cast<int32_t>(type)); }
  // The same with the boost symbol read beforehand (BoostSymbol), for the
  // generator's draw loop.
  bool IsExclude(int32_t sym, int32_t type, int32_t boost) const {
    if (boost != -1 && sym == boost) return true;
    if (sym >= 0 && sym < static_cast<int32_t>(flat_.size()))
      return (flat_[static_cast<std::size_t>(sym)] & type) != 0;
    return (sym < 0 || sym >= kFlatLimit) && Stored(sym, type);
  }
  // The hold-and-spin boost symbol; -1 none.
  static int32_t BoostSymbol();
  // The ids below 64 that IsExclude(sym, type, boost) refuses, as bits.
  uint64_t ExcludedBelow64(int32_t type, int32_t boost) const;
  // Changes with every change of the table, and differs between tables, so
  // a caller may keep what it derived from one.
  uint64_t stamp() const { return stamp_; }

  // symbol -> OR of SlotGameType flags.
  const std::map<int32_t, int32_t>& symbols() const { return symbols_; }

 private:
  // Symbol ids are small; ids from here on stay in the map only.
  static constexpr int32_t kFlatLimit = 1024;
  bool Stored(int32_t sym, int32_t type) const;

  std::map<int32_t, int32_t> symbols_;
  // symbols_ by id for the ids 0..size-1; ids outside are looked up in symbols_.
  std::vector<int32_t> flat_;
  uint64_t stamp_ = NextStamp();
  static uint64_t NextStamp();
};

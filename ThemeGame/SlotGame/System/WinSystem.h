#pragma once
// The win evaluation of a spin: SlotWinEvaluator turns a symbol grid into the
// spin's win record; SlotWinLinks reaches the shop.
// SlotGame::CheckWinResult and the other win members run on these.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/SlotGame/SlotOrderedMap.h"
#include "ThemeGame/SlotGame/SlotWin_.h"

template <class T>
class SlotGameTheme;
class SlotJackpot;

// What the win evaluation reaches outside the controller, wired to the part
// that owns the call; a test may put its own in. Per thread, fresh after
// core::ResetAllSingletons.
struct SlotWinLinks {
  SlotWinLinks();
  static SlotWinLinks& Inst();

  // SlotShop::OnLost: a loss of that many coins for the lost-bank counters.
  std::function<void(uint64_t amount)> shopOnLost;
};

// The pays of a theme by symbol: element nLink - 2 of the symbol's list; 0
// for a symbol without a list and for a run the list does not reach.
int32_t SlotCalcReward(const SlotOrderedMap<int32_t, std::vector<int32_t>>& payTable, int32_t symbol,
                       int32_t nLink);

// Of the jackpots that count triggers and that are not locked, the one with
// the most coins (the earlier of equals); null when none qualifies.
std::shared_ptr<SlotJackpot> SlotTriggerJackpot(
    const SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>& jackpots, int32_t count);

// The tier of a win by its multiple of the bet against the thresholds
// (2, 4, 10, 20, 30); the comparisons are strict.
WinType SlotGetWinType(uint64_t win, uint64_t bet, const std::vector<uint64_t>& winDefines);

// Evaluates one grid into a win record. Reused from spin to spin: its cell
// lists and lookups are kept, so steady play does not allocate.
class SlotWinEvaluator {
 public:
  // One spin's grid and the theme's rules. Special ids are -1 when the theme has none.
  struct Spin {
    // Row-major: cell = row x col + column, row 0 at the bottom.
    const std::vector<uint16_t>* grid = nullptr;
    int32_t col = 5;
    const std::vector<std::vector<int32_t>>* payLines = nullptr;
    const SlotOrderedMap<int32_t, std::vector<int32_t>>* payTable = nullptr;
    int32_t scatter = -1;
    int32_t wild = -1;
    int32_t jackpot = -1;
    int32_t respin = -1;
    int32_t bonus = -1;
    int32_t climbBuff = -1;
    uint64_t bet = 0;
    // The outcome generator's placed cells of the spin; null counts as empty.
    const SlotCells* scatters = nullptr;
    const SlotCells* bonuses = nullptr;
    const SlotCells* climb = nullptr;
    const SlotCells* jackpots = nullptr;
    // The theme's jackpots in load order; null: none.
    const SlotOrderedMap<std::string, std::shared_ptr<SlotJackpot>>* jackpotMap = nullptr;
    // For IsExcludeSymbol; null excludes nothing.
    SlotGameTheme<void>* theme = nullptr;
  };

  static SlotWinEvaluator& Shared();

  // Fills win's results for the grid (results of kinds not won are left as
  // they are) and answers whether no payline paid (the controller's _pureLost).
  bool Evaluate(const Spin& spin, SlotWin_& win);

 private:
  // A cell list no result holds any more, emptied; a new one when all are held.
  std::shared_ptr<SlotCells> TakeCells();
  std::shared_ptr<SlotCells> CopyCells(const SlotCells& from);
  // `stamp` against blockStamp_: a stale one means "blocked not known for
  // these special ids"; `paysStamp` against generation_: "pays not read in
  // this evaluation" (the symbol has no list this time).
  struct SymbolMemo {
    uint32_t stamp = 0;
    uint32_t paysStamp = 0;
    bool blocked = false;
    const std::vector<int32_t>* pays = nullptr;
  };
  // Whether the symbol can neither start a line nor follow a wild.
  const SymbolMemo& Lookup(const Spin& spin, uint16_t s) {
    if (s >= memo_.size() || memo_[s].stamp != blockStamp_) Refresh(spin, s);
    return memo_[s];
  }
  // The symbol's pays in this evaluation; after Lookup.
  const std::vector<int32_t>* Pays(uint16_t s) const {
    return memo_[s].paysStamp == generation_ ? memo_[s].pays : nullptr;
  }
  void Refresh(const Spin& spin, uint16_t s);
  // Starts the evaluation's stamps; blocked flags are kept while the special
  // ids stay and no theme is asked.
  void NextStamps(const Spin& spin);

  std::vector<std::shared_ptr<SlotCells>> cells_;
  size_t cellsCursor_ = 0;
  std::vector<SlotLineResult> lines_;
  std::vector<SymbolMemo> memo_;
  uint32_t generation_ = 0;
  uint32_t blockStamp_ = 0;
  // The special ids the blocked flags were found for.
  std::array<int32_t, 5> specials_{};
  bool themeAsked_ = false;
};

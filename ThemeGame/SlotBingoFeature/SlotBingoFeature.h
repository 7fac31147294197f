#pragma once
// SlotBingoFeature: the bingo card behind the bingo themes: a card with a
// hidden plan of 1 to 3 lines to complete, marked a few cells each spin,
// paid when its plan completes, and kept per theme and per bet in record files.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"

namespace core {
class ByteReader;
class ByteWriter;
}  // namespace core

// One card cell.
class BingoGrid {
 public:
  // Coins to accumulate before the cell counts as filled; 0 on jackpot cells.
  uint64_t target = 0;
  // Coins so far, paid on a completed line; on the centre: its multiplier (2..5) or 0.
  uint64_t value = 0;
  // Empty; a jackpot of the game; or, on the centre, the theme's centre page.
  std::string jackpot;
  uint16_t r = 0;
  uint16_t c = 0;
};

// Per thread, made on first use; lives for the process. Main thread only.
// The card is laid out for 5 x 5 boards (the diagonal ids are fixed): Start
// refuses any other board.
class SlotBingoFeature {
 public:
  static constexpr int kLines = 12;
  static constexpr int32_t kFileVersion = 1;

  // The card as a record file holds it.
  struct Card {
    std::vector<BingoGrid> grids;
    std::vector<uint16_t> activedCells;
    std::vector<uint16_t> selectedCells;
    std::vector<uint16_t> selectedLines;
    std::vector<uint16_t> extraCells;
    int32_t betLevel = 0;
  };

  // What a completed card pays, decided before the board shows it.
  struct Payout {
    uint64_t total = 0;
    // The distinct cells of the chosen lines, ascending.
    std::vector<uint16_t> cells;
    // The chosen lines through the centre, and its multiplier (0: none).
    std::vector<uint16_t> centreLines;
    uint64_t centreMultiplier = 0;
    // Each cell's amount as paid (jackpot cells: the jackpot's coins).
    std::map<uint16_t, uint64_t> amounts;
  };

  static SlotBingoFeature& Inst();

  // Attaches a theme: reads its card file, builds the lines once, and a
  // first card (firstTime) when there was no file. False, with the feature
  // left detached, on a board other than 5 x 5.
  bool Start(const std::string& gameId);
  // The value table is the theme's own list, shared with the coin feature.
  void AddSym(uint16_t symbol, std::shared_ptr<std::vector<float>> table);
  void RmSym(uint16_t symbol);
  // Save, then detach (lines, extraCells and winCells stay).
  void ClearSyms();
  // A new card; reseted until OnCreated seeds it.
  void Reset();
  // Seeds a new card once: listener(symbol, cell) per seeded cell, (-1, -1) for none.
  void OnCreated(const std::function<void(int symbol, int cell)>& listener);
  void OnSpin() { bingo = true; }
  bool HasBingo() const { return bingo; }
  void ClearBingo() { bingo = false; }
  // Marks 0..5 cells for the coming spin: listener(cell, symbol, amount).
  void Apply(const std::function<void(uint16_t cell, uint16_t symbol, uint64_t amount)>& listener);
  bool IsComplete() const { return activedCells.empty() && selectedCells.empty(); }
  // Adds a coin the spin landed on the cell to its value.
  void AddCellValue(int32_t cell, uint64_t amount);
  const BingoGrid* GetGrid(int idx) const;
  BingoGrid* GetGrid(int idx);
  const std::vector<uint16_t>& GetLineCells(int line) const;
  const std::vector<uint16_t>& GetCellLines(int cell) const;
  const std::vector<uint16_t>& GetSelectedLines() const { return selectedLines; }
  uint16_t GetSym() const { return sym; }
  bool Collect(uint16_t s) const { return s == sym; }
  // One draw from the value table; 0 (with a warning) when it is empty.
  float RandomValue() const;
  // Raises downWeight when the player's bet level is 3 or more above the card's.
  void OnBetChanged();
  // Parks the card under the old bet and takes the new bet's (or a new one).
  void OnBetChanged(uint64_t newBet);
  void Save() const;
  void SaveWithBet(uint64_t bet) const;
  bool LoadWithBet(uint64_t bet);
  // A bet's saved card, read without loading it; false when it has none.
  bool PeekWithBet(uint64_t bet, Card& out) const;
  bool attached() const { return !gameId.empty(); }
  int centre() const { return centre_; }

  // Multiplies the centre lines by the centre's multiplier (each cell once),
  // sums what the chosen lines pay (resetting the jackpots they hold) and
  // publishes the card's figures. Called once per completed card.
  Payout Settle();
  // Credits the total to the spin and the player, raises the win events and
  // builds the new card at once, so a payout cut short cannot pay again.
  void Book(const Payout& payout);

  // The record body: the card as written with this salt; read back only
  // when every count fits the bytes left, n = rows x columns, every cell
  // index is below n and every line id below 12.
  static void WriteBody(core::ByteWriter& w, int32_t salt, const Card& card);
  static bool ReadBody(core::ByteReader& r, int32_t salt, int rows, int columns, Card& out);
  Card card() const;
  void SetCard(Card card);

  // ---- fields, in declared order ----
  std::map<uint16_t, std::vector<uint16_t>> lineCells;
  std::map<uint16_t, std::vector<uint16_t>> cellLine;
  // Held-back cells in insertion order.
  std::vector<uint16_t> selectedCells;
  bool firstTime = false;
  uint16_t sym = 0;
  bool bingo = false;
  std::shared_ptr<std::vector<float>> weights;
  std::vector<BingoGrid> grids;
  std::vector<uint16_t> activedCells;
  std::vector<uint16_t> selectedLines;
  std::vector<uint16_t> extraCells;
  std::set<uint16_t> winCells;
  bool reseted = false;
  std::string gameId;
  int32_t betLevel = 0;
  float downWeight = 0;
  uint64_t _currentBet = 0;
  // Set by a theme that keeps the cards per bet itself: the bet fan-out hands
  // it the new bet instead of swapping the card, so each change swaps once.
  std::function<void(uint64_t newBet)> betSwap;

 private:
  void BuildLines();
  void Layout(int k, float multiplier, int64_t rtp, int64_t targetBetCoin, uint64_t bet);
  uint64_t Amount(uint64_t bet) const;
  bool ReadFile(const std::string& name);
  bool ReadCard(const std::string& name, Card& out) const;
  void WriteFile(const std::string& name) const;
  std::string MakeSaveKey(uint64_t bet) const;

  // Where each card file was read from: one that would not read is not written over.
  // Where each card file was read from; a peek at another bet's card reads too.
  mutable std::map<std::string, SlotDBSource> sources_;
  int rows_ = 0;
  int cols_ = 0;
  int centre_ = 12;
};

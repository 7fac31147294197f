#pragma once
// SlotRespinPipeline: a self-contained coin respin on a theme's own reels and
// presentation layer: the total it is to pay is split into coins on distinct
// cells, each coin is planned into a respin, and the respins play with
// landed coins held and the respins left reset to 3 whenever a coin lands.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/Object.h"

class SlotEffect;
class SlotReel;

// Cells are indexed row x col + column, row 0 at the bottom. Independent of
// the hold-and-spin master and of the outcome generator. Main thread only.
class SlotRespinPipeline : public std::enable_shared_from_this<SlotRespinPipeline> {
 public:
  using Frame = std::map<int32_t, uint64_t>;
  using Action = std::function<void()>;

  static std::shared_ptr<SlotRespinPipeline> Create(uint64_t win);
  static void Destroy(SlotRespinPipeline& p) { p.Reset(); }

  // Takes the reels and the layer and sets every reel's cells through this pipeline.
  void SetReels(std::shared_ptr<SlotEffect> effect, std::vector<std::shared_ptr<SlotReel>> reels, int32_t col,
                int32_t row);
  void SetSymbol(int32_t symbol, int32_t maxSymbol);
  // Plans totalWin in coins of minBet, then plays; listener runs when the
  // respins are over. A minBet of 0 plans nothing (logged): listener at once.
  void StartRespin(uint64_t minBet, uint64_t totalWin, Action listener);
  // Clears the layer's held symbols, gives the reels back their own symbol
  // setting and resets every cell's look.
  void Reset();

  int32_t RandomSymbol() const;
  // As RandomSymbol, never the coin symbol.
  int32_t RandomOtherSymbol() const;
  // Splits reward into coins of minBet on distinct cells (one of them also
  // carrying what is left under a unit) and plans the respins they land in.
  void ProduceFrames(uint64_t reward, uint64_t minBet);
  // One respin: every reel rolls, the last one calls the completion.
  void Spin(Action listener);

  int32_t col = 0;
  int32_t row = 0;
  int32_t sym = 0;
  int32_t maxSym = 0;
  int32_t spinTime = 0;
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::shared_ptr<SlotEffect> effect;
  Frame frame;
  std::vector<Frame> frames;
  uint64_t win = 0;
  std::function<void(std::shared_ptr<ui::Object> cell)> resetSymbolListener;
  std::function<void(std::shared_ptr<ui::Object> cell, int32_t symbol, uint64_t coins)> stickSymbolListener;
  std::function<void(int32_t left, Action next)> afterSpinListener;

 private:
  void Step();
  void SpinDone();
  // The coin a cell holds: this respin's, else the one it landed earlier.
  uint64_t CoinAt(int32_t cell) const;
  Action final_;
  // Every coin landed so far: a held cell a later respin sets again shows it.
  Frame held_;
};

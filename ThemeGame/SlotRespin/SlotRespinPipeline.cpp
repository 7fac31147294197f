/*
 * Splits a win into coins on a reel grid, plans the respins they land in and plays that plan.
 * StartRespin calls ProduceFrames, then Step and Spin take one frame at a time from the front of
 * frames, and SpinDone holds its coins, updates spinTime and leads back to Step, until the plan is
 * empty and the stored listener runs. frame is the respin in play, held_ the coins landed so far.
 * SetReels and SetSymbol have to come first, since grid size and coin symbol are read while
 * planning and rolling.
 */
#include "ThemeGame/SlotRespin/SlotRespinPipeline.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/core/Log.h"

namespace {

// Respins left after a respin that landed a coin, and empty respins ending a plan.
constexpr int32_t kRespins = 3;
// The fewest coins a plan draws for when the grid or the total allow it.
constexpr int64_t kManyCoins = 8;
constexpr int64_t kFewCoins = 4;
// A filler draw that keeps hitting the coin symbol gives up after this many.
constexpr int kMaxDraws = 64;

}  // namespace

std::shared_ptr<SlotRespinPipeline> SlotRespinPipeline::Create(uint64_t win) {
  auto p = std::make_shared<SlotRespinPipeline>();
  p->effect = std::make_shared<SlotEffect>();
  p->win = win;
  return p;
}

void SlotRespinPipeline::SetReels(std::shared_ptr<SlotEffect> e, std::vector<std::shared_ptr<SlotReel>> list,
                                  int32_t c, int32_t r) {
  effect = std::move(e);
  reels = std::move(list);
  col = c;
  row = r;
  // The pipeline owns the reels, so their callbacks hold it weakly; a strong pointer would make a
  // cycle that keeps both alive.
  std::weak_ptr<SlotRespinPipeline> weak = weak_from_this();
  for (auto& reel : reels) {
    if (!reel) continue;
    reel->setSymbolListener = [weak](SymbolNode& n, uint16_t s, uint16_t idx, bool end) {
      auto p = weak.lock();
      if (!p || !p->stickSymbolListener) return;
      // The coin's value goes along only when the coin symbol is set with end true; other settings
      // pass 0.
      if (end && s == p->sym) {
        p->stickSymbolListener(n.GetRoot(), s, p->CoinAt(idx));
      } else {
        p->stickSymbolListener(n.GetRoot(), s, 0);
      }
    };
  }
}

uint64_t SlotRespinPipeline::CoinAt(int32_t cell) const {
  if (const auto it = frame.find(cell); it != frame.end()) return it->second;
  const auto it = held_.find(cell);
  return it == held_.end() ? 0 : it->second;
}

void SlotRespinPipeline::SetSymbol(int32_t symbol, int32_t maxSymbol) {
  sym = symbol;
  maxSym = maxSymbol;
}

int32_t SlotRespinPipeline::RandomSymbol() const {
  // A maxSym below 1 is raised to 1, so the range is never reversed.
  return SlotRandom::GetSlotRandom(1, std::max(maxSym, 1));
}

int32_t SlotRespinPipeline::RandomOtherSymbol() const {
  int32_t s = RandomSymbol();
  for (int i = 0; i < kMaxDraws && s == sym; ++i)
    s = RandomSymbol();
  // After 64 unlucky redraws a fixed symbol steps in: 1, or 2 when the coin itself is 1. That ends
  // the search even if the range holds nothing but the coin.
  return s == sym ? (sym == 1 ? 2 : 1) : s;
}

void SlotRespinPipeline::ProduceFrames(uint64_t reward, uint64_t minBet) {
  frames.clear();
  if (minBet == 0) {
    core::Log::Error("SlotRespinPipeline: a coin of 0 cannot split the total; no respins");
    return;
  }
  // For 5 columns, 3 rows, a reward of 1050 and a minBet of 100, there are 15 cells, 10 units and
  // 50 left over.
  const int64_t a = static_cast<int64_t>(col) * row;
  const uint64_t units = reward / minBet;
  const auto b = static_cast<int64_t>(std::min<uint64_t>(units, INT32_MAX));
  // Small grids and small totals draw from what they allow.
  int64_t c = 0;
  if (a < b) {
    // With more units than cells the grid sets the limit: 20 units on 15 cells draw a coin count
    // from 8 up to 15. Otherwise the units do: 10 units draw from 4 up to 10.
    c = SlotRandom::GetSlotRandom(static_cast<int>(std::min(kManyCoins, a)), static_cast<int>(a));
  } else {
    c = static_cast<int64_t>(SlotRandom::GetSlotRandom(static_cast<float>(std::min<int64_t>(kFewCoins, b)),
                                                       static_cast<float>(b)));
  }
  c = std::clamp<int64_t>(c, 0, a);
  // A grid without cells ends here with no frames, and Step then runs the listener straight away.
  if (c == 0) return;

  std::map<int32_t, uint64_t> values;
  std::vector<int32_t> chosen;
  // One unit is dealt per turn. Until c cells are chosen any cell may be drawn, and a repeat only
  // makes that coin bigger, so the units can run out with fewer than c coins. After that the units
  // go to chosen cells.
  for (uint64_t left = units; left > 0; --left) {
    int32_t cell = 0;
    if (static_cast<int64_t>(chosen.size()) < c) {
      cell = SlotRandom::GetSlotRandom(static_cast<int>(a));
      if (!values.contains(cell)) chosen.push_back(cell);
    } else {
      cell = chosen[static_cast<size_t>(SlotRandom::GetSlotRandom(static_cast<int>(chosen.size())))];
    }
    values[cell] += minBet;
  }
  // What is left under one unit rides on a coin, so the coins add up to the total paid.
  if (const uint64_t rest = reward - units * minBet; rest > 0 && !chosen.empty())
    values[chosen.front()] += rest;

  size_t placed = 0;
  while (placed < chosen.size()) {
    // At most two blanks stand before a coin, as a third in a row would end the play in SpinDone
    // with coins still planned.
    const int empties = SlotRandom::GetSlotRandom(0, 2);
    for (int i = 0; i < empties; ++i)
      frames.emplace_back();
    const size_t n =
        std::min<size_t>(static_cast<size_t>(SlotRandom::GetSlotRandom(1, 2)), chosen.size() - placed);
    Frame f;
    for (size_t i = 0; i < n; ++i) {
      // chosen holds distinct cells and is read from the back, so each coin is planned once.
      const int32_t cell = chosen[chosen.size() - 1 - placed];
      f[cell] = values[cell];
      ++placed;
    }
    frames.push_back(std::move(f));
  }
  // Blanks close the plan only while a cell is free; a full grid ends with its last coin.
  if (static_cast<int64_t>(values.size()) < a) {
    for (int i = 0; i < kRespins; ++i)
      frames.emplace_back();
  }
}

void SlotRespinPipeline::StartRespin(uint64_t minBet, uint64_t totalWin, Action listener) {
  spinTime = kRespins;
  final_ = std::move(listener);
  held_.clear();
  // ProduceFrames takes the total first and the coin second, the reverse of this method. Both are
  // uint64_t, so a swap would compile.
  ProduceFrames(totalWin, minBet);
  Step();
}

void SlotRespinPipeline::Step() {
  if (frames.empty()) {
    // final_ is emptied before the call, so a listener that starts another respin can store its
    // own without losing it.
    Action done = std::move(final_);
    final_ = nullptr;
    if (done) done();
    return;
  }
  std::weak_ptr<SlotRespinPipeline> weak = weak_from_this();
  Spin([weak] {
    if (auto p = weak.lock()) p->SpinDone();
  });
}

void SlotRespinPipeline::Spin(Action listener) {
  std::vector<uint16_t> grid(static_cast<size_t>(std::max(col * row, 0)));
  for (auto& s : grid)
    s = static_cast<uint16_t>(RandomOtherSymbol());
  frame = frames.empty() ? Frame{} : frames.front();
  // The frame leaves the plan as it starts, so Step sees only respins still to come.
  if (!frames.empty()) frames.erase(frames.begin());
  SlotGame* game = SlotGame::Inst();
  if (game) {
    // Occupied marks outlive the respin, so coins from earlier spins are laid over the random
    // filler again.
    for (const auto& [cell, value] : frame)
      game->_occupiedCells[static_cast<uint16_t>(cell)] = true;
    for (const auto& [cell, occupied] : game->_occupiedCells) {
      if (occupied && cell < grid.size()) grid[cell] = static_cast<uint16_t>(sym);
    }
  }
  const int n = std::min<int>(col, static_cast<int>(reels.size()));
  if (n == 0) {
    if (listener) listener();
    return;
  }
  for (int c = 0; c < n; ++c) {
    std::vector<uint16_t> column;
    for (int r = 0; r < row; ++r)
      column.push_back(grid[static_cast<size_t>(r * col + c)]);
    if (reels[static_cast<size_t>(c)])
      reels[static_cast<size_t>(c)]->Roll(column, c == n - 1 ? listener : Action{}, false);
  }
}

void SlotRespinPipeline::SpinDone() {
  std::weak_ptr<SlotRespinPipeline> weak = weak_from_this();
  // The next Spin replaces frame, so its coins move to held_, where CoinAt still finds them.
  for (const auto& [cell, value] : frame)
    held_[cell] = value;
  if (effect) {
    for (const auto& entry : frame) {
      const uint64_t value = entry.second;
      effect->StickSymbol(static_cast<uint16_t>(entry.first), [weak, value](ui::Ptr<ui::Object> obj) {
        auto p = weak.lock();
        if (p && p->stickSymbolListener) p->stickSymbolListener(std::move(obj), p->sym, value);
      });
    }
  }
  if (frame.empty()) {
    // The last allowed blank drops whatever is still planned, and Step then finishes through
    // final_.
    if (--spinTime <= 0) {
      frames.clear();
      Step();
      return;
    }
  } else {
    spinTime = kRespins;
  }
  if (afterSpinListener) {
    // The listener gets the respins left and a function to call when it is ready; the next respin
    // waits for that call.
    afterSpinListener(spinTime, [weak] {
      if (auto p = weak.lock()) p->Step();
    });
  } else {
    Step();
  }
}

void SlotRespinPipeline::Reset() {
  held_.clear();
  if (effect) effect->ClearStickSymbols();
  for (auto& reel : reels) {
    if (!reel) continue;
    reel->ResetSymbolListener();
    if (!resetSymbolListener) continue;
    for (const auto& node : reel->GetSymbols())
      if (node) resetSymbolListener(node->GetRoot());
  }
}

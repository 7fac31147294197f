/*
 * Turns weighted draws into pig placements, handed to a listener one step per Apply call. Apply
 * first plays any queued step; with an empty queue it draws a count and cells, then places fewer
 * than seven pigs directly or has Plan split them into queued steps. Pick later fills in the kind
 * and coins of one cell's shared icon. Random choices go through the current Draws object, so
 * scripted draws must supply values in the order the code asks for them.
 */
#include "ThemeGame/Themes/Themes/SlotPigController.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

int SlotPigController::Draws::Uniform(int lo, int hi) {
  return SlotRandom::GetSlotRandom(lo, hi);
}

std::vector<uint16_t> SlotPigController::Draws::Cells(uint16_t cells, uint16_t n) {
  return SlotTools::RandomIdx(cells, n);
}

SlotPigController& SlotPigController::Inst() {
  return core::Lazy<SlotPigController>::Inst();
}

SlotPigController::SlotPigController() : draws_(&defaultDraws_) {
  for (uint16_t i = 0; i < kIcons; ++i)
    pigs[i].idx = i;
}

int SlotPigController::Rows() {
  const SlotGame* game = SlotGame::Inst();
  return game && game->_row > 0 ? game->_row : 4;
}

int SlotPigController::Columns() {
  const SlotGame* game = SlotGame::Inst();
  return game && game->_col > 0 ? game->_col : 5;
}

// Walks the running sum until it reaches a roll of 1 to total. With weights 2800 and 2400, a roll
// of 2800 gives index 0 and 2801 gives index 1. The total must match the sum of the weights, or
// the last index gains or loses chance.
int SlotPigController::Weighted(const int32_t* weights, size_t n, int total) {
  Draws& d = draws_ ? *draws_ : defaultDraws_;
  const int r = d.Uniform(1, total);
  int sum = 0;
  for (size_t i = 0; i < n; ++i) {
    sum += weights[i];
    if (sum >= r) return static_cast<int>(i);
  }
  return static_cast<int>(n) - 1;
}

int SlotPigController::DrawPigCount() {
  // The exchange clears the flag, so one request forces one draw. The weights from 7 pigs up sum
  // to 1400, and the index is shifted back by 7.
  if (std::exchange(forceRespin, false)) {
    int total = 0;
    for (size_t i = kRespinPigs; i < kCountWeights.size(); ++i)
      total += kCountWeights[i];
    return kRespinPigs +
           Weighted(kCountWeights.data() + kRespinPigs, kCountWeights.size() - kRespinPigs, total);
  }
  return Weighted(kCountWeights.data(), kCountWeights.size(), 100000);
}

uint64_t SlotPigController::CoinOf(float multiplier, uint64_t bet) {
  const float coin = static_cast<float>(bet) * multiplier;
  return coin <= 0 ? 0 : static_cast<uint64_t>(coin);
}

bool SlotPigController::Less(uint16_t a, uint16_t b, int columns) const {
  const int ca = a % columns;
  const int cb = b % columns;
  if (ca != cb) return ca < cb;
  // The larger row number comes first: with 5 columns, cell 15 precedes cell 0, and both precede
  // cell 1.
  return a / columns > b / columns;
}

void SlotPigController::Sort(std::vector<uint16_t>& cells) const {
  const int columns = Columns();
  std::stable_sort(cells.begin(), cells.end(), [&](uint16_t a, uint16_t b) { return Less(a, b, columns); });
}

void SlotPigController::Sort(std::vector<SlotPigIcon*>& icons) const {
  const int columns = Columns();
  std::stable_sort(icons.begin(), icons.end(), [&](const SlotPigIcon* a, const SlotPigIcon* b) {
    // Null entries go to the end, which also keeps them from being dereferenced below.
    if (!a || !b) return a != nullptr && b == nullptr;
    return Less(a->idx, b->idx, columns);
  });
}

void SlotPigController::Reset() {
  for (SlotPigFrame& f : frames)
    f.icons.clear();
  frames.clear();
}

bool SlotPigController::TriggeredRespin() {
  return std::exchange(triggered, false);
}

SlotPigIcon* SlotPigController::GetPig(uint16_t idx) {
  auto it = pigs.find(idx);
  if (it == pigs.end()) {
    core::Log::Errorf("SlotPigController: cell {} has no pig icon (cells 0-{} only); ignored", idx,
                      kIcons - 1);
    return nullptr;
  }
  return &it->second;
}

void SlotPigController::Plan(std::vector<uint16_t> drawn) {
  Draws& d = draws_ ? *draws_ : defaultDraws_;
  const int n = static_cast<int>(drawn.size());
  Reset();
  triggered = true;
  // Needs at least seven cells, which Apply ensures. With 10 pigs, rolls of 0 to 7 give a first
  // step of 7, and 8 or 9 are kept, so first never exceeds n.
  const int first = std::max(d.Uniform(0, n - 1), kRespinPigs);
  auto take = [&drawn](int count) {
    SlotPigFrame step;
    for (int k = 0; k < count && !drawn.empty(); ++k) {
      step.icons.push_back(drawn.back());
      drawn.pop_back();
    }
    return step;
  };
  frames.push_back(take(first));
  int left = n - first;
  while (left > 0) {
    // Each later step holds one or two pigs and follows zero to two empty steps.
    const int empties = d.Uniform(0, 2);
    for (int e = 0; e < empties; ++e)
      frames.emplace_back();
    const int size = std::min(left, d.Uniform(0, 1) + 1);
    frames.push_back(take(size));
    left -= size;
  }
  // Three empty steps close the plan unless the pigs fill the grid.
  if (n < Rows() * Columns()) {
    for (int e = 0; e < 3; ++e)
      frames.emplace_back();
  }
  // Numbering runs on across steps, after each is sorted: a first step of 7 takes 1 to 7, and the
  // next pig is 8.
  uint16_t order = 0;
  for (SlotPigFrame& step : frames) {
    Sort(step.icons);
    for (uint16_t cell : step.icons) {
      ++order;
      if (auto it = pigs.find(cell); it != pigs.end()) it->second.order = order;
    }
  }
}

void SlotPigController::Apply(const Listener& listener) {
  // A cell past the icons is reported by nobody: it could not be numbered or picked.
  auto report = [this, &listener](const std::vector<uint16_t>& cells) {
    for (uint16_t cell : cells) {
      if (cell >= kIcons) {
        core::Log::Errorf("SlotPigController: cell {} has no pig icon (cells 0-{} only); ignored", cell,
                          kIcons - 1);
        continue;
      }
      if (listener) listener(cell, sym);
    }
  };
  if (frames.empty()) {
    Draws& d = draws_ ? *draws_ : defaultDraws_;
    const int n = DrawPigCount();
    lastCount_ = n;
    const int cells = Rows() * Columns();
    std::vector<uint16_t> drawn =
        n > 0 ? d.Cells(static_cast<uint16_t>(cells), static_cast<uint16_t>(std::min(n, cells)))
              : std::vector<uint16_t>{};
    if (static_cast<int>(drawn.size()) < kRespinPigs) {
      Sort(drawn);
      uint16_t order = 0;
      for (uint16_t cell : drawn) {
        ++order;
        if (auto it = pigs.find(cell); it != pigs.end()) it->second.order = order;
      }
      report(drawn);
      return;
    }
    Plan(std::move(drawn));
  }
  // The step leaves the queue before the listener runs, so a listener that calls Reset cannot
  // disturb the cells being reported.
  SlotPigFrame step = std::move(frames.front());
  frames.pop_front();
  report(step.icons);
}

SlotPigIcon* SlotPigController::Pick(uint16_t idx, int pickTime) {
  SlotPigIcon* icon = GetPig(idx);
  if (!icon) return nullptr;
  int row = Weighted(kMultiplierWeights.data(), kMultiplierWeights.size(), 10000);
  if (pickTime < 0) {
    // The unpicked pig's show value: the rare rows come up most.
    row = static_cast<int>(kMultipliers.size()) - 1 - row;
    icon->type = PIGTYPE::COIN;
  } else {
    // The order matches the columns of kKindWeights, not the PIGTYPE values, so index 4 is MOVEUP.
    static constexpr std::array<PIGTYPE, 5> kWalk = {PIGTYPE::COIN, PIGTYPE::DIAMOND, PIGTYPE::PICK1,
                                                     PIGTYPE::PICK2, PIGTYPE::MOVEUP};
    const auto& table = kKindWeights[static_cast<size_t>(std::min(pickTime, 2))];
    icon->type = kWalk[static_cast<size_t>(Weighted(table.data(), table.size(), 10000))];
  }
  lastRow_ = row;
  const SlotGame* game = SlotGame::Inst();
  // Coins are set for every kind, not just COIN, and are 0 when there is no game to give a bet.
  icon->coin = CoinOf(kMultipliers[static_cast<size_t>(row)], game ? game->GetBet() : 0);
  return icon;
}

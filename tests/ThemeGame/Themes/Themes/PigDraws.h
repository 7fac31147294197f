#pragma once
// Scripted draws for the pig planner: the tests say what each draw gives.

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <vector>

#include "ThemeGame/Themes/Themes/SlotPigController.h"

namespace pigtest {

// Each Uniform takes the next scripted value (clamped into its range), the
// low end once the script is used up; Cells takes the next scripted list.
class ScriptedDraws : public SlotPigController::Draws {
 public:
  int Uniform(int lo, int hi) override {
    if (values.empty()) return lo;
    const int v = values.front();
    values.pop_front();
    return std::clamp(v, lo, hi);
  }
  std::vector<uint16_t> Cells(uint16_t, uint16_t n) override {
    if (cells.empty()) return std::vector<uint16_t>(n, 0);
    std::vector<uint16_t> out = cells.front();
    cells.pop_front();
    return out;
  }
  std::deque<int> values;
  std::deque<std::vector<uint16_t>> cells;
};

// The weighted draw r (1-based) that lands on entry i of the table.
template <size_t N>
int DrawFor(const std::array<int32_t, N>& weights, size_t i) {
  int sum = 0;
  for (size_t k = 0; k < i; ++k)
    sum += weights[k];
  return sum + 1;
}

// The draw that gives n pigs.
inline int PigCount(int n) {
  return DrawFor(SlotPigController::kCountWeights, static_cast<size_t>(n));
}

// The two draws of one Pick: multiplier row 0 (x1), then the kind at picks left.
inline void PushPick(ScriptedDraws& d, int picksLeft, PIGTYPE kind, size_t row = 0) {
  static constexpr PIGTYPE kWalk[] = {PIGTYPE::COIN, PIGTYPE::DIAMOND, PIGTYPE::PICK1, PIGTYPE::PICK2,
                                      PIGTYPE::MOVEUP};
  d.values.push_back(DrawFor(SlotPigController::kMultiplierWeights, row));
  const auto& table = SlotPigController::kKindWeights[static_cast<size_t>(std::min(picksLeft, 2))];
  size_t at = 0;
  while (kWalk[at] != kind)
    ++at;
  d.values.push_back(DrawFor(table, at));
}

// Puts the scripted draws in for the test's life.
struct UseDraws {
  explicit UseDraws(ScriptedDraws& d) { SlotPigController::Inst().SetDraws(&d); }
  ~UseDraws() {
    SlotPigController::Inst().SetDraws(nullptr);
    SlotPigController::Inst().Reset();
  }
};

}  // namespace pigtest

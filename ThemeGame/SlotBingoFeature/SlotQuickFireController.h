#pragma once
// SlotQuickFireController: how many quick-fire symbols a spin shows and on
// which cells, drawn before the outcome, and the reveal order of the placed
// symbols for secondary reel sets.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// Per thread, fresh after core::ResetAllSingletons.
class SlotQuickFireController {
 public:
  using Listener = std::function<void(uint16_t cell, uint16_t symbol)>;

  static constexpr int kCounts = 10;
  // Per 10000, for counts 0..9; the second row while "easy royal" is on.
  static constexpr int32_t kWeights[kCounts] = {1500, 2500, 2500, 1800, 1580, 67, 45, 4, 3, 1};
  static constexpr int32_t kEasyRoyal[kCounts] = {0, 0, 0, 0, 3000, 3000, 3000, 1000, 0, 0};

  static SlotQuickFireController& Inst();

  // This spin's count, at most maxCount (101 or more: always 8, a feature).
  int32_t ProduceQfCountAll(int32_t maxCount);
  // The next draw gives a count of 5 or more, by the weights of those counts.
  void ForceFeature() { forceFeature_ = true; }
  // Places count symbols on cells not held in `cells`; listener per symbol,
  // in cell order; answers the reveal numbers.
  const std::vector<int32_t>& Apply(int32_t count, const std::map<uint16_t, bool>& cells,
                                    const Listener& listener, bool multiWheel);
  void Clear() { countPlus = 0; }
  // True once after a count of 5 or more; the reveal starts again.
  bool TriggerFeature();
  int32_t GetOrderState();
  void Destroy();
  void SetSym(int32_t s) { sym = s; }
  int32_t GetSym() const { return sym; }
  int32_t GetQfCount() const { return qFCountAll; }

  int32_t sym = -1;
  bool feature = false;
  int32_t qFCountAll = -1;
  int32_t order = 0;
  std::vector<int32_t> orders;
  int32_t countPlus = 0;

 private:
  // The weights go beside the drawn counts once a game, so a run reads them together.
  bool weightsPublished_ = false;
  bool forceFeature_ = false;
};

/*
 * Draws how many symbols a spin gets, puts them on distinct free cells and numbers them column by
 * column for the reveal. ProduceQfCountAll leaves the count and the feature flag behind;
 * TriggerFeature hands that flag out once and rewinds the reveal, after which GetOrderState steps
 * through the numbers of the latest Apply. countPlus carries the numbering from one multi-wheel
 * Apply to the next, until Clear or Destroy resets it.
 */
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"

namespace {

constexpr const char* kFeature = "quick fire";

}  // namespace

SlotQuickFireController& SlotQuickFireController::Inst() {
  return core::Lazy<SlotQuickFireController>::Inst();
}

int32_t SlotQuickFireController::ProduceQfCountAll(int32_t maxCount) {
  const bool easy = SlotDB::Inst("default").GetBool("easy royal", false);
  std::span<const int32_t> ws(easy ? kEasyRoyal : kWeights);
  // A forced draw keeps the weights of the paying counts only.
  static constexpr int32_t kFeatureOnly[kCounts] = {0, 0, 0, 0, 0, 67, 45, 4, 3, 1};
  // The request is used up here, even when maxCount is below 5 and the forced weights leave
  // nothing to draw.
  const bool forced = std::exchange(forceFeature_, false);
  if (forced) ws = kFeatureOnly;
  // Redrawing above maxCount ends only when some count within it can come up.
  bool reachable = false;
  for (int32_t c = 0; c < kCounts && c <= maxCount; ++c)
    reachable = reachable || ws[static_cast<size_t>(c)] > 0;
  if (!reachable) {
    core::Log::Errorf("SlotQuickFireController: no count up to {} has a weight; the spin gets none",
                      maxCount);
    qFCountAll = 0;
    feature = false;
    return 0;
  }
  int32_t total = 0;
  for (int32_t w : ws)
    total += w;
  // Redrawing, unlike clamping, keeps the proportions of the allowed counts: with maxCount 2, the
  // counts 0, 1 and 2 stay at 1500 : 2500 : 2500.
  do {
    qFCountAll = SlotTools::RandomSelect(ws, total, 1, 0);
  } while (qFCountAll > maxCount);
  if (maxCount >= 101) {
    qFCountAll = 8;
    feature = true;
  } else {
    feature = qFCountAll >= 5;
  }
  FeatureStats& stats = FeatureStats::Inst();
  if (!weightsPublished_) {
    weightsPublished_ = true;
    for (int32_t c = 0; c < kCounts; ++c)
      stats.Histogram(kFeature, "weights per 10000 a game", c, static_cast<uint64_t>(kWeights[c]));
  }
  stats.Histogram(kFeature,
                  forced ? "counts drawn, forced"
                  : easy ? "counts drawn, easy royal"
                         : "counts drawn",
                  qFCountAll);
  return qFCountAll;
}

const std::vector<int32_t>& SlotQuickFireController::Apply(int32_t count,
                                                           const std::map<uint16_t, bool>& cells,
                                                           const Listener& listener, bool multiWheel) {
  SlotGame* game = SlotGame::Inst();
  const int32_t cols = game ? game->_col : 5;
  const int32_t rows = game ? game->_row : 3;
  std::vector<uint16_t> freeCells;
  // A cell mapped to false is as free as one missing from the map.
  for (int32_t i = 0; i < rows * cols; ++i) {
    auto it = cells.find(static_cast<uint16_t>(i));
    if (it == cells.end() || !it->second) freeCells.push_back(static_cast<uint16_t>(i));
  }
  if (count > static_cast<int32_t>(freeCells.size())) {
    // More than there is room for would redraw for ever.
    core::Log::Errorf("SlotQuickFireController: {} symbols for {} free cells; {} placed", count,
                      freeCells.size(), freeCells.size());
    count = static_cast<int32_t>(freeCells.size());
  }
  count = std::max(count, 0);
  std::vector<uint16_t> positions;
  // Ends because count is at most the number of free cells, which are all distinct. With no free
  // cell, count is 0 and the index range is never used.
  while (static_cast<int32_t>(positions.size()) < count) {
    const uint16_t p =
        freeCells[static_cast<size_t>(SlotRandom::GetSlotRandom(0, static_cast<int>(freeCells.size()) - 1))];
    if (std::find(positions.begin(), positions.end(), p) == positions.end()) positions.push_back(p);
  }
  std::sort(positions.begin(), positions.end());
  orders.clear();
  for (int32_t c = 0; c < cols; ++c) {
    const auto m = static_cast<int32_t>(
        std::count_if(positions.begin(), positions.end(), [cols, c](uint16_t p) { return p % cols == c; }));
    const auto h = static_cast<int32_t>(orders.size());
    // Numbers fall within a column and rise from column to column. With 5 columns, cells 0, 5 and
    // 7 and countPlus 0, column 0 holds two symbols and gives 2, 1; column 2 then starts from h =
    // 2 and gives 3.
    for (int32_t k = m; k >= 1; --k)
      orders.push_back(h + k + countPlus);
  }
  // Raised after the numbering, so the next reel set continues it: after three symbols its lowest
  // number is 4.
  if (multiWheel) countPlus += count;
  for (uint16_t p : positions) {
    if (listener) listener(p, static_cast<uint16_t>(sym));
  }
  return orders;
}

bool SlotQuickFireController::TriggerFeature() {
  const bool was = feature;
  feature = false;
  order = 0;
  return was;
}

int32_t SlotQuickFireController::GetOrderState() {
  core::Log::Error("orders Count:" + std::to_string(orders.size()));
  for (int32_t o : orders)
    core::Log::Error(std::to_string(o) + "___");
  core::Log::Error("order:" + std::to_string(order));
  if (order < 0 || order >= static_cast<int32_t>(orders.size())) {
    core::Log::Errorf("SlotQuickFireController: no order {} of {}", order, orders.size());
    return 0;
  }
  // Each call moves on by one; past the end the check above answers 0 and order stays put.
  return orders[static_cast<size_t>(order++)];
}

void SlotQuickFireController::Destroy() {
  sym = -1;
  feature = false;
  qFCountAll = -1;
  order = 0;
  orders.clear();
  countPlus = 0;
}

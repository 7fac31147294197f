#pragma once
// TaskTypeController: hooks the themes, the game screen and the game
// controller call when features start and end. Only the two end hooks report.

#include <cstdint>
#include <functional>

class TaskTypeController {
 public:
  TaskTypeController() = delete;

  // "feature_trigger" with "featuregame" and the win's digit count.
  static void EndFeatureTirgger(uint64_t coin);
  // "feature_trigger" with "freegame" and the win's digit count.
  static void EndFreeGameTrigger(uint64_t coin);

  static void StartFeatureTirgger() {}
  static void StartBingoTirgger() {}
  static void WinTimeTrigger() {}
  static void WinCoinTrigger(uint64_t /*gold*/) {}
  static void CollectItemTrigger() {}
  // Does nothing, and the callback is not called.
  static void EndBingoTirgger(uint64_t /*coin*/, bool /*isNoMoney*/,
                              const std::function<void()>& /*callback*/) {}
};

#pragma once
// SlotGameExtend: the in-theme activity framework's helpers the free-game
// windows use.

#include <cstdint>

#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"

class SlotGame;

class SlotGameExtend {
 public:
  SlotGameExtend() = delete;

  // Clears the win display (WIN with 0), then shows coins with their big-win
  // tier; next runs when that display is done.
  static void TriggerBigWin(SlotGame& game, uint64_t coins, SlotNextAction next);
  // The current win record's free-spin flag.
  static bool IsFreeSpin(const SlotGame& game);
};

#pragma once
// SpinController: the game's spin counter, with the segment of the last counted spin.

#include <cstdint>

#include "SlotCore/SlotCore/SlotPlayer.h"

// Made with the slot game controller; spin start counts every spin through
// it. Per thread, like every singleton of the game, so side-by-side games
// (simulate --threads) count their own spins. Fresh after
// core::ResetAllSingletons.
class SpinController {
 public:
  static SpinController& Inst();

  // One more spin, and the player's current segment (unknown before login).
  void UpdateSpinCount();

  SlotPlayerType playerType = SlotPlayerType::UNKNOWN_PLAYER;
  int32_t spinCount = 0;
};

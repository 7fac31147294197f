#pragma once
// SpinController: the game scene's spin counter, with the segment of the last counted spin.

#include <cstdint>

#include "SlotCore/SlotCore/SlotPlayer.h"

// Lives on the game scene: the newest one made is the process-wide `inst`
// until it is destroyed. Spin start counts every spin through it.
class SpinController {
 public:
  // Null while no game scene holds one.
  static SpinController* inst;

  SpinController();
  ~SpinController();
  SpinController(const SpinController&) = delete;
  SpinController& operator=(const SpinController&) = delete;

  // One more spin, and the player's current segment (unknown before login).
  void UpdateSpinCount();

  SlotPlayerType playerType = SlotPlayerType::UNKNOWN_PLAYER;
  int32_t spinCount = 0;
};

/*
 * Counts spins on one shared instance, refreshing the player type when a player exists.
 */
#include "ThemeGame/SlotGame/SpinController.h"

#include "platform/core/Lazy.h"

SpinController& SpinController::Inst() {
  return core::Lazy<SpinController>::Inst();
}

void SpinController::UpdateSpinCount() {
  ++spinCount;
  if (const SlotPlayer* player = SlotPlayer::Inst()) playerType = player->GetPlayerType();
}

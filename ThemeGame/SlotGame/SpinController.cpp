#include "ThemeGame/SlotGame/SpinController.h"

SpinController* SpinController::inst = nullptr;

SpinController::SpinController() {
  inst = this;
}

SpinController::~SpinController() {
  // An older scene's counter must not take back the place of a newer one.
  if (inst == this) inst = nullptr;
}

void SpinController::UpdateSpinCount() {
  ++spinCount;
  if (const SlotPlayer* player = SlotPlayer::Inst()) playerType = player->GetPlayerType();
}

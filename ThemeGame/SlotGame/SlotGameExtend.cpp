/*
 * Lets callers show a big win through the slot UI and ask whether the current result is a free
 * spin's.
 */
#include "ThemeGame/SlotGame/SlotGameExtend.h"

#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotGame/SlotGame.h"

void SlotGameExtend::TriggerBigWin(SlotGame&, uint64_t coins, SlotNextAction next) {
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.TriggerWin(0, {}, true);
  ui.TriggerWin(coins, std::move(next), true);
}

bool SlotGameExtend::IsFreeSpin(const SlotGame& game) {
  // Without a win record the answer is false.
  const auto win = game.GetSlotWin();
  return win && win->_isFreeSpin;
}

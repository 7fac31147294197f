/*
 * Supplies the shared instance; the counter arithmetic is inline in the header.
 */
#include "ThemeGame/SlotGame/RespinController.h"

#include "platform/core/Lazy.h"

RespinController& RespinController::Inst() {
  return core::Lazy<RespinController>::Inst();
}

/*
 * Wraps the running game's id in one TaskEvent and raises it through SlotEvent inside a std::any,
 * so a handler has to take the object form; nothing is kept between calls.
 */
#include "ThemeGame/SlotGame/FeatureController.h"

#include <any>
#include <string>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "platform/core/Lazy.h"

FeatureController& FeatureController::Inst() {
  return core::Lazy<FeatureController>::Inst();
}

void FeatureController::AddFeatureProgreeToWQ() {
  const ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  const std::string theme = game != nullptr ? game->GetGameId() : std::string();
  SlotEvent::Trigger("feature", std::any(TaskEvent("feature", "feature", theme, 1)));
}

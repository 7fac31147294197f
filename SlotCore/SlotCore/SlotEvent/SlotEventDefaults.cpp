// The bus's built-in entries, kept apart from the bus itself because they
// reach the store and the running game.
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"

namespace {

void SetFlagOnce(const char* key) {
  SlotDB& db = SlotDB::Inst("default");
  if (db.GetInt(key, -1) != 1) db.SetInt(key, 1);
}

}  // namespace

void SlotEvent::registerDefaultEvents() {
  SuppressEvent("wheel-spin", "fortune_wheel");

  RegisterEvent("spin", [](const UniValue& data) {
    int32_t spin = data.Get<int32_t>();
    if (spin == 1) {
      // The holder is set before the first scene; a run without a game
      // controller simply is not that game.
      ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
      if (game && game->GetGameId() == "GameFarmFortune") SetFlagOnce("_first_farm_spin_");
    }
    if (spin == 10) SetFlagOnce("_first_10spins_");
  });

  // Reads its TaskEvent and has no effect; it is kept because it takes a
  // handle like any other registration.
  RegisterEvent("level-up", [](const std::any& data) { (void)std::any_cast<TaskEvent>(&data); });
}

/*
 * Logs the running theme's id, then passes the win to AnalyticsCatalog as a BigInt. The two hooks
 * differ only in log prefix and feature name.
 */
#include "SlotCore/SDK/TaskTypeController.h"

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/AnalyticsCatalog.h"
#include "platform/core/Log.h"

namespace {

std::string RunningGameId() {
  // With no game running the id is empty, so the log line simply ends after its colon.
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->GetGameId() : std::string();
}

}  // namespace

void TaskTypeController::EndFeatureTirgger(uint64_t coin) {
  core::Log::Info("EndFeatureTirgger_feature_trigger : " + RunningGameId());
  AnalyticsCatalog::FeatureTrigger("featuregame", num::BigInt(coin));
}

void TaskTypeController::EndFreeGameTrigger(uint64_t coin) {
  core::Log::Info("EndFeatureTirgger_free : " + RunningGameId());
  AnalyticsCatalog::FeatureTrigger("freegame", num::BigInt(coin));
}

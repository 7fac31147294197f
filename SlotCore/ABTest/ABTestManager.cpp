/*
 * Turns a remote number into one of three AbTest objects and keeps it in abTest. The early return
 * makes later calls keep the first choice, even if the remote value has changed since.
 */
#include "SlotCore/ABTest/ABTestManager.h"

#include "SlotCore/ABTest/AbTest_B.h"
#include "SlotCore/ABTest/AbTest_C.h"
#include "SlotCore/SlotCore/SlotConfig/RemoteConfig.h"
#include "platform/core/Log.h"

void ABTestManager::InitAbTest() {
  if (abTest) return;
  if (RemoteConfig("game_strategy").Get(RemoteKey::AB_TEST, 0) == 2) {
    core::Log::Info("abtest c");
    abTest = std::make_unique<AbTest_C>();
  } else if (RemoteConfig("game_strategy").Get(RemoteKey::AB_TEST, 0) == 1) {
    core::Log::Info("abtest b");
    abTest = std::make_unique<AbTest_B>();
  } else {
    abTest = std::make_unique<AbTest>();
  }
}

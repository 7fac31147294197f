#include "SlotCore/ABTest/ABController.h"

#include <string>

#include "SlotCore/SlotCore/SlotConfig/RemoteConfig.h"
#include "platform/core/Log.h"

// Overwrites PopupMain's starting 1 with the remote value, whose fallback is 0, and logs the
// result.
void ABController::InitAbTest() {
  PopupMain = RemoteConfig("event_popup").Get(RemoteKey::EVENT, 0);
  core::Log::Info("abcontroller : event_popup new_popup :" + std::to_string(PopupMain));
}

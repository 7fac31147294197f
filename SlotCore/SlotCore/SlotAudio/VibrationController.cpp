/*
 * Each call walks from the player class to its static activity and on to that activity's vibrator
 * service, then invokes the Java method by name. A missing link is logged and ends the walk with
 * null, which turns the call into a no-op.
 */
#include "SlotCore/SlotCore/SlotAudio/VibrationController.h"

#include <memory>

#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/core/Log.h"
#include "platform/jni/Class.h"
#include "platform/jni/ClassRegistry.h"

namespace {

// The vibrator service of the running activity, or null where there is none.
std::shared_ptr<jni::Object> VibratorService() {
  auto player = jni::ClassRegistry::Get().Open(OrvelSdk::Instance().playerClassName());
  if (!player) {
    core::Log::Info("vibrate: no player class on the bridge");
    return nullptr;
  }
  auto activity = player->GetStatic("currentActivity").AsObject();
  if (!activity) {
    core::Log::Info("vibrate: no current activity");
    return nullptr;
  }
  auto service = activity->Call("getSystemService", {jni::Value("vibrator")}).AsObject();
  if (!service) core::Log::Info("vibrate: no vibrator service");
  return service;
}

}  // namespace

void VibrationController::Vibrate(int64_t milliseconds) {
  if (auto service = VibratorService()) service->Call("vibrate", {jni::Value(milliseconds)});
}

void VibrationController::Vibrate(const std::vector<int64_t>& pattern, int32_t repeat) {
  // Java picks the overload by argument types: the pattern goes over as 64-bit values and the
  // index as a 32-bit one, matching Android's vibrate(long[], int).
  if (auto service = VibratorService()) service->Call("vibrate", {jni::Value(pattern), jni::Value(repeat)});
}

void VibrationController::Cancel() {
  if (auto service = VibratorService()) service->Call("cancel");
}

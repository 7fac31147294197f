/*
 * Each method wraps its arguments in one StepWaits coroutine and hands it to StartOn with this
 * component as owner; no state is kept here, so several waits can be pending side by side.
 */
#include "utility/PersistStepTaskHelper.h"

#include <utility>

#include "utility/StepWaits.h"

void PersistStepTaskHelper::WaitSec(float sec, std::function<void()> call) {
  // False picks scaled time: at time scale 0.5, a sec of 2 lasts about 4 real seconds.
  utility_detail::StartOn(*this, utility_detail::CallAfterSeconds(sec, false, std::move(call)));
}

void PersistStepTaskHelper::WaitSecReal(float sec, std::function<void()> call) {
  utility_detail::StartOn(*this, utility_detail::CallAfterSeconds(sec, true, std::move(call)));
}

void PersistStepTaskHelper::WaitForFrame(int frame, std::function<void()> call) {
  utility_detail::StartOn(*this, utility_detail::CallAfterFrames(frame, std::move(call)));
}

void PersistStepTaskHelper::WaitFrameEnd(std::function<void()> call) {
  utility_detail::StartOn(*this, utility_detail::CallAtFrameEnd(std::move(call)));
}

void PersistStepTaskHelper::WaitUntil(std::function<bool()> condition, std::function<void()> call) {
  utility_detail::StartOn(*this, utility_detail::CallWhen(std::move(condition), std::move(call)));
}

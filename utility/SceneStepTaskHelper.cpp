/*
 * Passes each wait to a StepWaits coroutine that runs on this component's scene object, so a
 * pending wait lasts no longer than that object.
 */
#include "utility/SceneStepTaskHelper.h"

#include <utility>

#include "utility/StepWaits.h"

void SceneStepTaskHelper::WaitSecReal(float sec, std::function<void()> call) {
  // True picks real time.
  utility_detail::StartOn(*this, utility_detail::CallAfterSeconds(sec, true, std::move(call)));
}

void SceneStepTaskHelper::WaitFrame(int frameCount, std::function<void()> call) {
  utility_detail::StartOn(*this, utility_detail::CallAfterFrames(frameCount, std::move(call)));
}

void SceneStepTaskHelper::WaitFrameEnd(std::function<void()> call) {
  utility_detail::StartOn(*this, utility_detail::CallAtFrameEnd(std::move(call)));
}

#pragma once
// The frame-stepped waits both step-task helpers run: each is one task that
// waits, then calls `call` once (an empty call is allowed).

#include <functional>

#include "platform/engine/Scene.h"
#include "platform/task/Task.h"

namespace utility_detail {

// Starts `t` on the owner's object. An owner whose object is gone runs
// nothing, as the task would have ended with the object.
void StartOn(engine::Behaviour& owner, task::Task<> t);

task::Task<> CallAfterSeconds(double sec, bool real, std::function<void()> call);
// frames <= 0 calls at once.
task::Task<> CallAfterFrames(int frames, std::function<void()> call);
task::Task<> CallAtFrameEnd(std::function<void()> call);
// Tests the condition at once, then once a frame.
task::Task<> CallWhen(std::function<bool()> condition, std::function<void()> call);

}  // namespace utility_detail

/*
 * Each wait is a coroutine that suspends on one awaitable and then makes its callback, while
 * StartOn ties it to the owner's scene object.
 */
#include "utility/StepWaits.h"

#include <utility>

#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"

namespace utility_detail {

void StartOn(engine::Behaviour& owner, task::Task<> t) {
  if (engine::SceneObject* object = owner.sceneObject()) object->host().Start(std::move(t));
}

// Callables are taken by value so the coroutine frame keeps them across the suspension; a
// reference could dangle by then.
task::Task<> CallAfterSeconds(double sec, bool real, std::function<void()> call) {
  if (real) {
    co_await task::RealSeconds(sec);
  } else {
    co_await task::Seconds(sec);
  }
  // Calling an empty std::function would throw std::bad_function_call.
  if (call) call();
}

task::Task<> CallAfterFrames(int frames, std::function<void()> call) {
  co_await task::Frames(frames);
  if (call) call();
}

task::Task<> CallAtFrameEnd(std::function<void()> call) {
  co_await task::EndOfFrame();
  if (call) call();
}

task::Task<> CallWhen(std::function<bool()> condition, std::function<void()> call) {
  co_await task::WaitUntil(std::move(condition));
  if (call) call();
}

}  // namespace utility_detail

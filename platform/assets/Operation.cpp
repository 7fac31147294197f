/*
 * Ends a job once and tells its watchers in a separate step: Succeed and Fail only record the
 * outcome, and the callbacks wait in `callbacks_` until DeliverCallbacks runs them.
 */
#include "platform/assets/Operation.h"

#include <exception>

#include "platform/core/Log.h"

namespace assets {

void Operation::OnComplete(std::function<void(Operation&)> fn) {
  if (!fn) return;
  if (delivered_) {
    Guarded([&] { fn(*this); });
    return;
  }
  callbacks_.push_back(std::move(fn));
}

void Operation::Succeed() {
  // The first outcome stands, so a late reply cannot overturn an earlier failure.
  if (isDone()) return;
  status_ = Status::Succeeded;
  progress_ = 1;
}

void Operation::Fail(std::string error) {
  if (isDone()) return;
  status_ = Status::Failed;
  error_ = std::move(error);
}

void Operation::FailUntracked(std::string error) {
  Fail(std::move(error));
  DeliverCallbacks();
}

void Operation::Guarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    core::Log::Errorf("assets: operation callback threw: {}", e.what());
  } catch (...) {
    core::Log::Error("assets: operation callback threw");
  }
}

void Operation::DeliverCallbacks() {
  // Set before the loop, so a callback that calls OnComplete gets its new one run at once, nested
  // inside it.
  delivered_ = true;
  // A callback may add another one; each runs exactly once.
  while (!callbacks_.empty()) {
    auto fns = std::move(callbacks_);
    callbacks_.clear();
    for (auto& fn : fns)
      Guarded([&] { fn(*this); });
  }
}

}  // namespace assets

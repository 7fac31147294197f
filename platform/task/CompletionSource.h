#pragma once
// A result set from outside a task (a callback, another task) that tasks await.

#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/task/Scheduler.h"
#include "platform/task/Task.h"

namespace task {

namespace detail {

template <class T>
struct SourceState {
  uint64_t stamp = 0;  // 0 while unset
  std::optional<T> value;
};
template <>
struct SourceState<void> {
  uint64_t stamp = 0;
};

template <class T>
struct SourceWait : WaitAwaiter {
  explicit SourceWait(std::shared_ptr<SourceState<T>> s) : state(std::move(s)) {
    kind = Kind::Flag;
    flag = std::shared_ptr<const uint64_t>(state, &state->stamp);
  }
  bool await_ready() const noexcept { return state->stamp != 0; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    static_assert(kIsTaskPromise<P>, "awaited from a task");
    Suspend(h);
  }
  T await_resume() const {
    if constexpr (!std::is_void_v<T>) return *state->value;
  }
  std::shared_ptr<SourceState<T>> state;
};

}  // namespace detail

// Copies share one result. Every waiter gets it (a copy each); the first
// TrySetResult wins. Waiters resume in the Tasks phase, at once if already set.
template <class T = void>
class CompletionSource {
 public:
  template <class U = T>
  requires(!std::is_void_v<U>) bool TrySetResult(U value) {
    if (state_->stamp != 0) return false;
    state_->value.emplace(std::move(value));
    state_->stamp = detail::NextStamp();
    return true;
  }
  template <class U = T>
  requires std::is_void_v<U>
  bool TrySetResult() {
    if (state_->stamp != 0) return false;
    state_->stamp = detail::NextStamp();
    return true;
  }
  bool done() const { return state_->stamp != 0; }
  detail::SourceWait<T> Wait() const { return detail::SourceWait<T>(state_); }

 private:
  std::shared_ptr<detail::SourceState<T>> state_ = std::make_shared<detail::SourceState<T>>();
};

}  // namespace task

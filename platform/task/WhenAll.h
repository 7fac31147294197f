#pragma once
// Runs several tasks side by side and waits for all of them.

#include <coroutine>
#include <exception>
#include <utility>
#include <vector>

#include "platform/task/Task.h"

namespace task {

namespace detail {

// Starts each branch in its own place of the resume order; the last branch to
// end resumes the awaiting task.
struct JoinAwaiter {
  std::vector<Task<>>& branches;
  JoinState join;

  bool await_ready() const noexcept;
  template <class P>
  bool await_suspend(std::coroutine_handle<P> parent) {
    static_assert(kIsTaskPromise<P>, "awaited from a task");
    return StartBranches(parent.promise().ctx, parent);
  }
  // Rethrows the first branch's exception, once all have ended.
  void await_resume() const;
  bool StartBranches(const Context& ctx, std::coroutine_handle<> parent);
};

inline Task<> Discard(Task<> t) {
  return t;
}
template <class T>
Task<> Discard(Task<T> t) {
  (void)co_await std::move(t);
}

}  // namespace detail

// Ends when every task has ended; the first exception (in argument order) is
// rethrown after all have ended.
Task<> WhenAll(std::vector<Task<>> tasks);

template <class... T>
requires(sizeof...(T) > 0) Task<> WhenAll(Task<T>... tasks) {
  std::vector<Task<>> list;
  list.reserve(sizeof...(T));
  (list.push_back(detail::Discard(std::move(tasks))), ...);
  return WhenAll(std::move(list));
}

}  // namespace task

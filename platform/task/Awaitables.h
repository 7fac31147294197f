#pragma once
// What a task can wait for: frames, scaled or real time, the end of the frame,
// a condition, a completion callback. A wait that is already met ("at once")
// does not suspend; any other resumes in a later Tasks phase.
//
// g++ 12 trap: a lambda (or braced temporary) that owns something, such as
// `[p = std::make_shared<X>()] {...}` or `[text] {...}` with a string, is
// destroyed twice when written inside the co_await expression. Name it first:
//   auto ready = [p] { return p->done; };
//   co_await task::WaitUntil(ready);
// Lambdas capturing only references or plain values are fine inline.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "platform/task/Scheduler.h"
#include "platform/task/Task.h"

namespace task {

namespace detail {

template <WaitNode::Kind K>
struct SimpleWait : WaitAwaiter {
  SimpleWait() { kind = K; }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    static_assert(kIsTaskPromise<P>, "awaited from a task");
    Suspend(h);
  }
  void await_resume() const noexcept {}
};

struct FramesWait : SimpleWait<WaitNode::Kind::Frame> {
  explicit FramesWait(int n) { frames = n; }
  bool await_ready() const noexcept { return frames <= 0; }
};

struct TimeWait : WaitAwaiter {
  TimeWait(double s, bool real) {
    kind = real ? Kind::Real : Kind::Scaled;
    seconds = s;
  }
  bool await_ready() const noexcept { return !(seconds > 0); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    static_assert(kIsTaskPromise<P>, "awaited from a task");
    Suspend(h);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrameWait : SimpleWait<WaitNode::Kind::EndOfFrame> {
  bool await_ready() const noexcept { return false; }
};

struct UntilWait : WaitAwaiter {
  explicit UntilWait(std::function<bool()> p) {
    kind = Kind::Predicate;
    pred = std::move(p);
  }
  // An empty condition counts as met.
  bool await_ready() const { return !pred || pred(); }
  template <class P>
  void await_suspend(std::coroutine_handle<P> h) {
    static_assert(kIsTaskPromise<P>, "awaited from a task");
    Suspend(h);
  }
  void await_resume() const {
    if (error) std::rethrow_exception(error);
  }
};

struct CallbackWait : WaitAwaiter {
  explicit CallbackWait(std::function<void(std::function<void()>)> fn) : start(std::move(fn)) {
    kind = Kind::Flag;
  }
  bool await_ready() const noexcept { return !start; }
  template <class P>
  bool await_suspend(std::coroutine_handle<P> h) {
    static_assert(kIsTaskPromise<P>, "awaited from a task");
    auto stamp = std::make_shared<uint64_t>(0);
    // The callback may fire much later, after this task is gone: it only
    // touches the shared stamp.
    start([stamp] {
      if (*stamp == 0) *stamp = NextStamp();
    });
    if (*stamp != 0) return false;  // called back at once
    flag = std::move(stamp);
    Suspend(h);
    return true;
  }
  void await_resume() const noexcept {}
  std::function<void(std::function<void()>)> start;
};

}  // namespace detail

// Resumes in the Tasks phase of the next frame.
inline detail::FramesWait NextFrame() {
  return detail::FramesWait(1);
}
// Resumes `n` frames later; n <= 0 goes on at once.
inline detail::FramesWait Frames(int n) {
  return detail::FramesWait(n);
}
// Scaled time: stands still while the time scale is 0. <= 0 goes on at once.
inline detail::TimeWait Seconds(double seconds) {
  return detail::TimeWait(seconds, false);
}
// Unscaled time: goes on while the game is paused.
inline detail::TimeWait RealSeconds(double seconds) {
  return detail::TimeWait(seconds, true);
}
// Scaled milliseconds, like every other game wait.
inline detail::TimeWait Millis(int ms) {
  return detail::TimeWait(ms / 1000.0, false);
}
// Resumes in the EndOfFrame phase of this frame (of the next one when awaited
// during EndOfFrame or between frames).
inline detail::EndOfFrameWait EndOfFrame() {
  return {};
}
// Tests `pred` at once, then once a frame in the Tasks phase. An exception
// from `pred` is rethrown into the waiting task.
inline detail::UntilWait WaitUntil(std::function<bool()> pred) {
  return detail::UntilWait(std::move(pred));
}
// Calls `start(done)` and waits until `done` is called (at once if `start`
// calls it at once). Later and repeated calls of `done` are harmless.
inline detail::CallbackWait FromCallback(std::function<void(std::function<void()>)> start) {
  return detail::CallbackWait(std::move(start));
}

}  // namespace task

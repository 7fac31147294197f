#pragma once
// Lazy coroutines on the frame loop.
//
// A Task<T> does nothing until a TaskHost starts it or another task awaits it.
// Awaiting a task runs it to its end and gives its result, or rethrows its
// exception. The chain of awaited tasks of one started task is owned by the
// host through the outermost frame: destroying it destroys the whole chain.
//
// g++ 12 rules for coroutines here: no capturing coroutine lambdas, parameters
// by value, no co_await inside ?: or initialiser lists.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace task {

template <class T = void>
class Task;

namespace detail {

class Scheduler;
struct RootState;

// Which started task a coroutine belongs to, and its place in the resume
// order (start order; each WhenAll branch gets a place of its own).
struct Context {
  RootState* root = nullptr;
  uint64_t seq = 0;
};

// Counts the running branches of a WhenAll; the last one to end resumes it.
struct JoinState {
  size_t remaining = 0;
  std::coroutine_handle<> parent;
  std::coroutine_handle<> BranchDone() noexcept {
    return --remaining == 0 ? parent : std::coroutine_handle<>(std::noop_coroutine());
  }
};

// Coroutine frames come from per-thread free lists by size class: the spin's
// chain starts a task for every step, and the frames of one step are the
// frames of the next.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

struct PromiseBase {
  static void* operator new(std::size_t size) { return AllocateFrame(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { FreeFrame(frame, size); }

  Context ctx;
  std::coroutine_handle<> continuation;
  JoinState* join = nullptr;
  std::exception_ptr error;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
      PromiseBase& p = h.promise();
      if (p.join) return p.join->BranchDone();
      if (p.continuation) return p.continuation;
      return std::noop_coroutine();  // a started task: back to whoever resumed it
    }
    void await_resume() noexcept {}
  };

  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }
};

template <class T>
struct Promise : PromiseBase {
  std::optional<T> value;
  Task<T> get_return_object() noexcept;
  template <class U>
  void return_value(U&& v) {
    value.emplace(std::forward<U>(v));
  }
};

template <>
struct Promise<void> : PromiseBase {
  Task<void> get_return_object() noexcept;
  void return_void() noexcept {}
};

template <class P>
constexpr bool kIsTaskPromise = std::is_base_of_v<PromiseBase, P>;

}  // namespace detail

// A lazily started coroutine with a result of type T (or none), or a result
// known already (Ready): a hook that mostly has nothing to wait for answers
// without a frame, and a caller may take the answer in place of awaiting it.
template <class T>
class [[nodiscard]] Task {
  // For void, whether the task is ready.
  using ReadySlot = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) noexcept : h_(h) {}
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})), ready_(std::exchange(other.ready_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
      ready_ = std::exchange(other.ready_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  // A task done from the start with `v` (no frame: valid() is false).
  template <class U = T>
  requires(!std::is_void_v<U>) static Task Ready(U v) {
    Task t;
    t.ready_.emplace(std::move(v));
    return t;
  }
  template <class U = T>
  requires std::is_void_v<U>
  static Task Ready() {
    Task t;
    t.ready_ = true;
    return t;
  }
  bool ready() const noexcept { return static_cast<bool>(ready_); }
  // The result of a ready task (once).
  template <class U = T>
  requires(!std::is_void_v<U>) U TakeReady() { return std::move(*ready_); }

  bool valid() const noexcept { return static_cast<bool>(h_); }
  bool done() const noexcept { return h_ && h_.done(); }

  // The frame, for the scheduler; the caller takes ownership.
  Handle Release() noexcept { return std::exchange(h_, {}); }
  Handle handle() const noexcept { return h_; }

  struct Awaiter {
    Task& t;
    bool await_ready() const noexcept { return !t.h_ || t.h_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      static_assert(detail::kIsTaskPromise<P>, "tasks are awaited from tasks");
      t.h_.promise().ctx = parent.promise().ctx;
      t.h_.promise().continuation = parent;
      return t.h_;
    }
    T await_resume() {
      if (!t.h_) {
        if (!t.ready_) throw std::logic_error("awaited an empty task");
        if constexpr (!std::is_void_v<T>)
          return std::move(*t.ready_);
        else
          return;
      }
      if (t.h_.promise().error) std::rethrow_exception(t.h_.promise().error);
      if constexpr (!std::is_void_v<T>) return std::move(*t.h_.promise().value);
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{*this}; }
  Awaiter operator co_await() & noexcept { return Awaiter{*this}; }

 private:
  void Reset() noexcept {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
  ReadySlot ready_{};
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> detail::Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace task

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

// A lazily started coroutine with a result of type T (or none).
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::Promise<T>;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) noexcept : h_(h) {}
  Task(Task&& other) noexcept : h_(std::exchange(other.h_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      Reset();
      h_ = std::exchange(other.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { Reset(); }

  bool valid() const noexcept { return static_cast<bool>(h_); }
  bool done() const noexcept { return h_ && h_.done(); }

  // The frame, for the scheduler; the caller takes ownership.
  Handle Release() noexcept { return std::exchange(h_, {}); }
  Handle handle() const noexcept { return h_; }

  struct Awaiter {
    Handle h;
    bool await_ready() const noexcept { return !h || h.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
      static_assert(detail::kIsTaskPromise<P>, "tasks are awaited from tasks");
      h.promise().ctx = parent.promise().ctx;
      h.promise().continuation = parent;
      return h;
    }
    T await_resume() {
      if (!h) throw std::logic_error("awaited an empty task");
      if (h.promise().error) std::rethrow_exception(h.promise().error);
      if constexpr (!std::is_void_v<T>) return std::move(*h.promise().value);
    }
  };
  Awaiter operator co_await() && noexcept { return Awaiter{h_}; }
  Awaiter operator co_await() & noexcept { return Awaiter{h_}; }

 private:
  void Reset() noexcept {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

template <class T>
Task<T> detail::Promise<T>::get_return_object() noexcept {
  return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> detail::Promise<void>::get_return_object() noexcept {
  return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace task

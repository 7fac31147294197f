#include "platform/task/WhenAll.h"

#include "platform/task/Scheduler.h"
#include "platform/task/TaskHost.h"

namespace task {

namespace detail {

bool JoinAwaiter::await_ready() const noexcept {
  for (auto& t : branches) {
    if (t.valid() && !t.done()) return false;
  }
  return true;
}

bool JoinAwaiter::StartBranches(const Context& ctx, std::coroutine_handle<> parent) {
  join.parent = parent;
  // One extra count held here so a branch ending at once cannot resume the
  // parent before it has suspended.
  join.remaining = branches.size() + 1;
  for (auto& t : branches) {
    if (ctx.root->cancelled) break;  // a branch cancelled the whole task
    if (!t.valid() || t.done()) {
      --join.remaining;
      continue;
    }
    auto h = t.handle();
    h.promise().ctx = Context{ctx.root, ctx.root->scheduler->NextSeq()};
    h.promise().join = &join;
    h.resume();
  }
  return --join.remaining != 0;
}

void JoinAwaiter::await_resume() const {
  for (auto& t : branches) {
    if (t.valid() && t.handle().promise().error) std::rethrow_exception(t.handle().promise().error);
  }
}

}  // namespace detail

Task<> WhenAll(std::vector<Task<>> tasks) {
  detail::JoinAwaiter join{tasks, {}};
  co_await join;
}

}  // namespace task

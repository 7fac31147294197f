#pragma once
// Owners of started tasks. A task lives as long as its host: destroying the
// host (or cancelling) destroys the suspended frames without resuming them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/task/FrameAllocator.h"
#include "platform/task/Task.h"

namespace task {

using TaskId = uint64_t;  // 0 is never a task

class TaskHost;

namespace detail {

// One started task: its outermost frame and its bookkeeping, shared with the
// scheduler so a task whose host goes away while it runs is finished safely.
struct RootState : std::enable_shared_from_this<RootState> {
  TaskId id = 0;
  TaskHost* host = nullptr;  // null once the host let go of it
  Scheduler* scheduler = nullptr;
  Task<>::Handle frame;  // owned
  std::function<void()> onDone;
  int running = 0;  // > 0 while some frame of this task executes
  bool cancelled = false;

  ~RootState() { DestroyFrame(); }
  void DestroyFrame() noexcept {
    if (auto f = std::exchange(frame, {})) f.destroy();
  }
};

// Resumes `h` (a frame of `root`), then finishes or disposes of the task.
void ResumeIn(RootState& root, std::coroutine_handle<> h);

}  // namespace detail

// Starts tasks and owns them. Owned by a scene object or a UI object.
class TaskHost {
 public:
  TaskHost() = default;
  ~TaskHost();
  TaskHost(const TaskHost&) = delete;
  TaskHost& operator=(const TaskHost&) = delete;

  // Runs `t` at once up to its first wait; it is resumed in the Tasks phase of
  // the current World. Returns 0 when the task was not started (empty or
  // ready task, no World, closed host).
  TaskId Start(Task<> t) { return Start(std::move(t), nullptr); }
  // As Start; `onDone` runs when the task ends normally (not when it throws
  // or is cancelled), at once for a ready task the host would take.
  TaskId Start(Task<> t, std::function<void()> onDone);
  // Whether Start would take a task now (an open host inside a World); logs
  // the drop as Start does when there is no World. Lets a caller run a step
  // in place when it has nothing to wait for.
  bool CanStart() const;

  // Destroys the task's frames without resuming them; false if it is not running.
  bool Cancel(TaskId id);
  void CancelAll();
  // Cancels everything and refuses later starts (an owner that is gone).
  void Close();
  bool closed() const { return closed_; }

  int running() const { return static_cast<int>(roots_.size()); }
  bool IsRunning(TaskId id) const { return roots_.count(id) != 0; }

 private:
  friend void detail::ResumeIn(detail::RootState&, std::coroutine_handle<>);
  static void Drop(detail::RootState& r);
  static void Settle(const std::shared_ptr<detail::RootState>& r);
  std::map<TaskId, std::shared_ptr<detail::RootState>, std::less<TaskId>,
           FrameAllocator<std::pair<const TaskId, std::shared_ptr<detail::RootState>>>>
      roots_;
  bool closed_ = false;
};

// Starts `t` on `host` and calls `onDone` when it ends normally.
inline TaskId StartWithCallback(TaskHost& host, Task<> t, std::function<void()> onDone) {
  return host.Start(std::move(t), std::move(onDone));
}

}  // namespace task

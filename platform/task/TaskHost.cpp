#include "platform/task/TaskHost.h"

#include "platform/core/Log.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/World.h"
#include "platform/task/Scheduler.h"

namespace task {

namespace detail {

namespace {

std::string Describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return ex.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

void ResumeIn(RootState& root, std::coroutine_handle<> h) {
  // Kept alive across the resume even if its host lets go of it meanwhile.
  std::shared_ptr<RootState> keep = root.shared_from_this();
  ++keep->running;
  h.resume();
  --keep->running;
  TaskHost::Settle(keep);
}

}  // namespace detail

// After a frame of `r` ran: dispose of a cancelled task, or finish an ended one.
void TaskHost::Settle(const std::shared_ptr<detail::RootState>& r) {
  if (r->running > 0) return;
  if (r->cancelled) {
    r->DestroyFrame();
    return;
  }
  if (!r->frame || !r->frame.done()) return;
  std::exception_ptr error = r->frame.promise().error;
  r->DestroyFrame();
  if (TaskHost* host = std::exchange(r->host, nullptr)) host->roots_.erase(r->id);
  if (error) {
    core::Log::Errorf("task {} failed: {}", r->id, detail::Describe(error));
  } else if (r->onDone) {
    engine::CallGuarded("completion callback of task", std::to_string(r->id), r->onDone);
  }
}

TaskHost::~TaskHost() {
  CancelAll();
}

bool TaskHost::CanStart() const {
  if (closed_) return false;
  if (!engine::World::Current()) {
    core::Log::Error("TaskHost: a task was started without a World; dropped");
    return false;
  }
  return true;
}

TaskId TaskHost::Start(Task<> t, std::function<void()> onDone) {
  if (t.ready()) {
    if (onDone && CanStart()) engine::CallGuarded("completion callback of task", "0", onDone);
    return 0;
  }
  if (!t.valid() || !CanStart()) return 0;
  auto& scheduler = detail::Scheduler::Of(*engine::World::Current());
  // The reel-done chain starts a task for every step: the state and its entry come from the free lists.
  auto r = MakePooledShared<detail::RootState>();
  r->id = scheduler.NextSeq();
  r->host = this;
  r->scheduler = &scheduler;
  r->frame = t.Release();
  r->onDone = std::move(onDone);
  r->frame.promise().ctx = detail::Context{r.get(), r->id};
  roots_.emplace(r->id, r);
  TaskId id = r->id;
  detail::ResumeIn(*r, r->frame);
  return id;
}

void TaskHost::Drop(detail::RootState& r) {
  r.host = nullptr;
  r.cancelled = true;
  // A task cancelled from inside itself is finished once its frame suspends.
  if (r.running == 0) r.DestroyFrame();
}

bool TaskHost::Cancel(TaskId id) {
  auto it = roots_.find(id);
  if (it == roots_.end()) return false;
  auto r = std::move(it->second);
  roots_.erase(it);
  Drop(*r);
  return true;
}

void TaskHost::CancelAll() {
  // Destroying frames runs their destructors, which may touch this host.
  while (!roots_.empty()) {
    auto roots = std::move(roots_);
    roots_.clear();
    for (auto& [id, r] : roots)
      Drop(*r);
  }
}

void TaskHost::Close() {
  closed_ = true;
  CancelAll();
}

}  // namespace task

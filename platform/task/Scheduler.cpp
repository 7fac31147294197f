#include "platform/task/Scheduler.h"

#include "platform/core/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/task/TaskHost.h"

namespace task::detail {

namespace {
thread_local uint64_t tStamp = 0;
// Waits compare times summed frame by frame and durations given as float;
// forgive that much so Seconds(0.1f) does not slip a frame.
constexpr double kTimeSlack = 1e-5;
}  // namespace

uint64_t NextStamp() {
  return ++tStamp;
}
uint64_t CurrentStamp() {
  return tStamp;
}

WaitNode::~WaitNode() {
  if (scheduler) scheduler->Unregister(*this);
}

void WaitAwaiter::Arm(RootState* root, uint64_t seq, std::coroutine_handle<> h) {
  SLOT_ASSERT(root != nullptr && root->scheduler != nullptr);
  Scheduler& s = *root->scheduler;
  const engine::Time& t = s.world().time();
  switch (kind) {
    case Kind::Frame:
      frame = t.frameCount() + frames;
      break;
    case Kind::Scaled:
      target = t.time() + seconds;
      break;
    case Kind::Real:
      target = t.realtime() + seconds;
      break;
    default:
      break;
  }
  s.Register(*this, root, seq, h);
}

Scheduler::Scheduler(engine::World& world) : world_(world) {
  tasksHook_ =
      world_.AddPhaseHook(engine::Phase::Tasks, [this](const engine::FrameTime&) { RunPass(waits_, false); });
  endHook_ = world_.AddPhaseHook(engine::Phase::EndOfFrame,
                                 [this](const engine::FrameTime&) { RunPass(endWaits_, true); });
}

Scheduler::~Scheduler() {
  world_.RemovePhaseHook(tasksHook_);
  world_.RemovePhaseHook(endHook_);
  // Frames that outlive the World (hosts kept elsewhere) must not reach back.
  for (auto* waits : {&waits_, &endWaits_}) {
    for (auto& [key, node] : *waits)
      node->scheduler = nullptr;
    waits->clear();
  }
}

Scheduler& Scheduler::Of(engine::World& world) {
  return world.EnsureService<Scheduler>(world);
}

void Scheduler::Register(WaitNode& n, RootState* root, uint64_t seq, std::coroutine_handle<> h) {
  n.scheduler = this;
  n.root = root;
  n.handle = h;
  n.key = {seq, ++registrations_};
  (n.kind == WaitNode::Kind::EndOfFrame ? endWaits_ : waits_).emplace(n.key, &n);
}

void Scheduler::Unregister(WaitNode& n) {
  (n.kind == WaitNode::Kind::EndOfFrame ? endWaits_ : waits_).erase(n.key);
  n.scheduler = nullptr;
}

bool Scheduler::Met(WaitNode& n) const {
  const engine::Time& t = world_.time();
  switch (n.kind) {
    case WaitNode::Kind::Frame:
      return t.frameCount() >= n.frame;
    case WaitNode::Kind::Scaled:
      return t.time() + kTimeSlack >= n.target;
    case WaitNode::Kind::Real:
      return t.realtime() + kTimeSlack >= n.target;
    case WaitNode::Kind::Flag:
      return *n.flag != 0 && *n.flag <= passStamp_;
    case WaitNode::Kind::EndOfFrame:
      return true;
    case WaitNode::Kind::Predicate:
      try {
        return n.pred();
      } catch (...) {
        n.error = std::current_exception();
        return true;
      }
  }
  return false;
}

void Scheduler::RunPass(Waits& waits, bool endOfFrame) {
  // Only waits registered before the pass take part: one registered by a task
  // resumed in this pass is for a later frame. Likewise a flag set now.
  const uint64_t lastRegistration = registrations_;
  passStamp_ = CurrentStamp();
  std::pair<uint64_t, uint64_t> last{0, 0};
  for (;;) {
    // Re-found each time: a resumed task may end or cancel any other wait.
    auto it = waits.upper_bound(last);
    while (it != waits.end() && it->first.second > lastRegistration)
      ++it;
    if (it == waits.end()) break;
    last = it->first;
    WaitNode* n = it->second;
    if (n->root->cancelled) continue;
    if (!endOfFrame) {
      bool met = Met(*n);
      if (n->kind == WaitNode::Kind::Predicate) {
        // The condition ran game code, which may have destroyed this wait.
        it = waits.find(last);
        if (it == waits.end() || it->second != n) continue;
      }
      if (!met) continue;
    }
    waits.erase(it);
    n->scheduler = nullptr;
    // `n` lives in the frame and dies as the task moves past its co_await.
    ResumeIn(*n->root, n->handle);
  }
}

}  // namespace task::detail

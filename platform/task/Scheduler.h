#pragma once
// The World's task scheduler: the waits of suspended tasks, resumed in the
// Tasks phase (and the EndOfFrame phase) in start order. Internal to the task
// module; game code uses the awaitables.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <utility>

namespace engine {
class World;
}

namespace task::detail {

struct RootState;
class Scheduler;

// Stamps of completion flags: a flag set during a Tasks phase has a stamp
// above that phase's mark, so its waiter resumes next frame.
uint64_t NextStamp();
uint64_t CurrentStamp();

// One suspended wait. It lives in the coroutine frame (it is the awaiter), so
// destroying the frame unregisters it.
struct WaitNode {
  enum class Kind : uint8_t { Frame, Scaled, Real, Predicate, Flag, EndOfFrame };

  WaitNode() = default;
  WaitNode(const WaitNode&) = delete;
  WaitNode& operator=(const WaitNode&) = delete;
  ~WaitNode();

  Kind kind = Kind::Frame;
  int64_t frame = 0;  // Frame: resume at this frame count
  double target = 0;  // Scaled / Real: resume at this time
  std::function<bool()> pred;
  std::shared_ptr<const uint64_t> flag;  // Flag: the completion stamp, 0 while unset
  std::exception_ptr error;              // a predicate that threw

  // Set by Register.
  Scheduler* scheduler = nullptr;
  std::pair<uint64_t, uint64_t> key{};  // (order, registration)
  RootState* root = nullptr;
  std::coroutine_handle<> handle;
};

class Scheduler {
 public:
  explicit Scheduler(engine::World& world);
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  static Scheduler& Of(engine::World& world);

  engine::World& world() { return world_; }
  uint64_t NextSeq() { return ++seq_; }

  // Registers `n` for `h`, a frame of the task `root` at place `seq`.
  void Register(WaitNode& n, RootState* root, uint64_t seq, std::coroutine_handle<> h);
  void Unregister(WaitNode& n);
  size_t waiting() const { return waits_.size() + endWaits_.size(); }

 private:
  using Waits = std::map<std::pair<uint64_t, uint64_t>, WaitNode*>;
  void RunPass(Waits& waits, bool endOfFrame);
  bool Met(WaitNode& n) const;

  engine::World& world_;
  uint64_t seq_ = 0;
  uint64_t registrations_ = 0;
  uint64_t passStamp_ = 0;
  Waits waits_;
  Waits endWaits_;
  int tasksHook_ = 0;
  int endHook_ = 0;
};

// Base of the awaitables that wait in the scheduler: set `kind` and the
// amount, then Suspend turns the amount into a target and registers.
struct WaitAwaiter : WaitNode {
  int64_t frames = 0;  // Frame
  double seconds = 0;  // Scaled / Real

  template <class P>
  void Suspend(std::coroutine_handle<P> h) {
    auto& ctx = h.promise().ctx;
    Arm(ctx.root, ctx.seq, h);
  }
  void Arm(RootState* root, uint64_t seq, std::coroutine_handle<> h);
};

}  // namespace task::detail

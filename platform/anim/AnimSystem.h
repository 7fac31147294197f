#pragma once
// AnimSystem: the World service that advances every live SkeletonState once a
// frame, in scaled game time, during the timelines phase.

#include <memory>
#include <vector>

#include "platform/anim/SkeletonState.h"

namespace engine {
class World;
}

namespace anim {

// Advances the registered skeleton states each frame.
class AnimSystem {
 public:
  // The current World's system, made (and hooked to the frame) on first use.
  static AnimSystem& Get();

  AnimSystem() = default;  // not hooked to a frame: call Advance yourself
  explicit AnimSystem(engine::World& world);
  ~AnimSystem();
  AnimSystem(const AnimSystem&) = delete;
  AnimSystem& operator=(const AnimSystem&) = delete;

  // A new state over `data`, already registered.
  std::shared_ptr<SkeletonState> Create(std::shared_ptr<const SkeletonData> data);
  // The system does not own it: a state stops when its owner drops it.
  void Register(const std::shared_ptr<SkeletonState>& state);

  // Advances the live states in registration order. One registered during the
  // advance first moves on the next.
  void Advance(double dt);
  int LiveCount() const;

 private:
  friend class SkeletonState;
  // A state going away.
  void Forget(const SkeletonState* state);

  struct Entry {
    SkeletonState* state;  // null once it went, until the list is compacted
    std::weak_ptr<SkeletonState> weak;
  };
  // In registration order. Each state tells the systems it is in when it
  // goes, so an idle one is passed over without touching its reference count.
  std::vector<Entry> states_;
  bool advancing_ = false;
  bool dropped_ = false;
};

}  // namespace anim

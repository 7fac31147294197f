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
  AnimSystem(const AnimSystem&) = delete;
  AnimSystem& operator=(const AnimSystem&) = delete;

  // A new state over `data`, already registered.
  std::shared_ptr<SkeletonState> Create(std::shared_ptr<const SkeletonData> data);
  // The system only holds it weakly: a state stops when its owner drops it.
  void Register(const std::shared_ptr<SkeletonState>& state);

  // Advances the live states in registration order. One registered during the
  // advance first moves on the next.
  void Advance(double dt);
  int LiveCount() const;

 private:
  std::vector<std::weak_ptr<SkeletonState>> states_;
  bool advancing_ = false;
};

}  // namespace anim

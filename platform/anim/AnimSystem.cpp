#include "platform/anim/AnimSystem.h"

#include <algorithm>

namespace anim {

std::shared_ptr<SkeletonState> AnimSystem::Create(std::shared_ptr<const SkeletonData> data) {
  auto state = std::make_shared<SkeletonState>(std::move(data));
  Register(state);
  return state;
}

void AnimSystem::Register(const std::shared_ptr<SkeletonState>& state) {
  if (!state) return;
  for (const auto& w : states_) {
    if (w.lock() == state) return;
  }
  states_.push_back(state);
}

void AnimSystem::Advance(double dt) {
  if (advancing_) return;
  advancing_ = true;
  const size_t n = states_.size();  // callbacks may register more; they wait a frame
  bool expired = false;
  for (size_t i = 0; i < n; ++i) {
    if (auto s = states_[i].lock()) {
      s->Advance(dt);
    } else {
      expired = true;
    }
  }
  if (expired) std::erase_if(states_, [](const std::weak_ptr<SkeletonState>& w) { return w.expired(); });
  advancing_ = false;
}

int AnimSystem::LiveCount() const {
  return static_cast<int>(
      std::count_if(states_.begin(), states_.end(), [](const auto& w) { return !w.expired(); }));
}

}  // namespace anim

#include "platform/anim/AnimSystem.h"

#include <algorithm>

namespace anim {

std::shared_ptr<SkeletonState> AnimSystem::Create(std::shared_ptr<const SkeletonData> data) {
  auto state = std::make_shared<SkeletonState>(std::move(data));
  Register(state);
  return state;
}

AnimSystem::~AnimSystem() {
  for (const Entry& e : states_) {
    if (e.state) std::erase(e.state->systems_, this);
  }
}

void AnimSystem::Register(const std::shared_ptr<SkeletonState>& state) {
  if (!state) return;
  if (std::find(state->systems_.begin(), state->systems_.end(), this) != state->systems_.end()) return;
  state->systems_.push_back(this);
  states_.push_back(Entry{state.get(), state});
}

void AnimSystem::Forget(const SkeletonState* state) {
  for (Entry& e : states_) {
    if (e.state == state) {
      e.state = nullptr;
      dropped_ = true;
      return;
    }
  }
}

void AnimSystem::Advance(double dt) {
  if (advancing_) return;
  advancing_ = true;
  const size_t n = states_.size();  // callbacks may register more; they wait a frame
  for (size_t i = 0; i < n; ++i) {
    // An idle state would not change: it is passed over.
    if (!states_[i].state || states_[i].state->idle()) continue;
    // Held through the advance, as its callbacks may drop the owner's reference.
    if (auto s = states_[i].weak.lock()) s->Advance(dt);
  }
  advancing_ = false;
  if (dropped_) {
    dropped_ = false;
    std::erase_if(states_, [](const Entry& e) { return !e.state; });
  }
}

int AnimSystem::LiveCount() const {
  return static_cast<int>(
      std::count_if(states_.begin(), states_.end(), [](const Entry& e) { return e.state; }));
}

}  // namespace anim

/*
 * Keeps a skeleton's animations as shared immutable objects found by a linear search on the name,
 * after AddAnimation has brought their times into range and sorted their events.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace anim {

void SkeletonData::AddAnimation(Animation a) {
  // Written as a negated test so that NaN is caught too; a plain `< 0` would let it through.
  if (!(a.duration >= 0)) {
    core::Log::Warningf("skeleton {}: animation {} has duration {}, using 0", name_, a.name, a.duration);
    a.duration = 0;
  }
  for (auto& e : a.events) {
    if (!(e.time >= 0 && e.time <= a.duration)) {
      const double clamped = e.time > a.duration ? a.duration : 0;
      core::Log::Warningf("skeleton {}: event {} of {} at {} is outside the animation, moved to {}", name_,
                          e.name, a.name, e.time, clamped);
      e.time = clamped;
    }
  }
  // Playback walks the events with an index and a binary search, so they must ascend; the stable
  // sort keeps events of equal time in their given order.
  std::stable_sort(a.events.begin(), a.events.end(),
                   [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
  auto shared = std::make_shared<const Animation>(std::move(a));
  for (auto& existing : animations_) {
    // Only the list's pointer is swapped, so an entry already playing the old animation keeps it
    // unchanged.
    if (existing->name == shared->name) {
      existing = std::move(shared);
      return;
    }
  }
  animations_.push_back(std::move(shared));
}

std::shared_ptr<const Animation> SkeletonData::FindShared(std::string_view name) const {
  for (const auto& a : animations_) {
    if (a->name == name) return a;
  }
  return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
  return FindShared(name).get();
}

}  // namespace anim

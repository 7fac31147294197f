#pragma once
// SkeletonData: the animations of one skeleton, by name. Nothing is decoded:
// an animation is a name, a duration and its timed events.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace anim {

// A named moment in an animation.
struct AnimationEvent {
  std::string name;
  double time = 0;  // seconds from the animation's start
};

// One animation: its name, length and events.
struct Animation {
  std::string name;
  double duration = 0;
  std::vector<AnimationEvent> events;  // by time
};

// The animations of one skeleton, found by name.
class SkeletonData {
 public:
  SkeletonData() = default;
  explicit SkeletonData(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  // Adds an animation, or replaces the one of the same name. A negative
  // duration or an event outside 0..duration is logged and clamped.
  void AddAnimation(Animation animation);

  // Null when there is no animation of that name.
  const Animation* FindAnimation(std::string_view name) const;
  // The same, as a pointer that stays valid after the data is changed or gone.
  std::shared_ptr<const Animation> FindShared(std::string_view name) const;

  // In the order they were added.
  const std::vector<std::shared_ptr<const Animation>>& animations() const { return animations_; }

 private:
  std::string name_;
  std::vector<std::shared_ptr<const Animation>> animations_;
};

}  // namespace anim

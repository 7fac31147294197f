#pragma once
// SkeletonLoaderExtend: "safe" playback of skeletal animations in the UI
// toolkit's skeleton loaders. An animation the loaded skeleton lacks (or an
// absent loader) is logged and treated as already finished, never thrown: the
// once-forms complete at once so callback chains go on.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace anim {
struct Animation;
struct AnimationEvent;
class SkeletonState;
class TrackEntry;
}  // namespace anim
namespace ui {
class SkeletonLoader;
}

class SkeletonLoaderExtend {
 public:
  using Loader = ui::Ptr<ui::SkeletonLoader>;
  // A skeleton event of the playing track.
  using EventCallback = std::function<void(anim::TrackEntry&, const anim::AnimationEvent&)>;

  SkeletonLoaderExtend() = delete;

  // The animation of that name in the loader's skeleton, or null.
  static const anim::Animation* FindAnimation(const Loader& loader, std::string_view anim);
  static bool AnimationExist(const Loader& loader, std::string_view anim);

  // Shows the loader and plays anim once on track 0 (not reset first). False
  // when it is missing; complete then runs at once.
  static bool SafelyPlayOnce(const Loader& loader, const std::string& anim,
                             std::function<void()> complete = {}, EventCallback onEvent = {});
  // Shows the loader and loops anim. False when it is missing (no callback).
  static bool SafelyPlayLoop(const Loader& loader, const std::string& anim, EventCallback onEvent = {});
  // Plays anim `times` times in a row, then complete; answers the total
  // duration, or -1 when it is missing (complete then runs at once).
  static float SafelyPlayMultiTimes(const Loader& loader, const std::string& anim, uint32_t times,
                                    std::function<void()> complete = {}, EventCallback onEvent = {});
  // Plays once and waits the animation's duration in scaled time; ends at
  // once when it is missing.
  static task::Task<> SafelyPlayOnceIE(Loader loader, std::string anim);

  // Loops aniName on track 0 at time scale 0: the first frame, held.
  static void SetFirstFrame(anim::SkeletonState* state, const std::string& aniName);
  // The same with the animation track 0 plays now.
  static void SetFirstFrame(anim::SkeletonState* state);
};

#pragma once
// VideoSystem: the World service that advances every live VideoPlayer once a
// frame, in scaled game time, during the timelines phase.

#include <memory>
#include <vector>

#include "platform/fx/Video.h"

namespace engine {
class World;
}

namespace fx {

// Advances the registered video players each frame.
class VideoSystem {
 public:
  // The current World's system, made (and hooked to the frame) on first use.
  static VideoSystem& Get();

  VideoSystem() = default;  // not hooked to a frame: call Advance yourself
  explicit VideoSystem(engine::World& world);
  VideoSystem(const VideoSystem&) = delete;
  VideoSystem& operator=(const VideoSystem&) = delete;

  // A new stopped player, already registered.
  std::shared_ptr<VideoPlayer> Create();
  // Held weakly: a player stops being advanced when its owner drops it.
  void Register(const std::shared_ptr<VideoPlayer>& player);

  void Advance(double dt);
  int LiveCount() const;

 private:
  std::vector<std::weak_ptr<VideoPlayer>> players_;
};

}  // namespace fx

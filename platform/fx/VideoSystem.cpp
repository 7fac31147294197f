/*
 * Keeps a list of weak references to players and passes the frame's time step on to those still
 * alive. Dead entries are dropped during Advance.
 */
#include "platform/fx/VideoSystem.h"

#include <algorithm>

namespace fx {

std::shared_ptr<VideoPlayer> VideoSystem::Create() {
  auto p = std::make_shared<VideoPlayer>();
  Register(p);
  return p;
}

void VideoSystem::Register(const std::shared_ptr<VideoPlayer>& player) {
  if (!player) return;
  for (const auto& w : players_) {
    // A second entry for the same player would advance it twice a frame, at double speed.
    if (w.lock() == player) return;
  }
  players_.push_back(player);
}

// Players run no callbacks, so nothing can change the list while it is walked.
void VideoSystem::Advance(double dt) {
  bool expired = false;
  for (const auto& w : players_) {
    if (auto p = w.lock()) {
      p->Advance(dt);
    } else {
      // Only noted here, because erasing inside the loop would invalidate its iterators.
      expired = true;
    }
  }
  if (expired) std::erase_if(players_, [](const std::weak_ptr<VideoPlayer>& w) { return w.expired(); });
}

int VideoSystem::LiveCount() const {
  return static_cast<int>(
      std::count_if(players_.begin(), players_.end(), [](const auto& w) { return !w.expired(); }));
}

}  // namespace fx

#include "platform/engine/FrameLoop.h"

#include <cmath>

#include "platform/engine/World.h"

namespace engine {

namespace {
// Frame counts computed from seconds forgive this much rounding, so that
// Advance(1.0) is 60 frames and not 59 plus a sliver.
constexpr double kFrameSlack = 1e-6;
}  // namespace

void FrameLoop::Step(int n) {
  for (int i = 0; i < n; ++i)
    world_.Step(kFrameDt);
}

void FrameLoop::Advance(double seconds) {
  if (!(seconds > 0)) return;
  double frames = std::floor(seconds / kFrameDt + kFrameSlack);
  auto whole = static_cast<long long>(frames);
  for (long long i = 0; i < whole; ++i)
    world_.Step(kFrameDt);
  double rest = seconds - frames * kFrameDt;
  if (rest > kFrameDt * kFrameSlack) world_.Step(rest);
}

bool FrameLoop::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    world_.Step(kFrameDt);
  }
  return pred();
}

void FrameLoop::RunFor(double seconds) {
  if (!(seconds > 0)) return;
  auto frames = static_cast<long long>(std::ceil(seconds / kFrameDt - kFrameSlack));
  for (long long i = 0; i < frames; ++i)
    world_.Step(kFrameDt);
}

}  // namespace engine

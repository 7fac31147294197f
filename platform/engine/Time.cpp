#include "platform/engine/Time.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/engine/World.h"

namespace engine {

Time& Time::Get() {
  return World::Get().time();
}

void Time::SetTimeScale(double scale) {
  // A negative or NaN scale would run scaled time backwards and strand every
  // scaled wait; stand still instead.
  if (!(scale >= 0)) {
    core::Log::Warningf("Time: time scale {} is not allowed, using 0", scale);
    scale = 0;
  }
  // Takes effect from the next frame's deltas.
  scale_ = scale;
}

void Time::Advance(double dt) {
  ++frame_;
  unscaledDelta_ = dt;
  delta_ = dt * scale_;
  time_ += delta_;
  real_ += dt;
  ft_ = FrameTime{frame_, delta_, unscaledDelta_, time_, real_, scale_};
}

}  // namespace engine

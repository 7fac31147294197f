#pragma once
// Frame time of one World: scaled and unscaled time, deltas, time scale and
// frame count. Game code reads the current world's through Time::Get().

#include <cstdint>

#include "platform/engine/Phase.h"

namespace engine {

class World;

// Time of one World; the World advances it in the Time phase of each frame.
class Time {
 public:
  // The current World's time (asserts that a World exists on this thread).
  static Time& Get();

  double time() const { return time_; }          // scaled seconds since start
  double unscaledTime() const { return real_; }  // unscaled seconds since start
  double realtime() const { return real_; }      // same clock: headless runs have no stalls
  double delta() const { return delta_; }
  double unscaledDelta() const { return unscaledDelta_; }
  int64_t frameCount() const { return frame_; }

  // 0 stands scaled time still (pause); any value >= 0 is accepted.
  double timeScale() const { return scale_; }
  void SetTimeScale(double scale);

  // Recorded for the play-mode front end; headless stepping always uses 1/60 s.
  int targetFrameRate() const { return targetFps_; }
  void SetTargetFrameRate(int fps) { targetFps_ = fps; }

  // What the phases of the current frame see.
  const FrameTime& frame() const { return ft_; }

 private:
  friend class World;
  void Advance(double dt);

  double time_ = 0;
  double real_ = 0;
  double delta_ = 0;
  double unscaledDelta_ = 0;
  double scale_ = 1;
  int64_t frame_ = 0;
  int targetFps_ = 60;
  FrameTime ft_;
};

}  // namespace engine

#pragma once
// Drives a World in whole frames of 1/60 s, as the headless runs and tests do.

#include <functional>

namespace engine {

class World;

// Steps a World by frames or by time.
class FrameLoop {
 public:
  static constexpr double kFrameDt = 1.0 / 60.0;

  explicit FrameLoop(World& world) : world_(world) {}

  // `n` frames of 1/60 s.
  void Step(int n = 1);
  // Whole frames of 1/60 s, the last one shortened so that exactly `seconds`
  // pass (Advance(0.02) is a 1/60 frame and a 1/300 frame).
  void Advance(double seconds);
  // Tests `pred` before each frame; steps until it holds or `maxFrames` frames
  // ran. True when it held.
  bool RunUntil(const std::function<bool()>& pred, int maxFrames);
  // Normal frames until at least `seconds` passed (the last one not shortened).
  void RunFor(double seconds);

 private:
  World& world_;
};

}  // namespace engine

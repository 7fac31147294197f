#pragma once
// The fixed order of one frame. Modules above the engine register their work
// for a phase; the engine never includes their headers.

#include <cstdint>

namespace engine {

enum class Phase : int {
  Time = 0,         // 1. frame count, deltas, virtual wall clock
  DeliverMessages,  // 2a. native messages, FIFO, one at a time
  DeliverNet,       // 2b. transport completions
  DeliverAssets,    // 2c. asset operation progress
  Input,            // 3. queued pointer events
  Behaviours,       // 4. start steps, then Update in creation order
  Tasks,            // 5. resume tasks whose wait is met
  TweensUi,         // 6a. UI tween clock
  TweensLib,        // 6b. library tween clock
  // 7. Timelines, one phase per service so the order holds whichever service
  // a run touches first.
  Transitions,  // 7a. UI transitions and press effects
  Skeletons,    // 7b. skeleton tracks (scaled)
  MovieClips,   // 7c. movie clips (game time)
  Video,        // 7d. video players (game time)
  Audio,        // 7e. audio sources (unscaled)
  Render,       // 8a. optional front end
  EndOfFrame,   // 8b. end-of-frame waiters
  Count
};

// What each phase sees of the frame being stepped.
struct FrameTime {
  int64_t frame = 0;         // frame count after this step's increment
  double delta = 0;          // dt x timeScale
  double unscaledDelta = 0;  // dt
  double time = 0;           // scaled time since start
  double realtime = 0;       // unscaled time since start
  double timeScale = 1;
};

}  // namespace engine

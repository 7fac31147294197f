#pragma once
// The console commands and probes every run has: stepping frames and time,
// the clock and time zone, pause, quit and reachability.

namespace engine {
class World;
}

namespace debug {

class Console;

// Commands: frames N (at most 1000000), wait S and realwait S (at most 3600),
// timescale X, clock EPOCH|+S|-S,
// tz ±HH:MM, pause, resume, quit, net offline|online.
// Probes: frame, time, realtime, clock, timescale.
// The World must outlive the console's use of them.
class PlatformCommands {
 public:
  static void Register(Console& console, engine::World& world);
};

}  // namespace debug

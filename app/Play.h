#pragma once
// The window mode: the game in an SDL2 window, played with the mouse, or
// driven by a script whose clicks, presses and keys go through the window's
// own event queue. Without a display it plays in the terminal instead.

#include <string>

namespace engine {
class World;
}
namespace debug {
class Console;
}

namespace app {

struct PlayOptions {
  std::string script;  // empty: a person plays
  bool lenient = false;
  bool strict = false;
  // Picked by `slotgame` with no mode: a window only on a real display.
  bool fallBackQuietly = false;
};

// True when this build has the window front end.
bool WindowBuilt();

// Registers the console commands of the window build (`screenshot FILE`);
// nothing in a build without it.
void RegisterWindowCommands(debug::Console& console, engine::World& world);

// Returns the exit code.
int RunPlay(const PlayOptions& options, engine::World& world, debug::Console& console);

// The terminal mode on the first screen.
int RunTerminal(engine::World& world, debug::Console& console);

}  // namespace app

#pragma once
// Console lines of the egg hunt: hammers for a script and its state.

namespace debug {
class Console;
}

void RegisterEggCommands(debug::Console& console);

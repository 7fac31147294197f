#pragma once
// The slotgame program: parses the command line, builds the World and runs a mode.

namespace app {

// Returns the process exit code.
int Main(int argc, char** argv);

}  // namespace app

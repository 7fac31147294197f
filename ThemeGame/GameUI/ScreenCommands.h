#pragma once
// Console probes over the game screen.

namespace debug {
class Console;
}

// screen day-start   today's starting balance becomes the coins now (the
//                    coin rescue compares against it)
// probes: screen.bet (the bet now), screen.spinning, screen.auto (auto-spin
// on), screen.bigwin (the big-win popup shows), screen.level (the player's
// level as shown, 1-based)
void RegisterScreenCommands(debug::Console& console);

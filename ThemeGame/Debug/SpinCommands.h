#pragma once
// The console's spin line: "spin N".

namespace debug {
class Console;
}

// spin N   N paid spins of the loaded theme through SlotGame::Spin on the
//          headless spin button (at least one frame each; logs a player in
//          first when nobody has). Fails when no theme is loaded, when a spin
//          does not end within ten minutes of game time, or when the coins
//          run out (it says after how many spins).
// probes: spin.count (spins ended by spin lines), spin.won (coins the last
// spin line won)
void RegisterSpinCommands(debug::Console& console);

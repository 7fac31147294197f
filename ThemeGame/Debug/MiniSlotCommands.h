#pragma once
// The console's classic 3x3 mini slot: "minislot N" and its run.

namespace debug {
class Console;
}

// minislot N      opens the mini slot with N spins (logs a player in first when nobody has)
// minislot play   taps its spin button and steps frames until every spin left has played,
//                 then collects the win popup; prints each spin's bucket and coins, what
//                 the run won and what the popup paid
// minislot log    every spin since it opened, what the win popups paid and the spins bought
// probes: minislot.left, minislot.won (this run), minislot.paid, minislot.spins,
// minislot.purchases, minislot.page (0 play, 1 buy), minislot.completed
void RegisterMiniSlotCommands(debug::Console& console);

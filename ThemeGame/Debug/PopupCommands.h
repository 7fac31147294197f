#pragma once
// Console commands that drive the popup kit by hand: queue popups, tap,
// toast, the two-box pick, a coin flight and the rate-us prompt.

namespace debug {
class Console;
}

// popup queue PKG COMP | none   queues an action opening that popup (none: one opening nothing)
// popup start                   starts the popup queue
// popup toast N                 shows toast page N
// popup box COIN1 COIN2         the running theme's two-box pick
// popup marker NAME X Y         a small target object on the root at (X, Y)
// popup coin-counter X Y        a stand-in top bar whose "coin" becomes the game's coin counter
// popup coins COINS FROM [TO]   a coin flight from the object at FROM (to TO, else the coin counter)
// popup rateus                  binds the rate-us prompt and raises RATEUS with a continuation
// popup player UUID COINS       logs a player in (when none is) and sets the balance
// probes: popup.open, popup.queued, popup.gold, popup.shown(NAME)
void RegisterPopupCommands(debug::Console& console);

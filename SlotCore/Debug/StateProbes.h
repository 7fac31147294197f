#pragma once
// Console probes over the player's state, for script `expect` lines.

namespace debug {
class Console;
}

// coins                    the player's coins ("null" before a player exists)
// store.int(STORE,KEY)     an int entry of a named store ("null" when absent)
// store.text(STORE,KEY)    a text entry of a named store ("null" when absent)
// A store is read from the storage root like the game reads it; before
// login (no root) every store probe answers "null".
void RegisterStateProbes(debug::Console& console);

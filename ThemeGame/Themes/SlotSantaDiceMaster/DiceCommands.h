#pragma once
// The dice board's console family: "dice add N" adds dice, "dice state"
// prints the board, "dice roll N" rolls N dice from the board's dice button
// by taps (the plain collects, level-ups out of prison) and prints what
// landed and paid.

namespace debug {
class Console;
}

void RegisterDiceCommands(debug::Console& console);
